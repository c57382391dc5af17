/*
 * Turns time log entries into figures that reports can compare and add up. Each entry becomes a
 * project row, a packed day and a number of minutes, held in vectors that share the entry's index,
 * so they must grow together. An unreadable date does not drop its entry, but it clears the flag
 * that covers the whole log.
 */
#include "timetrack/ReportEntries.h"

#include <unordered_map>

#include "platform/Text.h"

namespace tovik {

namespace {

bool LeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && LeapYear(year) ? 29 : kDays[month - 1];
}

// Reads one to `max_digits` decimal digits at `at`; -1 when there are none.
int ReadDigits(const std::string& text, std::size_t& at, std::size_t min_digits,
               std::size_t max_digits) {
  const std::size_t start = at;
  int value = 0;
  while (at < text.size() && at - start < max_digits && text[at] >= '0' && text[at] <= '9') {
    value = value * 10 + (text[at] - '0');
    ++at;
  }
  // Too few digits give -1, though `at` may have moved by then. Digits past the maximum stay
  // unread for the caller to reject: in "123-" the month reads as 12 and the "3" then fails as a
  // separator.
  return at - start >= min_digits ? value : -1;
}

}  // namespace

std::optional<ReportDay> ReadReportDate(const std::string& text) {
  std::size_t at = 0;
  const int month = ReadDigits(text, at, 1, 2);
  if (month < 0 || at >= text.size()) return std::nullopt;
  const char separator = text[at];
  if (separator != '-' && separator != '/') return std::nullopt;
  ++at;
  const int day = ReadDigits(text, at, 1, 2);
  if (day < 0 || at >= text.size() || text[at] != separator) return std::nullopt;
  ++at;
  const int year = ReadDigits(text, at, 4, 4);
  if (year < 1 || at != text.size()) return std::nullopt;
  if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return std::nullopt;
  // Month and day keep fixed places below the year, so comparing numbers compares dates: 20240131
  // is less than 20240201. Differences between two such numbers are not day counts.
  return year * 10000 + month * 100 + day;
}

std::string DateBefore(const DateTime& date, int days) {
  DateTime day = date;
  for (int i = 0; i < days; ++i) {
    if (--day.day > 0) continue;
    // Month and year step back before the month's length is looked up: one day before 1 March 2024
    // gives day 0, then February, then 29.
    if (--day.month == 0) {
      day.month = 12;
      --day.year;
    }
    day.day = DaysInMonth(day.year, day.month);
  }
  return FormatDate(day);
}

bool SameProject(const std::string& a, const std::string& b) {
  return LowerCase(a) == LowerCase(b);
}

int DurationMinutes(const std::string& duration) {
  const std::size_t size = duration.size();
  const std::string hours = duration.substr(0, 2);
  // The size is unsigned, so subtracting 2 from a shorter text would wrap around and make substr
  // throw.
  const std::string minutes = size >= 2 ? duration.substr(size - 2) : duration;
  return static_cast<int>(Val(hours)) * 60 + static_cast<int>(Val(minutes));
}

ReportEntries MakeReportEntries(std::vector<TimeLogEntry> entries) {
  ReportEntries report;
  report.entries = std::move(entries);
  const std::size_t count = report.entries.size();
  report.project_of.reserve(count);
  report.day_of.reserve(count);
  report.minutes_of.reserve(count);
  // Lower-cased name -> row, so a log of many entries is listed in one pass.
  std::unordered_map<std::string, std::size_t> rows;
  for (const TimeLogEntry& entry : report.entries) {
    // The candidate row is the next free one and is kept only for a new name. Projects
    // "LEDGER.MAK", "b.mak", "ledger.mak" get rows 0, 1, 0, and the first spelling is the one
    // listed.
    const auto [it, added] = rows.try_emplace(LowerCase(entry.project), report.projects.size());
    if (added) report.projects.push_back(entry.project);
    report.project_of.push_back(it->second);
    report.day_of.push_back(ReadReportDate(entry.date));
    if (!report.day_of.back()) report.dates_readable = false;
    report.minutes_of.push_back(DurationMinutes(entry.duration));
  }
  return report;
}

std::optional<ReportEntries> ReadReportEntries(Platform& platform, const std::string& path) {
  TimeLogContents contents = ReadTimeLog(platform, path);
  if (!contents.ok()) return std::nullopt;
  return MakeReportEntries(std::move(contents.entries));
}

}  // namespace tovik
