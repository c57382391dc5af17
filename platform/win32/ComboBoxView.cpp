// Drop-down lists: the COMBOBOX class, changed item by item (ListItems).
#include "platform/win32/ListItems.h"

namespace tovik {

namespace {

class ComboBoxView final : public DropDownListView {
 public:
  void OnCommand(Control& control, HWND hwnd, UINT code) override {
    if (code == CBN_SELCHANGE) {
      control.Choose(static_cast<int>(SendMessageW(hwnd, CB_GETCURSEL, 0, 0)));
    }
  }
};

}  // namespace

std::unique_ptr<ControlView> MakeComboBoxView(ViewContext&) {
  return std::make_unique<ComboBoxView>();
}

}  // namespace tovik
