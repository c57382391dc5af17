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

namespace tovik::wine {
namespace {

// Toolbar controls (ids in creation order from 100).
constexpr int kOpenProjectButton = 1;
constexpr int kPauseButton = 2;
constexpr int kExitButton = 20;
constexpr int kClockStateId = 122;  // the hidden "SSCommand4"
// The exit dialog's "Close Tovik Only" and "Close Tovik AND Visual Basic" buttons.
constexpr int kCloseOnlyId = 101;
constexpr int kCloseBothId = 103;
// The open-file dialog's file-name box.
constexpr int kFileNameBoxId = 1148;

constexpr auto kSendTimeout = 15000;  // ms; far beyond what a handler takes

HWND FileDialogOf(Tovik& tovik) {
  for (HWND hwnd : WindowsOf(tovik.process().id(), L"#32770")) {
    if (GetDlgItem(hwnd, kFileNameBoxId)) return hwnd;
  }
  return nullptr;
}

HWND ExitDialogOf(Tovik& tovik) {
  for (HWND hwnd : tovik.Windows(L"Tovik")) {
    if (hwnd != tovik.toolbar() && GetDlgItem(hwnd, kCloseOnlyId) &&
        GetDlgItem(hwnd, kCloseBothId)) {
      return hwnd;
    }
  }
  return nullptr;
}

// Opens the project through the toolbar's own file dialog; true once the clock runs.
::testing::AssertionResult OpenProject(Tovik& tovik, const std::wstring& path) {
  ClickAt(tovik.Button(kOpenProjectButton));
  HWND dialog = nullptr;
  if (!WaitFor([&] { return (dialog = FileDialogOf(tovik)) != nullptr; })) {
    return ::testing::AssertionFailure() << "no file dialog";
  }
  HWND box = GetDlgItem(dialog, kFileNameBoxId);
  HWND combo = FindWindowExW(box, nullptr, L"ComboBox", nullptr);
  HWND edit = combo ? FindWindowExW(combo, nullptr, L"Edit", nullptr) : nullptr;
  if (!edit) return ::testing::AssertionFailure() << "no file-name box";
  SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
  if (!WaitFor([&] { return !IsWindow(dialog); })) {
    return ::testing::AssertionFailure() << "the file dialog stays";
  }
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

class SessionEndWineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Tests share the clipboard: whatever an earlier one left there (a text
    // too large for the history makes tovik start with a message) is cleared.
    ASSERT_TRUE(WaitFor([] { return OpenClipboard(nullptr) != FALSE; }));
    EmptyClipboard();
    CloseClipboard();
    log_path_ = NewTempFolder(L"log") + L"\\tovik.log";
    project_ = NewTempFolder(L"projects") + L"\\Ledger.MAK";
    WriteFileBytes(project_, "FORM1.FRM\r\nProjWinSize=152,402,248,215\r\nProjWinShow=2\r\n");
    WriteSettings({{"VB Path", ""}, {"Log File", Narrow(log_path_)}});
  }

  std::wstring log_path_;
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
