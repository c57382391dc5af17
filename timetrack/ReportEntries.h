// The reports' own copy of the time log, read when the report dates window
// opens: the entries, the distinct project names in the order they first
// appear, and what every report run needs of each entry (its project's row,
// its day, its minutes), worked out once.
//
// The entries stay in one text (the log's own, as read); each entry keeps
// where its line begins, its project's row, its day and its minutes, so a
// log of a million entries is held as its bytes and 16 bytes an entry. The
// fields themselves are read again from the line when a report lists them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Platform.h"
#include "timetrack/TimeLogFile.h"

namespace tovik {

// A calendar day as one comparable number, year * 10000 + month * 100 + day.
using ReportDay = int;

// Reads a date in month-day-year order: "MM-DD-YYYY" or "MM/DD/YYYY" with a
// one- or two-digit month and day and a four-digit year, both separators
// alike, naming a day that exists. Anything else (blanks included) is nullopt.
std::optional<ReportDay> ReadReportDate(std::string_view text);

// The day `days` days before the given one, as "MM-DD-YYYY".
std::string DateBefore(const DateTime& date, int days);

// Project names are file names, and Windows does not tell "LEDGER.MAK" from
// "ledger.mak": the two are one project, whatever case the file was chosen in.
bool SameProject(const std::string& a, const std::string& b);

// Minutes of a "HH:MM" duration: its first two characters times 60 plus its
// last two, each read as a number (as Val reads it, cut to a whole number).
int DurationMinutes(std::string_view duration);

class ReportEntries {
 public:
  enum Field { kProject, kDate, kStart, kEnd, kDuration };

  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }

  // The fields of entry `i` as the log holds them, read again from its line.
  TimeLogReader::Fields fields(std::size_t i) const;
  std::string_view field(std::size_t i, Field which) const { return fields(i)[which]; }
  // The bytes from entry `i`'s line to the next entry's (blank lines between
  // included), or to the end of the text: at least those of its fields.
  std::size_t line_size(std::size_t i) const {
    const std::size_t next = i + 1 < entries_.size() ? entries_[i + 1].line : text_.size();
    return next - entries_[i].line;
  }
  std::string_view project(std::size_t i) const { return field(i, kProject); }
  std::string_view date(std::size_t i) const { return field(i, kDate); }
  std::string_view start(std::size_t i) const { return field(i, kStart); }
  std::string_view end(std::size_t i) const { return field(i, kEnd); }
  std::string_view duration(std::size_t i) const { return field(i, kDuration); }
  TimeLogEntry entry(std::size_t i) const;

  // ReportProjects: each project once, spelled as it first appears.
  const std::vector<std::string>& projects() const { return projects_; }
  // The row in projects() of entry `i`.
  std::size_t project_of(std::size_t i) const { return entries_[i].project; }
  // The row of the project named (SameProject), or nullopt.
  std::optional<std::size_t> ProjectRow(const std::string& name) const;
  // The day of entry `i`; nullopt when its date cannot be read.
  std::optional<ReportDay> day_of(std::size_t i) const {
    const ReportDay day = entries_[i].day;
    return day == 0 ? std::nullopt : std::optional<ReportDay>(day);
  }
  int minutes_of(std::size_t i) const { return entries_[i].minutes; }
  // True when every entry's date can be read; a run needs that.
  bool dates_readable() const { return dates_readable_; }

 private:
  friend ReportEntries MakeReportEntries(const std::vector<TimeLogEntry>& entries);
  friend bool ReadReportEntriesInto(Platform& platform, const std::string& path,
                                    ReportEntries& into);

  struct Entry {
    std::uint32_t line;  // where the entry's line begins in text_
    std::uint32_t project;
    ReportDay day;  // 0 when the date cannot be read
    int minutes;
  };
  class Builder;

  // Adds the entries of text_; false at a malformed line.
  bool ReadText();

  std::string text_;
  std::vector<Entry> entries_;
  std::vector<std::string> projects_;
  std::vector<std::string> project_keys_;  // each row's name in LowerCase
  bool dates_readable_ = true;
};

// The entries as a table, as if read from a log of their lines; fields with a
// double quote or a line end (which no log line holds) throw invalid_argument.
ReportEntries MakeReportEntries(const std::vector<TimeLogEntry>& entries);

// Reads the log with the time log's own reader (TimeLogReader); nullopt when
// it is missing, cannot be read or is malformed. An empty log gives no
// entries.
std::optional<ReportEntries> ReadReportEntries(Platform& platform, const std::string& path);

// As ReadReportEntries, into `into`, reusing the memory its text and entries
// hold: a log read again costs no fresh memory. False (and `into` empty) when
// the read fails.
bool ReadReportEntriesInto(Platform& platform, const std::string& path, ReportEntries& into);

}  // namespace tovik
