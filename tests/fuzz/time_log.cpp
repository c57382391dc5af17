// The time log reader on any bytes. Whatever it accepts must survive being
// written back: the writer's text parses to the same entries, so a close that
// rewrites a hand-edited log never changes or loses a row. Durations computed
// from any two fields are either refused or a valid "HH:MM". A log is marked as
// in the clock's own form exactly when writing its rows gives its bytes back.
#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/fuzz/FuzzCheck.h"
#include "timetrack/TimeLogFile.h"

using tovik::ClockMinutes;
using tovik::DurationText;
using tovik::ParseTimeLog;
using tovik::TimeLogContents;
using tovik::TimeLogText;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const TimeLogContents contents = ParseTimeLog(text);
  if (!contents.ok()) {
    FUZZ_CHECK(contents.entries.empty());
    FUZZ_CHECK(contents.bad_line >= 1);
    return 0;
  }
  const std::string written = TimeLogText(contents.entries, contents.entries.size());
  const TimeLogContents again = ParseTimeLog(written);
  FUZZ_CHECK(again.ok());
  FUZZ_CHECK(again.entries == contents.entries);
  FUZZ_CHECK(TimeLogText(again.entries, again.entries.size()) == written);
  // A close re-uses the bytes it read only for a log in the clock's own form:
  // the flag must say exactly whether writing the rows gives the text back.
  FUZZ_CHECK(contents.canonical == (written == text));
  FUZZ_CHECK(again.canonical);

  for (const tovik::TimeLogEntry& entry : contents.entries) {
    const std::string duration = DurationText(entry.start, entry.end);
    const bool both_times = ClockMinutes(entry.start) >= 0 && ClockMinutes(entry.end) >= 0;
    FUZZ_CHECK(duration.empty() != both_times);
    if (!duration.empty()) {
      const int minutes = ClockMinutes(duration);
      FUZZ_CHECK(minutes >= 0 && minutes < 24 * 60);
    }
  }
  return 0;
}
