// "Config": the dialog in which the programmer edits the settings.
#pragma once

#include <functional>

#include "platform/SettingsFile.h"
#include "platform/forms/Form.h"
#include "shell/Settings.h"

namespace tovik {

class MainToolbar;

class ConfigDialog final : public Form {
 public:
  ConfigDialog(Platform& platform, const SettingsFile& file, SettingsValues& values,
               MainToolbar& toolbar);

  Control& PathBox() const { return *path_box_; }
  Control& RateBox() const { return *rate_box_; }
  Control& LogBox() const { return *log_box_; }
  Control& ProgrammerBox() const { return *programmer_box_; }
  Control& AlwaysOnTop() const { return *always_on_top_; }
  Control& SaveButton() const { return *save_; }
  Control& CancelButton() const { return *cancel_; }
  Control& SavePositionButton() const { return *save_position_; }

  // Shows the dialog with the focus in the log box (when the log cannot be used).
  void ShowForLogFile();

 protected:
  void OnLoad() override;

 private:
  void Save();
  void Cancel() { Hide(); }
  // Enter swallowed, the focus moved to `next`.
  static void EnterMovesTo(Control& box, Control& next);

  const SettingsFile& file_;
  SettingsValues& values_;
  MainToolbar& toolbar_;
  Control* path_box_;
  Control* rate_box_;
  Control* log_box_;
  Control* programmer_box_;
  Control* always_on_top_;
  Control* save_position_;
  Control* cancel_;
  Control* save_;
};

}  // namespace tovik
