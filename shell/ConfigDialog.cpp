/*
 * Builds the settings dialog in its constructor and carries its entries back to the shared
 * settings values. Loading centres the form and fills in the programmer's name. Save applies the
 * check box to the toolbar, updates the shared values, and then passes them with the dialog to
 * SaveSettings before hiding the form. The values and the toolbar are held by reference, so both
 * must outlive the dialog.
 */
#include "shell/ConfigDialog.h"

#include "platform/Text.h"
#include "shell/MainToolbar.h"

namespace tovik {

ConfigDialog::ConfigDialog(Platform& platform, const SettingsFile& file, SettingsValues& values,
                           MainToolbar& toolbar)
    : Form(platform, "Config"), file_(file), values_(values), toolbar_(toolbar) {
  SetTitle("Tovik");
  SetPlace({0, 0, 6510, 4380});
  // Reads from the toolbar during construction, so the toolbar must be built first; App declares
  // it ahead of this dialog.
  SetIcon(toolbar.icon());
  Add("Heading", ControlKind::kPanel, {135, 90, 6270, 375}).SetText("Configure");
  // A control with a parent is placed relative to it: PathNote ends at 756 + 228 = 984, inside
  // this frame's height of 1056.
  Control& path_frame = Add("Frame1", ControlKind::kFrame, {108, 504, 4200, 1056});
  path_frame.SetText("Path to Visual Basic");
  path_box_ = &Add("PathBox", ControlKind::kTextBox, {360, 324, 3468, 372}, &path_frame);
  Add("PathNote", ControlKind::kLabel, {216, 756, 3756, 228}, &path_frame)
      .SetText("Leave blank for no automatic loading");
  Control& rate_frame = Add("Frame2", ControlKind::kFrame, {108, 1584, 4200, 804});
  rate_frame.SetText("Hourly Billing Rate");
  rate_box_ = &Add("RateBox", ControlKind::kTextBox, {360, 324, 3468, 372}, &rate_frame);
  Control& log_frame = Add("Frame3", ControlKind::kFrame, {108, 2484, 4200, 804});
  log_frame.SetText("Log File");
  log_box_ = &Add("LogBox", ControlKind::kTextBox, {360, 324, 3468, 372}, &log_frame);
  Control& programmer_frame = Add("Frame4", ControlKind::kFrame, {108, 3384, 4200, 804});
  programmer_frame.SetText("Default Programmer");
  programmer_box_ =
      &Add("ProgrammerBox", ControlKind::kTextBox, {360, 324, 3468, 372}, &programmer_frame);
  Control& position_panel = Add("PositionPanel", ControlKind::kPanel, {4392, 540, 2004, 1260});
  position_panel.SetText("Current Screen Position");
  save_position_ =
      &Add("SavePosition", ControlKind::kButton, {180, 612, 1680, 456}, &position_panel);
  save_position_->SetText("Save Position");
  always_on_top_ = &Add("AlwaysOnTop", ControlKind::kCheckBox, {4572, 1836, 1932, 408});
  always_on_top_->SetText("Always on Top");
  cancel_ = &Add("Cancel", ControlKind::kButton, {4572, 3240, 1764, 408});
  cancel_->SetText("Cancel");
  save_ = &Add("Save", ControlKind::kButton, {4572, 3708, 1764, 480});
  save_->SetText("Save");

  // Tab order: path, rate, Save, Cancel, Save Position, Always on Top, log, programmer.
  Control* order[] = {path_box_, rate_box_,      save_,   cancel_, save_position_,
                      always_on_top_, log_box_, programmer_box_};
  // The bound must match the array's length.
  for (int i = 0; i < 8; ++i) order[i]->SetTabIndex(i);

  // Typed characters become capitals; pasted text keeps its letters.
  log_box_->on_key_press = [](int& key_ascii) { key_ascii = UpperCaseChar(key_ascii); };
  // These calls wrap the handler a box already has, so the log box's capitals handler must be set
  // before them; set later, it would replace the Enter handling.
  EnterMovesTo(*rate_box_, *log_box_);
  EnterMovesTo(*log_box_, *programmer_box_);
  EnterMovesTo(*programmer_box_, *save_);

  save_->on_click = [this] { Save(); };
  cancel_->on_click = [this] { Cancel(); };
  save_position_->on_click = [this] { SavePosition(file_, this->platform(), toolbar_); };
  SetCancelControl(*cancel_);
}

void ConfigDialog::EnterMovesTo(Control& box, Control& next) {
  auto previous = box.on_key_press;
  // The earlier handler is copied, but the next control is held by reference and must live as long
  // as this box.
  box.on_key_press = [previous, &next](int& key_ascii) {
    if (key_ascii == key::kReturn) {
      // Zero cancels the key, and the return keeps the earlier handler from seeing it.
      key_ascii = 0;
      next.SetFocus();
      return;
    }
    if (previous) previous(key_ascii);
  };
}

void ConfigDialog::OnLoad() {
  Centre();
  programmer_box_->SetText(values_.programmer_name);
}

void ConfigDialog::ShowForLogFile() {
  Show();
  // Focus follows Show, so typing starts here and not in the path box, first in tab order.
  log_box_->SetFocus();
}

void ConfigDialog::Save() {
  const bool on_top = always_on_top_->checked();
  toolbar_.ShowInBand(on_top);
  values_.on_top_text = on_top ? "True" : "False";
  values_.billing_rate = static_cast<float>(Val(rate_box_->text()));
  // The path, log and programmer texts are not copied above; the call gets the dialog itself for
  // them.
  SaveSettings(file_, values_, *this);
  Hide();
}

}  // namespace tovik
