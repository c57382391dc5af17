/*
 * Computes a report run and lays it out as text, returning strings or lines without sending them
 * anywhere. PrepareRun must come first: it turns the choice into a run whose dates are known to be
 * readable. TabulateReport then sums the listed entries, and the layout functions take that
 * tabulation, with the same run where they need one, so that rows and totals agree. Hours and
 * money are rounded only when they are formatted.
 */
#include "timetrack/ReportText.h"

#include <cstdio>
#include <cstdlib>

#include "platform/Text.h"

namespace tovik {

namespace {

constexpr const char* kEol = "\r\n";

std::string Blanks(std::size_t count) {
  return std::string(count, ' ');
}

// The number as a decimal of 15 significant digits, as the classic
// toolkit's Format saw it before rounding: 9 / 60 * 4.5 is 0.675 there,
// where the nearest double is a hair below.
double FifteenDigits(double value) {
  char digits[40];
  // One digit before the point and fourteen after it make the fifteen.
  std::snprintf(digits, sizeof digits, "%.14e", value);
  return std::strtod(digits, nullptr);
}

// The caller supplies the text between rate and amount because the spacing differs: the reports
// pass one blank after the equals sign, the statements two.
std::string BilledLine(const Tabulation& tab, float rate, const char* before_amount) {
  return "Billed at " + ReportMoney(rate) + " per hour" + before_amount +
         ReportMoney(BilledAmount(tab.total_minutes, rate));
}

}  // namespace

bool ReportRun::Listed(std::size_t entry) const {
  // The day is dereferenced unchecked. This holds because PrepareRun yields no run for a log with
  // an unreadable date, so a run must not be built by hand for such a log.
  const ReportDay day = *log->day_of[entry];
  if (day < from || day > through) return false;
  return all_projects || SameProject(log->entries[entry].project, choice.project);
}

std::optional<ReportRun> PrepareRun(const ReportEntries& log, ReportChoice choice) {
  const std::optional<ReportDay> from = ReadReportDate(choice.from);
  const std::optional<ReportDay> through = ReadReportDate(choice.through);
  // One unreadable entry date refuses the run even if that entry belongs to another project. A
  // range whose start lies after its end is accepted and simply lists nothing.
  if (!from || !through || !log.dates_readable) return std::nullopt;
  ReportRun run;
  // The run only points at the log, so the log must outlive it and stay unchanged while it is in
  // use.
  run.log = &log;
  run.from = *from;
  run.through = *through;
  // Compared before the choice is moved away on the next line; afterwards its project text could
  // no longer be relied on.
  run.all_projects = choice.project == kAllProjects;
  run.choice = std::move(choice);
  return run;
}

Tabulation TabulateReport(const ReportRun& run) {
  const ReportEntries& log = *run.log;
  Tabulation tab;
  // Every project gets a row, listed or not, so the indexes in `project_of` fit. A project without
  // entries in the range stays at zero and still appears in a general report on all projects.
  tab.project_minutes.assign(log.projects.size(), 0);
  for (std::size_t i = 0; i < log.size(); ++i) {
    if (!run.Listed(i)) continue;
    tab.project_minutes[log.project_of[i]] += log.minutes_of[i];
    tab.total_minutes += log.minutes_of[i];
  }
  return tab;
}

std::string ReportHours(long long minutes) {
  return FormatNumber(FifteenDigits(static_cast<double>(minutes) / 60.0), "###0.00");
}

std::string ReportMoney(double amount) {
  return FormatNumber(FifteenDigits(amount), "$0.00");
}

double BilledAmount(long long total_minutes, float rate) {
  // Works from the minutes, not from the rounded hours shown: 100 minutes at a rate of 30 give
  // 50.00, while the displayed 1.67 hours would give 50.10.
  return static_cast<double>(total_minutes) / 60.0 * static_cast<double>(rate);
}

std::string PadRight(const std::string& text, std::size_t width) {
  // Width is counted in characters rather than bytes, so a name with multi-byte letters still
  // lines up with the others.
  const std::size_t count = CharCount(text);
  return count >= width ? text : text + Blanks(width - count);
}

std::string GeneralReportText(const ReportRun& run, const Tabulation& tab, float rate) {
  const ReportEntries& log = *run.log;
  std::string text;
  text += kEol;
  text += "GENERAL TIME REPORT" + std::string(kEol);
  text += kEol;
  text += run.choice.from + " Through " + run.choice.through + kEol;
  text += kEol;
  for (std::size_t row = 0; row < log.projects.size(); ++row) {
    // Rows are chosen by project alone, since the date range is already applied in the tabulated
    // minutes. A single project therefore shows its row even when the range holds none of its
    // entries.
    if (!run.all_projects && !SameProject(log.projects[row], run.choice.project)) continue;
    text += UpperCase(PadRight(log.projects[row], 25)) + ReportHours(tab.project_minutes[row]) +
            " Hours" + kEol;
  }
  text += kEol;
  text += std::string(43, '-') + kEol;
  text +=
      Blanks(11) + "Total Time =" + Blanks(2) + ReportHours(tab.total_minutes) + " Hours" + kEol;
  text += kEol;
  text += BilledLine(tab, rate, " = ") + kEol;
  return text;
}

std::string DetailedReportText(const ReportRun& run, const Tabulation& tab, float rate) {
  const ReportEntries& log = *run.log;
  std::string text;
  text += "DETAILED TIME REPORT" + std::string(kEol);
  text += kEol;
  text += run.choice.from + " Through " + run.choice.through + kEol;
  text += kEol;
  for (std::size_t i = 0; i < log.size(); ++i) {
    // The same test as in TabulateReport, so the lines shown are exactly those that the total adds
    // up. They keep the order of the log.
    if (!run.Listed(i)) continue;
    const TimeLogEntry& entry = log.entries[i];
    text += UpperCase(PadRight(entry.project, 15)) + entry.date + Blanks(3) + entry.start +
            Blanks(3) + entry.end + Blanks(3) + entry.duration + kEol;
  }
  text += std::string(50, '-') + kEol;
  text +=
      Blanks(18) + "Total Time (hrs.tenths) =" + Blanks(2) + ReportHours(tab.total_minutes) + kEol;
  text += kEol;
  text += BilledLine(tab, rate, " = ") + kEol;
  return text;
}

std::vector<std::string> PrintStatementHeading(const ReportChoice& choice) {
  // The blank strings are lines of their own and set the vertical spacing, so removing one moves
  // everything below it up.
  return {"", "",
          "", Blanks(30) + "TIME REPORT" + Blanks(6),
          "", Blanks(23) + choice.from + "   Through   " + choice.through,
          "", "",
          "", "Billed to: " + std::string(53, '_'),
          "", "Address  : " + std::string(53, '_'),
          "", "City, State Zip : " + std::string(46, '_'),
          "", "",
          ""};
}

std::vector<std::string> PrintStatementTotals(const Tabulation& tab, float rate) {
  return {"",
          "",
          std::string(63, '-'),
          "",
          Blanks(22) + "Total Time =" + Blanks(2) + ReportHours(tab.total_minutes) + " Hours",
          "",
          Blanks(12) + BilledLine(tab, rate, " =  "),
          "",
          Blanks(23) + "Tax " + std::string(31, '_'),
          "",
          Blanks(16) + "Amount Due " + std::string(31, '_'),
          "",
          "Payable to: "};
}

std::vector<std::string> NotepadStatementLines(const ReportRun& run, const Tabulation& tab,
                                               float rate) {
  const ReportEntries& log = *run.log;
  std::vector<std::string> lines = {
      " ",
      Blanks(25) + "TIME REPORT" + Blanks(6),
      Blanks(15) + run.choice.from + "   Through   " + run.choice.through,
      " ",
      "Billed to: ",
      "Address  : ",
      "City, State Zip :",
      " ",
  };
  for (std::size_t i = 0; i < log.size(); ++i) {
    if (!run.Listed(i)) continue;
    const TimeLogEntry& entry = log.entries[i];
    // Here the name keeps its own case, unlike in the general and detailed reports, and tabs
    // separate the columns.
    lines.push_back(PadRight(entry.project, 20) + "\t" + entry.date + "\t " + entry.duration);
  }
  const std::vector<std::string> totals = {
      std::string(54, '_'),
      " ",
      Blanks(27) + "Total Time =" + Blanks(2) + ReportHours(tab.total_minutes) + " Hours",
      "",
      Blanks(12) + BilledLine(tab, rate, " =  "),
      " ",
      Blanks(27) + "Tax " + std::string(22, '_'),
      " ",
      Blanks(20) + "Amount Due " + std::string(22, '_'),
      " ",
      "Payable to: ",
  };
  lines.insert(lines.end(), totals.begin(), totals.end());
  return lines;
}

}  // namespace tovik
