// Drive lists: a drop-down COMBOBOX of the model's drives, changed item by
// item (ListItems). Choosing a drive goes to the model, whose change event
// decides what follows (and may put the previous drive back).
#include "platform/win32/ListItems.h"

namespace tovik {

namespace {

class DriveListView final : public DropDownListView {
 public:
  void Created(Control& control, HWND hwnd) override {
    DropDownListView::Created(control, hwnd);
    SendMessageW(hwnd, CB_SETCURSEL, static_cast<WPARAM>(control.list_index()), 0);
  }
  void OnCommand(Control& control, HWND hwnd, UINT code) override {
    // A drive is taken when the choice is made, not while the user moves
    // through the open list.
    if (code == CBN_SELENDOK ||
        (code == CBN_SELCHANGE && !SendMessageW(hwnd, CB_GETDROPPEDSTATE, 0, 0))) {
      control.Choose(static_cast<int>(SendMessageW(hwnd, CB_GETCURSEL, 0, 0)));
    } else if (code == CBN_SELENDCANCEL) {
      SendMessageW(hwnd, CB_SETCURSEL, static_cast<WPARAM>(control.list_index()), 0);
    }
  }
};

}  // namespace

std::unique_ptr<ControlView> MakeDriveListView(ViewContext&) {
  return std::make_unique<DriveListView>();
}

}  // namespace tovik
