// Data that must never be lost, with the real tovik.exe under Wine: the
// revision history follows the project opened through the toolbar, a changed
// "Log File" receives the running entry beside its own lines, and entries
// that cannot be written are shown at exit so that they can be copied (at the
// session's end, at the next start).
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "tests/windows/generators/GeneratorWindows.h"
#include "tests/windows/support/StandIn.h"
#include "tests/windows/support/TovikDriver.h"
#include "tests/windows/support/TovikWindows.h"

namespace tovik::wine {
namespace {

// The window of unwritten entries: its note, its lines and its OK button.
constexpr int kUnsavedNoteId = 100;
constexpr int kUnsavedLinesId = 101;
constexpr int kUnsavedCloseId = 102;

// Clicks "Open Project", chooses `path` in tovik's file dialog, and waits
// until the toolbar's title names the project.
::testing::AssertionResult OpenProject(Tovik& tovik, const std::wstring& path) {
  if (auto opened = OpenThroughTheToolbar(tovik, path, Click::kAtRest); !opened) return opened;
  const std::wstring name = path.substr(path.find_last_of(L'\\') + 1);
  if (!WaitFor([&] { return WindowTextOf(tovik.toolbar()) == TitleFor(name); })) {
    return ::testing::AssertionFailure() << "title " << Narrow(WindowTextOf(tovik.toolbar()));
  }
  return ::testing::AssertionSuccess();
}

// OpenProject, and then waits until the clock runs for it.
::testing::AssertionResult OpenWithTheClockRunning(Tovik& tovik, const std::wstring& path) {
  if (auto opened = OpenProject(tovik, path); !opened) return opened;
  if (!WaitFor([&] { return IsWindowEnabled(tovik.Button(kPauseButton)) != FALSE; })) {
    return ::testing::AssertionFailure() << "the clock does not run";
  }
  return ::testing::AssertionSuccess();
}

// Waits for a message box of tovik whose text starts with `start`, and presses OK.
::testing::AssertionResult AnswerMessage(Tovik& tovik, const std::wstring& start) {
  std::optional<MessageBoxWindow> box;
  const bool found = WaitFor([&] {
    box = FindMessageBox(tovik.process().id());
    return box && box->text.rfind(start, 0) == 0;
  });
  if (!found) {
    return ::testing::AssertionFailure()
           << "no message starting \"" << Narrow(start) << "\""
           << (box ? "; one says \"" + Narrow(box->text) + "\"" : std::string());
  }
  box->Press();
  if (!WaitFor([&] { return !IsWindow(box->hwnd) || !IsWindowVisible(box->hwnd); })) {
    return ::testing::AssertionFailure() << "the message box stays";
  }
  return ::testing::AssertionSuccess();
}

// Clicks Exit and then "Close Tovik Only"; the exit dialog has gone when this returns.
::testing::AssertionResult ChooseCloseTovikOnly(Tovik& tovik) {
  if (auto clicked = tovik.ClickButton(kExitButton); !clicked) return clicked;
  HWND dialog = nullptr;
  if (!WaitFor([&] { return (dialog = ExitDialogOf(tovik)) != nullptr; })) {
    return ::testing::AssertionFailure() << "no exit dialog";
  }
  return ClickOn(GetDlgItem(dialog, kCloseOnlyId));
}

class ProjectDataWineTest : public LoggedProjectsTest {
 protected:
  // Where the session's end leaves entries it could not write: beside the
  // settings. A file left there would show a window at every start.
  static std::wstring RecoveryPath() {
    const std::wstring settings = SettingsFilePath();
    return settings.substr(0, settings.find_last_of(L'\\')) + L"\\Unwritten time entries.log";
  }
  void SetUp() override {
    DeleteFileW(RecoveryPath().c_str());
    StartLogAndProjects({{"Programmer", "A. Tester"}});
    ide_.emplace();
    ASSERT_NE(ide_->window(), nullptr);
  }
  void TearDown() override { DeleteFileW(RecoveryPath().c_str()); }

  // Every test has tovik open projects in the stand-in design environment.
  std::optional<StandIn> ide_;
};

// The revision window is modeless: while it shows project A's history the
// programmer may open project B; saving then still records the revision in
// A's history and leaves B's alone. Before any project, the history is the
// one of the folder tovik started in.
TEST_F(ProjectDataWineTest, TheRevisionHistoryBelongsToTheProjectItWasLoadedFor) {
  const std::wstring start = NewTempFolder(L"start");
  const std::wstring a = NewTempFolder(L"projectA");
  const std::wstring b = NewTempFolder(L"projectB");
  WriteFileBytes(start + L"\\Revision.Hst", "start-up folder\r\n");
  WriteFileBytes(a + L"\\Revision.Hst", "A's history\r\n");
  WriteFileBytes(b + L"\\Revision.Hst", "B's history\r\n");
  const std::wstring project_a = MakeProject(a, L"A.MAK");
  const std::wstring project_b = MakeProject(b, L"B.MAK");
  Tovik tovik(start);
  ASSERT_NE(tovik.toolbar(), nullptr);

  ASSERT_TRUE(tovik.ClickButton(kRevisionButton));
  HWND tool = WaitForWindow(tovik.process().id(), L"Revision History Tool");
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(WindowTextOf(GetDlgItem(tool, kRevisionHistoryId)), L"start-up folder\r\n");
  ASSERT_TRUE(HasCaption(tool, kRevisionCancelId, L"Cancel"));
  ASSERT_TRUE(ClickOn(GetDlgItem(tool, kRevisionCancelId)));
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(tool); }));

  ASSERT_TRUE(OpenProject(tovik, project_a));
  ASSERT_TRUE(tovik.ClickButton(kRevisionButton));
  tool = WaitForWindow(tovik.process().id(), L"Revision History Tool");
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(WindowTextOf(GetDlgItem(tool, kRevisionHistoryId)), L"A's history\r\n");

  ASSERT_TRUE(OpenProject(tovik, project_b));  // the window stays open meanwhile
  ASSERT_TRUE(IsWindowVisible(tool));
  ASSERT_TRUE(TypeInto(GetDlgItem(tool, kRevisionChangesId), L"Fixed A"));
  ASSERT_TRUE(HasCaption(tool, kRevisionSaveId, L"Save"));
  ASSERT_TRUE(ClickOn(GetDlgItem(tool, kRevisionSaveId)));
  ASSERT_TRUE(AnswerMessage(tovik, L"Revision has been recorded."));

  const std::string a_history = ReadFileBytes(a + L"\\Revision.Hst");
  EXPECT_EQ(a_history.rfind("A's history\r\n", 0), 0u) << a_history;
  EXPECT_NE(a_history.find("\r\nA. Tester\r\n\r\nFixed A\r\n"), std::string::npos) << a_history;
  EXPECT_EQ(ReadFileBytes(b + L"\\Revision.Hst"), "B's history\r\n");
  EXPECT_EQ(ReadFileBytes(start + L"\\Revision.Hst"), "start-up folder\r\n");
}

// "Log File" pointed at another existing log while the clock runs: the close
// adds the entry to that log's own lines instead of replacing them.
TEST_F(ProjectDataWineTest, AChangedLogFileKeepsItsLinesAndReceivesTheRunningEntry) {
  const std::wstring ledger = MakeProject(L"Ledger.MAK");
  const std::wstring other_log = NewTempFolder(L"otherlog") + L"\\hours.log";
  const std::string other_line = "\"OLD.MAK\",\"01-02-1995\",\"08:00\",\"09:30\",\"01:30\"\r\n";
  WriteFileBytes(other_log, other_line);
  Tovik tovik;
  ASSERT_NE(tovik.toolbar(), nullptr);
  ASSERT_TRUE(OpenWithTheClockRunning(tovik, ledger));

  ASSERT_TRUE(tovik.ClickButton(kConfigureButton));
  HWND config = nullptr;
  ASSERT_TRUE(
      WaitFor([&] { return (config = WindowWith(tovik, kLogBoxId, kConfigSaveId)) != nullptr; }));
  SendMessageW(GetDlgItem(config, kLogBoxId), WM_SETTEXT, 0,
               reinterpret_cast<LPARAM>(other_log.c_str()));
  ASSERT_TRUE(ClickOn(GetDlgItem(config, kConfigSaveId)));
  ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(config); }));

  ASSERT_TRUE(ChooseCloseTovikOnly(tovik));
  ASSERT_TRUE(tovik.process().Wait().has_value());
  const std::string text = ReadFileBytes(other_log);
  ASSERT_EQ(text.rfind(other_line, 0), 0u) << "the other log's own line is gone: " << text;
  const std::string added = text.substr(other_line.size());
  EXPECT_EQ(added.rfind("\"Ledger.MAK\",\"", 0), 0u) << text;
  EXPECT_EQ(std::count(added.begin(), added.end(), '\n'), 1) << text;
  EXPECT_EQ(ReadFileBytes(log_path_), "") << "the first log gets no entry";
}

// A log whose rewrite cannot succeed (a folder sits where its temporary file
// goes): the pause reports it, and leaving shows the unwritten line, ready to
// copy, with the file it belongs to.
TEST_F(ProjectDataWineTest, EntriesThatCannotBeWrittenAreShownAtExit) {
  const std::wstring ledger = MakeProject(L"Ledger.MAK");
  const std::string old_line = "\"OLD.MAK\",\"01-02-1995\",\"08:00\",\"09:30\",\"01:30\"\r\n";
  WriteFileBytes(log_path_, old_line);
  ASSERT_TRUE(CreateDirectoryW((log_path_ + L".tovik-tmp").c_str(), nullptr));
  Tovik tovik;
  ASSERT_NE(tovik.toolbar(), nullptr);
  ASSERT_TRUE(OpenWithTheClockRunning(tovik, ledger));

  ASSERT_TRUE(tovik.ClickButton(kPauseButton));
  ASSERT_TRUE(AnswerMessage(tovik, L"The log file " + log_path_ + L" could not be written."));
  ASSERT_TRUE(WaitFor([&] { return WindowTextOf(tovik.Control(kClockStateId)) == L"Unpause"; }));

  ASSERT_TRUE(ChooseCloseTovikOnly(tovik));
  // The window with a multi-line box of the lines (the exit dialog has
  // controls of these ids too, but no box).
  HWND window = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    window = WindowWith(tovik, kUnsavedLinesId, kUnsavedCloseId);
    return window != nullptr && ClassOf(GetDlgItem(window, kUnsavedLinesId)) == L"Edit";
  })) << "no window with the unwritten entries";
  const std::string lines = Narrow(WindowTextOf(GetDlgItem(window, kUnsavedLinesId)));
  EXPECT_EQ(lines.rfind("\"Ledger.MAK\",\"", 0), 0u) << lines;
  EXPECT_EQ(lines.size() >= 2 ? lines.substr(lines.size() - 2) : lines, "\r\n");
  EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 1) << lines;
  EXPECT_NE(WindowTextOf(GetDlgItem(window, kUnsavedNoteId)).find(log_path_), std::wstring::npos);
  const LONG style = GetWindowLongW(GetDlgItem(window, kUnsavedLinesId), GWL_STYLE);
  EXPECT_TRUE(style & ES_READONLY);
  EXPECT_TRUE(style & ES_MULTILINE);
  EXPECT_TRUE(tovik.process().running()) << "the program waits for the user";

  ASSERT_TRUE(HasCaption(window, kUnsavedCloseId, L"OK"));
  ASSERT_TRUE(ClickOn(GetDlgItem(window, kUnsavedCloseId)));
  ASSERT_TRUE(tovik.process().Wait().has_value());
  EXPECT_EQ(ReadFileBytes(log_path_), old_line);
}

// The session's end with a log that cannot be written: Windows would end the
// program while a window waited, so the line goes to the recovery file beside
// the settings without a word, and the next start shows it and then deletes
// the file.
TEST_F(ProjectDataWineTest, AtTheSessionsEndUnwritableEntriesWaitForTheNextStart) {
  const std::wstring recovery = RecoveryPath();
  const std::wstring ledger = MakeProject(L"Ledger.MAK");
  WriteFileBytes(log_path_, "");
  ASSERT_TRUE(CreateDirectoryW((log_path_ + L".tovik-tmp").c_str(), nullptr));
  std::string lines;
  {
    Tovik tovik;
    ASSERT_NE(tovik.toolbar(), nullptr);
    ASSERT_TRUE(OpenWithTheClockRunning(tovik, ledger));
    const HWND toolbar = tovik.toolbar();
    // Sent as Windows sends them: synchronously, from outside the program.
    DWORD_PTR answer = 0;
    ASSERT_TRUE(SendMessageTimeoutW(toolbar, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_NORMAL,
                                    15000, &answer));
    ASSERT_TRUE(SendMessageTimeoutW(toolbar, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_NORMAL,
                                    15000, &answer))
        << "the session's end waits for a window";
    // Windows may end the process as soon as the message returns.
    lines = ReadFileBytes(recovery);
    EXPECT_EQ(lines.rfind("\"Ledger.MAK\",\"", 0), 0u) << lines;
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 1) << lines;
    EXPECT_FALSE(FindMessageBox(tovik.process().id()).has_value());
    ASSERT_TRUE(tovik.process().Wait().has_value()) << "tovik still runs after the session's end";
    EXPECT_EQ(ReadFileBytes(log_path_), "");
  }

  // The window may come up before the driver has told it from the toolbar
  // (both are titled "Tovik" and hold a control 100), so all are searched.
  Tovik tovik;
  HWND window = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    for (HWND hwnd : tovik.Windows(L"Tovik")) {
      if (GetDlgItem(hwnd, kUnsavedCloseId) &&
          ClassOf(GetDlgItem(hwnd, kUnsavedLinesId)) == L"Edit") {
        window = hwnd;
      }
    }
    return window != nullptr;
  })) << "the next start shows no window with the recovered entries";
  EXPECT_EQ(Narrow(WindowTextOf(GetDlgItem(window, kUnsavedLinesId))), lines);
  EXPECT_NE(WindowTextOf(GetDlgItem(window, kUnsavedNoteId)).find(recovery), std::wstring::npos)
      << Narrow(WindowTextOf(GetDlgItem(window, kUnsavedNoteId)));
  EXPECT_FALSE(ReadFileBytes(recovery).empty()) << "kept until the user has seen it";
  ASSERT_TRUE(ClickOn(GetDlgItem(window, kUnsavedCloseId)));
  EXPECT_TRUE(WaitFor([&] {
    return GetFileAttributesW(recovery.c_str()) == INVALID_FILE_ATTRIBUTES;
  })) << "the recovery file stays after the window closed";
  EXPECT_TRUE(tovik.process().running());
}

// A project named with a full-width quote (U+FF02): the ANSI code page has
// no such character, and a best-fit "\"" would break the log line. The user
// is told under which name the time is logged, and the log stays readable.
TEST_F(ProjectDataWineTest, ANameTheCodePageCannotHoldIsLoggedWithAQuestionMark) {
  const std::wstring name =
      L"A\xFF02"
      L"B.MAK";
  const std::wstring project = MakeProject(name);
  Tovik tovik;
  ASSERT_NE(tovik.toolbar(), nullptr);
  ASSERT_TRUE(OpenProject(tovik, project));
  ASSERT_TRUE(AnswerMessage(tovik, L"The time log cannot store the project name \"" + name +
                                       L"\" as it is written. Its time is logged as \"A?B.MAK\"."));
  ASSERT_TRUE(WaitFor([&] { return IsWindowEnabled(tovik.Button(kPauseButton)); }));
  ASSERT_TRUE(tovik.ClickButton(kPauseButton));
  ASSERT_TRUE(WaitFor([&] { return !ReadFileBytes(log_path_).empty(); }));
  const std::string text = ReadFileBytes(log_path_);
  EXPECT_EQ(text.rfind("\"A?B.MAK\",\"", 0), 0u) << text;
  EXPECT_EQ(std::count(text.begin(), text.end(), '"'), 10) << text;
}

}  // namespace
}  // namespace tovik::wine
