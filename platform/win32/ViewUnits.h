// Units and small conversions of the Win32 view: twips and pixels, UTF-8
// byte offsets and UTF-16 offsets, the keyboard's shift state.
#pragma once

// <windows.h> without its colliding macros comes first (see WinApi.h).
// clang-format off
#include "platform/win32/WinApi.h"
// clang-format on

#include <string>

namespace tovik {

// Pixels an inch of the screen (1440 twips an inch).
int ScreenDpi();
int ToPixels(int twips);
int ToTwips(int pixels);

// Byte offset in a UTF-8 text <-> UTF-16 offset in the same text.
int Utf16Offset(const std::string& utf8, int byte_offset);
int Utf8Offset(const std::wstring& wide, int offset);

// The whole text of a window.
std::wstring WindowText(HWND hwnd);

// The shift::k... bits of the keys held now.
int ShiftState();

}  // namespace tovik
