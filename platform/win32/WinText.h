// Conversions between the program's UTF-8 texts, the UTF-16 of the wide
// Windows functions and the ANSI code page of the program's text files.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tovik {

// UTF-8 to UTF-16; invalid sequences become U+FFFD.
std::wstring Widen(std::string_view utf8);
// UTF-16 to UTF-8; unpaired surrogates become U+FFFD.
std::string Narrow(std::wstring_view wide);
// Strict UTF-8 to UTF-16: nullopt when the text is not valid UTF-8.
std::optional<std::wstring> WidenStrict(std::string_view utf8);

// Bytes in the ANSI code page (CP_ACP) to UTF-8.
std::string AnsiToUtf8(std::string_view ansi);
// UTF-8 to the ANSI code page, without best-fit replacements. nullopt when
// the text is not valid UTF-8 or holds a character the code page lacks.
std::optional<std::string> Utf8ToAnsi(std::string_view utf8);

}  // namespace tovik
