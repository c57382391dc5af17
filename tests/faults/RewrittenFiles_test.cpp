// Fault injection on every file the program rewrites whole. Whatever goes
// wrong during a rewrite, the file ends with its old or its new content, never
// a mixture or nothing; no temporary file is left to grow; and a rewrite that
// failed is reported to the user.
#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>

#include "platform/Files.h"
#include "tests/faults/RewrittenFile.h"

namespace tovik::faults {
namespace {

using Step = FakePlatform::FileStep;

// Whether a message box shown after the first `since` ones holds `text`.
bool Told(const FakePlatform& platform, const std::string& text, std::size_t since = 0) {
  const auto& boxes = platform.message_boxes();
  return std::any_of(boxes.begin() + static_cast<std::ptrdiff_t>(std::min(since, boxes.size())),
                     boxes.end(),
                     [&](const auto& box) { return box.text.find(text) != std::string::npos; });
}

// The user is told of the failure in a message shown after the first `since`;
// a file written when there is no one to tell (the end of a Windows session)
// shows nothing.
void ExpectTold(const FakePlatform& platform, const RewrittenFile& file, std::size_t since = 0) {
  if (file.failure_text().empty()) {
    EXPECT_EQ(platform.message_boxes().size(), since) << "a message that no one can read";
  } else {
    EXPECT_TRUE(Told(platform, file.failure_text(), since));
  }
}

// A file that is the old or the new version (either, when `either`), and
// nothing beside it but its companions.
void ExpectOneWholeVersion(const FakePlatform& platform, const RewrittenFile& file,
                           const Versions& versions, bool expect_new, bool either = false) {
  const std::optional<std::string> bytes = platform.FileBytes(file.path());
  ASSERT_TRUE(bytes.has_value()) << "the file is gone";
  if (either) {
    EXPECT_TRUE(*bytes == versions.new_text || *bytes == versions.old_text)
        << bytes->size() << " bytes, neither version";
  } else {
    EXPECT_TRUE(*bytes == (expect_new ? versions.new_text : versions.old_text))
        << bytes->size() << " bytes, expected the " << (expect_new ? "new" : "old") << " version";
  }
  EXPECT_EQ(OtherFilesBeside(platform, file), std::vector<std::string>{});
}

TEST(RewrittenFiles, AWriteFailingAfterAnyByteKeepsTheOldContentAndTellsTheUser) {
  for (const FileKind& kind : RewrittenFiles()) {
    SCOPED_TRACE(kind.name);
    const Versions versions = VersionsOf(kind, Size::kSmall);
    FakePlatform platform;
    for (std::size_t n = 0; n <= versions.new_text.size(); ++n) {
      auto file = kind.make(platform, Size::kSmall);
      const std::size_t told_before = platform.message_boxes().size();
      file->CutNextWrite(platform, n);
      EXPECT_FALSE(file->Rewrite()) << "cut after " << n;
      ExpectOneWholeVersion(platform, *file, versions, false);
      ExpectTold(platform, *file, told_before);
      if (HasFailure()) FAIL() << "first failure with the write cut after " << n << " bytes";
    }
  }
}

TEST(RewrittenFiles, AFolderThatRefusesWritesKeepsTheOldContent) {
  for (const FileKind& kind : RewrittenFiles()) {
    SCOPED_TRACE(kind.name);
    const Versions versions = VersionsOf(kind, Size::kSmall);
    FakePlatform platform;
    auto file = kind.make(platform, Size::kSmall);
    platform.RefuseWrites(file->path().substr(0, file->path().find_last_of('\\')));
    EXPECT_FALSE(file->Rewrite());
    ExpectOneWholeVersion(platform, *file, versions, false);
    ExpectTold(platform, *file);
  }
}

// A small file system of its own (tmpfs), for a full disk or a read-only
// mount; needs root. The fake platform made while it exists keeps its drives there.
class SmallFileSystem {
 public:
  explicit SmallFileSystem(const char* size) {
    if (geteuid() != 0) {
      reason_ = "mounting a small file system needs root";
      return;
    }
    char pattern[] = "/tmp/tovik-faults-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
      reason_ = "no folder for the mount";
      return;
    }
    dir_ = pattern;
    const std::string options = std::string("size=") + size;
    if (mount("tmpfs", dir_.c_str(), "tmpfs", 0, options.c_str()) != 0) {
      reason_ = std::string("mount failed: ") + std::strerror(errno);
      rmdir(dir_.c_str());
      dir_.clear();
    }
  }
  ~SmallFileSystem() {
    platform_.reset();
    if (!dir_.empty()) {
      umount(dir_.c_str());
      rmdir(dir_.c_str());
    }
  }
  bool ok() const { return reason_.empty(); }
  const std::string& reason() const { return reason_; }

  FakePlatform& platform() {
    if (!platform_) {
      const char* old = getenv("TMPDIR");
      const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
      setenv("TMPDIR", dir_.c_str(), 1);
      platform_ = std::make_unique<FakePlatform>();
      if (saved) {
        setenv("TMPDIR", saved->c_str(), 1);
      } else {
        unsetenv("TMPDIR");
      }
    }
    return *platform_;
  }

  // Fills the file system, then frees `pages` pages of 4 KiB again.
  bool FillLeaving(std::size_t pages) {
    const std::string filler = dir_ + "/filler";
    const int fd = open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) return false;
    const std::string chunk(4096, 'x');
    off_t size = 0;
    for (ssize_t wrote; (wrote = write(fd, chunk.data(), chunk.size())) > 0;) size += wrote;
    const bool full = errno == ENOSPC;
    const off_t keep = std::max<off_t>(0, size - static_cast<off_t>(pages * 4096));
    const bool freed = ftruncate(fd, keep) == 0;
    close(fd);
    return full && freed;
  }

  bool MakeReadOnly() {
    return mount("tmpfs", dir_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
  }

 private:
  std::string dir_;
  std::string reason_;
  std::unique_ptr<FakePlatform> platform_;
};

TEST(RewrittenFiles, AFullDiskKeepsTheOldContentAndTellsTheUser) {
  if (SmallFileSystem probe("1m"); !probe.ok()) GTEST_SKIP() << probe.reason();
  for (const FileKind& kind : RewrittenFiles()) {
    SCOPED_TRACE(kind.name);
    const Versions versions = VersionsOf(kind, Size::kPages);
    // From no room at all to room for the whole new version.
    const std::size_t enough = versions.new_text.size() / 4096 + 2;
    for (std::size_t pages = 0; pages <= enough; ++pages) {
      SCOPED_TRACE(std::to_string(pages) + " pages free");
      SmallFileSystem disk("1m");
      ASSERT_TRUE(disk.ok()) << disk.reason();
      FakePlatform& platform = disk.platform();
      auto file = kind.make(platform, Size::kPages);
      ASSERT_TRUE(disk.FillLeaving(pages));
      const bool done = file->Rewrite();
      // A failure reported after this file was written leaves either version.
      ExpectOneWholeVersion(platform, *file, versions, done,
                            !done && file->written_before_another());
      if (!done) {
        ExpectTold(platform, *file);
      }
      if (pages == 0) {
        EXPECT_FALSE(done) << "a full disk took the new version";
      }
      if (pages == enough) {
        EXPECT_TRUE(done) << "room enough, yet the rewrite failed";
      }
    }
  }
}

TEST(RewrittenFiles, AReadOnlyFileSystemKeepsTheOldContentAndTellsTheUser) {
  if (SmallFileSystem probe("1m"); !probe.ok()) GTEST_SKIP() << probe.reason();
  for (const FileKind& kind : RewrittenFiles()) {
    SCOPED_TRACE(kind.name);
    const Versions versions = VersionsOf(kind, Size::kPages);
    SmallFileSystem disk("1m");
    ASSERT_TRUE(disk.ok()) << disk.reason();
    FakePlatform& platform = disk.platform();
    auto file = kind.make(platform, Size::kPages);
    ASSERT_TRUE(disk.MakeReadOnly());
    EXPECT_FALSE(file->Rewrite());
    ExpectOneWholeVersion(platform, *file, versions, false);
    ExpectTold(platform, *file);
  }
}

// The program is killed at a chosen point of a rewrite: a child process runs
// the rewrite and stops itself there (SIGSTOP), so the point is certain; the
// parent looks at the disk and kills it. The points are the start of the
// write, a byte of the temporary file, its end, and both sides of the move.
TEST(RewrittenFiles, AProcessKilledAtAnyPointOfTheRewriteLeavesOneWholeVersion) {
  constexpr int kRuns = 1000;
  const std::vector<FileKind>& kinds = RewrittenFiles();
  int runs = 0;
  for (std::size_t k = 0; k < kinds.size(); ++k) {
    const FileKind& kind = kinds[k];
    SCOPED_TRACE(kind.name);
    const Versions versions = VersionsOf(kind, Size::kSmall);
    const std::size_t size = versions.new_text.size();
    struct KillPoint {
      Step step;
      std::size_t byte = 0;
    };
    std::vector<KillPoint> points = {
        {Step::kWriteBegins}, {Step::kWriteEnded}, {Step::kReplaceBegins}, {Step::kReplaceEnded}};
    const std::size_t share = (kRuns - k - 1) / kinds.size() + 1;  // shares add up to kRuns
    const std::size_t bytes = share - points.size();
    for (std::size_t i = 0; i < bytes; ++i) {
      points.push_back(
          {Step::kWriteReached, 1 + i * (size - 2) / std::max<std::size_t>(1, bytes - 1)});
    }

    FakePlatform platform;
    for (const KillPoint& point : points) {
      auto file = kind.make(platform, Size::kSmall);
      const std::string target = platform.FullPath(file->path());
      const std::string temporary = SaveTemporaryPath(target);
      const pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        platform.SetFileStepHook(
            [&](Step step, const std::string& path) {
              if (step == point.step && (path == target || path == temporary)) raise(SIGSTOP);
            },
            point.byte);
        file->Rewrite();
        _exit(3);  // the kill point was never reached
      }
      int status = 0;
      ASSERT_EQ(waitpid(child, &status, WUNTRACED), child);
      if (!WIFSTOPPED(status)) {
        kill(child, SIGKILL);
        FAIL() << "the rewrite ended before its kill point (step " << static_cast<int>(point.step)
               << ", byte " << point.byte << ", status " << status << ")";
      }
      const std::optional<std::string> left = platform.FileBytes(temporary);
      kill(child, SIGKILL);
      ASSERT_EQ(waitpid(child, &status, 0), child);
      ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
      ++runs;

      const std::optional<std::string> bytes_now = platform.FileBytes(target);
      ASSERT_TRUE(bytes_now.has_value()) << "the file is gone";
      const bool moved = point.step == Step::kReplaceEnded;
      EXPECT_TRUE(*bytes_now == (moved ? versions.new_text : versions.old_text))
          << "killed at step " << static_cast<int>(point.step) << ", byte " << point.byte;
      // What the kill leaves beside the file is at most the temporary file,
      // holding as much of the new version as was written when it stopped.
      switch (point.step) {
        case Step::kWriteBegins:
          EXPECT_TRUE(!left || left->empty()) << left->size() << " bytes before the write";
          break;
        case Step::kWriteReached:
          ASSERT_TRUE(left.has_value()) << "no temporary file at byte " << point.byte;
          EXPECT_EQ(*left, versions.new_text.substr(0, point.byte));
          break;
        case Step::kWriteEnded:
        case Step::kReplaceBegins:
          ASSERT_TRUE(left.has_value()) << "no temporary file before the move";
          EXPECT_TRUE(*left == versions.new_text) << left->size() << " bytes before the move";
          break;
        case Step::kReplaceEnded:
          EXPECT_FALSE(left.has_value()) << "the temporary file is still there after the move";
          break;
      }
      // The program started again rewrites the file and leaves nothing beside it.
      auto again = kind.make(platform, Size::kSmall);
      EXPECT_TRUE(again->Rewrite());
      ExpectOneWholeVersion(platform, *again, versions, true);
      if (HasFailure()) FAIL() << "first failure at byte " << point.byte;
    }
  }
  std::cout << "kill runs: " << runs << "\n";
  EXPECT_EQ(runs, kRuns);
}

}  // namespace
}  // namespace tovik::faults
