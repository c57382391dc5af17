#include "timetrack/ReportEntries.h"

#include <limits>
#include <stdexcept>
#include <unordered_map>

#include "platform/Text.h"
#include "platform/ViewIndex.h"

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
int ReadDigits(std::string_view text, std::size_t& at, std::size_t min_digits,
               std::size_t max_digits) {
  const std::size_t start = at;
  int value = 0;
  while (at < text.size() && at - start < max_digits && text[at] >= '0' && text[at] <= '9') {
    value = value * 10 + (text[at] - '0');
    ++at;
  }
  return at - start >= min_digits ? value : -1;
}

bool IsDigit(char c) {
  return static_cast<unsigned char>(c - '0') < 10;
}

// ReadReportDate, with the form the clock writes ("MM-DD-YYYY", two-digit
// month and day) read in one step.
ReportDay DayOf(std::string_view date) {
  const char* const d = date.data();
  if (date.size() == 10 && d[2] == '-' && d[5] == '-' && IsDigit(d[0]) && IsDigit(d[1]) &&
      IsDigit(d[3]) && IsDigit(d[4]) && IsDigit(d[6]) && IsDigit(d[7]) && IsDigit(d[8]) &&
      IsDigit(d[9])) {
    const int month = (d[0] - '0') * 10 + (d[1] - '0');
    const int day = (d[3] - '0') * 10 + (d[4] - '0');
    const int year = (d[6] - '0') * 1000 + (d[7] - '0') * 100 + (d[8] - '0') * 10 + (d[9] - '0');
    if (year < 1 || month < 1 || month > 12 || day < 1) return 0;
    if (day > 28 && day > DaysInMonth(year, month)) return 0;
    return year * 10000 + month * 100 + day;
  }
  return ReadReportDate(date).value_or(0);
}

// DurationMinutes, with "HH:MM" in digits read in one step.
int MinutesOf(std::string_view duration) {
  const char* const d = duration.data();
  if (duration.size() == 5 && d[2] == ':' && IsDigit(d[0]) && IsDigit(d[1]) && IsDigit(d[3]) &&
      IsDigit(d[4])) {
    return ((d[0] - '0') * 10 + (d[1] - '0')) * 60 + (d[3] - '0') * 10 + (d[4] - '0');
  }
  return DurationMinutes(duration);
}

}  // namespace

std::optional<ReportDay> ReadReportDate(std::string_view text) {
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
  return year * 10000 + month * 100 + day;
}

std::string DateBefore(const DateTime& date, int days) {
  DateTime day = date;
  for (int i = 0; i < days; ++i) {
    if (--day.day > 0) continue;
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

int DurationMinutes(std::string_view duration) {
  const std::size_t size = duration.size();
  const std::string hours(duration.substr(0, 2));
  const std::string minutes(size >= 2 ? duration.substr(size - 2) : duration);
  // Two characters read by Val make a number between -9 and 99.
  return static_cast<int>(Val(hours)) * 60 + static_cast<int>(Val(minutes));
}

TimeLogReader::Fields ReportEntries::fields(std::size_t i) const {
  // The line was read when the table was made, so it reads again. The reader
  // is given the bytes up to the next entry's line only: a reader of the rest
  // of the text would first look back over every Ctrl+Z at its end.
  TimeLogReader reader(std::string_view(text_).substr(entries_[i].line, line_size(i)));
  TimeLogReader::Fields fields;
  reader.Next(fields);
  return fields;
}

TimeLogEntry ReportEntries::entry(std::size_t i) const {
  const TimeLogReader::Fields f = fields(i);
  return {std::string(f[kProject]), std::string(f[kDate]), std::string(f[kStart]),
          std::string(f[kEnd]), std::string(f[kDuration])};
}

std::optional<std::size_t> ReportEntries::ProjectRow(const std::string& name) const {
  const std::string key = LowerCase(name);
  for (std::size_t row = 0; row < project_keys_.size(); ++row) {
    if (project_keys_[row] == key) return row;
  }
  return std::nullopt;
}

// Adds entries whose fields lie in the report's text, working out each one's
// project row, day and minutes as it comes.
class ReportEntries::Builder {
 public:
  explicit Builder(ReportEntries& report) : report_(report) {}

  void Add(const TimeLogReader::Fields& fields, std::size_t line_at) {
    Entry entry;
    entry.line = static_cast<std::uint32_t>(line_at);
    entry.project = Row(fields[kProject]);
    entry.day = DayOf(fields[kDate]);
    if (entry.day == 0) report_.dates_readable_ = false;
    entry.minutes = MinutesOf(fields[kDuration]);
    report_.entries_.push_back(entry);
  }

 private:
  // The project's row, added when it is new. A spelling seen before is found
  // by its exact bytes (views into the report's text, which stays in place
  // while entries are added); another is lower-cased in a buffer kept from
  // entry to entry, so a known project costs no allocation.
  std::uint32_t Row(std::string_view project) {
    return spellings_.FindOrAdd(project, [&] { return RowOfKey(project); }).first;
  }

  // The row of the project by its lower-cased name; a new name is a new row,
  // spelled as it first appears.
  std::uint32_t RowOfKey(std::string_view project) {
    key_.clear();
    AppendLowerCase(key_, project);
    auto found = rows_.find(key_);
    if (found == rows_.end()) {
      found = rows_.emplace(key_, static_cast<std::uint32_t>(report_.projects_.size())).first;
      report_.projects_.emplace_back(project);
      report_.project_keys_.push_back(key_);
    }
    return found->second;
  }

  ReportEntries& report_;
  ViewIndex spellings_{128};
  std::unordered_map<std::string, std::uint32_t> rows_;
  std::string key_;
};

ReportEntries MakeReportEntries(const std::vector<TimeLogEntry>& entries) {
  ReportEntries report;
  report.text_ = TimeLogText(entries, entries.size());
  // A field with a double quote or a line end makes no log line: the entries
  // would not read back.
  if (!report.ReadText() || report.size() != entries.size()) {
    throw std::invalid_argument("the entries' fields do not make log lines");
  }
  return report;
}

std::optional<ReportEntries> ReadReportEntries(Platform& platform, const std::string& path) {
  ReportEntries report;
  if (!ReadReportEntriesInto(platform, path, report)) return std::nullopt;
  return report;
}

bool ReadReportEntriesInto(Platform& platform, const std::string& path, ReportEntries& into) {
  // clear() keeps the capacity of the text and of the entries.
  into.entries_.clear();
  into.projects_.clear();
  into.project_keys_.clear();
  into.dates_readable_ = true;
  const auto fail = [&into] {
    into.text_.clear();
    into.entries_.clear();
    into.projects_.clear();
    into.project_keys_.clear();
    return false;
  };
  if (ReadTimeLogText(platform, path, into.text_) != TimeLogError::kNone) return fail();
  // Lines are kept as 32-bit places in the text; ReadTextFile gives far less.
  if (into.text_.size() > std::numeric_limits<std::uint32_t>::max()) return fail();
  if (!into.ReadText()) return fail();
  return true;
}

bool ReportEntries::ReadText() {
  // The hint counts the lines; a table kept from an earlier read may have room already.
  if (entries_.capacity() <= text_.size() / 16) entries_.reserve(TimeLogEntriesHint(text_));
  Builder builder(*this);
  TimeLogReader reader(text_);
  TimeLogReader::Fields fields;
  while (reader.Next(fields)) builder.Add(fields, reader.line_at());
  return reader.bad_line() == 0;
}

}  // namespace tovik
