#include "timetrack/UnsavedEntriesWindow.h"

#include "resources/ResourceIds.h"

namespace tovik {

UnsavedEntriesWindow::UnsavedEntriesWindow(Platform& platform, const std::string& log_path,
                                           const std::string& lines)
    : Form(platform, "UnsavedEntries") {
  SetTitle("Tovik");
  SetPlace({0, 0, 7800, 4200});
  SetIcon(TOVIK_ICON_PROGRAM);
  note_ = &Add("NoteLabel", ControlKind::kLabel, {120, 120, 7440, 660});
  note_->SetText("These time entries could not be written to the log file " + log_path +
                 ". Copy them and add them to that file yourself:");
  lines_ = &Add("LinesEdit", ControlKind::kTextBox, {120, 840, 7440, 2400});
  lines_->SetMultiline(true);
  lines_->SetFont({"", 9, false, true});
  lines_->SetText(lines);
  lines_->SetReadOnly(true);
  lines_->SetSelection(0, static_cast<int>(lines.size()));
  close_ = &Add("CloseButton", ControlKind::kButton, {6240, 3360, 1320, 420});
  close_->SetText("OK");
  lines_->SetTabIndex(0);
  close_->SetTabIndex(1);
  close_->on_click = [this] { Hide(); };
}

}  // namespace tovik
