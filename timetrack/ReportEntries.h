// The reports' own copy of the time log, read when the report dates window
// opens: the entries, the distinct project names in the order they first
// appear, and what every report run needs of each entry (its project's row,
// its day, its minutes), worked out once.
//
// The log is read a part at a time and its text is not kept. An entry is 16
// bytes: its project's spelling (each spelling is kept once), its day, its
// minutes, and its start and end as numbers; its fields are written again
// from these when a report lists them. A line whose fields would not come
// back byte for byte that way (a date or a time of another form, a running
// entry) keeps its four fields' own bytes beside the table.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Platform.h"
#include "platform/WorkGroup.h"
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

// How the reports share out the work on a large log among threads; a small
// log is read and reported on the caller's thread alone.
struct ReportWork {
  unsigned threads = WorkGroup::Available();
  // The fewest bytes of log text, and the fewest entries, worth a thread.
  std::size_t piece_bytes = 64 * 1024;
  std::size_t piece_entries = 16 * 1024;

  // A thread's pieces of a share-out at most: more pieces than threads let
  // the others take the work of a thread that its processor serves late.
  static constexpr std::size_t kPiecesPerThread = 3;
  // The threads used: `threads`, from 1 to WorkGroup::kMostThreads.
  unsigned thread_count() const { return std::clamp(threads, 1u, WorkGroup::kMostThreads); }
  // At most this many pieces.
  std::size_t most_pieces() const { return thread_count() * kPiecesPerThread; }

  // Into how many pieces of at least `least` each to cut `amount`: 1 to most_pieces().
  std::size_t PiecesOf(std::size_t amount, std::size_t least) const;
  // Where piece k of `count` begins when `size` items are cut into even pieces
  // (piece `count` begins at the end).
  static std::size_t PieceBegin(std::size_t size, std::size_t count, std::size_t k) {
    return k >= count ? size : size / count * k;
  }
};

class ReportEntries {
 public:
  enum Field { kProject, kDate, kStart, kEnd, kDuration };

  // Moved, never copied: the table holds views into its own strings.
  ReportEntries() = default;
  ReportEntries(const ReportEntries&) = delete;
  ReportEntries& operator=(const ReportEntries&) = delete;
  ReportEntries(ReportEntries&&) = default;
  ReportEntries& operator=(ReportEntries&&) = default;

  // Where fields() writes the fields that it makes again from numbers.
  struct FieldsRoom {
    char date[10];
    char start[5];
    char end[5];
    char duration[5];
  };

  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }

  // The fields of entry `i`, byte for byte as the log holds them: views into
  // the table or into `room`, valid while both stay as they are.
  TimeLogReader::Fields fields(std::size_t i, FieldsRoom& room) const {
    const Entry& entry = entries_[i];
    if (entry.times & kKept) return KeptFields(entry);
    WriteNumberFields(entry, room.date, room.start, room.end, room.duration);
    return {spellings_[entry.spelling], std::string_view(room.date, sizeof room.date),
            std::string_view(room.start, sizeof room.start),
            std::string_view(room.end, sizeof room.end),
            std::string_view(room.duration, sizeof room.duration)};
  }
  // For an entry whose fields are written from numbers: writes its date,
  // start, end and duration at `out` with three blanks between each two, as
  // the detailed report lists them (34 bytes), and returns true. False, with
  // nothing written, for an entry whose fields are kept as bytes.
  bool WriteFieldColumns(std::size_t i, char* out) const {
    const Entry& entry = entries_[i];
    if (entry.times & kKept) return false;
    WriteNumberFields(entry, out, out + 13, out + 21, out + 29);
    std::memcpy(out + 10, "   ", 3);
    std::memcpy(out + 18, "   ", 3);
    std::memcpy(out + 26, "   ", 3);
    return true;
  }
  // The bytes of entry `i`'s five fields together.
  std::size_t fields_size(std::size_t i) const;
  TimeLogEntry entry(std::size_t i) const;

  // Each spelling of a project that the log holds is one number, from 0 to
  // spellings() - 1 (names that differ only in case are one project, but
  // two spellings).
  std::size_t spellings() const { return spelling_rows_.size(); }
  std::size_t spelling_of(std::size_t i) const { return entries_[i].spelling; }
  std::string_view spelling(std::size_t k) const { return spellings_[k]; }

  // ReportProjects: each project once, spelled as it first appears.
  const std::vector<std::string>& projects() const { return projects_; }
  // The row in projects() of entry `i`.
  std::size_t project_of(std::size_t i) const { return spelling_rows_[entries_[i].spelling]; }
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
                                    ReportEntries& into, const ReportWork& work);

  // Set in Entry::times for an entry whose fields are kept as bytes; the
  // rest is then its row in kept_ends_ (four ends a row).
  static constexpr std::uint32_t kKept = 0x80000000u;
  static constexpr int kClockBits = 14;  // an HHMM number is below 10,000
  struct Entry {
    // Left unset, so that room for many is made without filling it (a
    // defaulted constructor would have them zeroed).
    Entry() {}  // NOLINT(modernize-use-equals-default)

    std::uint32_t spelling;  // its row in spellings_
    ReportDay day;           // 0 when the date cannot be read
    std::int32_t minutes;
    std::uint32_t times;  // start + end << kClockBits as HHMM numbers, or kKept | row
  };
  struct Recent;
  class Piece;
  class Builder;

  // "00" to "99" one after another, so that a number below 100 is written
  // with one copy.
  static constexpr std::array<char, 200> kTwoDigits = [] {
    std::array<char, 200> digits{};
    for (int value = 0; value < 100; ++value) {
      digits[2 * value] = static_cast<char>('0' + value / 10);
      digits[2 * value + 1] = static_cast<char>('0' + value % 10);
    }
    return digits;
  }();
  // Writes the two digits of `value` (0 to 99).
  static void WriteTwoDigits(int value, char* at) {
    std::memcpy(at, kTwoDigits.data() + 2 * value, 2);
  }
  // Writes an HHMM number as "HH:MM".
  static void WriteClock(int number, char* at) {
    WriteTwoDigits(number / 100, at);
    at[2] = ':';
    WriteTwoDigits(number % 100, at + 3);
  }
  // Writes the fields of an entry not kept as bytes from its numbers: its
  // date "MM-DD-YYYY" at `date`, its start, end and duration "HH:MM" at the others.
  static void WriteNumberFields(Entry entry, char* date, char* start, char* end, char* duration) {
    const int year = entry.day / 10000;
    WriteTwoDigits(entry.day / 100 % 100, date);
    date[2] = '-';
    WriteTwoDigits(entry.day % 100, date + 3);
    date[5] = '-';
    WriteTwoDigits(year / 100, date + 6);
    WriteTwoDigits(year % 100, date + 8);
    constexpr std::uint32_t kClockMask = (1u << kClockBits) - 1;
    WriteClock(static_cast<int>(entry.times & kClockMask), start);
    WriteClock(static_cast<int>(entry.times >> kClockBits), end);
    WriteClock(entry.minutes / 60 * 100 + entry.minutes % 60, duration);
  }
  // fields() of an entry kept as bytes.
  TimeLogReader::Fields KeptFields(const Entry& entry) const;

  // Empties the table, keeping the memory it holds.
  void Clear();

  std::vector<Entry> entries_;
  // Each spelling of a project once, kept in a deque so that its bytes stay
  // in place, and seen through views for a quick look-up.
  std::deque<std::string> spelling_store_;
  std::vector<std::string_view> spellings_;
  std::vector<std::uint32_t> spelling_rows_;  // the project row of each spelling
  std::string kept_text_;                     // the fields of the entries kept as bytes
  std::vector<std::uint32_t> kept_ends_;      // where each of those fields ends in kept_text_
  std::vector<std::string> projects_;
  std::vector<std::string> project_keys_;  // each row's name in LowerCase
  bool dates_readable_ = true;
  std::string part_;  // the read's buffer, kept from one read to the next
};

// The entries as a table, as if read from a log of their lines; fields with a
// double quote or a line end (which no log line holds) throw invalid_argument.
ReportEntries MakeReportEntries(const std::vector<TimeLogEntry>& entries);

// Reads the log with the time log's own reader (TimeLogReader); nullopt when
// it is missing, cannot be read or is malformed. An empty log gives no
// entries.
std::optional<ReportEntries> ReadReportEntries(Platform& platform, const std::string& path);

// As ReadReportEntries, into `into`, reusing the memory its table holds: a
// log read again costs no fresh memory. False (and `into` empty) when
// the read fails. A large log is read in pieces on several threads.
bool ReadReportEntriesInto(Platform& platform, const std::string& path, ReportEntries& into,
                           const ReportWork& work = {});

}  // namespace tovik
