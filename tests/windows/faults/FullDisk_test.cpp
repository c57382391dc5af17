// Files rewritten on a disk that fills up: each ends as the old or the new
// version, and a failed write says so. The profile functions rewrite the
// settings file in place and, under Wine, report success when the disk filled
// half-way, losing the keys after the cut; the settings must keep every key.
//
// Needs a small, otherwise empty file system of its own: TOVIK_SMALL_DISK
// names its Unix path (tools/test.sh mounts one when it runs as root).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/Files.h"
#include "platform/win32/Win32Platform.h"
#include "tests/windows/platform/PlatformTestSupport.h"

namespace tovik {
namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

constexpr int kSections = 250;

std::string OldSettings() {
  std::string text = "[Settings]\r\nProgrammer=J. Smith\r\nLog File=c:\\tovik\\tovik.log\r\n";
  for (int i = 0; i < kSections; ++i) {
    text += "[Other" + std::to_string(i) + "]\r\nKey=some value " + std::to_string(i) + "\r\n";
  }
  return text;
}

// The small file system as a Windows folder, or "" (with the reason) when there is none.
fs::path SmallDisk(std::string& reason) {
  const char* unix_path = std::getenv("TOVIK_SMALL_DISK");
  if (unix_path == nullptr || *unix_path != '/') {
    reason = "TOVIK_SMALL_DISK names no small file system (tools/test.sh mounts one as root)";
    return {};
  }
  std::wstring path = L"Z:" + Widen(unix_path);
  for (wchar_t& c : path) c = c == L'/' ? L'\\' : c;
  ULARGE_INTEGER total{};
  if (!GetDiskFreeSpaceExW(path.c_str(), nullptr, &total, nullptr)) {
    reason = "TOVIK_SMALL_DISK cannot be reached";
    return {};
  }
  // Never fill a real disk.
  if (total.QuadPart > (16u << 20)) {
    reason = "TOVIK_SMALL_DISK is larger than 16 MiB";
    return {};
  }
  return path;
}

// Fills the disk with one file, then frees `pages` pages of 4 KiB of it again.
bool FillLeaving(const fs::path& filler, std::size_t pages) {
  UniqueHandle file = AdoptHandle(CreateFileW(filler.c_str(), GENERIC_WRITE, 0, nullptr,
                                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  const std::string chunk(4096, 'x');
  LONGLONG size = 0;
  DWORD written = 0;
  while (WriteFile(file.get(), chunk.data(), 4096, &written, nullptr) && written == 4096) {
    size += written;
  }
  size += written;
  ULARGE_INTEGER free{};
  if (!GetDiskFreeSpaceExW(filler.parent_path().c_str(), &free, nullptr, nullptr) ||
      free.QuadPart != 0) {
    return false;
  }
  if (pages == 0) return true;
  LARGE_INTEGER keep{};
  keep.QuadPart = std::max<LONGLONG>(0, size - static_cast<LONGLONG>(pages) * 4096);
  return SetFilePointerEx(file.get(), keep, nullptr, FILE_BEGIN) && SetEndOfFile(file.get());
}

TEST(FullDisk, AWriteOnAFullDiskKeepsEveryKey) {
  std::string reason;
  const fs::path disk = SmallDisk(reason);
  if (disk.empty()) GTEST_SKIP() << reason;
  const fs::path folder = disk / ("settings-" + std::to_string(GetCurrentProcessId()));
  const fs::path filler = disk / "filler";
  const fs::path ini = folder / "Tovik.INI";
  const std::string new_value = "d:\\" + std::string(1400, 'x') + ".log";
  bool some_failed = false, some_done = false;
  // From no room at all to room for the whole new file.
  for (std::size_t pages = 0; pages <= 4; ++pages) {
    SCOPED_TRACE(std::to_string(pages) + " pages free");
    fs::remove_all(folder);
    fs::remove(filler);
    fs::create_directories(folder);
    std::ofstream(ini, std::ios::binary) << OldSettings();
    ASSERT_TRUE(FillLeaving(filler, pages));
    Win32Platform platform;
    const bool done =
        platform.WriteProfileString("Settings", "Log File", new_value, test::ToUtf8(ini));
    fs::remove(filler);
    (done ? some_done : some_failed) = true;
    if (!done) {
      EXPECT_EQ(ReadBytes(ini), OldSettings()) << "a failed write changed the file";
    }
    EXPECT_EQ(platform.GetProfileString("Settings", "Log File", "", test::ToUtf8(ini), 2000),
              done ? new_value : "c:\\tovik\\tovik.log");
    for (int i = 0; i < kSections; ++i) {
      ASSERT_EQ(platform.GetProfileString("Other" + std::to_string(i), "Key", "<lost>",
                                          test::ToUtf8(ini)),
                "some value " + std::to_string(i))
          << "the write reported " << (done ? "success" : "failure");
    }
    EXPECT_FALSE(fs::exists(SaveTemporaryPath(test::ToUtf8(ini))));
  }
  fs::remove_all(folder);
  EXPECT_TRUE(some_failed) << "the disk was never too full for the write";
  EXPECT_TRUE(some_done) << "the disk never had room for the write";
}

// The time log and the revision history go through SaveFileWhole: on a disk
// that fills up the file is the old or the new version, never a part of one.
TEST(FullDisk, AFileSavedWholeOnAFullDiskIsTheOldOrTheNewVersion) {
  std::string reason;
  const fs::path disk = SmallDisk(reason);
  if (disk.empty()) GTEST_SKIP() << reason;
  const fs::path folder = disk / ("saved-" + std::to_string(GetCurrentProcessId()));
  const fs::path filler = disk / "filler";
  const fs::path log = folder / "tovik.log";
  std::string old_text;
  for (int i = 0; i < 200; ++i) {
    old_text +=
        "\"LEDGER" + std::to_string(i) + ".MAK\",\"03-14-1995\",\"09:05\",\"11:47\",\"02:42\"\r\n";
  }
  const std::string new_text =
      old_text + "\"NEW.MAK\",\"03-14-1995\",\"12:00\",\"12:25\",\"00:25\"\r\n";
  bool some_failed = false, some_done = false;
  for (std::size_t pages = 0; pages <= new_text.size() / 4096 + 2; ++pages) {
    SCOPED_TRACE(std::to_string(pages) + " pages free");
    fs::remove_all(folder);
    fs::remove(filler);
    fs::create_directories(folder);
    std::ofstream(log, std::ios::binary) << old_text;
    ASSERT_TRUE(FillLeaving(filler, pages));
    Win32Platform platform;
    const bool done = SaveFileWhole(platform, test::ToUtf8(log), new_text);
    fs::remove(filler);
    (done ? some_done : some_failed) = true;
    EXPECT_TRUE(ReadBytes(log) == (done ? new_text : old_text))
        << ReadBytes(log).size() << " bytes; the save reported " << (done ? "success" : "failure");
    EXPECT_FALSE(fs::exists(SaveTemporaryPath(test::ToUtf8(log))));
  }
  fs::remove_all(folder);
  EXPECT_TRUE(some_failed) << "the disk was never too full for the save";
  EXPECT_TRUE(some_done) << "the disk never had room for the save";
}

}  // namespace
}  // namespace tovik
