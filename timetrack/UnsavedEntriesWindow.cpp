/*
 * Shows log lines that could not be written, and keeps such lines in a recovery file between
 * sessions. SaveToRecoveryFile adds to that file, and ShowRecoveredEntries later reads it, shows
 * it and deletes it, both finding it through RecoveryFilePath. The window itself only displays the
 * note and lines it is given and touches no file.
 */
#include "timetrack/UnsavedEntriesWindow.h"

#include <optional>

#include "platform/Files.h"
#include "resources/ResourceIds.h"

namespace tovik {

UnsavedEntriesWindow::UnsavedEntriesWindow(Platform& platform, const std::string& note,
                                           const std::string& lines)
    : Form(platform, "UnsavedEntries") {
  SetTitle("Tovik");
  SetPlace({0, 0, 7800, 4200});
  SetIcon(TOVIK_ICON_PROGRAM);
  note_ = &Add("NoteLabel", ControlKind::kLabel, {120, 120, 7440, 660});
  note_->SetText(note);
  lines_ = &Add("LinesEdit", ControlKind::kTextBox, {120, 840, 7440, 2400});
  lines_->SetMultiline(true);
  lines_->SetFont({"", 9, false, true});
  lines_->SetText(lines);
  lines_->SetReadOnly(true);
  // All the lines start out selected, and their box comes first in the tab order, so they can be
  // copied at once.
  lines_->SetSelection(0, static_cast<int>(lines.size()));
  close_ = &Add("CloseButton", ControlKind::kButton, {6240, 3360, 1320, 420});
  close_->SetText("OK");
  lines_->SetTabIndex(0);
  close_->SetTabIndex(1);
  // Only hides the window; ShowRecoveredEntries unloads it after ShowModal has returned.
  close_->on_click = [this] { Hide(); };
}

std::string UnsavedEntriesWindow::LogNote(const std::string& log_path) {
  return "These time entries could not be written to the log file " + log_path +
         ". Copy them and add them to that file yourself:";
}

std::string UnsavedEntriesWindow::RecoveryNote(const std::string& recovery_path) {
  return "These time entries could not be written to the log file when Windows ended the last "
         "session, so they were saved in " +
         recovery_path +
         ". That file is deleted when you close this window. Copy them and add them to your log "
         "file yourself:";
}

namespace {

std::string RecoveryFolder(Platform& platform) {
  return platform.UserDataDirectory() + "\\Tovik";
}

}  // namespace

std::string RecoveryFilePath(Platform& platform) {
  return RecoveryFolder(platform) + "\\Unwritten time entries.log";
}

bool SaveToRecoveryFile(Platform& platform, const std::string& lines) {
  const std::string folder = RecoveryFolder(platform);
  if (!platform.DirectoryExists(folder) && !platform.CreateDirectory(folder)) return false;
  const std::string path = RecoveryFilePath(platform);
  std::string text;
  if (platform.FileExists(path)) {
    const std::optional<std::string> old_text = platform.ReadTextFile(path);
    // Lines that are there but cannot be read are not written over.
    if (!old_text) return false;
    text = *old_text;
    // Ends an unfinished last line first, so that the first new entry does not run on from it.
    if (!text.empty() && text.back() != '\n') text += "\r\n";
  }
  // The old lines and the new ones are saved together as one text, so entries left by an earlier
  // session stay in the file.
  return SaveFileWhole(platform, path, text + lines);
}

void ShowRecoveredEntries(Platform& platform) {
  const std::string path = RecoveryFilePath(platform);
  const std::optional<std::string> lines = platform.ReadTextFile(path);
  // A missing, unreadable or empty file shows no window and is left as it is.
  if (!lines || lines->empty()) return;
  UnsavedEntriesWindow window(platform, UnsavedEntriesWindow::RecoveryNote(path), *lines);
  window.ShowModal();
  window.Unload();
  // Deleted only after the window is closed, so the lines stay on disk while the user is still
  // copying them.
  platform.DeleteFile(path);
}

}  // namespace tovik
