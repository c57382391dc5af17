// Drive lists: a drop-down COMBOBOX of the model's drives, changed item by
// item (ListItems). Choosing a drive goes to the model, whose change event
// decides what follows (and may put the previous drive back).
#include "platform/win32/ControlView.h"
#include "platform/win32/ListItems.h"

namespace tovik {

namespace {

constexpr ListMessages kDriveListMessages{CB_RESETCONTENT, CB_INSERTSTRING, CB_DELETESTRING,
                                          CB_GETCURSEL, CB_SETCURSEL};
// Room for the drop-down below the designed place, in pixels.
constexpr int kDropDownHeight = 200;

class DriveListView final : public ControlView {
 public:
  Spec spec(const Control&) const override {
    return {L"COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | CBS_HASSTRINGS, 0,
            kDropDownHeight};
  }
  void Created(Control& control, HWND hwnd) override {
    control.TakeItemEdits();
    FillItems(control, hwnd, kDriveListMessages);
    SendMessageW(hwnd, CB_SETCURSEL, static_cast<WPARAM>(control.list_index()), 0);
  }
  void Sync(Control& control, HWND hwnd) override { SyncItems(control, hwnd, kDriveListMessages); }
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
  bool OnChar(Control& control, HWND hwnd, int code_point) override {
    if (SendMessageW(hwnd, CB_GETDROPPEDSTATE, 0, 0)) return false;
    return ControlView::OnChar(control, hwnd, code_point);
  }
};

}  // namespace

std::unique_ptr<ControlView> MakeDriveListView(ViewContext&) {
  return std::make_unique<DriveListView>();
}

}  // namespace tovik
