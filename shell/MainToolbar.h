// "MainToolbar": the program's permanent window, a row of twenty picture
// buttons above the clip box and the status panel.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "platform/forms/Form.h"
#include "timetrack/ClockDisplay.h"

namespace tovik {

struct ToolbarButtonInfo {
  const char* status_text;  // shown in the status panel on hover
  const char* help_text;    // shown on a right-button press
};

class MainToolbar final : public Form, public ClockDisplay {
 public:
  static constexpr int kButtonCount = 20;
  // Button numbers (1-based, left to right) that other parts refer to.
  static constexpr int kOpenProjectButton = 1;
  static constexpr int kPauseButton = 2;

  static const std::array<ToolbarButtonInfo, kButtonCount>& Buttons();

  explicit MainToolbar(Platform& platform);

  // Button n (1-based): "Image1" .. "Image20".
  Control& Button(int n) const { return *buttons_[static_cast<size_t>(n - 1)]; }
  Control& ClipBox() const { return *clip_box_; }
  Control& StatusPanel() const { return *status_panel_; }
  Control& ClockStateButton() const { return *clock_state_; }
  Control& ClockStoppedImage() const { return *clock_stopped_; }
  Control& ClockRunningImage() const { return *clock_running_; }
  // --- Save project as text ---
  // "File1", hidden: the "*.tmp" files of the project saved as text.
  Control& TextFileList() const { return *text_files_; }

  // The command run by a left click on button n; unset buttons do nothing.
  void SetCommand(int n, std::function<void()> command) {
    commands_[static_cast<size_t>(n - 1)] = std::move(command);
  }
  // Status text of the pause button, which follows the clock.
  std::function<std::string()> pause_status_text;
  // Runs for each clipboard change reported while another window is active.
  std::function<void()> on_clipboard_changed;
  // Runs when the window's own close command is used.
  std::function<void()> on_close;
  // Runs, synchronously, when the user's session ends (log off, shut down,
  // restart); the process may end as soon as it returns.
  std::function<void()> on_session_end;

  // Puts the toolbar in or out of the topmost band and shows it without activating it.
  void ShowInBand(bool topmost);

  void KeyDown(int key_code, int shift_state) override;
  void SessionEnding() override;

  // What the project clock shows here.
  void ShowPauseButton(int picture, bool enabled) override;
  void ShowStatus(const std::string& text) override { status_panel_->SetText(text); }
  void ShowClockCommand(const std::string& caption, bool enabled) override;

 protected:
  void OnCloseCommand() override;

 private:
  void ShowHelp(int n);

  std::array<Control*, kButtonCount> buttons_{};
  std::array<std::function<void()>, kButtonCount> commands_;
  Control* clip_box_;
  Control* status_panel_;
  Control* clock_state_;
  Control* clock_stopped_;
  Control* clock_running_;
  // --- Save project as text ---
  Control* text_files_;
};

}  // namespace tovik
