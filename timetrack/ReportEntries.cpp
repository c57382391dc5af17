#include "timetrack/ReportEntries.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <unordered_map>
#include <utility>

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

// The day of a date in the form the clock writes, "MM-DD-YYYY" with two-digit
// month and day, read in one step; 0 when it is of another form or names no
// day. Such a date is written back from its day byte for byte.
ReportDay ClockDay(std::string_view date) {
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
  return 0;
}

// An "HH:MM" time of four digits as the number HHMM; -1 for any other text.
int ClockNumber(std::string_view time) {
  const char* const t = time.data();
  if (time.size() != 5 || t[2] != ':' || !IsDigit(t[0]) || !IsDigit(t[1]) || !IsDigit(t[3]) ||
      !IsDigit(t[4])) {
    return -1;
  }
  return (t[0] - '0') * 1000 + (t[1] - '0') * 100 + (t[3] - '0') * 10 + (t[4] - '0');
}

// The minutes of an "HH:MM" duration in digits whose minutes are below 60,
// which is written back from them byte for byte; -1 for any other text.
int ClockDuration(std::string_view duration) {
  const int number = ClockNumber(duration);
  return number < 0 || number % 100 >= 60 ? -1 : number / 100 * 60 + number % 100;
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

int DurationMinutes(std::string_view duration) {
  const std::size_t size = duration.size();
  const std::string hours(duration.substr(0, 2));
  const std::string minutes(size >= 2 ? duration.substr(size - 2) : duration);
  // Two characters read by Val make a number between -9 and 99.
  return static_cast<int>(Val(hours)) * 60 + static_cast<int>(Val(minutes));
}

TimeLogReader::Fields ReportEntries::KeptFields(const Entry& entry) const {
  TimeLogReader::Fields fields;
  fields[kProject] = spellings_[entry.spelling];
  const std::size_t row = (entry.times & ~kKept) * 4;
  std::size_t begin = row == 0 ? 0 : kept_ends_[row - 1];
  for (std::size_t k = 0; k < 4; ++k) {
    const std::size_t end = kept_ends_[row + k];
    fields[kDate + k] = std::string_view(kept_text_).substr(begin, end - begin);
    begin = end;
  }
  return fields;
}

std::size_t ReportEntries::fields_size(std::size_t i) const {
  const Entry& entry = entries_[i];
  const std::size_t project = spellings_[entry.spelling].size();
  if (!(entry.times & kKept)) return project + sizeof(FieldsRoom);
  const std::size_t row = (entry.times & ~kKept) * 4;
  return project + kept_ends_[row + 3] - (row == 0 ? 0 : kept_ends_[row - 1]);
}

TimeLogEntry ReportEntries::entry(std::size_t i) const {
  FieldsRoom room;
  const TimeLogReader::Fields f = fields(i, room);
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

std::size_t ReportWork::PiecesOf(std::size_t amount, std::size_t least) const {
  return std::clamp<std::size_t>(amount / std::max<std::size_t>(least, 1), 1, most_pieces());
}

struct ReportEntries::Recent {
  std::uint64_t head = 0;
  std::uint64_t tail = 0;
  std::uint32_t size = ~0u;  // no name: the slot is free
  std::uint32_t spelling = 0;
};

// A run of whole lines read on its own, on a thread of its own when the log
// is large: its entries, as the table holds them but with the spellings
// numbered in the order they first appear in the piece, and the fields it
// keeps as bytes. Its names are views into the lines, which stay in place
// until the table has taken the piece.
class ReportEntries::Piece {
 public:
  Piece() = default;
  Piece(const Piece&) = delete;
  Piece& operator=(const Piece&) = delete;

  void Read(std::string_view lines) {
    entries_.clear();
    names_.clear();
    kept_text_.clear();
    kept_ends_.clear();
    dates_readable_ = true;
    index_.clear();
    recent_.fill(Recent{});
    entries_.reserve(lines.size() / 41 + 1);
    read_ = TimeLogPartsReader::ReadLines(lines, *this);
  }

  // An entry's fields, worked out into its spelling, day, minutes and times.
  void operator()(const TimeLogReader::Fields& fields) {
    Entry entry;
    entry.spelling = Spelling(fields[kProject]);
    const ReportDay clock_day = ClockDay(fields[kDate]);
    const int start = ClockNumber(fields[kStart]);
    const int end = ClockNumber(fields[kEnd]);
    const int minutes = ClockDuration(fields[kDuration]);
    if (clock_day != 0 && start >= 0 && end >= 0 && minutes >= 0) {
      entry.day = clock_day;
      entry.minutes = minutes;
      entry.times = static_cast<std::uint32_t>(start) |
                    static_cast<std::uint32_t>(end) << kClockBits;
    } else {
      entry.day = ReadReportDate(fields[kDate]).value_or(0);
      if (entry.day == 0) dates_readable_ = false;
      entry.minutes = DurationMinutes(fields[kDuration]);
      entry.times = kKept | static_cast<std::uint32_t>(kept_ends_.size() / 4);
      for (std::size_t k = kDate; k <= kDuration; ++k) {
        kept_text_.append(fields[k]);
        kept_ends_.push_back(static_cast<std::uint32_t>(kept_text_.size()));
      }
    }
    entries_.push_back(entry);
  }

  // False when a line of the piece is malformed.
  bool read() const { return read_; }
  bool dates_readable() const { return dates_readable_; }
  std::size_t size() const { return entries_.size(); }
  // The piece's spellings, by their numbers in it.
  const std::vector<std::string_view>& names() const { return names_; }
  const std::string& kept_text() const { return kept_text_; }
  const std::vector<std::uint32_t>& kept_ends() const { return kept_ends_; }

  // Writes the piece's entries at `into` with the table's numbers: spelling
  // k of the piece is spelling `spellings[k]` of the table, and its kept
  // rows follow the table's `kept_rows` rows.
  void Place(Entry* into, const std::vector<std::uint32_t>& spellings,
             std::uint32_t kept_rows) const {
    for (const Entry& entry : entries_) {
      Entry placed = entry;
      placed.spelling = spellings[entry.spelling];
      if (entry.times & kKept) placed.times = kKept | ((entry.times & ~kKept) + kept_rows);
      *into++ = placed;
    }
  }

 private:
  // The number of the project's spelling in the piece, new when it is new.
  // A log names few projects, each over and over: a name of up to 16 bytes
  // is first looked for among those seen lately, where its length and two
  // words of its bytes (together all of them) tell it in one step.
  std::uint32_t Spelling(std::string_view project) {
    const std::size_t size = project.size();
    if (size > 16) return Find(project);
    std::uint64_t head = 0;
    std::uint64_t tail = 0;
    if (size >= 8) {
      std::memcpy(&head, project.data(), 8);
      std::memcpy(&tail, project.data() + size - 8, 8);
    } else {
      std::memcpy(&head, project.data(), size);
    }
    const std::uint64_t mixed = (head ^ std::rotl(tail, 29) ^ size) * 0x9E3779B97F4A7C15ull;
    Recent& recent = recent_[mixed >> (64 - kRecentBits)];
    if (recent.size != size || recent.head != head || recent.tail != tail) {
      recent = {head, tail, static_cast<std::uint32_t>(size), Find(project)};
    }
    return recent.spelling;
  }

  std::uint32_t Find(std::string_view project) {
    const auto [number, added] =
        index_.FindOrAdd(project, [&] { return static_cast<std::uint32_t>(names_.size()); });
    if (added) names_.push_back(project);
    return number;
  }

  static constexpr int kRecentBits = 9;

  std::vector<Entry> entries_;
  std::vector<std::string_view> names_;
  std::string kept_text_;
  std::vector<std::uint32_t> kept_ends_;
  bool dates_readable_ = true;
  bool read_ = true;
  ViewIndex index_{64};
  std::array<Recent, std::size_t{1} << kRecentBits> recent_{};
};

// Reads runs of whole lines into the table: each run is cut into pieces read
// side by side, which the table then takes in order, so that it comes out
// as one reading of the lines from first to last would make it. A piece's
// entries are placed in the table while the next run's pieces are read, so
// the threads meet once a run; Finish places the last.
class ReportEntries::Builder {
 public:
  Builder(ReportEntries& report, const ReportWork& work)
      : report_(report),
        work_(work),
        pieces_(work.most_pieces()),
        spellings_(pieces_.size()),
        at_(pieces_.size()),
        kept_rows_(pieces_.size()) {
    report_.spelling_store_.emplace_back();  // the spare (see Find)
  }
  ~Builder() { report_.spelling_store_.pop_back(); }
  Builder(const Builder&) = delete;
  Builder& operator=(const Builder&) = delete;

  // Reads the lines (see TimeLogPartsReader::AddLines); false at a malformed one.
  bool operator()(std::string_view lines) {
    const std::size_t count = work_.PiecesOf(lines.size(), work_.piece_bytes);
    // Each piece ends after a LF, the last where the lines end.
    std::vector<std::string_view> cuts(count);
    std::size_t begin = 0;
    for (std::size_t k = 0; k < count; ++k) {
      std::size_t end = lines.size();
      if (k + 1 < count) {
        end = lines.find('\n', std::max(begin, lines.size() / count * (k + 1)));
        end = end == std::string_view::npos ? lines.size() : end + 1;
      }
      cuts[k] = lines.substr(begin, end - begin);
      begin = end;
    }
    // Each piece of the run before is placed before its memory reads anew.
    const std::size_t waiting = std::exchange(waiting_, 0);
    group_.Run(std::max(count, waiting), [&](std::size_t k) {
      if (k < waiting) Place(k);
      if (k < count) pieces_[k].Read(cuts[k]);
    });
    for (std::size_t k = 0; k < count; ++k) {
      if (!pieces_[k].read()) return false;
    }
    // The pieces' spellings and kept fields, numbered in the table in order.
    std::size_t total = report_.entries_.size();
    for (std::size_t k = 0; k < count; ++k) {
      const Piece& piece = pieces_[k];
      std::vector<std::uint32_t>& spellings = spellings_[k];
      spellings.clear();
      for (const std::string_view name : piece.names()) spellings.push_back(Find(name));
      kept_rows_[k] = static_cast<std::uint32_t>(report_.kept_ends_.size() / 4);
      const auto shift = static_cast<std::uint32_t>(report_.kept_text_.size());
      report_.kept_text_ += piece.kept_text();
      for (const std::uint32_t end : piece.kept_ends()) report_.kept_ends_.push_back(shift + end);
      if (!piece.dates_readable()) report_.dates_readable_ = false;
      at_[k] = total;
      total += piece.size();
    }
    report_.entries_.resize(total);
    waiting_ = count;
    return true;
  }

  // Places the entries of the last run read.
  void Finish() {
    group_.Run(std::exchange(waiting_, 0), [&](std::size_t k) { Place(k); });
  }

 private:
  void Place(std::size_t k) {
    pieces_[k].Place(report_.entries_.data() + at_[k], spellings_[k], kept_rows_[k]);
  }

  // The row of the project's spelling in spellings_, added when it is new.
  // The name is first put in the spare string at the deque's end: the index
  // keeps a new spelling's view, which must stay valid after the part read
  // goes, so a new spelling keeps the spare and a new spare follows it.
  std::uint32_t Find(std::string_view project) {
    std::string& spare = report_.spelling_store_.back();
    spare.assign(project);
    const auto [row, added] = spellings_index_.FindOrAdd(
        spare, [&] { return static_cast<std::uint32_t>(report_.spelling_rows_.size()); });
    if (added) {
      report_.spellings_.push_back(spare);
      report_.spelling_rows_.push_back(RowOfKey(project));
      report_.spelling_store_.emplace_back();
    }
    return row;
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
  const ReportWork& work_;
  std::vector<Piece> pieces_;
  // Of each piece read: the table's numbers of its spellings, where its
  // entries go in the table, the table's kept rows before its own.
  std::vector<std::vector<std::uint32_t>> spellings_;
  std::vector<std::size_t> at_;
  std::vector<std::uint32_t> kept_rows_;
  std::size_t waiting_ = 0;  // the pieces read and not placed yet
  WorkGroup group_{work_.thread_count()};
  ViewIndex spellings_index_{128};
  std::unordered_map<std::string, std::uint32_t> rows_;
  std::string key_;
};

void ReportEntries::Clear() {
  entries_.clear();
  spelling_store_.clear();
  spellings_.clear();
  spelling_rows_.clear();
  kept_text_.clear();
  kept_ends_.clear();
  projects_.clear();
  project_keys_.clear();
  dates_readable_ = true;
}

ReportEntries MakeReportEntries(const std::vector<TimeLogEntry>& entries) {
  ReportEntries report;
  const std::string text = TimeLogText(entries, entries.size());
  bool read = false;
  {
    // The whole text is one run of lines.
    const ReportWork work{1};
    ReportEntries::Builder builder(report, work);
    read = builder(text);
    builder.Finish();
  }
  // A field with a double quote or a line end makes no log line: the entries
  // would not read back.
  if (!read || report.size() != entries.size()) {
    throw std::invalid_argument("the entries' fields do not make log lines");
  }
  return report;
}

std::optional<ReportEntries> ReadReportEntries(Platform& platform, const std::string& path) {
  ReportEntries report;
  if (!ReadReportEntriesInto(platform, path, report)) return std::nullopt;
  return report;
}

bool ReadReportEntriesInto(Platform& platform, const std::string& path, ReportEntries& into,
                           const ReportWork& work) {
  into.Clear();
  // A part for each thread to take a piece of, each part staying in the cache.
  const std::size_t part_size = work.thread_count() * Platform::kTextPartSize;
  bool well_formed = true;
  {
    ReportEntries::Builder builder(into, work);
    TimeLogPartsReader reader;
    const auto take = [&](std::string_view part, std::uint64_t file_size) {
      // Room for as many entries as lines the clock writes fit in the file
      // (each at least 41 bytes); a table kept from an earlier read may have it.
      const std::uint64_t most = file_size / 41 + 1;
      if (into.entries_.capacity() < most && most <= std::numeric_limits<std::uint32_t>::max()) {
        into.entries_.reserve(static_cast<std::size_t>(most));
      }
      well_formed = reader.AddLines(part, builder);
      return well_formed;
    };
    if (!platform.ReadTextFileInParts(path, into.part_, part_size, take) || !well_formed ||
        !reader.FinishLines(builder)) {
      well_formed = false;
    } else {
      builder.Finish();
    }
  }
  // A part converted from the code page can be the whole rest of the file:
  // a buffer grown so far is not kept.
  if (into.part_.capacity() > 2 * part_size) std::string().swap(into.part_);
  if (!well_formed) {
    into.Clear();
    return false;
  }
  return true;
}

}  // namespace tovik
