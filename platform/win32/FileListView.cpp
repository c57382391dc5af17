// File lists: a LISTBOX that mirrors the model's listing item by item
// (ListItems); the model reads the folder, the view only shows it.
#include "platform/win32/ListItems.h"

namespace tovik {

namespace {

class FileListView final : public ControlView {
 public:
  Spec spec(const Control&) const override { return {L"LISTBOX", kListBoxStyle, WS_EX_CLIENTEDGE}; }
  void Created(Control& control, HWND hwnd) override {
    control.TakeItemEdits();
    FillItems(control, hwnd, kListBoxMessages);
  }
  void Sync(Control& control, HWND hwnd) override { SyncItems(control, hwnd, kListBoxMessages); }
  void OnCommand(Control& control, HWND hwnd, UINT code) override {
    OnListBoxCommand(control, hwnd, code);
  }
};

}  // namespace

std::unique_ptr<ControlView> MakeFileListView(ViewContext&) {
  return std::make_unique<FileListView>();
}

}  // namespace tovik
