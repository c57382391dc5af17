// The clock's time log: the table of entries read from the log file, the
// running entry, and the two operations that open and close it.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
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

  // Reads the whole log at the current path into the table, adds the rows
  // that earlier closes failed to write, then a running entry for the project
  // with today's date and the time of day. A missing file is created empty
  // first. When the log cannot be read, tells the user, shows the log
  // settings and returns false: no entry is opened, unwritten rows stay
  // kept, and no close writes the file until an open succeeds, so a log that
  // failed to read is never overwritten.
  //
  // The entry closed before is done with: the part of it that no log holds
  // yet joins the unwritten rows.
  //
  // A project name that the log cannot store as it is (characters outside
  // the code page, quotes, control characters) is logged in its StoredName
  // form; the user is told once per name.
  bool OpenEntry(const std::string& project_name);

  // Sets the end and duration of the current entry, reads the log at the
  // current path afresh and writes it back whole with the unwritten rows and
  // the current entry after its own rows; the old file is replaced only once
  // the new text is completely written. A log's own rows are always kept.
  //
  // A close repeated without an open (a cancelled Open Project) finds the row
  // it wrote last, searching from the end of the log for the same five
  // fields, and moves that row's end. When the log holds no such row (the
  // path now names another log, or the row was removed), only the time since
  // that write is added, as a row from the end written then to now, so no
  // minute is in two logs or counted twice.
  //
  // Nothing happens before a successful open. A failed read or write is
  // reported naming the file (unless `report` is false); the rows stay in
  // memory. Returns true when the file was written.
  bool CloseEntry(bool report = true);

  // Writes the rows that are kept because a write failed, as a close would,
  // without telling the user; true when nothing is left unwritten.
  bool WriteUnsaved();

  // The table as the last open or close put it together.
  const std::vector<TimeLogEntry>& entries() const { return entries_; }
  // Row number (from 1) of the running entry, or of the entry closed last; 0 before any open.
  std::size_t current_entry() const { return current_entry_; }
  // The running entry's start time, "HH:MM".
  const std::string& start_text() const { return start_text_; }
  // True while time waits to be written because a read or write failed.
  bool unsaved() const { return !pending_.empty() || UnwrittenPart().has_value(); }
  // The log lines (with CR LF) of the time that is in no log file.
  std::string UnsavedText() const;
  // The log's path now.
  std::string path() const { return log_file_path_(); }
  Platform& platform() const { return platform_; }

  std::string WriteFailedText(const std::string& path) const;
  std::string ReadFailedText(const std::string& path) const;

 private:
  // The part of the closed current entry that no log holds: the whole entry
  // before its first write, afterwards the stretch since the end last written.
  std::optional<TimeLogEntry> UnwrittenPart() const;
  // Moves UnwrittenPart to the unwritten rows and lets the current entry go.
  void SetAsideCurrent();
  // Reads the log at `path` into `read_text_`.
  TimeLogError ReadLogText(const std::string& path);
  // Puts the rows of the log text just read (`read_text_`) at the front of
  // the table, in place of what was there; false (the table unchanged) when
  // it does not parse. Bytes equal to the kept ones are not parsed again.
  bool TakeLogRows();
  bool WriteLog(bool report);
  void Report(const std::string& text) const;
  void TellStoredName(const std::string& project_name, const std::string& stored);

  Platform& platform_;
  std::function<std::string()> log_file_path_;
  std::function<void()> show_log_settings_;
  std::vector<TimeLogEntry> entries_;
  std::size_t current_entry_ = 0;
  std::string start_text_;
  // This run's rows that no log file holds yet, oldest first.
  std::vector<TimeLogEntry> pending_;
  // The entry opened last (until it is set aside) and, once a close wrote
  // it, the row exactly as written then.
  std::optional<TimeLogEntry> current_;
  std::optional<TimeLogEntry> written_;
  bool can_close_ = false;
  std::set<std::string> told_names_;
  // The log's bytes as last read or written while `log_known_`: then the
  // table's first `log_rows_` rows are exactly its rows, and when
  // `log_canonical_` the bytes are those rows as TimeLogText writes them, so
  // a rewrite of an unchanged log keeps them and formats only what follows.
  std::string log_text_;
  std::size_t log_rows_ = 0;
  bool log_canonical_ = false;
  bool log_known_ = false;
  // The buffer each read fills; it trades places with `log_text_` when the
  // bytes differ, so a large log read again reuses both buffers' memory.
  std::string read_text_;
};

// The name as the log stores it: every character that the code page cannot
// hold, a double quote, and every control character become "?".
std::string StoredName(Platform& platform, const std::string& project_name);

}  // namespace tovik
