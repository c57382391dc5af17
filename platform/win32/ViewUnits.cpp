/*
 * Lengths scale by one cached screen DPI; text offsets convert by re-encoding the text before them
 * and measuring the result.
 */
#include "platform/win32/ViewUnits.h"

#include "platform/forms/Form.h"
#include "platform/win32/WinText.h"

namespace tovik {

int ScreenDpi() {
  // The screen's resolution does not change while the program runs.
  static const int dpi = [] {
    HDC dc = GetDC(nullptr);
    const int value = GetDeviceCaps(dc, LOGPIXELSX);
    ReleaseDC(nullptr, dc);
    return value > 0 ? value : 96;
  }();
  return dpi;
}

int ToPixels(int twips) {
  // At 96 DPI, 15 twips make 1 pixel; MulDiv rounds to the nearest.
  return MulDiv(twips, ScreenDpi(), 1440);
}
int ToTwips(int pixels) {
  return MulDiv(pixels, 1440, ScreenDpi());
}

int Utf16Offset(const std::string& utf8, int byte_offset) {
  // In "éa", byte offset 2 gives 1; an offset past the end counts the whole text.
  return static_cast<int>(Widen(utf8.substr(0, static_cast<size_t>(byte_offset))).size());
}

int Utf8Offset(const std::wstring& wide, int offset) {
  return static_cast<int>(Narrow(wide.substr(0, static_cast<size_t>(offset))).size());
}

std::wstring WindowText(HWND hwnd) {
  const int length = GetWindowTextLengthW(hwnd);
  // The extra character holds the terminating null, which the returned length leaves out.
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  const int got = GetWindowTextW(hwnd, text.data(), length + 1);
  text.resize(static_cast<size_t>(got > 0 ? got : 0));
  return text;
}

int ShiftState() {
  int state = 0;
  // A negative value means the high bit is set: the key is down.
  if (GetKeyState(VK_SHIFT) < 0) state |= shift::kShift;
  if (GetKeyState(VK_CONTROL) < 0) state |= shift::kCtrl;
  if (GetKeyState(VK_MENU) < 0) state |= shift::kAlt;
  return state;
}

}  // namespace tovik
