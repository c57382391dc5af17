// Text boxes: the EDIT class. Typed characters go through the model (its key
// rules first); text the edit control changes by itself (editing keys,
// pastes, WM_SETTEXT from another program) is pulled into the model.

// <windows.h> without its colliding macros comes first (see WinApi.h).
// clang-format off
#include "platform/win32/WinApi.h"
// clang-format on

#include <commctrl.h>

#include "platform/win32/ControlView.h"
#include "platform/win32/ViewUnits.h"
#include "platform/win32/WinText.h"

namespace tovik {

namespace {

DWORD ScrollStyle(ScrollBars bars) {
  switch (bars) {
    case ScrollBars::kNone:
      return ES_AUTOVSCROLL;
    case ScrollBars::kVertical:
      return WS_VSCROLL | ES_AUTOVSCROLL;
    case ScrollBars::kHorizontal:
      return WS_HSCROLL | ES_AUTOHSCROLL | ES_AUTOVSCROLL;
    case ScrollBars::kBoth:
      return WS_VSCROLL | WS_HSCROLL | ES_AUTOVSCROLL | ES_AUTOHSCROLL;
  }
  return ES_AUTOVSCROLL;
}

class TextBoxView final : public ControlView {
 public:
  explicit TextBoxView(ViewContext& context) : context_(context) {}

  Spec spec(const Control& control) const override {
    DWORD style = WS_TABSTOP | ES_LEFT;
    if (control.multiline()) {
      style |= ES_MULTILINE | ES_WANTRETURN | ES_NOHIDESEL | ScrollStyle(control.scroll_bars());
    } else {
      style |= ES_AUTOHSCROLL;
    }
    return {L"EDIT", style, WS_EX_CLIENTEDGE};
  }

  void Created(Control& control, HWND) override { text_ = control.text(); }

  void Sync(Control& control, HWND hwnd) override {
    if (control.text() != text_) {
      SetWindowTextW(hwnd, Widen(control.text()).c_str());
      text_ = control.text();
      applied_start_ = -1;  // a new text puts the box's caret at its start
    }
    // The selection goes to the box only when the model changed it: one the
    // user made in the box since (not pulled yet) must not be undone.
    if (control.sel_start() != applied_start_ || control.sel_length() != applied_length_) {
      const std::string& text = control.text();
      const int start = Utf16Offset(text, control.sel_start());
      const int end = Utf16Offset(text, control.sel_start() + control.sel_length());
      DWORD cur_start = 0;
      DWORD cur_end = 0;
      SendMessageW(hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&cur_start),
                   reinterpret_cast<LPARAM>(&cur_end));
      if (static_cast<int>(cur_start) != start || static_cast<int>(cur_end) != end) {
        SendMessageW(hwnd, EM_SETSEL, static_cast<WPARAM>(start), static_cast<LPARAM>(end));
        SendMessageW(hwnd, EM_SCROLLCARET, 0, 0);
      }
      applied_start_ = control.sel_start();
      applied_length_ = control.sel_length();
    }
    if (control.read_only() != read_only_) {
      SendMessageW(hwnd, EM_SETREADONLY, control.read_only() ? TRUE : FALSE, 0);
      read_only_ = control.read_only();
    }
    for (TextScroll scroll : control.TakeScrollRequests()) ApplyScroll(hwnd, scroll);
  }

  void OnCommand(Control& control, HWND hwnd, UINT code) override {
    if (code != EN_CHANGE) return;
    if (Narrow(WindowText(hwnd)) != control.text()) Pull(control, hwnd);
  }

  bool OnMessage(Control& control, HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam,
                 LRESULT& result) override {
    // A selection made with the keyboard or the mouse is in the box once the
    // key or button comes up, and before the focus leaves: the model learns
    // it then, so Cut, Copy and Paste commands work on what the user sees.
    if (message == WM_KEYUP || message == WM_LBUTTONUP || message == WM_KILLFOCUS) {
      if (!context_.syncing()) PullSelection(control, hwnd);
      return false;
    }
    if (message != WM_SETTEXT || context_.syncing()) return false;
    // A multi-line edit sends no EN_CHANGE for WM_SETTEXT: read it back once applied.
    result = DefSubclassProc(hwnd, message, wparam, lparam);
    Pull(control, hwnd);
    return true;
  }

  bool OnChar(Control& control, HWND hwnd, int code_point) override {
    // Ctrl+A, C, V, X and Z are the edit control's own shortcuts.
    if (code_point == 1 || code_point == 3 || code_point == 22 || code_point == 24 ||
        code_point == 26) {
      return false;
    }
    Pull(control, hwnd);
    control.TypeChar(code_point, ShiftState());
    return true;
  }

 private:
  // Scrolls the lines only: the caret stays where it is.
  static void ApplyScroll(HWND hwnd, TextScroll scroll) {
    const auto lines = static_cast<LPARAM>(SendMessageW(hwnd, EM_GETLINECOUNT, 0, 0));
    switch (scroll) {
      case TextScroll::kLineUp:
        SendMessageW(hwnd, EM_SCROLL, SB_LINEUP, 0);
        break;
      case TextScroll::kLineDown:
        SendMessageW(hwnd, EM_SCROLL, SB_LINEDOWN, 0);
        break;
      case TextScroll::kPageUp:
        SendMessageW(hwnd, EM_SCROLL, SB_PAGEUP, 0);
        break;
      case TextScroll::kPageDown:
        SendMessageW(hwnd, EM_SCROLL, SB_PAGEDOWN, 0);
        break;
      case TextScroll::kTop:
        SendMessageW(hwnd, EM_LINESCROLL, 0, -lines);
        break;
      case TextScroll::kBottom:
        SendMessageW(hwnd, EM_LINESCROLL, 0, lines);
        break;
    }
  }

  // Brings the model's text and selection up to date with the real box.
  void Pull(Control& control, HWND hwnd) {
    const std::wstring wide = WindowText(hwnd);
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const int byte_start = Utf8Offset(wide, static_cast<int>(start));
    const int byte_end = Utf8Offset(wide, static_cast<int>(end));
    text_ = Narrow(wide);
    control.TextChangedByView(text_, byte_start, byte_end - byte_start);
    applied_start_ = control.sel_start();
    applied_length_ = control.sel_length();
  }

  // Brings the model's selection up to date with the real box.
  void PullSelection(Control& control, HWND hwnd) {
    if (Narrow(WindowText(hwnd)) != control.text()) {
      Pull(control, hwnd);
      return;
    }
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const std::wstring wide = Widen(control.text());
    const int byte_start = Utf8Offset(wide, static_cast<int>(start));
    const int byte_end = Utf8Offset(wide, static_cast<int>(end));
    if (byte_start == control.sel_start() && byte_end - byte_start == control.sel_length()) return;
    control.TextChangedByView(control.text(), byte_start, byte_end - byte_start);
    applied_start_ = control.sel_start();
    applied_length_ = control.sel_length();
  }

  ViewContext& context_;
  std::string text_;
  bool read_only_ = false;
  // The model's selection as last applied to the box or read from it (-1: none yet).
  int applied_start_ = -1;
  int applied_length_ = -1;
};

}  // namespace

std::unique_ptr<ControlView> MakeTextBoxView(ViewContext& context) {
  return std::make_unique<TextBoxView>(context);
}

}  // namespace tovik
