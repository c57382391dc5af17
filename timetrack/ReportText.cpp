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

Tabulation TabulateReport(const ReportRun& run, const ReportWork& work) {
  const ReportEntries& log = *run.log;
  const std::size_t count = work.PiecesOf(log.size(), work.piece_entries);
  std::vector<Tabulation> tabs(count);
  WorkGroup group(static_cast<unsigned>(count));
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
                            std::string& text, const ReportWork& work) {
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
  // The entries are cut into pieces, each written by a thread of its own
  // where the log is large. First each piece's listed lines' bytes, exactly:
  // each is its shown name, its four fields, and 11 bytes of blanks and
  // line end.
  const std::size_t count = work.PiecesOf(log.size(), work.piece_entries);
  const auto first = [&](std::size_t k) { return ReportWork::PieceBegin(log.size(), count, k); };
  std::vector<std::size_t> starts(count + 1, head.size());
  WorkGroup group(static_cast<unsigned>(count));
  group.Run(count, [&](std::size_t k) {
    std::size_t size = 0;
    for (std::size_t i = first(k); i < first(k + 1); ++i) {
      if (!run.Listed(i)) continue;
      const std::size_t s = log.spelling_of(i);
      size += shown_at[s + 1] - shown_at[s] + log.fields_size(i) - log.spelling(s).size() + 11;
    }
    starts[k + 1] = size;
  });
  for (std::size_t k = 0; k < count; ++k) starts[k + 1] += starts[k];
  // The lines are written straight into the text, sized once: a text kept
  // from a report before is not cleared first, as every byte is written
  // over. A name is copied as 32 bytes where as many are left before the
  // next piece begins (the bytes to spare at the text's end allow it there).
  text.resize(starts[count] + kCopied);
  char* const data = text.data();
  std::memcpy(data, head.data(), head.size());
  group.Run(count, [&](std::size_t k) {
    char* out = data + starts[k];
    char* const limit = data + starts[k + 1] + (k + 1 == count ? kCopied : 0);
    const auto put = [&out](std::string_view part) {
      std::memcpy(out, part.data(), part.size());
      out += part.size();
    };
    ReportEntries::FieldsRoom room;
    for (std::size_t i = first(k); i < first(k + 1); ++i) {
      if (!run.Listed(i)) continue;
      const TimeLogReader::Fields f = log.fields(i, room);
      const std::size_t s = log.spelling_of(i);
      const std::size_t name_size = shown_at[s + 1] - shown_at[s];
      if (name_size <= kCopied && limit - out >= static_cast<std::ptrdiff_t>(kCopied)) {
        std::memcpy(out, shown.data() + shown_at[s], kCopied);
        out += name_size;
      } else {
        put(std::string_view(shown).substr(shown_at[s], name_size));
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
    assert(out == data + starts[k + 1]);
  });
  text.resize(starts[count]);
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
