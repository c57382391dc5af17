#include "timetrack/ReportText.h"

#include <cassert>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/Text.h"
#include "platform/WorkGroup.h"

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

// The caller supplies the text between rate and amount because the spacing differs: the reports
// pass one blank after the equals sign, the statements two.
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

Tabulation TabulateReport(const ReportRun& run, const ReportWork& work) {
  const ReportEntries& log = *run.log;
  const std::size_t count = work.PiecesOf(log.size(), work.piece_entries);
  std::vector<Tabulation> tabs(count);
  WorkGroup group(std::min(work.thread_count(), static_cast<unsigned>(count)));
  group.Run(count, [&](std::size_t k) {
    // Summed in the thread's own memory, stored once at the end: pieces
    // stored side by side share cache lines.
    Tabulation tab;
    tab.project_minutes.assign(log.projects().size(), 0);
    long long total = 0;
    const std::size_t last = ReportWork::PieceBegin(log.size(), count, k + 1);
    for (std::size_t i = ReportWork::PieceBegin(log.size(), count, k); i < last; ++i) {
      if (!run.Listed(i)) continue;
      tab.project_minutes[log.project_of(i)] += log.minutes_of(i);
      total += log.minutes_of(i);
    }
    tab.total_minutes = total;
    tabs[k] = std::move(tab);
  });
  Tabulation tab = std::move(tabs[0]);
  for (std::size_t k = 1; k < count; ++k) {
    for (std::size_t row = 0; row < tab.project_minutes.size(); ++row) {
      tab.project_minutes[row] += tabs[k].project_minutes[row];
    }
    tab.total_minutes += tabs[k].total_minutes;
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

namespace {

// Each spelling's name as the detailed report shows it, one after another,
// with room after the last to copy kCopied bytes from any.
struct ShownNames {
  static constexpr std::size_t kCopied = 32;
  std::string names;
  std::vector<std::size_t> at;  // where each begins; the last is the end of all
};

// The bytes of the listed lines of entries `first` to `last` - 1: each is its
// shown name, its four fields, and 11 bytes of blanks and line end.
std::size_t DetailedLinesSize(const ReportRun& run, const std::size_t* shown_at,
                              std::size_t first, std::size_t last) {
  const ReportEntries& log = *run.log;
  std::size_t size = 0;
  for (std::size_t i = first; i < last; ++i) {
    if (!run.Listed(i)) continue;
    const std::size_t s = log.spelling_of(i);
    size += shown_at[s + 1] - shown_at[s] + log.fields_size(i) - log.spelling(s).size() + 11;
  }
  return size;
}

// Writes the listed lines of entries `first` to `last` - 1 at `out`. A name
// is copied as kCopied bytes where as many are left before `limit`, the
// next piece's first byte or the room spared at the text's end. The inputs
// are values, not the caller's locals: bytes written through `out` might be
// any of those, which would then be read again after every write.
char* WriteDetailedLines(const ReportRun& run, const char* shown, const std::size_t* shown_at,
                         std::size_t first, std::size_t last, char* out, const char* limit) {
  constexpr std::size_t kCopied = ShownNames::kCopied;
  const ReportEntries& log = *run.log;
  const auto put = [&out](std::string_view part) {
    std::memcpy(out, part.data(), part.size());
    out += part.size();
  };
  ReportEntries::FieldsRoom room;
  for (std::size_t i = first; i < last; ++i) {
    if (!run.Listed(i)) continue;
    const std::size_t s = log.spelling_of(i);
    const std::size_t name_size = shown_at[s + 1] - shown_at[s];
    if (name_size <= kCopied && limit - out >= static_cast<std::ptrdiff_t>(kCopied)) {
      std::memcpy(out, shown + shown_at[s], kCopied);
      out += name_size;
    } else {
      put(std::string_view(shown + shown_at[s], name_size));
    }
    // Fields written from numbers go straight into the text.
    if (log.WriteFieldColumns(i, out)) {
      std::memcpy(out + 34, kEol, 2);
      out += 36;
      continue;
    }
    const TimeLogReader::Fields f = log.fields(i, room);
    put(f[ReportEntries::kDate]);
    put("   ");
    put(f[ReportEntries::kStart]);
    put("   ");
    put(f[ReportEntries::kEnd]);
    put("   ");
    put(f[ReportEntries::kDuration]);
    put(kEol);
  }
  return out;
}

}  // namespace

void DetailedReportTextInto(const ReportRun& run, const Tabulation& tab, float rate,
                            std::string& text, const ReportWork& work) {
  const ReportEntries& log = *run.log;
  const std::string head = "DETAILED TIME REPORT" + std::string(kEol) + kEol + run.choice.from +
                           " Through " + run.choice.through + kEol + kEol;
  // Each spelling's name as the report shows it, UpperCase(PadRight(project,
  // 15)) (the blanks after the name keep their case), made once.
  constexpr std::size_t kCopied = ShownNames::kCopied;
  ShownNames shown;
  shown.at.assign(log.spellings() + 1, 0);
  for (std::size_t k = 0; k < log.spellings(); ++k) {
    AppendUpperCase(shown.names, log.spelling(k));
    shown.names.append(PadCount(log.spelling(k), 15), ' ');
    shown.at[k + 1] = shown.names.size();
  }
  shown.names.append(kCopied, ' ');
  // The entries are cut into pieces, each written by a thread of its own
  // where the log is large, after each piece's bytes are counted exactly.
  const std::size_t count = work.PiecesOf(log.size(), work.piece_entries);
  const auto first = [&](std::size_t k) { return ReportWork::PieceBegin(log.size(), count, k); };
  std::vector<std::size_t> starts(count + 1, head.size());
  WorkGroup group(std::min(work.thread_count(), static_cast<unsigned>(count)));
  group.Run(count, [&](std::size_t k) {
    starts[k + 1] = DetailedLinesSize(run, shown.at.data(), first(k), first(k + 1));
  });
  for (std::size_t k = 0; k < count; ++k) starts[k + 1] += starts[k];
  // The lines are written straight into the text, sized once: a text kept
  // from a report before is not cleared first, as every byte is written over.
  text.resize(starts[count] + kCopied);
  char* const data = text.data();
  std::memcpy(data, head.data(), head.size());
  group.Run(count, [&](std::size_t k) {
    const char* const limit = data + starts[k + 1] + (k + 1 == count ? kCopied : 0);
    [[maybe_unused]] const char* const end =
        WriteDetailedLines(run, shown.names.data(), shown.at.data(), first(k), first(k + 1),
                           data + starts[k], limit);
    assert(end == data + starts[k + 1]);
  });
  text.resize(starts[count]);
  text += std::string(50, '-') + kEol;
  text +=
      Blanks(18) + "Total Time (hrs.tenths) =" + Blanks(2) + ReportHours(tab.total_minutes) + kEol;
  text += kEol;
  text += BilledLine(tab, rate, " = ") + kEol;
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
