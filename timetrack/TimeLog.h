// The clock's time log: the table of entries read from the log file, the
// running entry, and the two operations that open and close it.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "timetrack/TimeLogFile.h"

namespace tovik {

class TimeLog {
 public:
  static constexpr const char* kOpenProblemText =
      "There was a problem opening your log file. Please verify path and filename and retry.";

  // `log_file_path` gives the log's path at the moment of each call (the
  // setting can change while an entry runs). `show_log_settings` shows the
  // configuration dialog with the focus in its log file box.
  TimeLog(Platform& platform, std::function<std::string()> log_file_path,
          std::function<void()> show_log_settings);

  // Reads the whole log into the table and adds a running entry for the
  // project with today's date and the time of day. A missing file is created
  // empty first. When the log cannot be read, tells the user, shows the log
  // settings and returns false: no entry is opened and no close writes the
  // file until an open succeeds, so a log that failed to read is never
  // overwritten. After a close whose write failed, the table is kept as it is
  // (not read again) so that the next close writes the unsaved entries too.
  bool OpenEntry(const std::string& project_name);

  // Sets the end and duration of the current entry and writes rows 1 to
  // CurrentEntry to the log file, replacing the old file only once the new
  // text is completely written. Nothing happens before a successful open.
  // A failed write is reported naming the file; the entries stay in memory.
  // Returns true when the file was written.
  bool CloseEntry();

  const std::vector<TimeLogEntry>& entries() const { return entries_; }
  // Row number (from 1) of the running entry, or of the entry closed last; 0 before any open.
  std::size_t current_entry() const { return current_entry_; }
  // The running entry's start time, "HH:MM".
  const std::string& start_text() const { return start_text_; }
  // True while closed entries wait to be written because the last write failed.
  bool unsaved() const { return unsaved_; }

  std::string WriteFailedText(const std::string& path) const;

 private:
  Platform& platform_;
  std::function<std::string()> log_file_path_;
  std::function<void()> show_log_settings_;
  std::vector<TimeLogEntry> entries_;
  std::size_t current_entry_ = 0;
  std::string start_text_;
  bool can_close_ = false;
  bool unsaved_ = false;
};

}  // namespace tovik
