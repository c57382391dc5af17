// A close interrupted anywhere in its write must leave the old log complete.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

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

// The same with a real process killed while it saves the log on the real file system:
// the process stops itself at a chosen point of the save (before the temporary file,
// at a chosen byte of its write, after the write, after the move) and is killed there.
// The log then holds one complete version, never a part of one.
TEST(TimeLogCrash, AKilledProcessLeavesOneCompleteVersion) {
  using Step = FakePlatform::FileStep;
  FakePlatform platform;
  const std::string first = SomeEntries(400, "FIRST");
  const std::string second = SomeEntries(500, "SECOND");
  platform.PutFile(kLog, first);
  const std::string temporary = SaveTemporaryPath(kLog);
  struct KillPoint {
    const char* what;
    Step step;
    std::size_t byte;                      // for kWriteReached
    std::optional<std::size_t> temporary;  // the temporary file's size when killed
    bool moved;                            // whether the new version is in place
  };
  const KillPoint points[] = {
      {"before the temporary file exists", Step::kWriteBegins, 0, std::nullopt, false},
      {"after the first byte", Step::kWriteReached, 1, 1, false},
      {"half-way through the write", Step::kWriteReached, second.size() / 2, second.size() / 2,
       false},
      {"one byte before the end", Step::kWriteReached, second.size() - 1, second.size() - 1, false},
      {"after the write, before the move", Step::kWriteEnded, 0, second.size(), false},
      {"after the move", Step::kReplaceEnded, 0, std::nullopt, true},
  };
  for (const KillPoint& point : points) {
    SCOPED_TRACE(point.what);
    platform.PutFile(kLog, first);
    std::filesystem::remove(platform.HostPath(temporary));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      platform.SetFileStepHook(
          [&](Step step, const std::string&) {
            if (step == point.step) raise(SIGSTOP);
          },
          point.byte);
      SaveFileWhole(platform, kLog, second);
      _exit(3);  // the kill point was never reached
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, WUNTRACED), child);
    if (!WIFSTOPPED(status)) {
      kill(child, SIGKILL);
      FAIL() << "the save ended without reaching its kill point (status " << status << ")";
    }
    // Stopped exactly there: what the kill leaves is what is on disk now.
    const auto temporary_bytes = platform.FileBytes(temporary);
    kill(child, SIGKILL);
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    const auto log_bytes = platform.FileBytes(kLog);
    EXPECT_TRUE(log_bytes == (point.moved ? second : first))
        << (log_bytes ? log_bytes->size() : 0) << " bytes in the log";
    EXPECT_TRUE(ReadTimeLog(platform, kLog).ok());
    // The kill hit the write where it was meant to: the temporary file holds exactly the
    // bytes written so far, a prefix of the new version.
    if (point.temporary) {
      ASSERT_TRUE(temporary_bytes.has_value());
      EXPECT_TRUE(*temporary_bytes == second.substr(0, *point.temporary))
          << temporary_bytes->size() << " bytes in the temporary file";
    } else {
      EXPECT_FALSE(temporary_bytes.has_value());
    }
    // A killed save leaves its temporary file behind; the next save overwrites it.
    ASSERT_TRUE(SaveFileWhole(platform, kLog, first));
    EXPECT_TRUE(platform.FileBytes(kLog) == first);
  }
}

}  // namespace
}  // namespace tovik
