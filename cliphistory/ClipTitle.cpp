#include "cliphistory/ClipTitle.h"

namespace tovik {

namespace {

bool IsContinuation(char ch) {
  return (static_cast<unsigned char>(ch) & 0xC0) == 0x80;
}

// Bytes taken by the first `count` characters.
std::size_t BytesOfFirstChars(std::string_view text, std::size_t count) {
  std::size_t pos = 0;
  while (pos < text.size() && count > 0) {
    ++pos;
    while (pos < text.size() && IsContinuation(text[pos])) ++pos;
    --count;
  }
  return pos;
}

}  // namespace

std::size_t ClipCharCount(std::string_view text) {
  std::size_t count = 0;
  for (char ch : text) {
    if (!IsContinuation(ch)) ++count;
  }
  return count;
}

ClipVerdict JudgeClipText(std::string_view text) {
  if (ClipCharCount(text) > kMaxClipChars) return ClipVerdict::kTooLarge;
  if (text.find_first_not_of(' ') == std::string_view::npos) return ClipVerdict::kBlank;
  return ClipVerdict::kCapture;
}

std::string MakeClipTitle(std::string_view text) {
  std::string_view s = text.substr(0, BytesOfFirstChars(text, kClipTitleSourceChars));
  const std::size_t last = s.find_last_not_of(' ');
  s = last == std::string_view::npos ? std::string_view() : s.substr(0, last + 1);
  // Only single-byte characters are ever dropped here, so the count can be kept
  // by hand instead of recounting the text.
  std::size_t chars = ClipCharCount(s);
  while (chars > 2 && static_cast<unsigned char>(s.front()) < 33) {
    s.remove_prefix(1);
    --chars;
  }
  const std::size_t line_end = s.find("\r\n");
  if (line_end != std::string_view::npos) s = s.substr(0, line_end);
  return std::string(s);
}

}  // namespace tovik
