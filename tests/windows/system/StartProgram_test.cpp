// Programs are started by their full file name: a path with a blank starts
// that program, not one at the blank, and a bare name is found beside the
// program or in the system folder, never in the current directory.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "platform/win32/Win32Platform.h"
#include "platform/win32/WinText.h"
#include "tests/windows/support/StandIn.h"
#include "tests/windows/support/TovikDriver.h"
#include "tests/windows/system/SystemTestSupport.h"

namespace tovik {
namespace {

// Makes the folder `folder` (its name holds a blank) and puts the stand-in IDE there
// as vb.exe and as `decoy`, the program a path split at the blank would start. The
// stand-in logs "ready" beside itself once its window is up.
::testing::AssertionResult PlantStandIns(const std::wstring& folder, const std::wstring& decoy) {
  if (!CreateDirectoryW(folder.c_str(), nullptr)) {
    return ::testing::AssertionFailure() << wine::Win32Failure("CreateDirectory", GetLastError());
  }
  for (const std::wstring& to : {folder + L"\\vb.exe", decoy}) {
    if (!test::CopyFromBin(L"standin_ide.exe", to)) {
      return ::testing::AssertionFailure() << "cannot copy the stand-in to " << Narrow(to);
    }
  }
  return ::testing::AssertionSuccess();
}

// Whether the stand-in started from `folder` has logged "ready" there.
bool StandInReadyIn(const std::wstring& folder) {
  const auto events = standin::ReadLog(folder + L"\\standin_ide.log");
  return events && !standin::OfKind(*events, "ready").empty();
}

TEST(StartProgramTest, APathWithABlankStartsThatProgramNotTheOneAtTheBlank) {
  const std::wstring root = wine::NewTempFolder(L"blank");
  const std::wstring tools = root + L"\\My Tools";
  test::ProgramsEndedIn ended(root);
  // Started as the split path would start it, My.exe ends at once.
  ASSERT_TRUE(PlantStandIns(tools, root + L"\\My.exe"));
  Win32Platform platform;
  ASSERT_TRUE(platform.StartProgram(Narrow(tools + L"\\vb.exe"), ShowState::kNormalNoFocus));
  EXPECT_TRUE(wine::WaitFor([&] { return StandInReadyIn(tools); })) << "vb.exe did not start";

  // Unquoted with arguments the end of the path is unknown: nothing is started.
  EXPECT_FALSE(platform.StartProgram(Narrow(tools + L"\\vb.exe --title x"), ShowState::kNormal));
}

TEST(StartProgramTest, TovikStartsTheIdeOfAVbPathWithABlank) {
  const std::wstring root = wine::NewTempFolder(L"vbpath");
  const std::wstring vb = root + L"\\VB Tools";
  test::ProgramsEndedIn ended(root);
  ASSERT_TRUE(PlantStandIns(vb, root + L"\\VB.exe"));  // the second at the blank
  wine::WriteSettings({{"VB Path", Narrow(vb + L"\\vb.exe")}});
  // Later starts of tovik start no IDE.
  struct ClearVbPath {
    ~ClearVbPath() { wine::WriteSettings({{"VB Path", ""}}); }
  } clear_vb_path;
  wine::Tovik tovik;
  ASSERT_NE(tovik.toolbar(), nullptr);
  EXPECT_TRUE(wine::WaitFor([&] { return StandInReadyIn(vb); })) << "the IDE did not start";
}

TEST(StartProgramTest, ABareNameIsFoundBesideTheProgramOrInTheSystemFolderOnly) {
  Win32Platform platform;
  // A program that exists only in the current directory is not started.
  const std::wstring work = wine::NewTempFolder(L"cwd");
  ASSERT_TRUE(test::CopyFromBin(L"clip_peer.exe", work + L"\\planted_peer.exe"));
  ASSERT_TRUE(SetCurrentDirectoryW(work.c_str()));
  EXPECT_FALSE(platform.StartProgram("planted_peer.exe set planted", ShowState::kHidden));

  // Beside the program (the test's own folder), with its arguments. The
  // platform's window owns the clipboard and hears when the peer empties it.
  ASSERT_TRUE(platform.SetClipboardText("before"));
  EXPECT_TRUE(platform.StartProgram("clip_peer.exe set \"from the peer\"", ShowState::kHidden));
  EXPECT_TRUE(wine::WaitFor([&] {
    platform.DoEvents();
    return platform.GetClipboardText() == "from the peer";
  }));

  // In the system folder: cmd.exe, which writes a file here.
  const std::wstring marker = work + L"\\marker.txt";
  EXPECT_TRUE(
      platform.StartProgram("cmd /c echo done> \"" + Narrow(marker) + "\"", ShowState::kHidden));
  EXPECT_TRUE(wine::WaitFor([&] { return !wine::ReadFileBytes(marker).empty(); }));
}

// Counts the messages posted to it, so a test can tell that a wait ran the thread's messages.
struct MessageCounter {
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_APP) ++count;
    return DefWindowProcW(window, message, w, l);
  }
  MessageCounter() {
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = Procedure;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.lpszClassName = L"TovikTestMessageCounter";
    RegisterClassW(&window_class);
    window = CreateWindowW(L"TovikTestMessageCounter", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
    count = 0;
  }
  ~MessageCounter() { DestroyWindow(window); }
  HWND window = nullptr;
  static inline int count = 0;
};

TEST(StartProcessTest, AWaitEndsWhenTheProgramHasEndedAndRunsMessagesMeanwhile) {
  const std::wstring root = wine::NewTempFolder(L"wait");
  test::ProgramsEndedIn ended(root);
  ASSERT_TRUE(test::CopyFromBin(L"standin_ide.exe", root + L"\\ide.exe"));
  Win32Platform platform;
  MessageCounter counter;
  ASSERT_NE(counter.window, nullptr);

  const ProcessId process = platform.StartProcess(
      Narrow(root) + "\\ide.exe --title \"Waited For\"", ShowState::kNormalNoFocus);
  ASSERT_NE(process, 0u);
  // Another thread ends the program once its window is up, noting whether
  // the wait was still on by then.
  std::atomic<bool> wait_returned{false};
  std::atomic<bool> ended_during_wait{false};
  std::thread ender([&] {
    wine::WaitFor([] { return FindWindowW(L"wndclass_desked_gsk", L"Waited For") != nullptr; });
    ended_during_wait = !wait_returned;
    const HANDLE handle = OpenProcess(PROCESS_TERMINATE, FALSE, process);
    if (handle != nullptr) {
      TerminateProcess(handle, 7);
      CloseHandle(handle);
    }
  });
  ASSERT_TRUE(PostMessageW(counter.window, WM_APP, 0, 0));
  const std::optional<std::uint32_t> waited = platform.WaitForProcess(process);
  wait_returned = true;
  ender.join();
  EXPECT_EQ(waited, 7u) << "the program's exit code";
  EXPECT_TRUE(ended_during_wait) << "the wait returned before the program ended";
  EXPECT_EQ(MessageCounter::count, 1) << "the wait did not run the posted message";

  // Each start is waited on once; an id that was never started cannot be.
  EXPECT_EQ(platform.WaitForProcess(process), std::nullopt);
  EXPECT_EQ(platform.WaitForProcess(process + 1000), std::nullopt);
  EXPECT_EQ(platform.StartProcess(Narrow(root) + "\\missing.exe", ShowState::kHidden), 0u);
}

TEST(StartProcessTest, TheWindowOfAStartedProgramBelongsToItsProcess) {
  const std::wstring root = wine::NewTempFolder(L"owner");
  test::ProgramsEndedIn ended(root);
  ASSERT_TRUE(test::CopyFromBin(L"standin_ide.exe", root + L"\\ide.exe"));
  Win32Platform platform;
  const ProcessId process = platform.StartProcess(
      Narrow(root) + "\\ide.exe --title \"Owned Window\"", ShowState::kNormal);
  ASSERT_NE(process, 0u);
  HWND window = nullptr;
  ASSERT_TRUE(wine::WaitFor([&] {
    window = FindWindowW(L"wndclass_desked_gsk", L"Owned Window");
    return window != nullptr;
  }));
  EXPECT_EQ(platform.WindowProcess(reinterpret_cast<WindowHandle>(window)), process);
  EXPECT_NE(platform.WindowProcess(reinterpret_cast<WindowHandle>(GetDesktopWindow())), process);
  EXPECT_EQ(platform.WindowProcess(0), 0u);
}

TEST(StartProcessTest, APauseRunsMessagesForItsWholeLength) {
  Win32Platform platform;
  MessageCounter counter;
  ASSERT_TRUE(PostMessageW(counter.window, WM_APP, 0, 0));
  const ULONGLONG start = GetTickCount64();
  platform.Pause(200);
  EXPECT_GE(GetTickCount64() - start, 190u);  // the tick may round down by a few ms
  EXPECT_EQ(MessageCounter::count, 1);
}

}  // namespace
}  // namespace tovik
