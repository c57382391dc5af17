// What a report run computes: the tabulation of minutes per project over a
// date range, the numbers as the reports show them, and the texts of the
// general and detailed reports and of the two billing statements.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "timetrack/ReportEntries.h"

namespace tovik {

constexpr const char* kAllProjects = "All Projects";

// The range and the project as the report dates window holds them.
struct ReportChoice {
  std::string from;
  std::string through;
  std::string project;  // kAllProjects or one project name
};

// A run whose dates have all been read.
struct ReportRun {
  const ReportEntries* log = nullptr;
  ReportChoice choice;
  ReportDay from = 0;
  ReportDay through = 0;
  bool all_projects = true;
  // Without "All Projects": the chosen project's row, nullopt when the log
  // has no entry of it.
  std::optional<std::size_t> project_row;

  // The entry lies in the range (both ends included) and belongs to the
  // chosen project (any, with "All Projects").
  bool Listed(std::size_t entry) const;
};

// Reads From, Through and every entry's date before anything is output, so
// a run that cannot read one of them produces nothing at all: nullopt then.
std::optional<ReportRun> PrepareRun(const ReportEntries& log, ReportChoice choice);

struct Tabulation {
  std::vector<long long> project_minutes;  // one per ReportProjects row
  long long total_minutes = 0;
};

// A run over many entries shares them out among the work's threads.
Tabulation TabulateReport(const ReportRun& run, const ReportWork& work = {});

// Hours of a number of minutes with "###0.00".
std::string ReportHours(long long minutes);
// Money with "$0.00".
std::string ReportMoney(double amount);
// TotalMinutes / 60 * BillingRate, unrounded.
double BilledAmount(long long total_minutes, float rate);

// The report texts; every line, the last included, ends with CR LF.
std::string GeneralReportText(const ReportRun& run, const Tabulation& tab, float rate);
std::string DetailedReportText(const ReportRun& run, const Tabulation& tab, float rate);
// As DetailedReportText, into `text` (its old content replaced, its memory used again).
void DetailedReportTextInto(const ReportRun& run, const Tabulation& tab, float rate,
                            std::string& text, const ReportWork& work = {});

// The printed statement's lines before the entries and after them; the
// entries between them are printed in columns (see PrintStatement).
std::vector<std::string> PrintStatementHeading(const ReportChoice& choice);
std::vector<std::string> PrintStatementTotals(const Tabulation& tab, float rate);

// The Notepad statement, line by line (each is typed followed by Enter; a
// tab character is the Tab key).
std::vector<std::string> NotepadStatementLines(const ReportRun& run, const Tabulation& tab,
                                               float rate);

// The text padded with blanks on the right to `width` characters; a longer
// text is kept whole.
std::string PadRight(const std::string& text, std::size_t width);

}  // namespace tovik
