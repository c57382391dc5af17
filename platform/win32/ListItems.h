// Applies a list's item edits to a real list or combo box: one message per
// added or removed item, a refill only when the model asks for one.
#pragma once

// <windows.h> without its colliding macros comes first (see WinApi.h).
// clang-format off
#include "platform/win32/WinApi.h"
// clang-format on
#include "platform/forms/Form.h"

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

}  // namespace tovik
