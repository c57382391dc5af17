// Dialogs and the clipboard belong to the program's own window, also while
// another program is in front.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/win32/Win32Platform.h"
#include "tests/windows/support/StandIn.h"
#include "tests/windows/support/TovikDriver.h"
#include "tests/windows/system/SystemTestSupport.h"

namespace tovik {
namespace {

DWORD ProcessOf(HWND window) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  return process;
}

// Shows each of the platform's dialogs and answers it, telling its owner.
struct Raiser {
  const char* name;
  const wchar_t* title;
  std::function<void(Win32Platform&)> raise;
  int answer;
};

std::vector<Raiser> Raisers() {
  return {
      {"message box", L"Owner", [](Win32Platform& p) { p.MessageBox("Owned?", mb::kOk, "Owner"); },
       IDOK},
      {"input box", L"Owner", [](Win32Platform& p) { p.InputBox("Owned?", "Owner", ""); },
       IDCANCEL},
      {"open-file dialog", L"Open", [](Win32Platform& p) { p.OpenFileDialog("All Files|*.*"); },
       IDCANCEL},
  };
}

HWND OwnerOfNextDialog(Win32Platform& platform, const Raiser& raiser) {
  HWND owner = reinterpret_cast<HWND>(-1);
  std::thread answering = test::AnswerDialog(raiser.title, [&](HWND dialog) {
    owner = GetWindow(dialog, GW_OWNER);
    PostMessageW(dialog, WM_COMMAND, raiser.answer, 0);
  });
  raiser.raise(platform);
  answering.join();
  return owner;
}

// Brings the stand-in IDE in front and waits until this thread has seen that
// it has no active window any more.
::testing::AssertionResult PutInFront(Win32Platform& platform, const wine::StandIn& ide) {
  platform.SetActiveWindow(reinterpret_cast<WindowHandle>(ide.window()));
  if (!wine::WaitFor([&] {
        platform.DoEvents();
        return GetForegroundWindow() == ide.window() && GetActiveWindow() == nullptr;
      })) {
    return ::testing::AssertionFailure() << "the IDE did not come in front";
  }
  return ::testing::AssertionSuccess();
}

TEST(OwnerTest, DialogsAreOwnedByTheProgramsWindowWhileAnotherProgramIsInFront) {
  Win32Platform platform;
  HWND own = CreateWindowExW(0, L"STATIC", L"own window", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10,
                             300, 200, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(own, nullptr);
  wine::StandIn ide;
  ASSERT_NE(ide.window(), nullptr);
  for (const Raiser& raiser : Raisers()) {
    ASSERT_TRUE(PutInFront(platform, ide)) << raiser.name;
    EXPECT_EQ(OwnerOfNextDialog(platform, raiser), own) << raiser.name;
  }
  // With the program's window in front, it owns them too.
  platform.SetActiveWindow(reinterpret_cast<WindowHandle>(own));
  for (const Raiser& raiser : Raisers()) {
    EXPECT_EQ(OwnerOfNextDialog(platform, raiser), own) << raiser.name;
  }
  DestroyWindow(own);
}

TEST(OwnerTest, WithoutAVisibleWindowOfItsOwnADialogHasNoOwner) {
  Win32Platform platform;
  HWND hidden = CreateWindowExW(0, L"STATIC", L"hidden", WS_OVERLAPPEDWINDOW, 10, 10, 300, 200,
                                nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  wine::StandIn ide;
  ASSERT_NE(ide.window(), nullptr);
  ASSERT_TRUE(PutInFront(platform, ide));
  EXPECT_EQ(OwnerOfNextDialog(platform, Raisers()[0]), nullptr) << "never the IDE's window";
  DestroyWindow(hidden);
}

TEST(ClipboardOwnerTest, TheClipboardIsWrittenWithAWindowOfTheProgramAsItsOwner) {
  {
    Win32Platform platform;
    ASSERT_TRUE(platform.SetClipboardText("owned text"));
    const HWND owner = GetClipboardOwner();
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(ProcessOf(owner), GetCurrentProcessId());
    EXPECT_EQ(platform.GetClipboardText(), "owned text");
    EXPECT_EQ(platform.ReadClipboardForHistory(100).text, "owned text");
  }
  // The text outlives the platform and its window.
  EXPECT_EQ(wine::RunAndCapture(wine::BinDirectory() + L"\\clip_peer.exe", L"get").output,
            "owned text");
}

}  // namespace
}  // namespace tovik
