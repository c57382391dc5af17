#include "platform/win32/WinText.h"

#include <windows.h>

#include <climits>

namespace tovik {

namespace {

std::wstring ToWide(unsigned code_page, DWORD flags, std::string_view text, bool& ok) {
  ok = true;
  if (text.empty()) return {};
  if (text.size() > INT_MAX) {
    ok = false;
    return {};
  }
  const int length = static_cast<int>(text.size());
  const int needed = MultiByteToWideChar(code_page, flags, text.data(), length, nullptr, 0);
  if (needed <= 0) {
    ok = false;
    return {};
  }
  std::wstring wide(static_cast<std::size_t>(needed), L'\0');
  MultiByteToWideChar(code_page, flags, text.data(), length, wide.data(), needed);
  return wide;
}

std::string FromWide(unsigned code_page, std::wstring_view wide) {
  if (wide.empty() || wide.size() > INT_MAX) return {};
  const int length = static_cast<int>(wide.size());
  const int needed =
      WideCharToMultiByte(code_page, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
  if (needed <= 0) return {};
  std::string text(static_cast<std::size_t>(needed), '\0');
  WideCharToMultiByte(code_page, 0, wide.data(), length, text.data(), needed, nullptr, nullptr);
  return text;
}

}  // namespace

std::wstring Widen(std::string_view utf8) {
  bool ok = true;
  return ToWide(CP_UTF8, 0, utf8, ok);
}

std::optional<std::wstring> WidenStrict(std::string_view utf8) {
  bool ok = true;
  std::wstring wide = ToWide(CP_UTF8, MB_ERR_INVALID_CHARS, utf8, ok);
  if (!ok) return std::nullopt;
  return wide;
}

std::string Narrow(std::wstring_view wide) {
  return FromWide(CP_UTF8, wide);
}

std::string AnsiToUtf8(std::string_view ansi) {
  bool ok = true;
  return Narrow(ToWide(CP_ACP, 0, ansi, ok));
}

std::optional<std::string> Utf8ToAnsi(std::string_view utf8) {
  const std::optional<std::wstring> wide = WidenStrict(utf8);
  if (!wide) return std::nullopt;
  if (wide->empty()) return std::string();
  // With UTF-8 as the ANSI code page (a Windows option) every character fits;
  // WideCharToMultiByte would refuse the flags below for it.
  if (GetACP() == CP_UTF8) return std::string(utf8);
  if (wide->size() > INT_MAX) return std::nullopt;
  // No best fit: a full-width quote must not become a plain one, which would
  // change the structure of a line. A character the code page lacks makes
  // the conversion fail instead of turning into the default character.
  const int length = static_cast<int>(wide->size());
  BOOL used_default = FALSE;
  const int needed = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide->data(), length,
                                         nullptr, 0, nullptr, &used_default);
  if (needed <= 0 || used_default) return std::nullopt;
  std::string text(static_cast<std::size_t>(needed), '\0');
  if (WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide->data(), length, text.data(), needed,
                          nullptr, &used_default) != needed ||
      used_default) {
    return std::nullopt;
  }
  return text;
}

}  // namespace tovik
