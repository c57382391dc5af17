// Shown when time entries could not be written: tells why, and holds the
// entries' exact log lines, ready to copy.
#pragma once

#include <string>

#include "platform/forms/Form.h"

namespace tovik {

class UnsavedEntriesWindow final : public Form {
 public:
  // `note` says where the entries were meant to go; `lines` are their log
  // lines, each ended by CR LF.
  UnsavedEntriesWindow(Platform& platform, const std::string& note, const std::string& lines);

  // The note for entries that could not be written to the log at `log_path`.
  static std::string LogNote(const std::string& log_path);
  // The note for entries that the end of a Windows session left in the
  // recovery file at `recovery_path`.
  static std::string RecoveryNote(const std::string& recovery_path);

  Control& Note() const { return *note_; }
  Control& Lines() const { return *lines_; }
  Control& CloseButton() const { return *close_; }

 protected:
  void OnLoad() override { Centre(); }

 private:
  Control* note_;
  Control* lines_;
  Control* close_;
};

// The file in which the end of a Windows session leaves the time entries that
// could not be written to the log: "Unwritten time entries.log" in the folder
// of the settings file.
std::string RecoveryFilePath(Platform& platform);

// Adds `lines` to the end of the recovery file, creating its folder when it
// is missing; false when they could not be saved there either.
bool SaveToRecoveryFile(Platform& platform, const std::string& lines);

// At start-up: when the recovery file holds lines, shows them in the window
// with the file's name and deletes the file once the window is closed.
void ShowRecoveredEntries(Platform& platform);

}  // namespace tovik
