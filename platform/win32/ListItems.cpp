#include "platform/win32/ListItems.h"

#include <vector>

#include "platform/win32/WinText.h"

namespace tovik {

namespace {

void Insert(HWND hwnd, const ListMessages& m, int index, std::string_view text) {
  SendMessageW(hwnd, m.insert, static_cast<WPARAM>(index),
               reinterpret_cast<LPARAM>(Widen(text).c_str()));
}

// Where the item added by edits[k] stands once every later edit is applied;
// -1 when a later edit removed it again.
int FinalIndex(const std::vector<ItemEdit>& edits, size_t k) {
  int index = edits[k].index;
  for (size_t i = k + 1; i < edits.size(); ++i) {
    // An add at the same index pushes the item down, hence <=. Example: an item added at 2 moves
    // to 3 after an add at 0, and back to 2 after a remove at 1; a remove at 2 then gives -1.
    if (edits[i].kind == ItemEdit::Kind::kAdd && edits[i].index <= index) ++index;
    if (edits[i].kind == ItemEdit::Kind::kRemove) {
      if (edits[i].index == index) return -1;
      if (edits[i].index < index) --index;
    }
  }
  return index;
}

}  // namespace

void FillItems(const Control& control, HWND hwnd, const ListMessages& m) {
  SendMessageW(hwnd, m.reset, 0, 0);
  int index = 0;
  for (std::string_view item : control.items()) Insert(hwnd, m, index++, item);
}

bool SyncItems(Control& control, HWND hwnd, const ListMessages& m) {
  const std::vector<ItemEdit> edits = control.TakeItemEdits();
  bool refill = false;
  // Many items appended in one go are filled with the rest: an append is applied
  // by its own means only where a view has them (ListBoxView).
  for (const ItemEdit& edit : edits) {
    refill = refill || edit.kind == ItemEdit::Kind::kRefill || edit.kind == ItemEdit::Kind::kAppend;
  }
  if (refill) {
    FillItems(control, hwnd, m);
  } else {
    const auto& items = control.items();
    for (size_t k = 0; k < edits.size(); ++k) {
      const ItemEdit& edit = edits[k];
      if (edit.kind == ItemEdit::Kind::kRemove) {
        SendMessageW(hwnd, m.remove, static_cast<WPARAM>(edit.index), 0);
        continue;
      }
      // The text of an item that later edits remove again does not matter.
      const int final_index = FinalIndex(edits, k);
      const bool known = final_index >= 0 && final_index < static_cast<int>(items.size());
      Insert(hwnd, m, edit.index,
             known ? items[static_cast<size_t>(final_index)] : std::string_view());
    }
  }
  if (m.get_selection == 0) return refill;
  const int shown = static_cast<int>(SendMessageW(hwnd, m.get_selection, 0, 0));
  if (shown != control.list_index()) {
    SendMessageW(hwnd, m.set_selection, static_cast<WPARAM>(control.list_index()), 0);
  }
  return refill;
}

void OnListBoxCommand(Control& control, HWND hwnd, UINT code) {
  if (code == LBN_SELCHANGE) {
    control.Choose(static_cast<int>(SendMessageW(hwnd, LB_GETCURSEL, 0, 0)));
  } else if (code == LBN_DBLCLK) {
    control.DoubleClick();
  }
}

ControlView::Spec DropDownListView::spec(const Control&) const {
  // Room for the drop-down below the designed place, in pixels.
  constexpr int kDropDownHeight = 200;
  return {L"COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | CBS_HASSTRINGS, 0,
          kDropDownHeight};
}

void DropDownListView::Created(Control& control, HWND hwnd) {
  // Edits recorded so far are already contained in the items; left pending, the first Sync would
  // apply them a second time.
  control.TakeItemEdits();
  FillItems(control, hwnd, kComboBoxMessages);
}

void DropDownListView::Sync(Control& control, HWND hwnd) {
  SyncItems(control, hwnd, kComboBoxMessages);
}

bool DropDownListView::OnChar(Control& control, HWND hwnd, int code_point) {
  if (SendMessageW(hwnd, CB_GETDROPPEDSTATE, 0, 0)) return false;
  return ControlView::OnChar(control, hwnd, code_point);
}

}  // namespace tovik
