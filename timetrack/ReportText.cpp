#include "timetrack/ReportText.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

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
  std::snprintf(digits, sizeof digits, "%.14e", value);
  return std::strtod(digits, nullptr);
}

// The blanks that PadRight adds to the text for `width` characters.
std::size_t PadCount(std::string_view text, std::size_t width) {
  std::size_t count = text.size();
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) {
      count = CharCount(text);
      break;
    }
  }
  return count >= width ? 0 : width - count;
}

std::string BilledLine(const Tabulation& tab, float rate, const char* before_amount) {
  return "Billed at " + ReportMoney(rate) + " per hour" + before_amount +
         ReportMoney(BilledAmount(tab.total_minutes, rate));
}

}  // namespace

bool ReportRun::Listed(std::size_t entry) const {
  const ReportDay day = *log->day_of(entry);
  if (day < from || day > through) return false;
  // Every entry of a row is SameProject as its name.
  return all_projects || log->project_of(entry) == project_row;
}

std::optional<ReportRun> PrepareRun(const ReportEntries& log, ReportChoice choice) {
  const std::optional<ReportDay> from = ReadReportDate(choice.from);
  const std::optional<ReportDay> through = ReadReportDate(choice.through);
  if (!from || !through || !log.dates_readable()) return std::nullopt;
  ReportRun run;
  run.log = &log;
  run.from = *from;
  run.through = *through;
  run.all_projects = choice.project == kAllProjects;
  if (!run.all_projects) run.project_row = log.ProjectRow(choice.project);
  run.choice = std::move(choice);
  return run;
}

Tabulation TabulateReport(const ReportRun& run) {
  const ReportEntries& log = *run.log;
  Tabulation tab;
  tab.project_minutes.assign(log.projects().size(), 0);
  for (std::size_t i = 0; i < log.size(); ++i) {
    if (!run.Listed(i)) continue;
    tab.project_minutes[log.project_of(i)] += log.minutes_of(i);
    tab.total_minutes += log.minutes_of(i);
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
  return static_cast<double>(total_minutes) / 60.0 * static_cast<double>(rate);
}

std::string PadRight(const std::string& text, std::size_t width) {
  return text + Blanks(PadCount(text, width));
}

std::string GeneralReportText(const ReportRun& run, const Tabulation& tab, float rate) {
  const ReportEntries& log = *run.log;
  std::string text;
  text += kEol;
  text += "GENERAL TIME REPORT" + std::string(kEol);
  text += kEol;
  text += run.choice.from + " Through " + run.choice.through + kEol;
  text += kEol;
  for (std::size_t row = 0; row < log.projects().size(); ++row) {
    if (!run.all_projects && row != run.project_row) continue;
    text += UpperCase(PadRight(log.projects()[row], 25)) + ReportHours(tab.project_minutes[row]) +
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
  std::string text;
  DetailedReportTextInto(run, tab, rate, text);
  return text;
}

void DetailedReportTextInto(const ReportRun& run, const Tabulation& tab, float rate,
                            std::string& text) {
  const ReportEntries& log = *run.log;
  const std::string head = "DETAILED TIME REPORT" + std::string(kEol) + kEol + run.choice.from +
                           " Through " + run.choice.through + kEol + kEol;
  // Each spelling's name as the report shows it, UpperCase(PadRight(project,
  // 15)) (the blanks after the name keep their case), made once, one after
  // another in `shown`, with room after the last to copy 32 bytes from any.
  constexpr std::size_t kCopied = 32;
  std::string shown;
  std::vector<std::size_t> shown_at(log.spellings() + 1, 0);
  for (std::size_t k = 0; k < log.spellings(); ++k) {
    AppendUpperCase(shown, log.spelling(k));
    shown.append(PadCount(log.spelling(k), 15), ' ');
    shown_at[k + 1] = shown.size();
  }
  shown.append(kCopied, ' ');
  // The listed lines' bytes, exactly: each is its shown name, its four
  // fields, and 11 bytes of blanks and line end.
  std::size_t size = head.size();
  for (std::size_t i = 0; i < log.size(); ++i) {
    if (!run.Listed(i)) continue;
    const std::size_t k = log.spelling_of(i);
    size += shown_at[k + 1] - shown_at[k] + log.fields_size(i) - log.spelling(k).size() + 11;
  }
  // The lines are written straight into the text, sized once: a text kept
  // from a report before is not cleared first, as every byte is written
  // over, and the bytes to spare at its end let a name be copied as 32.
  text.resize(size + kCopied);
  char* out = text.data();
  const auto put = [&out](std::string_view part) {
    std::memcpy(out, part.data(), part.size());
    out += part.size();
  };
  put(head);
  ReportEntries::FieldsRoom room;
  for (std::size_t i = 0; i < log.size(); ++i) {
    if (!run.Listed(i)) continue;
    const TimeLogReader::Fields f = log.fields(i, room);
    const std::size_t k = log.spelling_of(i);
    const std::size_t name_size = shown_at[k + 1] - shown_at[k];
    if (name_size <= kCopied) {
      std::memcpy(out, shown.data() + shown_at[k], kCopied);
      out += name_size;
    } else {
      put(std::string_view(shown).substr(shown_at[k], name_size));
    }
    if (f[ReportEntries::kDate].data() == room.date) {
      // Fields written from numbers: the clock's widths.
      std::memcpy(out, room.date, 10);
      std::memcpy(out + 10, "   ", 3);
      std::memcpy(out + 13, room.start, 5);
      std::memcpy(out + 18, "   ", 3);
      std::memcpy(out + 21, room.end, 5);
      std::memcpy(out + 26, "   ", 3);
      std::memcpy(out + 29, room.duration, 5);
      std::memcpy(out + 34, kEol, 2);
      out += 36;
    } else {
      put(f[ReportEntries::kDate]);
      put("   ");
      put(f[ReportEntries::kStart]);
      put("   ");
      put(f[ReportEntries::kEnd]);
      put("   ");
      put(f[ReportEntries::kDuration]);
      put(kEol);
    }
  }
  text.resize(static_cast<std::size_t>(out - text.data()));
  text += std::string(50, '-') + kEol;
  text +=
      Blanks(18) + "Total Time (hrs.tenths) =" + Blanks(2) + ReportHours(tab.total_minutes) + kEol;
  text += kEol;
  text += BilledLine(tab, rate, " = ") + kEol;
}

std::vector<std::string> PrintStatementHeading(const ReportChoice& choice) {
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
  ReportEntries::FieldsRoom room;
  for (std::size_t i = 0; i < log.size(); ++i) {
    if (!run.Listed(i)) continue;
    const TimeLogReader::Fields f = log.fields(i, room);
    lines.push_back(PadRight(std::string(f[ReportEntries::kProject]), 20) + "\t" +
                    std::string(f[ReportEntries::kDate]) + "\t " +
                    std::string(f[ReportEntries::kDuration]));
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
