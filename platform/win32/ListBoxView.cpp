// List boxes: the LISTBOX class, changed item by item (ListItems), or filled
// anew in one go, its room reserved and its drawing held, when many items come
// at once; a selection of many items is applied with the drawing held too. A list with extended
// selection mirrors the model's set of selected items; tab stops and the top line come from the
// model too.
#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/win32/ListItems.h"
#include "platform/win32/WinText.h"

namespace tovik {

namespace {

// An extended-selection list keeps its selection out of LB_SETCURSEL's way.
constexpr ListMessages kMultiListBox{LB_RESETCONTENT, LB_INSERTSTRING, LB_DELETESTRING, 0, 0};

// From this many items on, a list filled anew has its room reserved at once
// and is drawn once at the end, instead of growing and repainting per item.
constexpr std::size_t kBulkItems = 64;

// Calls the list box's own window procedure, for the thousands of messages of
// a fill: through the window's subclass, which has nothing to do with them,
// each message costs Wine a few server round trips (property look-ups).
class DirectCalls {
 public:
  explicit DirectCalls(HWND hwnd)
      : hwnd_(hwnd), proc_(reinterpret_cast<WNDPROC>(GetClassLongPtrW(hwnd, GCLP_WNDPROC))) {}
  LRESULT operator()(UINT message, WPARAM wparam, LPARAM lparam) const {
    return proc_ ? CallWindowProcW(proc_, hwnd_, message, wparam, lparam)
                 : SendMessageW(hwnd_, message, wparam, lparam);
  }

 private:
  HWND hwnd_;
  WNDPROC proc_;
};

// Holds a visible list box's drawing while many items change, and draws it
// once afterwards: a list box repaints, and scrolls to, an item it adds or
// selects. A hidden box is left alone, since turning drawing back on may mark
// a window visible.
class HeldDrawing {
 public:
  explicit HeldDrawing(HWND hwnd)
      : hwnd_(hwnd), held_((GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_VISIBLE) != 0) {
    if (held_) SendMessageW(hwnd_, WM_SETREDRAW, FALSE, 0);
  }
  ~HeldDrawing() {
    if (!held_) return;
    SendMessageW(hwnd_, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(hwnd_, nullptr, TRUE);
  }
  HeldDrawing(const HeldDrawing&) = delete;
  HeldDrawing& operator=(const HeldDrawing&) = delete;

 private:
  HWND hwnd_;
  bool held_;
};

// Whether the next sync fills the list anew with many items.
bool BulkRefillPending(const Control& control) {
  const std::vector<ItemEdit>& edits = control.pending_item_edits();
  return control.items().size() >= kBulkItems &&
         std::any_of(edits.begin(), edits.end(), [](const ItemEdit& edit) {
           return edit.kind == ItemEdit::Kind::kRefill || edit.kind == ItemEdit::Kind::kAppend;
         });
}

// Appends the items of the one pending edit when it is an append to the items
// the box shows, its room reserved and its drawing held, so the box keeps its
// top line, caret and anchor; false (nothing done) otherwise.
bool AppendPending(Control& control, HWND hwnd) {
  const std::vector<ItemEdit>& edits = control.pending_item_edits();
  if (edits.size() != 1 || edits.front().kind != ItemEdit::Kind::kAppend) return false;
  const ItemEdit edit = edits.front();
  const ItemList& items = control.items();
  const auto first = static_cast<std::size_t>(edit.index);
  const auto end = first + static_cast<std::size_t>(edit.count);
  if (end > items.size() || SendMessageW(hwnd, LB_GETCOUNT, 0, 0) != edit.index) return false;
  control.TakeItemEdits();
  std::optional<HeldDrawing> held;
  if (edit.count >= static_cast<int>(kBulkItems)) held.emplace(hwnd);
  const DirectCalls call(hwnd);
  std::size_t bytes = 0;
  for (std::size_t i = first; i < end; ++i) bytes += (items[i].size() + 1) * sizeof(wchar_t);
  call(LB_INITSTORAGE, static_cast<WPARAM>(edit.count), static_cast<LPARAM>(bytes));
  for (std::size_t i = first; i < end; ++i) {
    call(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Widen(items[i]).c_str()));
  }
  return true;
}

// Fills the box anew with every item of the model, its room for them all
// reserved after the reset (which gives back what was reserved before).
void FillReserved(const Control& control, HWND hwnd) {
  const ItemList& items = control.items();
  std::optional<HeldDrawing> held;
  if (items.size() >= kBulkItems) held.emplace(hwnd);
  const DirectCalls call(hwnd);
  call(LB_RESETCONTENT, 0, 0);
  std::size_t bytes = 0;
  for (std::string_view item : items) bytes += (item.size() + 1) * sizeof(wchar_t);
  call(LB_INITSTORAGE, static_cast<WPARAM>(items.size()), static_cast<LPARAM>(bytes));
  for (std::string_view item : items) {
    call(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Widen(item).c_str()));
  }
}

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
    FillReserved(control, hwnd);
    ApplySelection(control, hwnd);
    top_requests_ = control.top_index_requests();
  }

  void Sync(Control& control, HWND hwnd) override {
    if (AppendPending(control, hwnd)) {
      // The items before the appended ones kept their places, so only a changed
      // selection is applied (which would move the caret).
      if (control.multi_select()) {
        if (control.selection_version() != selection_version_) ApplySelection(control, hwnd);
      } else if (SendMessageW(hwnd, LB_GETCURSEL, 0, 0) != control.list_index()) {
        SendMessageW(hwnd, LB_SETCURSEL, static_cast<WPARAM>(control.list_index()), 0);
      }
    } else if (BulkRefillPending(control)) {
      control.TakeItemEdits();
      FillReserved(control, hwnd);
      if (control.multi_select()) {
        ApplySelection(control, hwnd);
      } else if (control.list_index() >= 0) {
        SendMessageW(hwnd, LB_SETCURSEL, static_cast<WPARAM>(control.list_index()), 0);
      }
    } else {
      const bool refilled = SyncItems(control, hwnd, Messages(control));
      if (control.multi_select() &&
          (refilled || control.selection_version() != selection_version_)) {
        ApplySelection(control, hwnd);
      }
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
    const std::vector<int> selected = control.SelectedIndexes();
    std::optional<HeldDrawing> held;
    if (selected.size() >= kBulkItems) held.emplace(hwnd);
    const DirectCalls call(hwnd);
    call(LB_SETSEL, FALSE, -1);
    for (int index : selected) call(LB_SETSEL, TRUE, index);
  }

  int selection_version_ = -1;
  int top_requests_ = 0;
};

}  // namespace

std::unique_ptr<ControlView> MakeListBoxView(ViewContext&) {
  return std::make_unique<ListBoxView>();
}

}  // namespace tovik
