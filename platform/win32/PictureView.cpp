// Picture buttons (the toolbar's) and images: an icon drawn on a window of
// the program's own class. A picture button acts as a button: the press
// captures the mouse and the click runs only when the release is on it too.

// <windows.h> without its colliding macros comes first (see WinApi.h).
// clang-format off
#include "platform/win32/WinApi.h"
// clang-format on

#include <windowsx.h>

#include "platform/win32/ControlView.h"
#include "platform/win32/GdiCache.h"
#include "platform/win32/ViewUnits.h"

namespace tovik {

namespace {

constexpr wchar_t kPictureClass[] = L"TovikPicture";

class PictureView final : public ControlView {
 public:
  PictureView(ViewContext& context, bool button) : context_(context), button_(button) {}

  Spec spec(const Control&) const override { return {PictureWindowClass(), 0}; }

  void Sync(Control& control, HWND hwnd) override {
    if (control.picture() == picture_) return;
    picture_ = control.picture();
    InvalidateRect(hwnd, nullptr, TRUE);
  }

  bool OnMessage(Control& control, HWND hwnd, UINT message, WPARAM, LPARAM lparam,
                 LRESULT& result) override {
    result = 0;
    switch (message) {
      case WM_PAINT:
        Paint(control, hwnd);
        return true;
      case WM_LBUTTONDOWN:
        if (button_) {
          pressed_ = true;
          SetCapture(hwnd);
        }
        control.MouseDown(mouse::kLeft, ShiftState());
        return true;
      case WM_RBUTTONDOWN:
        control.MouseDown(mouse::kRight, ShiftState());
        return true;
      case WM_LBUTTONUP: {
        if (!pressed_) return true;
        pressed_ = false;
        RECT client;
        GetClientRect(hwnd, &client);
        const POINT at{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
        if (GetCapture() == hwnd) ReleaseCapture();
        if (PtInRect(&client, at)) control.Click();
        return true;
      }
      case WM_CAPTURECHANGED:
        pressed_ = false;
        return true;
      default:
        return false;
    }
  }

 private:
  void Paint(Control& control, HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT r;
    GetClientRect(hwnd, &r);
    FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    if (HICON icon = context_.gdi().IconFor(control.picture())) {
      if (IsWindowEnabled(hwnd)) {
        DrawIconEx(dc, 0, 0, icon, r.right, r.bottom, 0, nullptr, DI_NORMAL);
      } else {
        DrawStateW(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(icon), 0, 0, 0, r.right, r.bottom,
                   DST_ICON | DSS_DISABLED);
      }
    }
    EndPaint(hwnd, &ps);
  }

  ViewContext& context_;
  bool button_;
  bool pressed_ = false;
  int picture_ = 0;
};

}  // namespace

// The host subclasses every picture window, so the class's own procedure is the default.
const wchar_t* PictureWindowClass() {
  return RegisteredWindowClass(kPictureClass, DefWindowProcW);
}

std::unique_ptr<ControlView> MakePictureButtonView(ViewContext& context) {
  return std::make_unique<PictureView>(context, true);
}
std::unique_ptr<ControlView> MakeImageView(ViewContext& context) {
  return std::make_unique<PictureView>(context, false);
}

}  // namespace tovik
