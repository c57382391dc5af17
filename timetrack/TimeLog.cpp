#include "timetrack/TimeLog.h"

#include <algorithm>

#include "platform/Files.h"
#include "platform/Text.h"

namespace tovik {

namespace {

// A character that would break a log line: a quote or a control character
// (C0, DEL, and C1, which arrives as U+0080..U+009F).
bool BreaksLine(const std::string& character) {
  const auto lead = static_cast<unsigned char>(character[0]);
  if (character.size() == 1) return lead < 0x20 || lead == 0x7F || lead == '"';
  // In UTF-8, U+0080 to U+009F are 0xC2 followed by 0x80 to 0x9F. U+00A0 is 0xC2 0xA0 and passes.
  return character.size() == 2 && lead == 0xC2 && static_cast<unsigned char>(character[1]) < 0xA0;
}

// Where row `row` begins in a text of `rows` lines, each ended by CR LF.
// Counted back from the end: the row that a close changes is near it.
std::size_t LineStart(const std::string& text, std::size_t rows, std::size_t row) {
  std::size_t at = text.size();
  for (; rows > row; --rows) {
    // Searching from `at - 2` skips the line feed that ends the line just before `at`. In
    // "a\r\nb\r\n" with two rows, row 1 starts the search at 4, finds the line feed at 2 and gives
    // 3. With `row` equal to `rows` the result is the end of the text.
    const std::size_t previous = at >= 2 ? text.rfind('\n', at - 2) : std::string::npos;
    at = previous == std::string::npos ? 0 : previous + 1;
  }
  return at;
}

}  // namespace

std::string StoredName(Platform& platform, const std::string& project_name) {
  std::string stored = CodePageText(platform, project_name);
  std::string safe;
  safe.reserve(stored.size());
  for (std::size_t i = 0; i < stored.size();) {
    // Steps by whole characters, so a multi-byte one is never split and a bad one becomes a single
    // question mark.
    const std::string character = stored.substr(i, Utf8CharAt(stored, i).length);
    i += character.size();
    safe += BreaksLine(character) ? "?" : character;
  }
  return safe;
}

TimeLog::TimeLog(Platform& platform, std::function<std::string()> log_file_path,
                 std::function<void()> show_log_settings)
    : platform_(platform),
      log_file_path_(std::move(log_file_path)),
      show_log_settings_(std::move(show_log_settings)) {}

bool TimeLog::OpenEntry(const std::string& project_name) {
  SetAsideCurrent();
  const std::string path = log_file_path_();
  TimeLogError error = ReadLogText(path);
  if (error == TimeLogError::kMissing && platform_.WriteTextFile(path, "")) {
    error = ReadLogText(path);
  }
  if (error != TimeLogError::kNone || !TakeLogRows()) {
    can_close_ = false;
    platform_.MessageBox(kOpenProblemText, mb::kOk | mb::kIconExclamation, "Tovik");
    if (show_log_settings_) show_log_settings_();
    return false;
  }
  entries_.insert(entries_.end(), pending_.begin(), pending_.end());
  const std::string stored = StoredName(platform_, project_name);
  if (stored != project_name) TellStoredName(project_name, stored);
  const DateTime now = platform_.Now();
  start_text_ = FormatTime(now);
  current_ = TimeLogEntry{stored, FormatDate(now), start_text_, "", ""};
  entries_.push_back(*current_);
  current_entry_ = entries_.size();
  can_close_ = true;
  return true;
}

bool TimeLog::CloseEntry(bool report) {
  if (!can_close_ || !current_) return false;
  // The entry stays current after a close, so closing again moves its end on: 09:00 to 10:00
  // becomes 09:00 to 11:00 in the same row. The new end is kept even when the write fails.
  current_->end = FormatTime(platform_.Now());
  current_->duration = DurationText(current_->start, current_->end);
  return WriteLog(report);
}

bool TimeLog::WriteUnsaved() {
  if (!unsaved()) return true;
  return WriteLog(false);
}

// The closed time of the current entry that the file does not hold yet. If 09:00 to 10:00 was
// written and the end is now 10:30, this is 10:00 to 10:30. An entry without an end gives nothing.
std::optional<TimeLogEntry> TimeLog::UnwrittenPart() const {
  if (!current_ || current_->end.empty()) return std::nullopt;
  if (!written_) return current_;
  if (written_->end == current_->end) return std::nullopt;
  return TimeLogEntry{current_->project, current_->date, written_->end, current_->end,
                      DurationText(written_->end, current_->end)};
}

void TimeLog::SetAsideCurrent() {
  if (std::optional<TimeLogEntry> part = UnwrittenPart()) pending_.push_back(std::move(*part));
  // Both go together: a leftover `written_` would make the next entry's close overwrite the old
  // row.
  current_.reset();
  written_.reset();
}

TimeLogError TimeLog::ReadLogText(const std::string& path) {
  // Room for the kept log and the rows a few closes add, so that neither this
  // read nor the append of a close needs a larger buffer.
  read_text_.clear();
  read_text_.reserve(log_text_.size() + log_text_.size() / 8 + 4096);
  return ReadTimeLogText(platform_, path, read_text_);
}

bool TimeLog::TakeLogRows() {
  if (log_known_ && read_text_ == log_text_) {
    entries_.resize(log_rows_);
    return true;
  }
  TimeLogContents contents = ParseTimeLog(read_text_);
  if (!contents.ok()) return false;
  entries_ = std::move(contents.entries);
  log_text_.swap(read_text_);
  log_rows_ = entries_.size();
  log_canonical_ = contents.canonical;
  log_known_ = true;
  return true;
}

bool TimeLog::WriteLog(bool report) {
  const std::string path = log_file_path_();
  const TimeLogError error = ReadLogText(path);
  // A missing file reads as an empty log: the write creates it.
  if ((error != TimeLogError::kNone && error != TimeLogError::kMissing) || !TakeLogRows()) {
    if (report) Report(ReadFailedText(path));
    return false;
  }
  std::vector<TimeLogEntry>& rows = entries_;
  // The row that the current entry was last written as, if this log holds it:
  // the same file may be named in many ways, so the log's text decides.
  std::optional<std::size_t> at;
  if (written_) {
    for (std::size_t i = rows.size(); i-- > 0;) {
      if (rows[i] == *written_) {
        at = i;
        break;
      }
    }
  }
  rows.insert(rows.end(), pending_.begin(), pending_.end());
  // The log's own rows before this one are written back as they were read.
  std::size_t first_changed = log_rows_;
  std::optional<TimeLogEntry> row;
  if (at && current_ && !current_->end.empty()) {
    row = *written_;
    row->end = current_->end;
    row->duration = DurationText(row->start, row->end);
    rows[*at] = *row;
    current_entry_ = *at + 1;
    first_changed = *at;
  } else if ((row = UnwrittenPart())) {
    rows.push_back(*row);
    current_entry_ = rows.size();
  }
  // The kept bytes stand for the log's rows only until this write is tried.
  std::string new_text;
  if (log_canonical_) {
    new_text = std::move(log_text_);
    new_text.resize(LineStart(new_text, log_rows_, first_changed));
    AppendTimeLogLines(new_text, rows, first_changed);
  } else {
    new_text = TimeLogText(rows, rows.size());
  }
  log_known_ = false;
  log_text_.clear();
  if (!SaveFileWhole(platform_, path, new_text)) {
    if (report) Report(WriteFailedText(path));
    return false;
  }
  log_text_ = std::move(new_text);
  log_rows_ = rows.size();
  log_canonical_ = true;
  log_known_ = true;
  pending_.clear();
  if (row) written_ = std::move(row);
  return true;
}

std::string TimeLog::UnsavedText() const {
  // Pending rows come first and the current part last, the order in which WriteLog appends them.
  std::vector<TimeLogEntry> rows = pending_;
  if (std::optional<TimeLogEntry> part = UnwrittenPart()) rows.push_back(std::move(*part));
  return TimeLogText(rows, rows.size());
}

void TimeLog::Report(const std::string& text) const {
  platform_.MessageBox(text, mb::kOk | mb::kIconExclamation, "Tovik");
}

void TimeLog::TellStoredName(const std::string& project_name, const std::string& stored) {
  // Insertion fails for a name already in the set, so each spelling is announced once per TimeLog
  // object.
  if (!told_names_.insert(project_name).second) return;
  platform_.MessageBox("The time log cannot store the project name \"" + project_name +
                           "\" as it is written. Its time is logged as \"" + stored + "\".",
                       mb::kOk | mb::kIconInformation, "Tovik");
}

std::string TimeLog::WriteFailedText(const std::string& path) const {
  return "The log file " + path +
         " could not be written. Your time entries are kept and will be written the next time "
         "the clock is stopped.";
}

std::string TimeLog::ReadFailedText(const std::string& path) const {
  return "The log file " + path +
         " could not be read, so your time entries could not be added to it. They are kept and "
         "will be written the next time the clock is stopped.";
}

}  // namespace tovik
