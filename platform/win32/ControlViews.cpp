/*
 * Chooses the view for each kind of control and holds what the views share: the default routing of
 * typed characters, registration of window classes and caption updates. The host gets a view from
 * the factory once per control, while the helpers keep no state of their own, so a caption's last
 * applied text lives in the calling view.
 */
#include "platform/win32/ControlView.h"
#include "platform/win32/ViewUnits.h"
#include "platform/win32/WinText.h"

namespace tovik {

std::unique_ptr<ControlView> MakeControlView(ControlKind kind, ViewContext& context) {
  // No default: a new kind without a view is a compile warning here.
  switch (kind) {
    // clang-format off
    case ControlKind::kButton:        return MakeButtonView(context);
    case ControlKind::kPictureButton: return MakePictureButtonView(context);
    case ControlKind::kImage:         return MakeImageView(context);
    case ControlKind::kTextBox:       return MakeTextBoxView(context);
    case ControlKind::kLabel:         return MakeLabelView(context);
    case ControlKind::kPanel:         return MakePanelView(context);
    case ControlKind::kFrame:         return MakeFrameView(context);
    case ControlKind::kCheckBox:      return MakeCheckBoxView(context);
    case ControlKind::kOptionButton:  return MakeOptionButtonView(context);
    case ControlKind::kComboBox:      return MakeComboBoxView(context);
    case ControlKind::kListBox:       return MakeListBoxView(context);
    case ControlKind::kMenu:          return MakeMenuView(context);
    case ControlKind::kDriveList:     return MakeDriveListView(context);
    case ControlKind::kDirList:       return MakeDirListView(context);
    case ControlKind::kFileList:      return MakeFileListView(context);
      // clang-format on
  }
  return nullptr;
}

bool ControlView::OnChar(Control& control, HWND hwnd, int code_point) {
  (void)hwnd;
  // These key codes equal the characters' own values (9, 13 and 27). A typed "a" (97) returns
  // false and reaches the real control, as does Ctrl+Enter (10).
  if (code_point != VK_TAB && code_point != VK_RETURN && code_point != VK_ESCAPE) return false;
  control.TypeChar(code_point, ShiftState());
  return true;
}

const wchar_t* RegisteredWindowClass(const wchar_t* name, WNDPROC procedure) {
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof existing;
  // A name already registered is left alone, so a later call with another procedure does not
  // replace the first one.
  if (GetClassInfoExW(GetModuleHandleW(nullptr), name, &existing)) return name;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = procedure;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  // A system colour used as a class brush is passed as its index plus one, because zero means no
  // background brush.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = name;
  RegisterClassExW(&wc);
  return name;
}

void SyncCaption(const Control& control, HWND hwnd, std::string& applied) {
  if (control.text() == applied) return;
  SetWindowTextW(hwnd, Widen(control.text()).c_str());
  applied = control.text();
}

}  // namespace tovik
