// The rules of the clipboard history that do not need a window: which texts
// are taken and what title an entry gets.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tovik {

// The longest text the history takes, in characters (hexadecimal 6000).
constexpr std::size_t kMaxClipChars = 24576;
// Titles are made from this many characters at the start of the text.
constexpr std::size_t kClipTitleSourceChars = 60;

enum class ClipVerdict {
  kCapture,   // becomes a history entry
  kBlank,     // empty or blanks only: ignored without a word
  kTooLarge,  // more than kMaxClipChars characters: refused with a message
};

// Number of characters (not bytes) of a UTF-8 text.
std::size_t ClipCharCount(std::string_view text);

// Whether a clipboard text is captured, ignored or refused. Only the blank
// character counts as blank; tabs and line ends do not.
ClipVerdict JudgeClipText(std::string_view text);

// The one-line title of an entry, from the text's first characters: trailing
// blanks go, then leading blanks and control characters while more than two
// characters remain, then everything from the first CR LF on. Can be empty.
std::string MakeClipTitle(std::string_view text);

}  // namespace tovik
