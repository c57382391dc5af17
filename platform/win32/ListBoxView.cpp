// List boxes: the LISTBOX class, changed item by item (ListItems).
#include "platform/win32/ControlView.h"
#include "platform/win32/ListItems.h"

namespace tovik {

namespace {

constexpr ListMessages kListBox{LB_RESETCONTENT, LB_INSERTSTRING, LB_DELETESTRING, LB_GETCURSEL,
                                LB_SETCURSEL};

class ListBoxView final : public ControlView {
 public:
  Spec spec(const Control&) const override {
    return {L"LISTBOX",
            LBS_NOTIFY | WS_VSCROLL | WS_TABSTOP | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT,
            WS_EX_CLIENTEDGE};
  }
  void Created(Control& control, HWND hwnd) override {
    control.TakeItemEdits();
    FillItems(control, hwnd, kListBox);
  }
  void Sync(Control& control, HWND hwnd) override { SyncItems(control, hwnd, kListBox); }
  void OnCommand(Control& control, HWND hwnd, UINT code) override {
    if (code == LBN_SELCHANGE) {
      control.Choose(static_cast<int>(SendMessageW(hwnd, LB_GETCURSEL, 0, 0)));
    } else if (code == LBN_DBLCLK) {
      control.DoubleClick();
    }
  }
};

}  // namespace

std::unique_ptr<ControlView> MakeListBoxView(ViewContext&) {
  return std::make_unique<ListBoxView>();
}

}  // namespace tovik
