// Directory lists: a LISTBOX that mirrors the model's folders item by item
// (ListItems). A double-click, or Enter, opens the chosen folder in the model,
// which reads the new listing. The list draws its own items so each stands
// indented by its level: the root, each open folder one step further, and the
// subfolders of the last one step beyond it. The items' texts stay the plain
// names, so typing a letter still finds a folder.
#include "platform/win32/ListItems.h"

namespace tovik {

namespace {

class DirListView final : public ControlView {
 public:
  Spec spec(const Control&) const override {
    return {L"LISTBOX", kListBoxStyle | LBS_OWNERDRAWFIXED, WS_EX_CLIENTEDGE};
  }
  void Created(Control& control, HWND hwnd) override {
    // A fixed owner-drawn list measures its rows by the system font: use the control's.
    HDC dc = GetDC(hwnd);
    if (dc != nullptr) {
      HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0)));
      TEXTMETRICW metrics{};
      if (GetTextMetricsW(dc, &metrics)) {
        SendMessageW(hwnd, LB_SETITEMHEIGHT, 0, metrics.tmHeight + 2);
        indent_ = metrics.tmAveCharWidth * 2;
      }
      SelectObject(dc, old);
      ReleaseDC(hwnd, dc);
    }
    control.TakeItemEdits();
    FillItems(control, hwnd, kListBoxMessages);
  }
  bool OnMessage(Control& control, HWND hwnd, UINT message, WPARAM, LPARAM lparam,
                 LRESULT& result) override {
    if (message != WM_DRAWITEM) return false;
    const auto& draw = *reinterpret_cast<const DRAWITEMSTRUCT*>(lparam);
    const bool selected = (draw.itemState & ODS_SELECTED) != 0;
    FillRect(draw.hDC, &draw.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    if (draw.itemID != static_cast<UINT>(-1)) {
      const int index = static_cast<int>(draw.itemID);
      const LRESULT length = SendMessageW(hwnd, LB_GETTEXTLEN, draw.itemID, 0);
      std::wstring text(length > 0 ? static_cast<std::size_t>(length) : 0, L'\0');
      if (length > 0) {
        SendMessageW(hwnd, LB_GETTEXT, draw.itemID, reinterpret_cast<LPARAM>(text.data()));
      }
      RECT place = draw.rcItem;
      place.left += 2 + indent_ * LevelOf(control, index);
      SetBkMode(draw.hDC, TRANSPARENT);
      SetTextColor(draw.hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
      DrawTextW(draw.hDC, text.c_str(), static_cast<int>(text.size()), &place,
                DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
    if (draw.itemState & ODS_FOCUS) DrawFocusRect(draw.hDC, &draw.rcItem);
    result = TRUE;
    return true;
  }
  void Sync(Control& control, HWND hwnd) override { SyncItems(control, hwnd, kListBoxMessages); }
  void OnCommand(Control& control, HWND hwnd, UINT code) override {
    OnListBoxCommand(control, hwnd, code);
  }
  bool OnChar(Control& control, HWND hwnd, int code_point) override {
    if (code_point == VK_RETURN) {
      control.DoubleClick();
      return true;
    }
    return ControlView::OnChar(control, hwnd, code_point);
  }

 private:
  // The root and the open folders stand at 0, 1, 2...; the subfolders one
  // step below the last open folder.
  static int LevelOf(const Control& control, int index) {
    const std::string& path = control.dir_path();
    int open_count = 1;
    if (path.size() > 3) {
      open_count = 2;
      for (std::size_t i = 3; i < path.size(); ++i) open_count += path[i] == '\\' ? 1 : 0;
    }
    return index < open_count ? index : open_count;
  }

  int indent_ = 12;
};

}  // namespace

std::unique_ptr<ControlView> MakeDirListView(ViewContext&) {
  return std::make_unique<DirListView>();
}

}  // namespace tovik
