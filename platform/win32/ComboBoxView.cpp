// Drop-down lists: the COMBOBOX class, changed item by item (ListItems).
#include "platform/win32/ControlView.h"
#include "platform/win32/ListItems.h"

namespace tovik {

namespace {

constexpr ListMessages kComboBox{CB_RESETCONTENT, CB_INSERTSTRING, CB_DELETESTRING, CB_GETCURSEL,
                                 CB_SETCURSEL};
// Room for the drop-down below the designed place, in pixels.
constexpr int kDropDownHeight = 200;

class ComboBoxView final : public ControlView {
 public:
  Spec spec(const Control&) const override {
    return {L"COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | CBS_HASSTRINGS, 0,
            kDropDownHeight};
  }
  void Created(Control& control, HWND hwnd) override {
    control.TakeItemEdits();
    FillItems(control, hwnd, kComboBox);
  }
  void Sync(Control& control, HWND hwnd) override { SyncItems(control, hwnd, kComboBox); }
  void OnCommand(Control& control, HWND hwnd, UINT code) override {
    if (code == CBN_SELCHANGE) {
      control.Choose(static_cast<int>(SendMessageW(hwnd, CB_GETCURSEL, 0, 0)));
    }
  }
  bool OnChar(Control& control, HWND hwnd, int code_point) override {
    // While the list is dropped down, Enter and Esc close it.
    if (SendMessageW(hwnd, CB_GETDROPPEDSTATE, 0, 0)) return false;
    return ControlView::OnChar(control, hwnd, code_point);
  }
};

}  // namespace

std::unique_ptr<ControlView> MakeComboBoxView(ViewContext&) {
  return std::make_unique<ComboBoxView>();
}

}  // namespace tovik
