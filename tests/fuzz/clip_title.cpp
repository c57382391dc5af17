// The clipboard title rule on any text: a title is at most 60 characters, holds
// no CR LF, ends in a blank only where it was cut at a line end, is a piece of the text's first 60
// characters, and a text judged blank is blanks only.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "cliphistory/ClipTitle.h"
#include "platform/Text.h"
#include "tests/fuzz/FuzzCheck.h"

using namespace tovik;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string title = MakeClipTitle(text);
  FUZZ_CHECK(CharCount(title) <= kClipTitleSourceChars);
  FUZZ_CHECK(title.find("\r\n") == std::string::npos);
  // Trailing blanks go before the cut at the first CR LF, so only a title
  // that was cut there can end in a blank.
  const bool cut = text.substr(0, BytesOfChars(text, kClipTitleSourceChars)).find("\r\n") !=
                   std::string_view::npos;
  FUZZ_CHECK(cut || title.empty() || title.back() != ' ');
  const std::string_view source = text.substr(0, BytesOfChars(text, kClipTitleSourceChars));
  FUZZ_CHECK(source.find(title) != std::string_view::npos);
  // Leading blanks and control characters go while more than two characters remain.
  if (CharCount(title) > 2) FUZZ_CHECK(static_cast<unsigned char>(title.front()) >= 33);

  switch (JudgeClipText(text)) {
    case ClipVerdict::kTooLarge:
      FUZZ_CHECK(CharCount(text) > kMaxClipChars);
      break;
    case ClipVerdict::kBlank:
      FUZZ_CHECK(text.find_first_not_of(' ') == std::string_view::npos);
      FUZZ_CHECK(title.empty());
      break;
    case ClipVerdict::kCapture:
      FUZZ_CHECK(CharCount(text) <= kMaxClipChars);
      FUZZ_CHECK(text.find_first_not_of(' ') != std::string_view::npos);
      break;
  }
  return 0;
}
