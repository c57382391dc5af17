// Command buttons, check boxes, option buttons and frames: the BUTTON class.
#include "platform/win32/ControlView.h"

namespace tovik {

namespace {

class ButtonView final : public ControlView {
 public:
  Spec spec(const Control&) const override { return {L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP}; }
  // The window already carries the model's text here, so remembering it keeps the first Sync from
  // setting the same caption again.
  void Created(Control& control, HWND) override { caption_ = control.text(); }
  void Sync(Control& control, HWND hwnd) override { SyncCaption(control, hwnd, caption_); }
  void OnCommand(Control& control, HWND, UINT code) override {
    if (code == BN_CLICKED) control.Click();
  }

 private:
  std::string caption_;
};

// Check boxes and option buttons: the model decides the tick, so the real
// control never ticks itself (BS_CHECKBOX, BS_RADIOBUTTON).
class CheckView final : public ControlView {
 public:
  explicit CheckView(DWORD style) : style_(style) {}
  Spec spec(const Control&) const override { return {L"BUTTON", style_ | WS_TABSTOP}; }
  void Created(Control& control, HWND) override { caption_ = control.text(); }
  void Sync(Control& control, HWND hwnd) override {
    SyncCaption(control, hwnd, caption_);
    // The tick is read back from the window instead of being remembered, so no cached copy can
    // drift from what is shown. A ticked model over an unticked window gives false against true,
    // and one BM_SETCHECK follows; equal values send nothing.
    const bool shown_checked = SendMessageW(hwnd, BM_GETCHECK, 0, 0) == BST_CHECKED;
    if (shown_checked != control.checked()) {
      SendMessageW(hwnd, BM_SETCHECK, control.checked() ? BST_CHECKED : BST_UNCHECKED, 0);
    }
  }
  void OnCommand(Control& control, HWND, UINT code) override {
    // Only the click is passed on. The tick on screen stays as it was until a Sync finds checked()
    // different.
    if (code == BN_CLICKED) control.Click();
  }

 private:
  DWORD style_;
  std::string caption_;
};

// A group box takes no keyboard focus, hence no WS_TABSTOP, and its notifications fall to the base
// class, which ignores them.
class FrameView final : public ControlView {
 public:
  Spec spec(const Control&) const override { return {L"BUTTON", BS_GROUPBOX}; }
  void Created(Control& control, HWND) override { caption_ = control.text(); }
  void Sync(Control& control, HWND hwnd) override { SyncCaption(control, hwnd, caption_); }

 private:
  std::string caption_;
};

}  // namespace

std::unique_ptr<ControlView> MakeButtonView(ViewContext&) {
  return std::make_unique<ButtonView>();
}
std::unique_ptr<ControlView> MakeCheckBoxView(ViewContext&) {
  return std::make_unique<CheckView>(BS_CHECKBOX);
}
std::unique_ptr<ControlView> MakeOptionButtonView(ViewContext&) {
  // Without the automatic style, Windows does not clear the other options of a group; each one
  // follows its own checked().
  return std::make_unique<CheckView>(BS_RADIOBUTTON);
}
std::unique_ptr<ControlView> MakeFrameView(ViewContext&) {
  return std::make_unique<FrameView>();
}

}  // namespace tovik
