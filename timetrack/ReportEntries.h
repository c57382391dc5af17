// The reports' own copy of the time log, read when the report dates window
// opens: the entries, the distinct project names in the order they first
// appear, and what every report run needs of each entry (its project's row,
// its day, its minutes), worked out once.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "timetrack/TimeLogFile.h"

namespace tovik {

// A calendar day as one comparable number, year * 10000 + month * 100 + day.
using ReportDay = int;

// Reads a date in month-day-year order: "MM-DD-YYYY" or "MM/DD/YYYY" with a
// one- or two-digit month and day and a four-digit year, both separators
// alike, naming a day that exists. Anything else (blanks included) is nullopt.
std::optional<ReportDay> ReadReportDate(const std::string& text);

// The day `days` days before the given one, as "MM-DD-YYYY".
std::string DateBefore(const DateTime& date, int days);

// Project names are file names, and Windows does not tell "LEDGER.MAK" from
// "ledger.mak": the two are one project, whatever case the file was chosen in.
bool SameProject(const std::string& a, const std::string& b);

// Minutes of a "HH:MM" duration: its first two characters times 60 plus its
// last two, each read as a number.
int DurationMinutes(const std::string& duration);

struct ReportEntries {
  std::vector<TimeLogEntry> entries;
  // ReportProjects: each project once, spelled as it first appears.
  std::vector<std::string> projects;
  // For each entry: its row in `projects`, its day (nullopt when its date
  // cannot be read) and its minutes.
  std::vector<std::size_t> project_of;
  std::vector<std::optional<ReportDay>> day_of;
  std::vector<int> minutes_of;
  // True when every entry's date can be read; a run needs that.
  bool dates_readable = true;

  std::size_t size() const { return entries.size(); }
};

ReportEntries MakeReportEntries(std::vector<TimeLogEntry> entries);

// Reads the log with the time log's own reader; nullopt when it is missing
// or cannot be read. An empty log gives no entries.
std::optional<ReportEntries> ReadReportEntries(Platform& platform, const std::string& path);

}  // namespace tovik
