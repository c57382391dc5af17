#include "timetrack/TimeLog.h"

#include "platform/Files.h"
#include "platform/Text.h"

namespace tovik {

TimeLog::TimeLog(Platform& platform, std::function<std::string()> log_file_path,
                 std::function<void()> show_log_settings)
    : platform_(platform),
      log_file_path_(std::move(log_file_path)),
      show_log_settings_(std::move(show_log_settings)) {}

bool TimeLog::OpenEntry(const std::string& project_name) {
  if (!unsaved_) {
    const std::string path = log_file_path_();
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
    entries_ = std::move(contents.entries);
  }
  const DateTime now = platform_.Now();
  start_text_ = FormatTime(now);
  entries_.push_back({project_name, FormatDate(now), start_text_, "", ""});
  current_entry_ = entries_.size();
  can_close_ = true;
  return true;
}

bool TimeLog::CloseEntry() {
  if (!can_close_ || current_entry_ == 0) return false;
  TimeLogEntry& entry = entries_[current_entry_ - 1];
  entry.end = FormatTime(platform_.Now());
  entry.duration = DurationText(start_text_, entry.end);
  const std::string path = log_file_path_();
  if (SaveFileWhole(platform_, path, TimeLogText(entries_, current_entry_))) {
    unsaved_ = false;
    return true;
  }
  unsaved_ = true;
  platform_.MessageBox(WriteFailedText(path), mb::kOk | mb::kIconExclamation, "Tovik");
  return false;
}

std::string TimeLog::WriteFailedText(const std::string& path) const {
  return "The log file " + path +
         " could not be written. Your time entries are kept and will be written the next time "
         "the clock is stopped.";
}

}  // namespace tovik
