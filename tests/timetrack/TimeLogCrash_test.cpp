// A close interrupted anywhere in its write must leave the old log complete.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "platform/Files.h"
#include "platform/fake/FakePlatform.h"
#include "timetrack/TimeLog.h"

namespace tovik {
namespace {

constexpr const char* kLog = "c:\\tovik\\tovik.log";

std::string SomeEntries(int count, const std::string& project) {
  std::vector<TimeLogEntry> entries;
  for (int i = 0; i < count; ++i) {
    entries.push_back(
        {project + std::to_string(i) + ".MAK", "03-14-1995", "09:00", "09:30", "00:30"});
  }
  return TimeLogText(entries, entries.size());
}

TEST(TimeLogCrash, AWriteStoppingAfterAnyByteKeepsTheOldLog) {
  const std::string old_text = SomeEntries(3, "OLD");
  // The text a complete close writes: the old lines plus the new entry.
  const std::size_t new_size =
      old_text.size() + TimeLogLine({"NEW.MAK", "03-14-1995", "10:00", "10:20", "00:20"}).size() +
      2;
  for (std::size_t n = 0; n <= new_size; ++n) {
    FakePlatform platform;
    platform.PutFile(kLog, old_text);
    TimeLog log(
        platform, [] { return std::string(kLog); }, [] {});
    platform.SetNow(1995, 3, 14, 10, 0);
    ASSERT_TRUE(log.OpenEntry("NEW.MAK"));
    platform.AdvanceMinutes(20);
    platform.FailNextWriteAfter(n);
    EXPECT_FALSE(log.CloseEntry()) << n;
    EXPECT_EQ(platform.FileBytes(kLog), old_text) << "write cut after " << n << " bytes";
    EXPECT_TRUE(ReadTimeLog(platform, kLog).ok()) << n;

    // The entry was kept: the next close writes it in full.
    ASSERT_TRUE(log.CloseEntry()) << n;
    EXPECT_EQ(platform.FileBytes(kLog)->size(), new_size) << n;
  }
}

// The same with a real process killed at random moments while it saves the log
// over and over on the real file system: the file always holds one complete
// version, never a part of one.
TEST(TimeLogCrash, AKilledProcessLeavesOneCompleteVersion) {
  FakePlatform platform;
  const std::string first = SomeEntries(40000, "FIRST");
  const std::string second = SomeEntries(50000, "SECOND");
  platform.PutFile(kLog, first);
  std::mt19937 random(12345);
  int killed_mid_write = 0;
  for (int round = 0; round < 12; ++round) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int i = 0;; ++i) SaveFileWhole(platform, kLog, i % 2 ? first : second);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(2000 + random() % 20000));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    const std::optional<std::string> bytes = platform.FileBytes(kLog);
    ASSERT_TRUE(bytes == first || bytes == second)
        << "round " << round << ": " << (bytes ? bytes->size() : 0) << " bytes";
    // A killed save leaves its temporary file behind, cut short; the next save overwrites it.
    const auto temporary = platform.FileBytes(SaveTemporaryPath(kLog));
    if (temporary && *temporary != first && *temporary != second) ++killed_mid_write;
  }
  // Proves the kills hit writes in progress, so the check above meant something.
  EXPECT_GT(killed_mid_write, 0);
  EXPECT_TRUE(ReadTimeLog(platform, kLog).ok());
}

}  // namespace
}  // namespace tovik
