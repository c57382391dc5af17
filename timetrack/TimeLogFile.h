// The time log file: one line per stretch of work on a project.
//
// Each line holds five fields in double quotes, separated by single commas,
// ended by CR LF, oldest entry first:
//   "LEDGER.MAK","03-14-1995","09:05","11:47","02:42"
// (project file name, date "MM-DD-YYYY", start, end and duration "HH:MM").
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Platform.h"

namespace tovik {

struct TimeLogEntry {
  std::string project;
  std::string date;      // "MM-DD-YYYY", the day the entry was opened
  std::string start;     // "HH:MM"
  std::string end;       // "HH:MM"; empty while the entry runs
  std::string duration;  // "HH:MM"; empty while the entry runs

  friend bool operator==(const TimeLogEntry&, const TimeLogEntry&) = default;
};

enum class TimeLogError {
  kNone,
  kMissing,     // no file at that path (or its folder is missing)
  kUnreadable,  // the path exists but cannot be read as a file
  kMalformed,   // a line is not five fields
};

struct TimeLogContents {
  std::vector<TimeLogEntry> entries;
  TimeLogError error = TimeLogError::kNone;
  int bad_line = 0;  // with kMalformed: the number of the first bad line, from 1
  // True when TimeLogText of the entries gives back the parsed text byte for
  // byte: every line as TimeLogLine writes it and ended by CR LF, nothing else.
  bool canonical = true;

  bool ok() const { return error == TimeLogError::kNone; }
};

// One entry as a line of the file, without the line end.
std::string TimeLogLine(const TimeLogEntry& entry);

// The first `count` entries as the whole text of a log file.
std::string TimeLogText(const std::vector<TimeLogEntry>& entries, std::size_t count);

// Appends the lines of the entries from index `from` on to `text`.
void AppendTimeLogLines(std::string& text, const std::vector<TimeLogEntry>& entries,
                        std::size_t from);

// The one reader of log texts, entry by entry. Besides what TimeLogLine
// writes it accepts LF line ends, blank lines, blanks around fields, unquoted
// fields (without commas) and a trailing end-of-file character (Ctrl+Z). A
// line that is not exactly five fields, or has an unclosed quote or text
// after a closing quote, makes the whole log malformed: guessing there could
// lose entries when the log is written back.
class TimeLogReader {
 public:
  // Views into the text: project, date, start, end, duration.
  using Fields = std::array<std::string_view, 5>;

  // The text must outlive the reader and the fields it gives.
  explicit TimeLogReader(std::string_view text);

  // The next entry's fields; false at the end of the text or at a malformed
  // line (then bad_line() names it).
  bool Next(Fields& fields);

  // The number (from 1) of the malformed line found, or 0.
  int bad_line() const { return bad_line_; }
  // As TimeLogContents::canonical, once Next has returned false.
  bool canonical() const { return plain_ && bad_line_ == 0; }

 private:
  // The line from `at_` on, in the form TimeLogLine writes, ended by CR LF.
  bool NextAsWritten(Fields& fields);

  std::string_view body_;  // the text without a trailing Ctrl+Z
  std::size_t at_ = 0;
  int number_ = 0;
  int bad_line_ = 0;
  bool plain_ = true;
};

// Cuts a log text handed on in parts cut anywhere into runs of whole lines,
// so that reading each run with a TimeLogReader of its own reads the text as
// one TimeLogReader reads the whole of it: the lines each part completes go
// on at once, the rest is kept for the part after.
class TimeLogPartsReader {
 public:
  // Hands `take_lines` the text of the whole lines that `part` completes, in
  // one or two runs: each ends with a LF and may be read with a TimeLogReader
  // of its own, cut anywhere after a LF. Reading stops when `take_lines`
  // returns false, and so does AddLines.
  template <typename TakeLines>
  bool AddLines(std::string_view part, TakeLines&& take_lines) {
    if (!rest_.empty()) {
      const std::size_t line_end = part.find('\n');
      if (line_end == std::string_view::npos) {
        rest_.append(part);
        return true;
      }
      rest_.append(part.substr(0, line_end + 1));
      if (!take_lines(std::string_view(rest_))) return false;
      rest_.clear();
      part.remove_prefix(line_end + 1);
    }
    const std::size_t last = part.rfind('\n');
    if (last == std::string_view::npos) {
      rest_.assign(part);
      return true;
    }
    rest_.assign(part.substr(last + 1));
    return take_lines(part.substr(0, last + 1));
  }

  // Hands `take_lines` what the last part left: one line at most, without its
  // line end (the Ctrl+Z at the end of the text among it).
  template <typename TakeLines>
  bool FinishLines(TakeLines&& take_lines) {
    const bool read = take_lines(std::string_view(rest_));
    rest_.clear();
    return read;
  }

  // Reads whole lines with a TimeLogReader, calling `take(fields)` for each
  // entry; false at a malformed line.
  template <typename Take>
  static bool ReadLines(std::string_view lines, Take& take) {
    TimeLogReader reader(lines);
    TimeLogReader::Fields fields;
    while (reader.Next(fields)) take(fields);
    return reader.bad_line() == 0;
  }

 private:
  std::string rest_;
};

// How many entries to make room for before reading a log text: one a line,
// for lines of at least 16 bytes as TimeLogLine writes them.
std::size_t TimeLogEntriesHint(std::string_view text);

// Reads the whole text of a log file with TimeLogReader.
TimeLogContents ParseTimeLog(const std::string& text);

// Reads the log file at `path` into `text`, reusing its capacity: kNone,
// kMissing or kUnreadable (then `text` is empty).
TimeLogError ReadTimeLogText(Platform& platform, const std::string& path, std::string& text);

// Reads and parses the log file at `path`.
TimeLogContents ReadTimeLog(Platform& platform, const std::string& path);

// Minutes since midnight of an "HH:MM" text (hours 0..23, minutes 0..59), or -1.
int ClockMinutes(const std::string& time);

// `end` minus `start` as "HH:MM"; an end earlier than the start has crossed
// midnight, so 24 hours are added to it. Empty when either is not "HH:MM".
std::string DurationText(const std::string& start, const std::string& end);

}  // namespace tovik
