// The clock's open and close on a hand-edited log of any content: a log that
// reads is written back with every one of its rows unchanged and the new
// entry after them; one that does not read is refused and left as it was.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/fake/FakePlatform.h"
#include "tests/fuzz/FuzzCheck.h"
#include "timetrack/TimeLog.h"

using namespace tovik;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static constexpr const char* kLog = "c:\\tovik\\tovik.log";
  const std::string text(reinterpret_cast<const char*>(data), size);
  FakePlatform platform;
  // The real platform reads the log from the code page, so every character it
  // hands over fits it; other texts cannot come from a file.
  if (!platform.FitsCodePage(text)) return 0;
  platform.PutFile(kLog, text);
  platform.SetNow(1995, 3, 14, 12, 0);
  TimeLog log(
      platform, [] { return std::string(kLog); }, [] {});
  const TimeLogContents before = ParseTimeLog(text);

  const bool opened = log.OpenEntry("NEW.MAK");
  FUZZ_CHECK(opened == before.ok());
  if (!opened) {
    FUZZ_CHECK(!log.CloseEntry(false));
    FUZZ_CHECK(platform.FileBytes(kLog) == text);
    return 0;
  }
  // Two closes: the second moves the end of the row the first one wrote.
  for (const char* duration : {"00:25", "00:30"}) {
    platform.AdvanceMinutes(duration[4] == '5' ? 25 : 5);
    FUZZ_CHECK(log.CloseEntry(false));
    const TimeLogContents after = ReadTimeLog(platform, kLog);
    FUZZ_CHECK(after.ok());
    FUZZ_CHECK(after.entries.size() == before.entries.size() + 1);
    for (std::size_t i = 0; i < before.entries.size(); ++i) {
      FUZZ_CHECK(after.entries[i] == before.entries[i]);
    }
    const TimeLogEntry& last = after.entries.back();
    FUZZ_CHECK(last.project == "NEW.MAK" && last.start == "12:00" && last.duration == duration);
    FUZZ_CHECK(!log.unsaved());
  }
  return 0;
}
