// Text helpers shared by every subsystem: number reading and formatting as
// the classic BASIC toolkit did them, letter case, dates and times, lines.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Platform.h"

namespace tovik {

// Lengths that the program's limits count in characters, not UTF-8 bytes.
// Number of characters (code points) of a UTF-8 text.
std::size_t CharCount(std::string_view text);
// Byte length of the first `count` characters (the whole text when it is shorter).
std::size_t BytesOfChars(std::string_view text, std::size_t count);

// The character that starts at byte `at` of a UTF-8 text: its code point and
// its length in bytes. A byte that starts no valid sequence (a stray
// continuation byte, a cut or overlong sequence) comes alone, code point -1.
struct Utf8Char {
  int code_point = -1;
  std::size_t length = 1;
};
Utf8Char Utf8CharAt(std::string_view text, std::size_t at);
// The UTF-8 bytes of a code point; empty for surrogates and values beyond Unicode.
std::string Utf8Of(int code_point);

// The number at the start of the text, as BASIC's Val reads it: blanks
// (spaces, tabs, line ends) are skipped anywhere, an optional sign, digits
// with at most one ".", and an optional exponent ("E" or "D"); reading stops
// at the first other character. No number gives 0.
// " 12.5 per hour" -> 12.5, "1 000" -> 1000, "-3.5e2x" -> -350, "abc" -> 0.
double Val(const std::string& text);

// Formats a number with a picture of the forms "0", "###0.00", "$0.00":
// "0" is a digit always shown, "#" a digit shown only when needed, "." the
// decimal point, anything else before or after the digits is copied as it is.
// Rounds half away from zero on the number's shortest decimal form, so 2.675
// gives "2.68". A negative number gets "-" before the whole ("-$5.00"); a
// result that rounds to zero has no sign.
std::string FormatNumber(double value, const std::string& pattern);

// Letter case of ASCII and of the Latin-1 letters (U+00C0..U+00FF) of UTF-8
// text; other characters are left as they are.
std::string UpperCase(const std::string& text);
std::string LowerCase(const std::string& text);
// The capital of one character (a code point), by the same rule as UpperCase.
int UpperCaseChar(int code_point);
// UpperCase and LowerCase of `text` added to the end of `out`.
void AppendUpperCase(std::string& out, std::string_view text);
void AppendLowerCase(std::string& out, std::string_view text);

// "MM-DD-YYYY".
std::string FormatDate(const DateTime& date);
// "HH:MM" on the 24-hour clock; the seconds are cut off, never rounded.
std::string FormatTime(const DateTime& time);

// The lines of a text. Lines end with CR LF (a lone LF is taken as a line end
// too); a line end at the very end does not start another line, so "" and
// "\r\n" give no lines and one empty line.
std::vector<std::string> SplitLines(const std::string& text);

// The text as the program's files can hold it: every character that the ANSI
// code page lacks (see Platform::FitsCodePage), and every byte that is not
// part of a valid UTF-8 character, becomes "?". Line ends and quotes stay.
std::string CodePageText(Platform& platform, const std::string& text);

// The text without leading and trailing blanks (spaces and tabs).
std::string Trim(const std::string& text);

}  // namespace tovik
