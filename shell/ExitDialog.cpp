/*
 * Offers three ways out: end Tovik, send Visual Basic its exit keys and then end Tovik, or hide
 * the dialog and carry on. Both closing buttons finish in the callback handed to the constructor,
 * so Tovik's shutdown follows one path whichever is pressed.
 */
#include "shell/ExitDialog.h"

#include "ide/IdeCommands.h"
#include "resources/ResourceIds.h"

namespace tovik {

ExitDialog::ExitDialog(Platform& platform, std::function<void()> close_program)
    : Form(platform, "ExitDialog"), close_program_(std::move(close_program)) {
  SetTitle("Tovik");
  SetPlace({0, 0, 3750, 4185});
  SetIcon(TOVIK_ICON_PROGRAM);
  Control& only_panel = Add("Panel1", ControlKind::kPanel, {240, 180, 3270, 1380});
  only_panel.SetText("Close Tovik Only");
  close_only_ = &Add("OK1", ControlKind::kButton, {840, 720, 1590, 456}, &only_panel);
  close_only_->SetText("OK");
  Control& both_panel = Add("Panel2", ControlKind::kPanel, {240, 1740, 3270, 1380});
  both_panel.SetText("Close Tovik AND Visual Basic");
  close_both_ = &Add("OK2", ControlKind::kButton, {840, 720, 1590, 456}, &both_panel);
  close_both_->SetText("OK");
  cancel_ = &Add("CANCEL", ControlKind::kButton, {1080, 3360, 1590, 480});
  cancel_->SetText("CANCEL");
  close_only_->SetTabIndex(0);
  close_both_->SetTabIndex(1);
  cancel_->SetTabIndex(2);
  SetCancelControl(*cancel_);  // Esc

  close_only_->on_click = [this] { close_program_(); };
  close_both_->on_click = [this] { CloseBoth(); };
  cancel_->on_click = [this] { Hide(); };
}

void ExitDialog::CloseBoth() {
  // The keys go out before the callback, because the callback ends the program and code after it
  // may not run. With no IDE window (handle 0) this does just what the first button does.
  const WindowHandle ide = FindIde(platform());
  if (ide != 0) SendToIde(platform(), ide, kExitIdeKeys);
  close_program_();
}

}  // namespace tovik
