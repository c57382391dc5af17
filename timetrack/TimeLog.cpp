#include "timetrack/TimeLog.h"

#include <algorithm>

#include "platform/Files.h"
#include "platform/Text.h"

namespace tovik {

namespace {

// Windows paths name the same file whatever the letter case.
bool SamePath(const std::string& a, const std::string& b) {
  return UpperCase(a) == UpperCase(b);
}

// Byte length of the UTF-8 character that starts with `lead`.
std::size_t CharLength(unsigned char lead) {
  return lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

// A character that would break a log line: a quote or a control character
// (C0, DEL, and C1, which arrives as U+0080..U+009F).
bool BreaksLine(const std::string& character) {
  const auto lead = static_cast<unsigned char>(character[0]);
  if (character.size() == 1) return lead < 0x20 || lead == 0x7F || lead == '"';
  return character.size() == 2 && lead == 0xC2 && static_cast<unsigned char>(character[1]) < 0xA0;
}

}  // namespace

std::string StoredName(Platform& platform, const std::string& project_name) {
  std::string stored = CodePageText(platform, project_name);
  std::string safe;
  safe.reserve(stored.size());
  for (std::size_t i = 0; i < stored.size();) {
    const std::size_t length =
        std::min(CharLength(static_cast<unsigned char>(stored[i])), stored.size() - i);
    const std::string character = stored.substr(i, length);
    i += length;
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
  const std::string path = log_file_path_();
  // After a failed write the table still holds the unwritten rows on top of
  // the log they were meant for; that log has not changed since, so the table
  // stands for it. Any other log is read and receives them after its own rows.
  if (!unsaved_ || !SamePath(path, table_path_)) {
    TimeLogContents contents = ReadTimeLog(platform_, path);
    if (contents.error == TimeLogError::kMissing && platform_.WriteTextFile(path, "")) {
      contents = ReadTimeLog(platform_, path);
    }
    if (!contents.ok()) {
      can_close_ = false;
      platform_.MessageBox(kOpenProblemText, mb::kOk | mb::kIconExclamation, "Tovik");
      if (show_log_settings_) show_log_settings_();
      return false;
    }
    std::vector<TimeLogEntry> table = std::move(contents.entries);
    const std::size_t rows = table.size();
    if (unsaved_) {
      table.insert(table.end(), entries_.begin() + static_cast<std::ptrdiff_t>(own_from_),
                   entries_.end());
    }
    entries_ = std::move(table);
    own_from_ = rows;
    table_path_ = path;
  }
  const std::string stored = StoredName(platform_, project_name);
  if (stored != project_name) TellStoredName(project_name, stored);
  const DateTime now = platform_.Now();
  start_text_ = FormatTime(now);
  entries_.push_back({stored, FormatDate(now), start_text_, "", ""});
  current_entry_ = entries_.size();
  can_close_ = true;
  return true;
}

bool TimeLog::CloseEntry(bool report) {
  if (!can_close_ || current_entry_ == 0) return false;
  TimeLogEntry& entry = entries_[current_entry_ - 1];
  entry.end = FormatTime(platform_.Now());
  entry.duration = DurationText(start_text_, entry.end);
  return WriteTable(report);
}

bool TimeLog::WriteUnsaved() {
  if (!unsaved_) return true;
  return WriteTable(false);
}

bool TimeLog::MoveTableTo(const std::string& path) {
  TimeLogContents contents = ReadTimeLog(platform_, path);
  if (contents.error == TimeLogError::kMissing) contents = {};  // the write creates it
  if (!contents.ok()) return false;
  std::vector<TimeLogEntry> table = std::move(contents.entries);
  const std::size_t rows = table.size();
  table.insert(table.end(), entries_.begin() + static_cast<std::ptrdiff_t>(own_from_),
               entries_.end());
  entries_ = std::move(table);
  own_from_ = rows;
  current_entry_ = entries_.size();
  table_path_ = path;
  return true;
}

bool TimeLog::WriteTable(bool report) {
  const std::string path = log_file_path_();
  if (!SamePath(path, table_path_) && !MoveTableTo(path)) {
    unsaved_ = true;
    if (report) Report(ReadFailedText(path));
    return false;
  }
  if (SaveFileWhole(platform_, path, TimeLogText(entries_, current_entry_))) {
    unsaved_ = false;
    // Everything is in the file now; only the current entry may still change
    // (a later close without an open moves its end).
    own_from_ = current_entry_ - 1;
    table_path_ = path;
    return true;
  }
  unsaved_ = true;
  if (report) Report(WriteFailedText(path));
  return false;
}

std::string TimeLog::UnsavedText() const {
  if (!unsaved_) return "";
  std::vector<TimeLogEntry> own(entries_.begin() + static_cast<std::ptrdiff_t>(own_from_),
                                entries_.begin() + static_cast<std::ptrdiff_t>(current_entry_));
  return TimeLogText(own, own.size());
}

void TimeLog::Report(const std::string& text) const {
  platform_.MessageBox(text, mb::kOk | mb::kIconExclamation, "Tovik");
}

void TimeLog::TellStoredName(const std::string& project_name, const std::string& stored) {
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
