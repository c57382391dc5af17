// List boxes: the LISTBOX class, changed item by item (ListItems). A list
// with extended selection mirrors the model's set of selected items; tab
// stops and the top line come from the model too.
#include <vector>

#include "platform/win32/ListItems.h"

namespace tovik {

namespace {

// An extended-selection list keeps its selection out of LB_SETCURSEL's way.
constexpr ListMessages kMultiListBox{LB_RESETCONTENT, LB_INSERTSTRING, LB_DELETESTRING, 0, 0};

class ListBoxView final : public ControlView {
 public:
  Spec spec(const Control& control) const override {
    DWORD style = kListBoxStyle;
    if (control.multi_select()) style |= LBS_EXTENDEDSEL;
    if (!control.tab_stops().empty()) style |= LBS_USETABSTOPS;
    return {L"LISTBOX", style, WS_EX_CLIENTEDGE};
  }

  void Created(Control& control, HWND hwnd) override {
    if (!control.tab_stops().empty()) {
      std::vector<INT> stops(control.tab_stops().begin(), control.tab_stops().end());
      SendMessageW(hwnd, LB_SETTABSTOPS, static_cast<WPARAM>(stops.size()),
                   reinterpret_cast<LPARAM>(stops.data()));
    }
    control.TakeItemEdits();
    FillItems(control, hwnd, Messages(control));
    ApplySelection(control, hwnd);
    top_requests_ = control.top_index_requests();
  }

  void Sync(Control& control, HWND hwnd) override {
    const bool refilled = SyncItems(control, hwnd, Messages(control));
    if (control.multi_select() && (refilled || control.selection_version() != selection_version_)) {
      ApplySelection(control, hwnd);
    }
    if (control.top_index_requests() != top_requests_) {
      top_requests_ = control.top_index_requests();
      SendMessageW(hwnd, LB_SETTOPINDEX, static_cast<WPARAM>(control.top_index()), 0);
    }
  }

  void OnCommand(Control& control, HWND hwnd, UINT code) override {
    if (code == LBN_SELCHANGE && control.multi_select()) {
      control.SelectionChangedByView(SelectedInView(hwnd));
    } else {
      OnListBoxCommand(control, hwnd, code);
    }
  }

 private:
  static const ListMessages& Messages(const Control& control) {
    return control.multi_select() ? kMultiListBox : kListBoxMessages;
  }

  static std::vector<int> SelectedInView(HWND hwnd) {
    const LRESULT count = SendMessageW(hwnd, LB_GETSELCOUNT, 0, 0);
    if (count <= 0) return {};
    std::vector<INT> indexes(static_cast<size_t>(count));
    const LRESULT got = SendMessageW(hwnd, LB_GETSELITEMS, static_cast<WPARAM>(count),
                                     reinterpret_cast<LPARAM>(indexes.data()));
    indexes.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return {indexes.begin(), indexes.end()};
  }

  // Makes the real selection the model's: everything off, then the selected items on.
  void ApplySelection(const Control& control, HWND hwnd) {
    selection_version_ = control.selection_version();
    if (!control.multi_select()) return;
    SendMessageW(hwnd, LB_SETSEL, FALSE, -1);
    for (int index : control.SelectedIndexes()) {
      SendMessageW(hwnd, LB_SETSEL, TRUE, index);
    }
  }

  int selection_version_ = -1;
  int top_requests_ = 0;
};

}  // namespace

std::unique_ptr<ControlView> MakeListBoxView(ViewContext&) {
  return std::make_unique<ListBoxView>();
}

}  // namespace tovik
