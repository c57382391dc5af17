// Character counts of UTF-8 texts: the limits of the generators (word and
// message lengths, line cuts, wrap widths) count characters, not bytes.
#pragma once

#include <cstddef>
#include <string_view>

namespace tovik {

inline bool IsContinuationByte(char ch) {
  return (static_cast<unsigned char>(ch) & 0xC0) == 0x80;
}

// Number of characters in a UTF-8 text.
inline std::size_t CharCount(std::string_view text) {
  std::size_t count = 0;
  for (char ch : text) {
    if (!IsContinuationByte(ch)) ++count;
  }
  return count;
}

// Byte length of the first `count` characters (the whole text when it is shorter).
inline std::size_t BytesOfChars(std::string_view text, std::size_t count) {
  std::size_t pos = 0;
  while (pos < text.size() && count > 0) {
    ++pos;
    while (pos < text.size() && IsContinuationByte(text[pos])) ++pos;
    --count;
  }
  return pos;
}

}  // namespace tovik
