// The clock's time log: the table of entries read from the log file, the
// running entry, and the two operations that open and close it.
#pragma once

#include <cstddef>
#include <functional>
#include <set>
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

  // Reads the whole log at the current path into the table, adds the entries
  // that earlier closes failed to write, then a running entry for the project
  // with today's date and the time of day. A missing file is created empty
  // first. When the log cannot be read, tells the user, shows the log
  // settings and returns false: no entry is opened, unwritten entries stay
  // kept, and no close writes the file until an open succeeds, so a log that
  // failed to read is never overwritten.
  //
  // A project name that the log cannot store as it is (characters outside
  // the code page, quotes, control characters) is logged in its StoredName
  // form; the user is told once per name.
  bool OpenEntry(const std::string& project_name);

  // Sets the end and duration of the current entry and writes rows 1 to
  // CurrentEntry to the log file, replacing the old file only once the new
  // text is completely written. When the log path has changed since the
  // table was read, the log at the new path is read first and this run's
  // entries are added to its rows: a log never receives another log's rows.
  // Nothing happens before a successful open. A failed write is reported
  // naming the file (unless `report` is false); the entries stay in memory.
  // Returns true when the file was written.
  bool CloseEntry(bool report = true);

  // Writes the entries that are kept because a write failed, as a close
  // would, without telling the user; true when nothing is left unwritten.
  bool WriteUnsaved();

  const std::vector<TimeLogEntry>& entries() const { return entries_; }
  // Row number (from 1) of the running entry, or of the entry closed last; 0 before any open.
  std::size_t current_entry() const { return current_entry_; }
  // The running entry's start time, "HH:MM".
  const std::string& start_text() const { return start_text_; }
  // True while closed entries wait to be written because the last write failed.
  bool unsaved() const { return unsaved_; }
  // The log lines (with CR LF) of the entries that wait to be written.
  std::string UnsavedText() const;
  // The log's path now.
  std::string path() const { return log_file_path_(); }
  Platform& platform() const { return platform_; }

  std::string WriteFailedText(const std::string& path) const;
  std::string ReadFailedText(const std::string& path) const;

 private:
  // Reads the log at `path` and puts this run's own rows after its rows.
  bool MoveTableTo(const std::string& path);
  bool WriteTable(bool report);
  void Report(const std::string& text) const;
  void TellStoredName(const std::string& project_name, const std::string& stored);

  Platform& platform_;
  std::function<std::string()> log_file_path_;
  std::function<void()> show_log_settings_;
  std::vector<TimeLogEntry> entries_;
  std::size_t current_entry_ = 0;
  std::string start_text_;
  // The log file that the table's rows came from (or were last written to).
  std::string table_path_;
  // Rows from here on are this run's own: entries that were not yet written
  // and the current entry, which a later close may change. They follow the
  // table to another log when the path changes.
  std::size_t own_from_ = 0;
  bool can_close_ = false;
  bool unsaved_ = false;
  std::set<std::string> told_names_;
};

// The name as the log stores it: every character that the code page cannot
// hold, a double quote, and every control character become "?".
std::string StoredName(Platform& platform, const std::string& project_name);

}  // namespace tovik
