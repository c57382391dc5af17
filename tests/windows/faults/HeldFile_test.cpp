// A file rewritten whole while another process holds it open.
// Held for good, the rewrite fails and the file keeps its old content with no
// temporary file beside it; held for a moment, the rewrite waits and succeeds.
// The rewrites are the time log's, the revision history's and the code
// library's (saved whole), a file written in place, and a key of the settings
// file, also one whose value makes the file be rewritten in UTF-16 first.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <string>
#include <thread>

#include "platform/Files.h"
#include "platform/win32/Win32Platform.h"
#include "tests/windows/platform/PlatformTestSupport.h"

namespace tovik {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string ReadBytes(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// file_holder.exe holding one file until Release(), sharing nothing or only
// its deletion.
class Holder {
 public:
  explicit Holder(const fs::path& file, bool share_delete = false) {
    const std::wstring base = L"tovik-holder-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                              std::to_wstring(GetTickCount64());
    held_.reset(CreateEventW(nullptr, TRUE, FALSE, (base + L"-held").c_str()));
    release_.reset(CreateEventW(nullptr, TRUE, FALSE, (base + L"-release").c_str()));
    released_.reset(CreateEventW(nullptr, TRUE, FALSE, (base + L"-released").c_str()));
    std::wstring command =
        L"\"" + test::BinDirectory() + L"\\file_holder.exe\" \"" + file.wstring() + L"\" " + base;
    if (share_delete) command += L" share-delete";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                       &startup, &info)) {
      process_.reset(info.hProcess);
      CloseHandle(info.hThread);
      const HANDLE either[] = {held_.get(), process_.get()};
      holding_ = WaitForMultipleObjects(2, either, FALSE, 30000) == WAIT_OBJECT_0;
    }
  }
  ~Holder() {
    Release();
    if (process_) WaitForSingleObject(process_.get(), 30000);
  }
  bool holding() const { return holding_; }
  // Lets go of the file and waits until it has.
  bool Release() {
    if (!holding_) return true;
    holding_ = false;
    SetEvent(release_.get());
    return WaitForSingleObject(released_.get(), 30000) == WAIT_OBJECT_0;
  }

 private:
  UniqueHandle held_, release_, released_, process_;
  bool holding_ = false;
};

struct Rewrite {
  const char* what;
  bool (*run)(Platform&, const std::string& path, const std::string& text);
  bool turns_utf16 = false;  // the file is first rewritten in UTF-16, then the key written
};
const Rewrite kRewrites[] = {
    {"saved whole", [](Platform& p, const std::string& path,
                       const std::string& text) { return SaveFileWhole(p, path, text); }},
    {"written in place", [](Platform& p, const std::string& path,
                            const std::string& text) { return p.WriteTextFile(path, text); }},
    {"a settings key written",
     [](Platform& p, const std::string& path, const std::string&) {
       return p.WriteProfileString("Settings", "Log File", "d:\\logs\\new.log", path);
     }},
    {"a settings key that the code page lacks",
     [](Platform& p, const std::string& path, const std::string&) {
       return p.WriteProfileString("Settings", "Programmer", "\xCE\xA9 Smith", path);
     },
     true},
};

class HeldFileTest : public ::testing::Test {
 protected:
  void SetUp() override { std::ofstream(target_, std::ios::binary) << kOld; }
  static constexpr const char* kOld =
      "\"OLD.MAK\",\"03-14-1995\",\"09:05\",\"11:47\",\"02:42\"\r\n";
  static constexpr const char* kNew =
      "\"NEW.MAK\",\"03-14-1995\",\"12:00\",\"12:25\",\"00:25\"\r\n";
  // The file as the rewrite leaves it when nothing holds it.
  std::string Undisturbed(const Rewrite& rewrite) {
    const fs::path free = folder_ / "free.log";
    std::ofstream(free, std::ios::binary) << kOld;
    EXPECT_TRUE(rewrite.run(platform_, test::ToUtf8(free), kNew));
    return ReadBytes(free);
  }
  Win32Platform platform_;
  fs::path folder_ = test::NewFolder("held");
  fs::path target_ = folder_ / "tovik.log";
};

TEST_F(HeldFileTest, AFileHeldForGoodIsNotRewrittenAndKeepsItsOldContent) {
  for (const Rewrite& rewrite : kRewrites) {
    SCOPED_TRACE(rewrite.what);
    Holder holder(target_);
    ASSERT_TRUE(holder.holding());
    int busy = 0;
    platform_.SetBusyFileWait(300ms, [&] { ++busy; });
    EXPECT_FALSE(rewrite.run(platform_, test::ToUtf8(target_), kNew));
    EXPECT_GT(busy, 0) << "the held file was not tried again";
    ASSERT_TRUE(holder.Release());
    EXPECT_EQ(ReadBytes(target_), kOld);
    EXPECT_FALSE(fs::exists(SaveTemporaryPath(test::ToUtf8(target_))));
  }
}

TEST_F(HeldFileTest, AFileHeldForAMomentIsRewrittenOnceItIsFree) {
  for (const Rewrite& rewrite : kRewrites) {
    SCOPED_TRACE(rewrite.what);
    const std::string expected = Undisturbed(rewrite);
    if (rewrite.turns_utf16) {
      ASSERT_EQ(expected.substr(0, 2), "\xFF\xFE") << "the file was not rewritten in UTF-16";
    }
    std::ofstream(target_, std::ios::binary) << kOld;
    Holder holder(target_);
    ASSERT_TRUE(holder.holding());
    int busy = 0;
    // The holder lets go at the first attempt that finds the file held; the
    // wait is long, so only the release decides when the rewrite gets through.
    platform_.SetBusyFileWait(60s, [&] {
      ++busy;
      holder.Release();
    });
    EXPECT_TRUE(rewrite.run(platform_, test::ToUtf8(target_), kNew));
    EXPECT_EQ(busy, 1);
    EXPECT_EQ(ReadBytes(target_), expected);
    EXPECT_FALSE(fs::exists(SaveTemporaryPath(test::ToUtf8(target_))));
  }
}

// A target that refuses the rewrite for another reason than being held (here
// a folder of that name) fails at once. (A read-only file is no such case
// under Wine: its move replaces a read-only file.)
TEST_F(HeldFileTest, ATargetThatRefusesTheRewriteFailsAtOnce) {
  const fs::path folder = folder_ / "a folder";
  fs::create_directories(folder);
  int busy = 0;
  platform_.SetBusyFileWait(60s, [&] { ++busy; });
  EXPECT_FALSE(SaveFileWhole(platform_, test::ToUtf8(folder), kNew));
  EXPECT_EQ(busy, 0);
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_FALSE(fs::exists(SaveTemporaryPath(test::ToUtf8(folder))));
}

// A move over a file that someone holds open is refused with "access denied"
// even when the holder shares its deletion; the file can then be opened for
// deletion, which is also how it looks right after a brief hold has ended. The
// move is tried again, and gets through once the holder lets go.
TEST_F(HeldFileTest, AMoveRefusedWhileTheFileCanBeOpenedForDeletionIsTriedAgain) {
  const std::string expected = Undisturbed(kRewrites[0]);
  std::ofstream(target_, std::ios::binary) << kOld;
  Holder holder(target_, /*share_delete=*/true);
  ASSERT_TRUE(holder.holding());
  int busy = 0;
  platform_.SetBusyFileWait(60s, [&] {
    ++busy;
    holder.Release();
  });
  EXPECT_TRUE(SaveFileWhole(platform_, test::ToUtf8(target_), kNew));
  EXPECT_EQ(busy, 1);
  EXPECT_EQ(ReadBytes(target_), expected);
  EXPECT_FALSE(fs::exists(SaveTemporaryPath(test::ToUtf8(target_))));
}

// A program that opens the file again and again for a moment (the way a
// reader polls a log) can be gone by the time a refused move looks who holds
// the file; the move is tried again all the same, so no rewrite fails.
TEST_F(HeldFileTest, AFileReadOverAndOverForMomentsIsStillRewrittenEveryTime) {
  const std::wstring target = target_.wstring();
  std::atomic<bool> stop{false};
  std::atomic<int> reads{0};
  std::thread reader([&] {
    while (!stop) {
      HANDLE file = CreateFileW(target.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, 0, nullptr);
      if (file != INVALID_HANDLE_VALUE) {
        char buffer[256];
        DWORD read = 0;
        ReadFile(file, buffer, sizeof buffer, &read, nullptr);
        CloseHandle(file);
        ++reads;
      }
      Sleep(1);
    }
  });
  int failed = 0;
  for (int i = 0; i < 300; ++i) {
    if (!SaveFileWhole(platform_, test::ToUtf8(target_), i % 2 ? kNew : kOld)) ++failed;
  }
  stop = true;
  reader.join();
  EXPECT_GT(reads.load(), 0);
  EXPECT_EQ(failed, 0) << "of 300 rewrites";
  EXPECT_EQ(ReadBytes(target_), kNew);
  EXPECT_FALSE(fs::exists(SaveTemporaryPath(test::ToUtf8(target_))));
}

}  // namespace
}  // namespace tovik
