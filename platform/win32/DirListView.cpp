// Directory lists: a LISTBOX that mirrors the model's folders item by item
// (ListItems). A double-click, or Enter, opens the chosen folder in the model,
// which reads the new listing.
#include "platform/win32/ControlView.h"
#include "platform/win32/ListItems.h"

namespace tovik {

namespace {

constexpr ListMessages kDirListMessages{LB_RESETCONTENT, LB_INSERTSTRING, LB_DELETESTRING,
                                        LB_GETCURSEL, LB_SETCURSEL};

class DirListView final : public ControlView {
 public:
  Spec spec(const Control&) const override {
    return {L"LISTBOX",
            LBS_NOTIFY | WS_VSCROLL | WS_TABSTOP | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT,
            WS_EX_CLIENTEDGE};
  }
  void Created(Control& control, HWND hwnd) override {
    control.TakeItemEdits();
    FillItems(control, hwnd, kDirListMessages);
  }
  void Sync(Control& control, HWND hwnd) override { SyncItems(control, hwnd, kDirListMessages); }
  void OnCommand(Control& control, HWND hwnd, UINT code) override {
    if (code == LBN_SELCHANGE) {
      control.Choose(static_cast<int>(SendMessageW(hwnd, LB_GETCURSEL, 0, 0)));
    } else if (code == LBN_DBLCLK) {
      control.DoubleClick();
    }
  }
  bool OnChar(Control& control, HWND hwnd, int code_point) override {
    if (code_point == VK_RETURN) {
      control.DoubleClick();
      return true;
    }
    return ControlView::OnChar(control, hwnd, code_point);
  }
};

}  // namespace

std::unique_ptr<ControlView> MakeDirListView(ViewContext&) {
  return std::make_unique<DirListView>();
}

}  // namespace tovik
