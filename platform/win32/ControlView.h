// The Win32 mirror of one kind of control. The generic host (FormHost.cpp)
// makes the real child window from the view's spec, keeps what every control
// has (place, font, colour, border, enabled, visible, focus, the pointer and
// mouse moves) and hands the rest to the view: this kind's own state, its
// notifications and its messages. One file per kind; MakeControlView in
// ControlViews.cpp is the one place that maps a kind to its view.
#pragma once

// <windows.h> without its colliding macros comes first (see WinApi.h).
// clang-format off
#include "platform/win32/WinApi.h"
// clang-format on

#include <memory>
#include <string>

#include "platform/forms/Form.h"

namespace tovik {

class GdiCache;

// What a view may ask of the window that holds it.
class ViewContext {
 public:
  virtual GdiCache& gdi() = 0;
  // True while the host applies the model to the real controls: what the
  // controls report meanwhile is the host's own doing, not the user's.
  virtual bool syncing() const = 0;

 protected:
  ~ViewContext() = default;
};

class ControlView {
 public:
  struct Spec {
    const wchar_t* window_class = nullptr;  // null: the kind has no child window
    DWORD style = 0;                        // beyond WS_CHILD | WS_CLIPSIBLINGS
    DWORD ex_style = 0;
    int extra_height = 0;  // pixels below the designed place (a combo box's drop-down)
  };

  virtual ~ControlView() = default;
  virtual Spec spec(const Control& control) const = 0;
  // Once, right after the real control was made with the model's text.
  virtual void Created(Control& control, HWND hwnd) { (void)control, (void)hwnd; }
  // This kind's state: applies only what differs from what it applied last.
  virtual void Sync(Control& control, HWND hwnd) = 0;
  // BN_/EN_/LBN_/CBN_/STN_ notifications from the real control.
  virtual void OnCommand(Control& control, HWND hwnd, UINT code) {
    (void)control, (void)hwnd, (void)code;
  }
  // Any message of the real control, before the host's own handling; true
  // when handled (then `result` is returned and the control's own procedure
  // does not see it).
  virtual bool OnMessage(Control& control, HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam,
                         LRESULT& result) {
    (void)control, (void)hwnd, (void)message, (void)wparam, (void)lparam, (void)result;
    return false;
  }
  // A typed character (a whole code point). True when the model took it, so
  // the real control must not; by default Tab, Enter and Esc go to the model
  // (its handlers, then the form's keyboard navigation) and the rest to the
  // real control.
  virtual bool OnChar(Control& control, HWND hwnd, int code_point);
};

// One view per kind (ControlViews.cpp names them all).
std::unique_ptr<ControlView> MakeControlView(ControlKind kind, ViewContext& context);

std::unique_ptr<ControlView> MakeButtonView(ViewContext& context);
std::unique_ptr<ControlView> MakeCheckBoxView(ViewContext& context);
std::unique_ptr<ControlView> MakeOptionButtonView(ViewContext& context);
std::unique_ptr<ControlView> MakeFrameView(ViewContext& context);
std::unique_ptr<ControlView> MakePictureButtonView(ViewContext& context);
std::unique_ptr<ControlView> MakeImageView(ViewContext& context);
std::unique_ptr<ControlView> MakeTextBoxView(ViewContext& context);
std::unique_ptr<ControlView> MakeLabelView(ViewContext& context);
std::unique_ptr<ControlView> MakePanelView(ViewContext& context);
std::unique_ptr<ControlView> MakeComboBoxView(ViewContext& context);
std::unique_ptr<ControlView> MakeListBoxView(ViewContext& context);
std::unique_ptr<ControlView> MakeMenuView(ViewContext& context);
// --- Drive, directory and file lists ---
std::unique_ptr<ControlView> MakeDriveListView(ViewContext& context);
std::unique_ptr<ControlView> MakeDirListView(ViewContext& context);
std::unique_ptr<ControlView> MakeFileListView(ViewContext& context);

// Registers a window class of the program's own (arrow pointer, 3D face
// background) once, and returns its name.
const wchar_t* RegisteredWindowClass(const wchar_t* name, WNDPROC procedure);

// Shared by the views of captioned controls: the caption, when it changed.
void SyncCaption(const Control& control, HWND hwnd, std::string& applied);

// The class of the picture controls' windows, registered once per process.
const wchar_t* PictureWindowClass();

// The menu bar of a form: its top-level menu controls, each with a popup of
// the menu controls it contains. Null when the form has no menu.
HMENU MakeMenuBar(const Form& form);
bool HasMenuBar(const Form& form);

}  // namespace tovik
