// The end of the user's session with the real tovik.exe under Wine: Windows
// asks the toolbar whether the session may end, then tells it that it ends,
// both by messages sent from another process as at log-off. The running
// stretch must be in the log by the time the last message returns.
#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "tests/windows/support/StandIn.h"
#include "tests/windows/support/TovikDriver.h"
#include "tests/windows/support/TovikWindows.h"

namespace tovik::wine {
namespace {

constexpr auto kSendTimeout = 15000;  // ms; far beyond what a handler takes

// Opens the project through the toolbar's own file dialog; true once the clock runs.
::testing::AssertionResult OpenProject(Tovik& tovik, const std::wstring& path) {
  if (auto opened = OpenThroughTheToolbar(tovik, path); !opened) return opened;
  if (!WaitFor([&] { return IsWindowEnabled(tovik.Button(kPauseButton)) != FALSE; })) {
    return ::testing::AssertionFailure() << "the clock does not run";
  }
  return ::testing::AssertionSuccess();
}

// Sends a message as Windows does at the session's end: synchronously, from
// outside the program. Returns the window's answer; nullopt when the send
// failed or timed out.
std::optional<LRESULT> SendFromOutside(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  DWORD_PTR result = 0;
  if (!SendMessageTimeoutW(hwnd, message, wparam, lparam, SMTO_NORMAL, kSendTimeout, &result)) {
    return std::nullopt;
  }
  return static_cast<LRESULT>(result);
}

class SessionEndWineTest : public LoggedProjectsTest {
 protected:
  void SetUp() override {
    // Tests share the clipboard: whatever an earlier one left there (a text
    // too large for the history makes tovik start with a message) is cleared.
    ASSERT_TRUE(WaitFor([] { return OpenClipboard(nullptr) != FALSE; }));
    EmptyClipboard();
    CloseClipboard();
    StartLogAndProjects();
    project_ = MakeProject(L"Ledger.MAK");
  }

  std::wstring project_;
};

TEST_F(SessionEndWineTest, LoggingOffWithTheClockRunningWritesTheEntryAndEndsTheProgram) {
  StandIn ide;
  ASSERT_NE(ide.window(), nullptr);
  Tovik tovik;
  ASSERT_NE(tovik.toolbar(), nullptr);
  ASSERT_TRUE(OpenProject(tovik, project_));
  ASSERT_EQ(ReadFileBytes(log_path_), "") << "the running entry is only in memory";
  // Another window of the program is open when the session ends.
  ClickAt(tovik.Button(kExitButton));
  HWND exit_dialog = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (exit_dialog = ExitDialogOf(tovik)) != nullptr; }));
  const HWND toolbar = tovik.toolbar();
  const ULONG_PTR session = ENDSESSION_LOGOFF;

  {
    SCOPED_TRACE("a session end that another program cancels");
    const auto may_end = SendFromOutside(toolbar, WM_QUERYENDSESSION, 0, session);
    ASSERT_TRUE(may_end.has_value());
    EXPECT_NE(*may_end, 0) << "tovik must not hold up the session's end";
    ASSERT_TRUE(SendFromOutside(toolbar, WM_ENDSESSION, FALSE, session).has_value());
    // The program carries on as before.
    EXPECT_EQ(ReadFileBytes(log_path_), "");
    EXPECT_TRUE(IsWindow(toolbar));
    EXPECT_TRUE(IsWindowVisible(exit_dialog));
    EXPECT_EQ(WindowTextOf(tovik.Control(kClockStateId)), L"Pause Clock");
    EXPECT_TRUE(tovik.process().running());
  }

  const auto may_end = SendFromOutside(toolbar, WM_QUERYENDSESSION, 0, session);
  ASSERT_TRUE(may_end.has_value());
  EXPECT_NE(*may_end, 0);
  ASSERT_TRUE(SendFromOutside(toolbar, WM_ENDSESSION, TRUE, session).has_value());

  // Windows may end the process as soon as the message returns: the entry
  // is written by then, not later.
  static const std::regex kEntry(
      R"re("Ledger\.MAK","\d\d-\d\d-\d{4}","\d\d:\d\d","\d\d:\d\d","\d\d:\d\d"\r\n)re");
  const std::string log = ReadFileBytes(log_path_);
  EXPECT_TRUE(std::regex_match(log, kEntry)) << "log: \"" << log << "\"";
  // Its windows are closed and it ends by itself, without a message.
  EXPECT_FALSE(IsWindow(exit_dialog));
  EXPECT_FALSE(FindMessageBox(tovik.process().id()).has_value());
  const auto exit_code = tovik.process().Wait();
  ASSERT_TRUE(exit_code.has_value()) << "tovik still runs after the session's end";
  EXPECT_EQ(*exit_code, 0u);
  EXPECT_EQ(ReadFileBytes(log_path_), log) << "nothing is written after the session's end";
  // The design environment was not told to close.
  EXPECT_EQ(ide.Values("command"), std::vector<std::string>{"OpenProject"}) << ide.Raw();
}

}  // namespace
}  // namespace tovik::wine
