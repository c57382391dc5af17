// Faults that the fuzz targets found, kept as plain tests of the readers.
#include <gtest/gtest.h>

#include <string>

#include "platform/SendKeys.h"
#include "platform/Text.h"

namespace tovik {
namespace {

// The one UTF-8 reader of the program and the send-keys parser must agree on
// what a character is: sequences that no valid UTF-8 text holds come alone,
// as one byte of code point -1.
TEST(FuzzFindings, InvalidUtf8SequencesAreNoCharacters) {
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"a surrogate (U+DA4B)", "\xED\xA9\x8B"},
      {"an overlong three-byte U+0001", "\xE0\x80\x81"},
      {"an overlong four-byte U+0041", "\xF0\x80\x81\x81"},
      {"a code point beyond Unicode (U+110000)", "\xF4\x90\x80\x80"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Utf8Char first = Utf8CharAt(c.bytes, 0);
    EXPECT_EQ(first.code_point, -1);
    EXPECT_EQ(first.length, 1u);
    EXPECT_FALSE(ParseSendKeys(EscapeSendKeys("x" + c.bytes)).has_value());
  }
  // The largest of each length is still one character.
  for (const std::string valid : {"\xDF\xBF", "\xED\x9F\xBF", "\xEE\x80\x80", "\xF4\x8F\xBF\xBF"}) {
    EXPECT_EQ(Utf8CharAt(valid, 0).length, valid.size());
    EXPECT_TRUE(ParseSendKeys(EscapeSendKeys(valid)).has_value());
  }
}

}  // namespace
}  // namespace tovik
