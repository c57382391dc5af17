#include "cliphistory/ClipTitle.h"

#include "platform/Text.h"

namespace tovik {

std::size_t ClipCharCount(std::string_view text) { return CharCount(text); }

ClipVerdict JudgeClipText(std::string_view text) {
  if (ClipCharCount(text) > kMaxClipChars) return ClipVerdict::kTooLarge;
  if (text.find_first_not_of(' ') == std::string_view::npos) return ClipVerdict::kBlank;
  return ClipVerdict::kCapture;
}

std::string MakeClipTitle(std::string_view text) {
  std::string_view s = text.substr(0, BytesOfChars(text, kClipTitleSourceChars));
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
