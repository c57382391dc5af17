// Strings found by their exact bytes, each with a number: an open-addressing
// table of views into text that outlives it, so adding or finding a string
// allocates nothing per string (the tables grow by doubling).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace tovik {

class ViewIndex {
 public:
  // Room for `expected` strings before the first growth.
  explicit ViewIndex(std::size_t expected = 0) {
    std::size_t size = 16;
    while (size < 2 * expected) size *= 2;
    slots_.assign(size, 0);
    views_.reserve(expected);
  }

  // The number kept with `bytes` and false; or, when the index does not hold
  // them yet, adds them with the number `make_value()` gives and returns it and true.
  template <typename MakeValue>
  std::pair<std::uint32_t, bool> FindOrAdd(std::string_view bytes, MakeValue&& make_value) {
    const std::uint32_t hash = HashOf(bytes);
    std::size_t slot = hash & (slots_.size() - 1);
    for (; slots_[slot] != 0; slot = (slot + 1) & (slots_.size() - 1)) {
      const View& seen = views_[slots_[slot] - 1];
      if (seen.hash == hash && seen.bytes == bytes) return {seen.value, false};
    }
    const std::uint32_t value = make_value();
    views_.push_back({bytes, hash, value});
    slots_[slot] = static_cast<std::uint32_t>(views_.size());
    if (views_.size() * 2 > slots_.size()) Grow();
    return {value, true};
  }

  // Forgets every string, keeping the memory.
  void clear() {
    std::fill(slots_.begin(), slots_.end(), 0);
    views_.clear();
  }

  // A hash of every byte of `bytes`: strings that differ in one byte
  // anywhere, short names as much as long lines, get unrelated hashes. The
  // bytes are taken 16 at a time, each pair of words mixed by one full
  // 64 by 64 bit product, so a line of 30 bytes takes three products.
  static std::uint32_t HashOf(std::string_view bytes) {
    constexpr std::uint64_t kOdd0 = 0x9E3779B97F4A7C15ull;
    constexpr std::uint64_t kOdd1 = 0xC2B2AE3D27D4EB4Full;
    constexpr std::uint64_t kOdd2 = 0x165667B19E3779F9ull;
    const char* at = bytes.data();
    std::size_t left = bytes.size();
    std::uint64_t state = (left * kOdd0) ^ kOdd1;
    std::uint64_t first = 0;
    std::uint64_t second = 0;
    if (left > 16) {
      for (; left > 16; at += 16, left -= 16)
        state = Mix(Load64(at) ^ kOdd1, Load64(at + 8) ^ state);
      // The last 16 bytes, some of them maybe mixed in already.
      first = Load64(at + left - 16);
      second = Load64(at + left - 8);
    } else if (left >= 8) {
      first = Load64(at);
      second = Load64(at + left - 8);
    } else if (left >= 4) {
      first = Load32(at);
      second = Load32(at + left - 4);
    } else if (left > 0) {
      first = static_cast<std::uint64_t>(static_cast<unsigned char>(at[0])) << 16 |
              static_cast<std::uint64_t>(static_cast<unsigned char>(at[left / 2])) << 8 |
              static_cast<unsigned char>(at[left - 1]);
    }
    return static_cast<std::uint32_t>(
        Mix(Mix(first ^ kOdd1, second ^ state) ^ kOdd2, bytes.size() ^ kOdd0));
  }

 private:
  struct View {
    std::string_view bytes;
    std::uint32_t hash = 0;
    std::uint32_t value = 0;
  };

  // The 128-bit product of a and b, its two halves xored.
  static std::uint64_t Mix(std::uint64_t a, std::uint64_t b) {
#if defined(__SIZEOF_INT128__)
    const unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
    return static_cast<std::uint64_t>(product) ^ static_cast<std::uint64_t>(product >> 64);
#else
    const std::uint64_t a_low = a & 0xFFFFFFFFu, a_high = a >> 32;
    const std::uint64_t b_low = b & 0xFFFFFFFFu, b_high = b >> 32;
    const std::uint64_t low_low = a_low * b_low, low_high = a_low * b_high;
    const std::uint64_t high_low = a_high * b_low, high_high = a_high * b_high;
    const std::uint64_t middle =
        (low_low >> 32) + (low_high & 0xFFFFFFFFu) + (high_low & 0xFFFFFFFFu);
    const std::uint64_t low = (middle << 32) | (low_low & 0xFFFFFFFFu);
    const std::uint64_t high = high_high + (low_high >> 32) + (high_low >> 32) + (middle >> 32);
    return low ^ high;
#endif
  }

  static std::uint64_t Load64(const char* at) {
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
  }
  static std::uint32_t Load32(const char* at) {
    std::uint32_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
  }

  // Doubles the slots and places every view anew; never more than half full.
  void Grow() {
    slots_.assign(slots_.size() * 2, 0);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = 0; i < views_.size(); ++i) {
      std::size_t slot = views_[i].hash & mask;
      while (slots_[slot] != 0) slot = (slot + 1) & mask;
      slots_[slot] = static_cast<std::uint32_t>(i + 1);
    }
  }

  std::vector<View> views_;
  // 1 + the index into views_ of the view in each slot; 0 for a free slot.
  std::vector<std::uint32_t> slots_;
};

// For each of `count` strings, string i being `view_of(i)`: 1 when one before
// it has the same bytes, else 0. Unlike a ViewIndex it keeps no views, as a
// string is had again from its number: only each string's hash and a table
// of numbers, some 12 bytes a string, so that for many thousand strings the
// table stays in the processor's cache.
template <typename ViewOf>
std::vector<std::uint8_t> FindRepeats(std::size_t count, ViewOf&& view_of) {
  std::vector<std::uint8_t> repeats(count, 0);
  if (count < 2) return repeats;
  // Written before they are read, so not filled first.
  const std::unique_ptr<std::uint32_t[]> hashes(new std::uint32_t[count]);
  for (std::size_t i = 0; i < count; ++i) hashes[i] = ViewIndex::HashOf(view_of(i));
  std::size_t size = 16;
  while (size < 2 * count) size *= 2;
  const std::size_t mask = size - 1;
  // 1 + the number of the string in each slot; 0 for a free slot.
  std::vector<std::uint32_t> table(size, 0);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t hash = hashes[i];
    std::size_t slot = hash & mask;
    for (; table[slot] != 0; slot = (slot + 1) & mask) {
      const std::size_t seen = table[slot] - 1;
      if (hashes[seen] == hash && std::string_view(view_of(seen)) == std::string_view(view_of(i))) {
        repeats[i] = 1;
        break;
      }
    }
    if (repeats[i] == 0) table[slot] = static_cast<std::uint32_t>(i + 1);
  }
  return repeats;
}

}  // namespace tovik
