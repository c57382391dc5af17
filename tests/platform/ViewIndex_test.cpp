#include "platform/ViewIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tovik {
namespace {

// The bytes in a buffer of exactly their size, so a read past them is
// caught by the address sanitizer.
class ExactBytes {
 public:
  explicit ExactBytes(std::string_view bytes) : data_(new char[bytes.size()]), size_(bytes.size()) {
    std::copy(bytes.begin(), bytes.end(), data_.get());
  }
  std::string_view view() const { return {data_.get(), size_}; }
  char& operator[](std::size_t i) { return data_[i]; }

 private:
  std::unique_ptr<char[]> data_;
  std::size_t size_;
};

TEST(ViewIndexHash, EveryByteCountsAndNoneBeyondTheView) {
  for (std::size_t size = 0; size <= 40; ++size) {
    std::string text;
    for (std::size_t i = 0; i < size; ++i) text += static_cast<char>('a' + i % 26);
    ExactBytes bytes(text);
    const std::uint32_t hash = ViewIndex::HashOf(bytes.view());
    // The same bytes elsewhere, followed by others, hash the same.
    EXPECT_EQ(ViewIndex::HashOf(std::string_view(text + "#tail#tail#tail#tail").substr(0, size)),
              hash)
        << size;
    for (std::size_t i = 0; i < size; ++i) {
      bytes[i] ^= 0x01;
      EXPECT_NE(ViewIndex::HashOf(bytes.view()), hash) << "size " << size << ", byte " << i;
      bytes[i] ^= 0x01;
    }
    // A NUL more is another string.
    EXPECT_NE(ViewIndex::HashOf(std::string_view(text.c_str(), size + 1)), hash) << size;
  }
}

// Keys that share long beginnings and ends, and short names that differ in
// one place, spread over the low bits a table uses as evenly as random ones
// would (4096 keys in 4096 places fill some 2,600 of them, 6 or 7 at most).
TEST(ViewIndexHash, LikeKeysSpreadOverATable) {
  const auto spread = [](const std::vector<std::string>& keys) {
    std::vector<int> counts(4096, 0);
    for (const std::string& key : keys) ++counts[ViewIndex::HashOf(key) & 4095];
    int used = 0;
    int most = 0;
    for (int count : counts) {
      used += count > 0;
      most = std::max(most, count);
    }
    return std::pair{used, most};
  };
  std::vector<std::string> lines;
  std::vector<std::string> names;
  for (int i = 0; i < 4096; ++i) {
    lines.push_back(" API_CONSTANT_" + std::to_string(i % 64) + "_" + std::to_string(i / 64) +
                    "\t&H400  ' the same remark at the end of every line");
    names.push_back("Project " + std::to_string(i));
  }
  for (const auto& keys : {lines, names}) {
    const auto [used, most] = spread(keys);
    EXPECT_GT(used, 2400) << keys.front();
    EXPECT_LE(most, 10) << keys.front();
  }
}

TEST(ViewIndex, FindsEachStringByItsBytesAcrossGrowth) {
  std::vector<std::string> texts;
  for (int i = 0; i < 1000; ++i) texts.push_back("line " + std::to_string(i * 7919));
  ViewIndex index;  // starts small and grows many times
  std::uint32_t made = 0;
  for (const std::string& text : texts) {
    const auto [value, added] = index.FindOrAdd(text, [&] { return 100 + made++; });
    EXPECT_TRUE(added);
    EXPECT_EQ(value, made + 99);
  }
  // Copies elsewhere find the first number; make_value is not asked again.
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const std::string copy = texts[i];
    const auto [value, added] = index.FindOrAdd(copy, [&] { return ++made; });
    EXPECT_FALSE(added);
    EXPECT_EQ(value, 100 + i);
  }
  EXPECT_EQ(made, 1000u);
  EXPECT_TRUE(index.FindOrAdd("line 7919 ", [] { return 1u; }).second);  // longer is other
  EXPECT_TRUE(index.FindOrAdd("line 791", [] { return 1u; }).second);    // shorter too
}

std::vector<std::uint8_t> RepeatsOf(const std::vector<std::string>& strings) {
  return FindRepeats(strings.size(), [&](std::size_t i) { return std::string_view(strings[i]); });
}

TEST(FindRepeats, MarksEachStringThatAnEarlierOneEquals) {
  using namespace std::string_literals;
  const struct {
    std::vector<std::string> strings;
    std::vector<std::uint8_t> repeats;
  } cases[] = {
      {{}, {}},
      {{"a"}, {0}},
      {{"", ""}, {0, 1}},
      {{"a", "a", "a"}, {0, 1, 1}},
      {{"ab", "abc", "ab", "a", "abc"}, {0, 0, 1, 0, 1}},
      {{"A", "a", "A "}, {0, 0, 0}},
      {{"a\0b"s, "a\0c"s, "a"s, "a\0b"s}, {0, 0, 0, 1}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RepeatsOf(c.strings), c.repeats) << testing::PrintToString(c.strings);
  }
}

// Thousands of lines, many alike but for one byte inside, and many coming
// again: as many as a set of the ones seen so far finds.
TEST(FindRepeats, AgreesWithASetOverManyLikeLines) {
  std::vector<std::string> strings;
  std::uint32_t seed = 12345;
  for (int i = 0; i < 6000; ++i) {
    seed = seed * 1103515245u + 12345u;
    std::string line = " SAME_BEGINNING_" + std::string(seed % 40, 'x') + "\t&H1  ' same end";
    line[16 + (seed >> 8) % 8] = static_cast<char>('a' + (seed >> 16) % 3);
    strings.push_back(line);
  }
  std::set<std::string> seen;
  std::vector<std::uint8_t> expected;
  for (const std::string& line : strings) expected.push_back(!seen.insert(line).second);
  ASSERT_GT(std::count(expected.begin(), expected.end(), 1), 1000);
  ASSERT_GT(seen.size(), 500u);
  EXPECT_EQ(RepeatsOf(strings), expected);
}

// Two strings of one hash and size, found among enough names for some to
// share one: told apart by their bytes, by the index and by the repeat finder.
TEST(FindRepeats, StringsOfOneHashAreToldApart) {
  const auto name = [](int i) {
    const std::string digits = std::to_string(i);
    return "name " + std::string(7 - digits.size(), '0') + digits;
  };
  std::vector<std::pair<std::uint32_t, int>> hashed;
  for (int i = 0; i < 250000; ++i) hashed.emplace_back(ViewIndex::HashOf(name(i)), i);
  std::sort(hashed.begin(), hashed.end());
  const auto pair =
      std::adjacent_find(hashed.begin(), hashed.end(),
                         [](const auto& a, const auto& b) { return a.first == b.first; });
  ASSERT_NE(pair, hashed.end());
  const std::vector<std::string> strings{name(pair->second), name(std::next(pair)->second),
                                         name(pair->second)};
  ASSERT_NE(strings[0], strings[1]);
  EXPECT_EQ(RepeatsOf(strings), (std::vector<std::uint8_t>{0, 0, 1}));
  ViewIndex index;
  EXPECT_EQ(index.FindOrAdd(strings[0], [] { return 1u; }), std::pair(1u, true));
  EXPECT_EQ(index.FindOrAdd(strings[1], [] { return 2u; }), std::pair(2u, true));
  EXPECT_EQ(index.FindOrAdd(strings[2], [] { return 3u; }), std::pair(1u, false));
}

}  // namespace
}  // namespace tovik
