/*
 * Builds the program's main window and passes its events to callbacks set from outside. Each
 * picture button answers to three events: hovering updates the status panel, a right press shows
 * help and a click runs the command stored for its number. The project clock drives the same
 * window through the `Show...` overrides, which change the pause button, the status panel and a
 * hidden button holding the clock state. Button numbers start at 1 while the arrays start at 0,
 * hence the `n - 1` in the lookups.
 */
#include "shell/MainToolbar.h"

#include "resources/ResourceIds.h"

namespace tovik {

// Entry n - 1 belongs to button n, so the order here must match the pictures, the `SetCommand`
// numbers and the named button constants. Moving a row changes the texts of a button but not its
// command. The second entry has an empty status text because the pause button normally gets its
// text from `pause_status_text`.
const std::array<ToolbarButtonInfo, MainToolbar::kButtonCount>& MainToolbar::Buttons() {
  static const std::array<ToolbarButtonInfo, kButtonCount> buttons = {{
      {"Open Project",
       "Use this button to open your Mak files and begin logging your time which is done "
       "automatically when you open a project."},
      {"",
       "Use this button to Pause or Unpause the clock. This button is not enabled if you have "
       "not used Tovik to open a project."},
      {"Save And Run", "Use this button to Save and Run the current Open Project."},
      {"Make Executable File",
       "Use this button to Make an Executable of the current open project."},
      {"Save Project", "Use this button to Save a Project."},
      {"Save File", "Use this button to Save a File."},
      {"Save File As", "Use this button to Save a File with a New Name."},
      {"Save Project in Text Format",
       "Use this button to Save an entire project in Text format. This command will save each "
       "form and it's code in ascii form."},
      {"Add VBX File",
       "Use this button to get instant access to the VBX files located in your \\WINDOWS\\SYSTEM "
       "directory."},
      {"Configure Tovik", "Use this button to Configure Tovik."},
      {"Time Reports",
       "Use this button to gain access to the different time reports that Tovik can generate."},
      {"Code Library", "Use this button to Save and Retrieve short pieces of code for later use."},
      {"Back Up Project",
       "Use this button to Back up your open project to floppy disk or different hard drive "
       "directory."},
      {"Form Sizing Tool",
       "Use this button to gain access to the Form sizing tool. Click on either 640X480 or "
       "800X600 for a sized form in which you can use to compare your forms to."},
      {"Message Box Tool",
       "Use this button to gain access to the Message Box Tool. This tool will create and let "
       "you preview message boxes, then it will copy the code to the clipboard for pasting into "
       "your project."},
      {"Remark Header Tool",
       "Use this button to gain access to the Remark Header Tool. This tool will help you to "
       "create a Remark Header including your name, date and any comments then copy the code to "
       "the clipboard for pasting into your project."},
      {"Revision History Tool",
       "Use this button to gain access to the Revision History Tool. This tool will help you "
       "keep a record of the changes you make to your project."},
      {"View Current Clipboard",
       "Use this button to view the current contents of the clipboard. (Text Only)"},
      {"Print the Current Clipboard Text",
       "Use this button to Print the current contents of the Clipboard."},
      {"Exit", "Use this button to Close Visual Basic and/or Tovik."},
  }};
  return buttons;
}

MainToolbar::MainToolbar(Platform& platform) : Form(platform, "MainToolbar") {
  SetTitle("Tovik");
  SetPlace({0, 0, 7440, 705});
  SetBorder(BorderStyle::kFixedSingle);
  SetIcon(TOVIK_ICON_PROGRAM);

  constexpr int kButtonWidth = 372;
  constexpr int kButtonHeight = 408;
  // Buttons stand edge to edge: button 1 starts at 0 and button 20 at 19 * 372 = 7068, ending at
  // 7440, the width given to the form. A change to the count or the button width therefore needs a
  // new form width too.
  for (int n = 1; n <= kButtonCount; ++n) {
    Control& button = Add("Image" + std::to_string(n), ControlKind::kPictureButton,
                          {(n - 1) * kButtonWidth, 0, kButtonWidth, kButtonHeight});
    button.SetPicture(TOVIK_PICTURE_BUTTON_BASE + n);
    buttons_[static_cast<size_t>(n - 1)] = &button;
    // The number is captured by value because the handler outlives the loop. The pause text is
    // asked for on every move, so it follows the clock; without that callback the table's empty
    // text is shown. `status_panel_` is assigned only after this loop, so the handler must not run
    // before the constructor is done.
    button.on_mouse_move = [this, n](int, int, int, int) {
      const std::string text = n == kPauseButton && pause_status_text
                                   ? pause_status_text()
                                   : std::string(Buttons()[static_cast<size_t>(n - 1)].status_text);
      status_panel_->SetText(text);
    };
    button.on_mouse_down = [this, n](int mouse_button, int, int, int) {
      if (mouse_button == mouse::kRight) ShowHelp(n);
    };
    // The command is looked up at click time, so `SetCommand` can be called after construction or
    // replace an earlier command.
    button.on_click = [this, n] {
      const auto& command = commands_[static_cast<size_t>(n - 1)];
      if (command) command();
    };
  }
  clip_box_ = &Add("SSCombo1", ControlKind::kComboBox, {0, 408, 3720, 288});
  // Starts 15 twips inside the right edge of the clip box (3705 against 3720) and ends at 3705 +
  // 3735 = 7440, flush with the form.
  status_panel_ = &Add("SSPanel1", ControlKind::kPanel, {3705, 405, 3735, 270});
  status_panel_->SetText("Right click on buttons for help");

  // Hidden controls: the clock state and the two clock pictures.
  clock_state_ = &Add("SSCommand4", ControlKind::kButton, {7600, 0, 100, 100});
  // The caption doubles as stored state, read through `ClockStateButton()` and replaced by
  // `ShowClockCommand`. This control and the hidden ones after it also lie beyond the form's width
  // of 7440.
  clock_state_->SetText("Unpause");
  clock_state_->SetVisible(false);
  clock_stopped_ = &Add("Image21", ControlKind::kImage, {7700, 0, 480, 480});
  clock_stopped_->SetPicture(TOVIK_PICTURE_CLOCK_STOPPED);
  clock_stopped_->SetVisible(false);
  clock_running_ = &Add("Image22", ControlKind::kImage, {8200, 0, 480, 480});
  clock_running_->SetPicture(TOVIK_PICTURE_CLOCK_RUNNING);
  clock_running_->SetVisible(false);

  // --- Save project as text ---
  // Hidden: lists the ".tmp" files that "Save Project in Text Format" reads.
  text_files_ = &Add("File1", ControlKind::kFileList, {8700, 0, 100, 100});
  text_files_->SetFilePattern("*.tmp");
  text_files_->SetVisible(false);
}

// Picture and enabled state change together, so callers must pass both even when only one differs.
void MainToolbar::ShowPauseButton(int picture, bool enabled) {
  Button(kPauseButton).SetPicture(picture);
  Button(kPauseButton).SetEnabled(enabled);
}

void MainToolbar::ShowClockCommand(const std::string& caption, bool enabled) {
  clock_state_->SetText(caption);
  clock_state_->SetEnabled(enabled);
}

void MainToolbar::ShowHelp(int n) {
  platform().MessageBox(Buttons()[static_cast<size_t>(n - 1)].help_text, mb::kOk, "Tovik");
}

// The form's flag and the platform call get the same value, so the form's record and the real
// window agree on the band. `MarkShown()` comes last, once the platform call has been made.
void MainToolbar::ShowInBand(bool topmost) {
  SetTopmostFlag(topmost);
  platform().SetTopmost(handle(), topmost);
  MarkShown();
}

// Clipboard changes arrive as a special key code; other keys are ignored here. A change that comes
// while the toolbar is itself the active window is dropped, so `on_clipboard_changed` hears only
// of copies made elsewhere.
void MainToolbar::KeyDown(int key_code, int shift_state) {
  (void)shift_state;
  if (key_code != key::kClipboardChanged) return;
  if (platform().GetActiveWindow() == handle()) return;
  if (on_clipboard_changed) on_clipboard_changed();
}

// The callback is run directly and not queued, so its work is finished when this returns.
void MainToolbar::SessionEnding() {
  if (on_session_end) on_session_end();
}

// Nothing here hides or destroys the window; what closing means is left to `on_close`.
void MainToolbar::OnCloseCommand() {
  if (on_close) on_close();
}

}  // namespace tovik
