// Applies a list's item edits to a real list or combo box: one message per
// added or removed item, a refill only when the model asks for one; and what
// the views of list boxes and drop-down lists share.
#pragma once

// <windows.h> without its colliding macros comes first (see WinApi.h).
// clang-format off
#include "platform/win32/WinApi.h"
// clang-format on
#include "platform/forms/Form.h"
#include "platform/win32/ControlView.h"

namespace tovik {

struct ListMessages {
  UINT reset;          // LB_RESETCONTENT / CB_RESETCONTENT
  UINT insert;         // LB_INSERTSTRING / CB_INSERTSTRING
  UINT remove;         // LB_DELETESTRING / CB_DELETESTRING
  UINT get_selection;  // 0: the view keeps the selection itself (extended selection)
  UINT set_selection;
};

// Fills the real control with every item of the model (when it is made).
void FillItems(const Control& control, HWND hwnd, const ListMessages& m);
// Applies the edits the model recorded since the last call, then the choice.
// True when the items were filled anew (the real control lost its selection).
bool SyncItems(Control& control, HWND hwnd, const ListMessages& m);

inline constexpr ListMessages kListBoxMessages{LB_RESETCONTENT, LB_INSERTSTRING, LB_DELETESTRING,
                                               LB_GETCURSEL, LB_SETCURSEL};
inline constexpr ListMessages kComboBoxMessages{CB_RESETCONTENT, CB_INSERTSTRING, CB_DELETESTRING,
                                                CB_GETCURSEL, CB_SETCURSEL};
// A single-selection list box's style (the views add their own flags).
inline constexpr DWORD kListBoxStyle =
    LBS_NOTIFY | WS_VSCROLL | WS_TABSTOP | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT;

// A single-selection list box's notifications: the user's choice, and a double-click.
void OnListBoxCommand(Control& control, HWND hwnd, UINT code);

// A drop-down list (COMBOBOX) mirroring the model's items; the kinds built on it
// say what a choice does.
class DropDownListView : public ControlView {
 public:
  Spec spec(const Control&) const override;
  void Created(Control& control, HWND hwnd) override;
  void Sync(Control& control, HWND hwnd) override;
  // While the list is dropped down, Enter and Esc close it.
  bool OnChar(Control& control, HWND hwnd, int code_point) override;
};

}  // namespace tovik
