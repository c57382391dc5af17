// File lists: a LISTBOX that mirrors the model's listing item by item
// (ListItems); the model reads the folder, the view only shows it.
#include "platform/win32/ControlView.h"
#include "platform/win32/ListItems.h"

namespace tovik {

namespace {

constexpr ListMessages kFileListMessages{LB_RESETCONTENT, LB_INSERTSTRING, LB_DELETESTRING,
                                         LB_GETCURSEL, LB_SETCURSEL};

class FileListView final : public ControlView {
 public:
  Spec spec(const Control&) const override {
    return {L"LISTBOX",
            LBS_NOTIFY | WS_VSCROLL | WS_TABSTOP | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT,
            WS_EX_CLIENTEDGE};
  }
  void Created(Control& control, HWND hwnd) override {
    control.TakeItemEdits();
    FillItems(control, hwnd, kFileListMessages);
  }
  void Sync(Control& control, HWND hwnd) override { SyncItems(control, hwnd, kFileListMessages); }
  void OnCommand(Control& control, HWND hwnd, UINT code) override {
    if (code == LBN_SELCHANGE) {
      control.Choose(static_cast<int>(SendMessageW(hwnd, LB_GETCURSEL, 0, 0)));
    } else if (code == LBN_DBLCLK) {
      control.DoubleClick();
    }
  }
};

}  // namespace

std::unique_ptr<ControlView> MakeFileListView(ViewContext&) {
  return std::make_unique<FileListView>();
}

}  // namespace tovik
