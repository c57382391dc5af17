// A programmer's working day with the real tovik.exe under Wine: projects
// opened through the toolbar's own file dialog into the stand-in design
// environment, the clock paused and resumed, and the time log that results.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "tests/windows/support/StandIn.h"
#include "tests/windows/support/TovikDriver.h"
#include "tests/windows/support/TovikWindows.h"

namespace tovik::wine {
namespace {

constexpr wchar_t kLogProblemText[] =
    L"There was a problem opening your log file. Please verify path and filename and retry.";

// --- Local time in whole minutes ----------------------------------------------------

// Minutes since 1601 of a local date and time, seconds dropped; nullopt when
// the fields are not a real date and time.
std::optional<long long> MinuteOf(SYSTEMTIME time) {
  time.wSecond = 0;
  time.wMilliseconds = 0;
  FILETIME file_time;
  if (time.wHour > 23 || time.wMinute > 59 || !SystemTimeToFileTime(&time, &file_time)) {
    return std::nullopt;
  }
  ULARGE_INTEGER value;
  value.LowPart = file_time.dwLowDateTime;
  value.HighPart = file_time.dwHighDateTime;
  return static_cast<long long>(value.QuadPart / 600000000ULL);
}

long long MinuteNow() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return *MinuteOf(now);
}

std::string MinuteText(long long minute) {
  ULARGE_INTEGER value;
  value.QuadPart = static_cast<unsigned long long>(minute) * 600000000ULL;
  FILETIME file_time{value.LowPart, value.HighPart};
  SYSTEMTIME time{};
  FileTimeToSystemTime(&file_time, &time);
  char text[32];
  snprintf(text, sizeof text, "%02u-%02u-%04u %02u:%02u", time.wMonth, time.wDay, time.wYear,
           time.wHour, time.wMinute);
  return text;
}

// --- The time log as written by tovik ---------------------------------------------

struct LoggedEntry {
  std::string project;
  long long start = 0;  // the entry's date and start time
  long long end = 0;    // its end, on the next day when earlier than the start
  int duration = 0;     // minutes, as written
};

// Reads every line of the log, checking the form of each: five quoted fields,
// a real "MM-DD-YYYY" date and "HH:MM" times, CR LF after every line, and a
// duration that is the end minus the start.
std::vector<LoggedEntry> ReadLoggedEntries(const std::wstring& path) {
  static const std::regex kLine(R"re("([^"\r\n]+)","(\d\d)-(\d\d)-(\d{4})",)re"
                                R"re("(\d\d):(\d\d)","(\d\d):(\d\d)","(\d\d):(\d\d)")re");
  const std::string text = ReadFileBytes(path);
  std::vector<LoggedEntry> entries;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end_of_line = text.find("\r\n", at);
    if (end_of_line == std::string::npos) {
      ADD_FAILURE() << "log line without CR LF: " << text.substr(at);
      break;
    }
    const std::string line = text.substr(at, end_of_line - at);
    at = end_of_line + 2;
    std::smatch m;
    if (!std::regex_match(line, m, kLine)) {
      ADD_FAILURE() << "malformed log line: " << line;
      continue;
    }
    const auto number = [&](int group) { return static_cast<WORD>(std::stoi(m[group].str())); };
    SYSTEMTIME start{};
    start.wMonth = number(2);
    start.wDay = number(3);
    start.wYear = number(4);
    start.wHour = number(5);
    start.wMinute = number(6);
    SYSTEMTIME end = start;
    end.wHour = number(7);
    end.wMinute = number(8);
    const int duration_hours = number(9);
    const int duration_minutes = number(10);
    const std::optional<long long> start_minute = MinuteOf(start);
    std::optional<long long> end_minute = MinuteOf(end);
    if (!start_minute || !end_minute || duration_hours > 23 || duration_minutes > 59) {
      ADD_FAILURE() << "date or time out of range: " << line;
      continue;
    }
    if (*end_minute < *start_minute) *end_minute += 24 * 60;  // crossed midnight
    LoggedEntry entry{m[1].str(), *start_minute, *end_minute,
                      duration_hours * 60 + duration_minutes};
    EXPECT_EQ(entry.duration, entry.end - entry.start) << "duration is not end - start: " << line;
    entries.push_back(entry);
  }
  return entries;
}

// Whether `minute` lies in [from, to]: the moment a logged time was taken is
// known only to lie between two readings of the clock in the test.
::testing::AssertionResult Between(long long minute, long long from, long long to) {
  if (minute >= from && minute <= to) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << MinuteText(minute) << " is not within " << MinuteText(from) << " .. " << MinuteText(to);
}

std::size_t LineCount(const std::wstring& path) {
  const std::string text = ReadFileBytes(path);
  std::size_t lines = 0;
  for (std::size_t at = text.find("\r\n"); at != std::string::npos;
       at = text.find("\r\n", at + 2)) {
    ++lines;
  }
  return lines;
}

bool FileExists(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// --- Tovik's windows ----------------------------------------------------------------

// Once tovik has handled everything before (a click's command may still be running),
// moves the pointer over button 1 and then over `button` (see HoverUntil); whether the
// status panel then shows each one's text.
::testing::AssertionResult HoverShows(Tovik& tovik, int button, const std::wstring& text) {
  HWND panel = tovik.Control(kStatusPanelId);
  if (!tovik.process().WaitIdle()) {
    return ::testing::AssertionFailure() << "tovik does not come to rest";
  }
  ::testing::AssertionResult shown = HoverUntil(
      tovik.Button(kOpenProjectButton), [&] { return WindowTextOf(panel) == L"Open Project"; });
  if (!shown) {
    return ::testing::AssertionFailure()
           << "button 1 shows " << Narrow(WindowTextOf(panel)) << "; " << shown.message();
  }
  shown = HoverUntil(tovik.Button(button), [&] { return WindowTextOf(panel) == text; });
  if (!shown) {
    return ::testing::AssertionFailure() << "button " << button << " shows "
                                         << Narrow(WindowTextOf(panel)) << "; " << shown.message();
  }
  return ::testing::AssertionSuccess();
}

// Who would get a click at the centre of `hwnd`, where the pointer is, and
// tovik's visible windows: for failure messages.
std::string UnderPointer(HWND hwnd) {
  RECT r;
  GetWindowRect(hwnd, &r);
  HWND under = WindowFromPoint({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
  HWND top = under ? GetAncestor(under, GA_ROOT) : nullptr;
  POINT pointer{};
  GetCursorPos(&pointer);
  std::string text = "centre (" + std::to_string((r.left + r.right) / 2) + "," +
                     std::to_string((r.top + r.bottom) / 2) + ") is in \"" +
                     Narrow(WindowTextOf(top)) + "\" (" + Narrow(ClassOf(top)) + "); pointer at (" +
                     std::to_string(pointer.x) + "," + std::to_string(pointer.y) +
                     "); foreground: \"" + Narrow(WindowTextOf(GetForegroundWindow())) +
                     "\"; windows:";
  DWORD process = 0;
  GUITHREADINFO gui{};
  gui.cbSize = sizeof gui;
  if (GetGUIThreadInfo(GetWindowThreadProcessId(hwnd, &process), &gui)) {
    text += " capture: " + (gui.hwndCapture ? Narrow(ClassOf(gui.hwndCapture)) : "none") + ";";
  }
  for (HWND w : WindowsOf(process)) {
    text += " \"" + Narrow(WindowTextOf(w)) + "\" (" + Narrow(ClassOf(w)) + ")";
    if (HWND message = GetDlgItem(w, 0xFFFF))
      text += " saying \"" + Narrow(WindowTextOf(message)) + "\"";
  }
  return text;
}

// Leaves through the exit dialog's "Close Tovik Only"; true once tovik has ended.
::testing::AssertionResult LeaveThroughExitDialog(Tovik& tovik) {
  ::testing::AssertionResult clicked = ClickOn(tovik.Button(kExitButton));
  if (!clicked) return clicked;
  HWND dialog = nullptr;
  if (!WaitFor([&] { return (dialog = ExitDialogOf(tovik)) != nullptr; })) {
    return ::testing::AssertionFailure() << "no exit dialog";
  }
  HWND close_only = GetDlgItem(dialog, kCloseOnlyId);
  const std::string before = UnderPointer(close_only);
  clicked = ClickOn(close_only);
  if (!clicked) return clicked;
  if (!tovik.process().Wait()) {
    return ::testing::AssertionFailure() << "tovik still runs; before the click " << before
                                         << "; now " << UnderPointer(close_only);
  }
  return ::testing::AssertionSuccess();
}

// Leaves through the toolbar window's own close command.
bool LeaveThroughCloseCommand(Tovik& tovik) {
  PostMessageW(tovik.toolbar(), WM_SYSCOMMAND, SC_CLOSE, 0);
  return tovik.process().Wait().has_value();
}

// The characters the design environment should receive for opening `path`:
// Alt+F, O, the path exactly as chosen, Enter.
std::vector<std::string> OpenKeysFor(const std::wstring& path) {
  std::vector<std::string> chars = {"Alt+F", "O"};
  for (char c : Narrow(path)) chars.push_back(c == ' ' ? "{Space}" : std::string(1, c));
  chars.push_back("{Enter}");
  return chars;
}

using WorkingDayWineTest = LoggedProjectsTest;

TEST_F(WorkingDayWineTest, OpenPauseResumeSwitchAndLeaveLogsEachStretch) {
  const std::wstring ledger_name = L"Ledger.MAK";
  // Every character that the send-keys notation treats specially.
  const std::wstring tally_name = L"tally~(v2) 100%+^{x}[y].mak";
  const std::wstring ledger = MakeProject(ledger_name);
  const std::wstring tally = MakeProject(tally_name);
  StandIn ide;
  ASSERT_NE(ide.window(), nullptr);
  Tovik tovik;
  ASSERT_NE(tovik.toolbar(), nullptr);
  EXPECT_FALSE(IsWindowEnabled(tovik.Button(kPauseButton)));

  // Open the first project.
  const long long open_ledger = MinuteNow();
  HWND dialog = ClickOpenProject(tovik);
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(ChooseFile(dialog, ledger));
  ASSERT_TRUE(WaitFor([&] { return IsWindowEnabled(tovik.Button(kPauseButton)); }));
  const long long ledger_running = MinuteNow();
  ASSERT_TRUE(WaitFor([&] { return ide.Values("open").size() == 1; })) << ide.Raw();
  EXPECT_EQ(ide.Values("open"), std::vector<std::string>{Narrow(ledger)});
  EXPECT_EQ(ide.Typed(), OpenKeysFor(ledger)) << ide.Raw();
  EXPECT_EQ(WindowTextOf(tovik.toolbar()), TitleFor(ledger_name));
  // The design environment keeps the activation.
  EXPECT_EQ(GetForegroundWindow(), ide.window());
  EXPECT_EQ(WindowTextOf(tovik.Control(kClockStateId)), L"Pause Clock");
  // The running entry is only in memory; the missing log was created empty.
  EXPECT_TRUE(FileExists(log_path_));
  EXPECT_EQ(ReadFileBytes(log_path_), "");

  // Pause: the first stretch is written.
  const long long pause = MinuteNow();
  ASSERT_TRUE(ClickOn(tovik.Button(kPauseButton)));
  ASSERT_TRUE(WaitFor([&] { return LineCount(log_path_) == 1; }));
  const long long paused = MinuteNow();
  EXPECT_EQ(WindowTextOf(tovik.Control(kClockStateId)), L"Unpause");
  EXPECT_TRUE(HoverShows(tovik, kPauseButton, L"Clock is Stopped"));
  EXPECT_TRUE(IsWindowEnabled(tovik.Button(kPauseButton)));

  // Resume: a new entry runs, nothing is written yet.
  const long long resume = MinuteNow();
  ASSERT_TRUE(ClickOn(tovik.Button(kPauseButton)));
  ASSERT_TRUE(WaitFor([&] { return WindowTextOf(tovik.Control(kClockStateId)) == L"Pause Clock"; }))
      << UnderPointer(tovik.Button(kPauseButton));
  RoundTrip(tovik);
  EXPECT_EQ(LineCount(log_path_), 1u);

  // Switch: the second stretch ends when the dialog appears, before a file is chosen.
  const long long switch_started = MinuteNow();
  dialog = ClickOpenProject(tovik);
  ASSERT_NE(dialog, nullptr);
  const long long dialog_shown = MinuteNow();
  EXPECT_EQ(LineCount(log_path_), 2u);
  ASSERT_TRUE(ChooseFile(dialog, tally));
  ASSERT_TRUE(WaitFor([&] { return WindowTextOf(tovik.toolbar()) == TitleFor(tally_name); }))
      << Narrow(WindowTextOf(tovik.toolbar()));
  ASSERT_TRUE(WaitFor([&] { return ide.Values("open").size() == 2; })) << ide.Raw();
  EXPECT_EQ(ide.Values("open"), (std::vector<std::string>{Narrow(ledger), Narrow(tally)}));
  std::vector<std::string> keys = OpenKeysFor(ledger);
  for (const std::string& c : OpenKeysFor(tally)) keys.push_back(c);
  EXPECT_EQ(ide.Typed(), keys) << ide.Raw();
  EXPECT_EQ(ide.Values("command"), (std::vector<std::string>{"OpenProject", "OpenProject"}));
  RoundTrip(tovik);
  EXPECT_EQ(LineCount(log_path_), 2u);

  // Leave: the last stretch is written.
  const long long leave = MinuteNow();
  ASSERT_TRUE(LeaveThroughExitDialog(tovik));
  const long long left = MinuteNow();
  EXPECT_EQ(ide.Values("command").size(), 2u) << "Close Tovik Only sent keys: " << ide.Raw();

  const std::vector<LoggedEntry> entries = ReadLoggedEntries(log_path_);
  ASSERT_EQ(entries.size(), 3u) << ReadFileBytes(log_path_);
  EXPECT_EQ(entries[0].project, Narrow(ledger_name));
  EXPECT_EQ(entries[1].project, Narrow(ledger_name));
  EXPECT_EQ(entries[2].project, Narrow(tally_name));
  EXPECT_TRUE(Between(entries[0].start, open_ledger, ledger_running));
  EXPECT_TRUE(Between(entries[0].end, pause, paused));
  EXPECT_TRUE(Between(entries[1].start, resume, switch_started));
  EXPECT_TRUE(Between(entries[1].end, switch_started, dialog_shown));
  EXPECT_TRUE(Between(entries[2].start, dialog_shown, left));
  EXPECT_TRUE(Between(entries[2].end, leave, left));
  EXPECT_LE(entries[0].end, entries[1].start);
  EXPECT_LE(entries[1].end, entries[2].start);
}

TEST_F(WorkingDayWineTest, CancellingTheDialogKeepsTheProjectAndItsClock) {
  const std::wstring ledger = MakeProject(L"Ledger.MAK");
  MakeProject(L"Other.MAK");
  StandIn ide;
  ASSERT_NE(ide.window(), nullptr);
  Tovik tovik;
  ASSERT_NE(tovik.toolbar(), nullptr);

  const long long open = MinuteNow();
  HWND dialog = ClickOpenProject(tovik);
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(ChooseFile(dialog, ledger));
  ASSERT_TRUE(WaitFor([&] { return IsWindowEnabled(tovik.Button(kPauseButton)); }));
  const long long running = MinuteNow();
  ASSERT_TRUE(WaitFor([&] { return ide.Values("open").size() == 1; })) << ide.Raw();

  dialog = ClickOpenProject(tovik);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(LineCount(log_path_), 1u) << "the stretch is not closed when the dialog appears";
  ASSERT_TRUE(CancelFileDialog(dialog));
  RoundTrip(tovik);
  EXPECT_EQ(WindowTextOf(tovik.toolbar()), TitleFor(L"Ledger.MAK"));
  EXPECT_EQ(WindowTextOf(tovik.Control(kClockStateId)), L"Pause Clock");
  EXPECT_TRUE(IsWindowEnabled(tovik.Button(kPauseButton)));
  EXPECT_TRUE(HoverShows(tovik, kPauseButton, L"Clock is Running"));
  // The design environment was told nothing more.
  EXPECT_EQ(ide.Values("open").size(), 1u);
  EXPECT_EQ(ide.Values("command").size(), 1u) << ide.Raw();

  const long long leave = MinuteNow();
  ASSERT_TRUE(LeaveThroughCloseCommand(tovik));
  const long long left = MinuteNow();
  // The stretch closed when the dialog appeared goes on until the exit.
  const std::vector<LoggedEntry> entries = ReadLoggedEntries(log_path_);
  ASSERT_EQ(entries.size(), 1u) << ReadFileBytes(log_path_);
  EXPECT_EQ(entries[0].project, "Ledger.MAK");
  EXPECT_TRUE(Between(entries[0].start, open, running));
  EXPECT_TRUE(Between(entries[0].end, leave, left));
}

TEST_F(WorkingDayWineTest, WithoutTheIdeOpenProjectSaysSoShowsNoDialogAndKeepsTheClock) {
  const std::wstring ledger = MakeProject(L"Ledger.MAK");
  Tovik tovik;
  ASSERT_NE(tovik.toolbar(), nullptr);
  const auto expect_not_running_and_no_dialog = [&] {
    ASSERT_TRUE(ClickOn(tovik.Button(kOpenProjectButton)));
    const auto box = WaitForMessageBox(tovik.process().id());
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(box->text, L"Visual Basic is not running");
    EXPECT_EQ(box->title, L"");
    EXPECT_EQ(FileDialogOf(tovik), nullptr);
    box->Press();
    ASSERT_TRUE(WaitFor([&] { return !FindMessageBox(tovik.process().id()); }));
    // Once the click is handled to the end, still no dialog.
    RoundTrip(tovik);
    EXPECT_EQ(FileDialogOf(tovik), nullptr);
    EXPECT_TRUE(WindowsOf(tovik.process().id(), L"#32770").empty());
  };

  {
    SCOPED_TRACE("before any project");
    expect_not_running_and_no_dialog();
    EXPECT_EQ(WindowTextOf(tovik.toolbar()), L"Tovik");
    EXPECT_FALSE(IsWindowEnabled(tovik.Button(kPauseButton)));
    EXPECT_FALSE(FileExists(log_path_));
  }

  const long long open = MinuteNow();
  StandIn ide;
  ASSERT_NE(ide.window(), nullptr);
  HWND dialog = ClickOpenProject(tovik);
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(ChooseFile(dialog, ledger));
  ASSERT_TRUE(WaitFor([&] { return IsWindowEnabled(tovik.Button(kPauseButton)); }));
  const long long running = MinuteNow();
  ASSERT_TRUE(WaitFor([&] { return ide.Values("open").size() == 1; })) << ide.Raw();
  ide.Quit();

  {
    SCOPED_TRACE("after the design environment has gone");
    expect_not_running_and_no_dialog();
    EXPECT_EQ(WindowTextOf(tovik.toolbar()), TitleFor(L"Ledger.MAK"));
    // The running entry was not closed.
    EXPECT_EQ(ReadFileBytes(log_path_), "");
    EXPECT_EQ(WindowTextOf(tovik.Control(kClockStateId)), L"Pause Clock");
  }

  const long long leave = MinuteNow();
  ASSERT_TRUE(LeaveThroughExitDialog(tovik));
  const long long left = MinuteNow();
  const std::vector<LoggedEntry> entries = ReadLoggedEntries(log_path_);
  ASSERT_EQ(entries.size(), 1u) << ReadFileBytes(log_path_);
  EXPECT_TRUE(Between(entries[0].start, open, running));
  EXPECT_TRUE(Between(entries[0].end, leave, left));
}

TEST_F(WorkingDayWineTest, AnUnreadableLogIsReportedNeverOverwrittenAndCanBeCorrected) {
  struct Case {
    const char* what;
    const wchar_t* name;  // the log's path inside a new folder
    std::function<void(const std::wstring& path)> make;
  };
  const std::string malformed =
      "\"LEDGER.MAK\",\"03-14-1995\",\"09:05\",\"11:47\",\"02:42\"\r\n"
      "\"LEDGER.MAK\",\"03-15-1995\",\"09:05\r\n";
  const Case cases[] = {
      {"a folder where the log should be", L"tovik.log",
       [](const std::wstring& path) { CreateDirectoryW(path.c_str(), nullptr); }},
      {"a log in a missing folder", L"absent\\tovik.log", [](const std::wstring&) {}},
      {"a malformed log", L"tovik.log",
       [&](const std::wstring& path) { WriteFileBytes(path, malformed); }},
  };
  const std::wstring ledger = MakeProject(L"Ledger.MAK");
  StandIn ide;
  ASSERT_NE(ide.window(), nullptr);

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::wstring bad_log = NewTempFolder(L"badlog") + L"\\" + c.name;
    c.make(bad_log);
    const std::string bad_bytes = ReadFileBytes(bad_log);
    const DWORD bad_attributes = GetFileAttributesW(bad_log.c_str());
    const std::wstring good_log = NewTempFolder(L"goodlog") + L"\\hours.log";
    WriteSettings({{"VB Path", ""}, {"Log File", Narrow(bad_log)}});
    Tovik tovik;
    ASSERT_NE(tovik.toolbar(), nullptr);

    HWND dialog = ClickOpenProject(tovik);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(ChooseFile(dialog, ledger));
    const auto box = WaitForMessageBox(tovik.process().id());
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(box->text, kLogProblemText);
    EXPECT_EQ(box->title, L"Tovik");
    EXPECT_EQ(ConfigDialogOf(tovik), nullptr) << "the configuration shows before the message";
    box->Press();

    // Then the configuration dialog, with the focus in its log file box.
    HWND config = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (config = ConfigDialogOf(tovik)) != nullptr; }));
    HWND log_box = GetDlgItem(config, kLogBoxId);
    EXPECT_TRUE(WaitFor([&] { return FocusOf(config) == log_box; }));
    // The project counts as opened; the clock shows running although nothing is timed.
    EXPECT_EQ(WindowTextOf(tovik.toolbar()), TitleFor(L"Ledger.MAK"));
    EXPECT_TRUE(IsWindowEnabled(tovik.Button(kPauseButton)));

    // Pausing writes nothing to the log that could not be read.
    ASSERT_TRUE(ClickOn(tovik.Button(kPauseButton)));
    ASSERT_TRUE(WaitFor([&] { return WindowTextOf(tovik.Control(kClockStateId)) == L"Unpause"; }))
        << UnderPointer(tovik.Button(kPauseButton));
    RoundTrip(tovik);
    EXPECT_FALSE(FindMessageBox(tovik.process().id()).has_value());
    EXPECT_EQ(ReadFileBytes(bad_log), bad_bytes);

    // The programmer corrects the path, saves, and unpauses: timing starts.
    SendMessageW(log_box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(good_log.c_str()));
    const std::string before_save = UnderPointer(GetDlgItem(config, kConfigSaveId));
    ASSERT_TRUE(ClickOn(GetDlgItem(config, kConfigSaveId)));
    ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(config); }))
        << "before the click " << before_save << "; now "
        << UnderPointer(GetDlgItem(config, kConfigSaveId));
    const long long resume = MinuteNow();
    ASSERT_TRUE(ClickOn(tovik.Button(kPauseButton)));
    ASSERT_TRUE(WaitFor([&] {
      return WindowTextOf(tovik.Control(kClockStateId)) == L"Pause Clock";
    })) << UnderPointer(tovik.Button(kPauseButton));
    RoundTrip(tovik);
    EXPECT_FALSE(FindMessageBox(tovik.process().id()).has_value());

    const long long leave = MinuteNow();
    ASSERT_TRUE(LeaveThroughCloseCommand(tovik));
    const long long left = MinuteNow();
    EXPECT_EQ(ReadFileBytes(bad_log), bad_bytes);
    EXPECT_EQ(GetFileAttributesW(bad_log.c_str()), bad_attributes);
    const std::vector<LoggedEntry> entries = ReadLoggedEntries(good_log);
    ASSERT_EQ(entries.size(), 1u) << ReadFileBytes(good_log);
    EXPECT_EQ(entries[0].project, "Ledger.MAK");
    EXPECT_TRUE(Between(entries[0].start, resume, left));
    EXPECT_TRUE(Between(entries[0].end, leave, left));
  }
}

}  // namespace
}  // namespace tovik::wine
