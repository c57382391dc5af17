// Time reports of the real tovik.exe under Wine: "Time Reports" on a prepared
// log, the general and detailed reports read from the viewer's window and
// copied to the clipboard, the billing statement typed into Wine's own
// Notepad and printed through the tests' PDF printer, and runs abandoned on a
// date that cannot be read.
#include <windows.h>

#include <gtest/gtest.h>
#include <tlhelp32.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/windows/support/ClipPeer.h"
#include "tests/windows/support/Printouts.h"
#include "tests/windows/support/TovikDriver.h"
#include "tests/windows/support/TovikWindows.h"

namespace tovik::wine {
namespace {

constexpr int kTimeReportsButton = 11;
// The report dates window's controls (100 + their place in its creation order).
constexpr int kFromBoxId = 102;
constexpr int kThroughBoxId = 104;
constexpr int kProjectBoxId = 105;
constexpr int kGeneralReportId = 109;
constexpr int kDetailedReportId = 110;
constexpr int kNotepadStatementId = 111;
constexpr int kPrinterStatementId = 112;
constexpr int kReportCancelId = 113;
// The viewer's report text and its focus holder "Command1".
constexpr int kReportTextId = 103;
constexpr int kFocusHolderId = 104;

std::string Blanks(std::size_t count) {
  return std::string(count, ' ');
}
// Pads only and does not cut: "ab" at width 5 gains three blanks, while a name longer than its
// column comes back unchanged and the next column follows it directly.
std::string Padded(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : text + Blanks(width - text.size());
}
// Changes ASCII letters only, by the fixed distance of 32 between the cases; digits, braces and
// the plus sign stay as they are.
std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; });
  return text;
}

// Asks the control by message because GetWindowText does not fetch the text of a control in
// another process. The length excludes the terminator, so the buffer has one extra character,
// which is cut off again afterwards.
std::wstring TextOf(HWND control) {
  const int length = static_cast<int>(SendMessageW(control, WM_GETTEXTLENGTH, 0, 0));
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  SendMessageW(control, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(length));
  return text;
}

// Running processes of this program name.
std::vector<DWORD> ProcessesNamed(const std::wstring& name) {
  std::vector<DWORD> ids;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  // A failed snapshot gives the same empty list as no matching process.
  if (snapshot == INVALID_HANDLE_VALUE) return ids;
  PROCESSENTRY32W entry{};
  // Process32FirstW fails unless the structure's size is filled in beforehand.
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot, &entry); more;
       more = Process32NextW(snapshot, &entry)) {
    if (_wcsicmp(entry.szExeFile, name.c_str()) == 0) ids.push_back(entry.th32ProcessID);
  }
  CloseHandle(snapshot);
  return ids;
}

void EndProcess(DWORD id) {
  // SYNCHRONIZE is needed for the wait below: termination is only started by TerminateProcess, and
  // the process may linger for a moment. A process that has already gone cannot be opened and is
  // skipped.
  if (HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id)) {
    TerminateProcess(process, 0);
    WaitForSingleObject(process, 10000);
    CloseHandle(process);
  }
}

// Ends the Notepads a test started, whatever became of the test.
class NotepadsStarted {
 public:
  // Remembers the Notepads that were already running, so the object has to be created before tovik
  // can start one. Those earlier processes are then left alone at the end.
  NotepadsStarted() : before_(ProcessesNamed(L"notepad.exe")) {}
  ~NotepadsStarted() {
    for (DWORD id : New()) EndProcess(id);
  }
  // Takes a fresh listing on each call and drops the remembered IDs: with 10 remembered and 10 and
  // 24 running, the result is 24. Callers can therefore poll it until the new process shows up.
  std::vector<DWORD> New() const {
    std::vector<DWORD> now = ProcessesNamed(L"notepad.exe"), added;
    for (DWORD id : now) {
      if (std::find(before_.begin(), before_.end(), id) == before_.end()) added.push_back(id);
    }
    return added;
  }

 private:
  std::vector<DWORD> before_;
};

class TimeReports : public LoggedProjectsTest {
 protected:
  void SetUp() override {
    StartLogAndProjects({{"Billing Rate", "4.50"}});
    // A name unique to this run, with characters that the keystroke
    // notation reads as commands.
    odd_ = "Tool{" + std::to_string(10000 + GetTickCount64() % 90000) + "}+x.mak";
    // The expected layouts depend on the name lengths. This one exceeds the name columns of 15, 20
    // and 25 characters, so no padding follows it. odd_ has 17 characters, as its number always
    // has five digits: it overflows the 15 column but fits the other two.
    ASSERT_EQ(long_.size(), 34u);
    // Each entry covers a case: one crosses midnight, two spell the same project in different
    // case, and the last lies outside the range that the reports use. Within 03-13 to 03-14 the
    // durations are 162, 30, 9 and 19 minutes, 220 in total.
    WriteFileBytes(log_path_,
                   "\"LEDGER.MAK\",\"03-13-1995\",\"09:05\",\"11:47\",\"02:42\"\r\n"
                   "\"" +
                       odd_ +
                       "\",\"03-14-1995\",\"23:50\",\"00:20\",\"00:30\"\r\n"
                       "\"" +
                       long_ +
                       "\",\"03-14-1995\",\"13:00\",\"13:09\",\"00:09\"\r\n"
                       "\"ledger.mak\",\"03-14-1995\",\"14:00\",\"14:19\",\"00:19\"\r\n"
                       "\"LEDGER.MAK\",\"03-20-1995\",\"08:00\",\"09:00\",\"01:00\"\r\n");
  }

  // Presses Time Reports and returns the report dates window (nullptr with a failure).
  HWND OpenReportDates(Tovik& tovik) {
    return ClickButtonFor(
        tovik, kTimeReportsButton,
        [&]() -> HWND {
          for (HWND hwnd : tovik.Windows(L"Tovik")) {
            HWND combo = GetDlgItem(hwnd, kProjectBoxId);
            // Several windows can match the title, so the right one is recognised by its controls:
            // not the toolbar, a combo box under the project ID and a Cancel button.
            if (hwnd != tovik.toolbar() && combo && ClassOf(combo) == L"ComboBox" &&
                GetDlgItem(hwnd, kReportCancelId)) {
              return hwnd;
            }
          }
          return nullptr;
        },
        "the report dates window");
  }

  // Opens the window, types the range and presses the output's button; true
  // once tovik has handled the click (the run is one handler) and hidden the window.
  ::testing::AssertionResult RunReport(Tovik& tovik, const std::string& from,
                                       const std::string& through, int button) {
    HWND window = OpenReportDates(tovik);
    if (!window) return ::testing::AssertionFailure() << "no report dates window";
    // WM_SETTEXT is sent, not posted, so tovik has taken the text before the temporary wide string
    // is destroyed at the end of the statement.
    SendMessageW(GetDlgItem(window, kFromBoxId), WM_SETTEXT, 0,
                 reinterpret_cast<LPARAM>(Widen(from).c_str()));
    SendMessageW(GetDlgItem(window, kThroughBoxId), WM_SETTEXT, 0,
                 reinterpret_cast<LPARAM>(Widen(through).c_str()));
    const ::testing::AssertionResult clicked = ClickOn(GetDlgItem(window, button));
    if (!clicked) return clicked;
    if (!WaitFor([&] { return !IsWindowVisible(window); })) {
      return ::testing::AssertionFailure() << "the report dates window stayed shown";
    }
    // The window can disappear while the click's handler is still producing the report, so being
    // hidden alone does not mean that the run is over.
    RoundTrip(tovik);
    return ::testing::AssertionSuccess();
  }

  // The viewer's report text once the viewer shows one that begins with `first_line`.
  std::string ViewerText(Tovik& tovik, const std::string& first_line) {
    // Searches for the heading anywhere in the text, since the general report starts with an empty
    // line. The last text read is returned even when the wait fails, so the caller's comparison
    // shows it. As a side effect viewer_ is set, which the keyboard and copy steps rely on.
    std::string text;
    WaitFor([&] {
      for (HWND viewer : tovik.Windows(L"Quillmere")) {
        viewer_ = viewer;
        text = Narrow(TextOf(GetDlgItem(viewer, kReportTextId)));
      }
      return text.find(first_line) != std::string::npos;
    });
    return text;
  }

  // Hours are summed per project regardless of case: LEDGER.MAK has 162 + 19 = 181 minutes, or
  // 3.02 hours. The total is 220 minutes, or 3.67 hours. The bill uses the unrounded hours: 220 /
  // 60 * 4.50 is 16.50, whereas 3.67 * 4.50 would give 16.515.
  std::string GeneralReport() const {
    return "\r\n"
           "GENERAL TIME REPORT\r\n"
           "\r\n"
           "03-13-1995 Through 03-14-1995\r\n"
           "\r\n"
           "LEDGER.MAK               3.02 Hours\r\n" +
           Padded(Upper(odd_), 25) + "0.50 Hours\r\n" + Upper(long_) +
           "0.15 Hours\r\n"
           "\r\n" +
           std::string(43, '-') +
           "\r\n"
           "           Total Time =  3.67 Hours\r\n"
           "\r\n"
           "Billed at $4.50 per hour = $16.50\r\n";
  }

  // Lists each entry in log order instead of summing by project, so the ledger appears twice, in
  // capitals both times. Names are padded to 15 characters; the two longer ones run straight into
  // their dates.
  std::string DetailedReport() const {
    return "DETAILED TIME REPORT\r\n"
           "\r\n"
           "03-13-1995 Through 03-14-1995\r\n"
           "\r\n"
           "LEDGER.MAK     03-13-1995   09:05   11:47   02:42\r\n" +
           Padded(Upper(odd_), 15) + "03-14-1995   23:50   00:20   00:30\r\n" + Upper(long_) +
           "03-14-1995   13:00   13:09   00:09\r\n"
           "LEDGER.MAK     03-14-1995   14:00   14:19   00:19\r\n" +
           std::string(50, '-') +
           "\r\n"
           "                  Total Time (hrs.tenths) =  3.67\r\n"
           "\r\n"
           "Billed at $4.50 per hour = $16.50\r\n";
  }

  // Unlike the viewer's reports, the statement keeps names as stored, so "ledger.mak" stays in
  // lower case. Names are padded to 20 characters and tabs separate the columns. Every line, the
  // last included, ends in CR LF.
  std::string NotepadStatement() const {
    const std::vector<std::string> lines = {
        " ",
        Blanks(25) + "TIME REPORT" + Blanks(6),
        Blanks(15) + "03-13-1995   Through   03-14-1995",
        " ",
        "Billed to: ",
        "Address  : ",
        "City, State Zip :",
        " ",
        "LEDGER.MAK          \t03-13-1995\t 02:42",
        Padded(odd_, 20) + "\t03-14-1995\t 00:30",
        long_ + "\t03-14-1995\t 00:09",
        "ledger.mak          \t03-14-1995\t 00:19",
        std::string(54, '_'),
        " ",
        Blanks(27) + "Total Time =  3.67 Hours",
        "",
        Blanks(12) + "Billed at $4.50 per hour =  $16.50",
        " ",
        Blanks(27) + "Tax " + std::string(22, '_'),
        " ",
        Blanks(20) + "Amount Due " + std::string(22, '_'),
        " ",
        "Payable to: ",
    };
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
  }

  std::string odd_;
  const std::string long_ = "Long_project_name_34_character.mak";
  HWND viewer_ = nullptr;
};

TEST_F(TimeReports, GeneralAndDetailedReportsAreShownAndCopied) {
  Tovik tovik;
  ASSERT_NE(tovik.toolbar(), nullptr);

  HWND window = OpenReportDates(tovik);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(TextOf(GetDlgItem(window, kFromBoxId)), L"03-13-1995") << "the whole log's range";
  EXPECT_EQ(TextOf(GetDlgItem(window, kThroughBoxId)), L"03-20-1995");
  HWND projects = GetDlgItem(window, kProjectBoxId);
  // The log has four spellings of names, but LEDGER.MAK and ledger.mak count as one project, which
  // leaves three besides the "All Projects" entry.
  EXPECT_EQ(SendMessageW(projects, CB_GETCOUNT, 0, 0), 4) << "All Projects and three projects";
  EXPECT_EQ(TextOf(projects), L"All Projects");
  // This opening only checks the defaults. The window is cancelled and seen to be hidden so that
  // RunReport can open it afresh.
  ASSERT_TRUE(ClickOn(GetDlgItem(window, kReportCancelId)));
  ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(window); }));

  ASSERT_TRUE(RunReport(tovik, "03-13-1995", "3/14/1995", kGeneralReportId));
  const std::string general = GeneralReport();
  std::string shown = ViewerText(tovik, "GENERAL TIME REPORT");
  // The range as typed heads the report.
  std::string expected = general;
  // The general report has no dates beside its entries, so the first match is the one in the
  // heading. Both spellings of the date must select the same entries, which is why nothing else
  // changes.
  expected.replace(expected.find("03-14-1995"), 10, "3/14/1995");
  EXPECT_EQ(shown, expected);

  ASSERT_TRUE(RunReport(tovik, "03-13-1995", "03-14-1995", kDetailedReportId));
  shown = ViewerText(tovik, "DETAILED TIME REPORT");
  EXPECT_EQ(shown, DetailedReport()) << "only the second report";

  // "&Copy" from the viewer's menu bar: the text arrives with its CR LF line ends.
  ASSERT_NE(viewer_, nullptr);
  SetForegroundWindow(viewer_);
  // Simulated keys go to whichever window is in front, so both the foreground and the focus are
  // awaited before the chord is pressed.
  ASSERT_TRUE(WaitFor([&] { return GetForegroundWindow() == viewer_; }));
  EXPECT_TRUE(WaitFor([&] { return FocusOf(viewer_) == GetDlgItem(viewer_, kFocusHolderId); }))
      << "the focus is in " << Narrow(ClassOf(FocusOf(viewer_)));
  PressChord('C', {VK_MENU});  // Alt+C: the menu bar's access key
  // The copy happens some time after the key press, so the clipboard is read again, each time by a
  // separate process, until the report is there.
  ASSERT_TRUE(WaitFor([&] { return cliptest::RunClipPeer(L"get").output == DetailedReport(); }))
      << cliptest::RunClipPeer(L"get").output;
}

// A key as a real key press, with Ctrl held when asked.
void PressKey(WORD key, bool ctrl = false) {
  // The events are collected in the order Ctrl down, key down, key up, Ctrl up and handed over in
  // a single SendInput call, so that other input cannot slip in between and Ctrl is not left held.
  std::vector<INPUT> keys;
  const auto add = [&](WORD vk, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    // Navigation keys are extended keys on the keyboard.
    if (vk != VK_CONTROL && vk != VK_ESCAPE) input.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
    keys.push_back(input);
  };
  if (ctrl) add(VK_CONTROL, false);
  add(key, false);
  add(key, true);
  if (ctrl) add(VK_CONTROL, true);
  SendInput(static_cast<UINT>(keys.size()), keys.data(), sizeof(INPUT));
}

TEST_F(TimeReports, TheKeyboardScrollsALongReportAndEscClosesTheViewer) {
  std::string log;
  const std::string entry = "\"LEDGER.MAK\",\"03-14-1995\",\"09:00\",\"09:01\",\"00:01\"\r\n";
  // 200 entries make the report much longer than one page, so there is room for the Ctrl+End
  // check, which expects to move more than 100 lines beyond the first page.
  for (int i = 0; i < 200; ++i) log += entry;
  WriteFileBytes(log_path_, log);
  Tovik tovik;
  ASSERT_NE(tovik.toolbar(), nullptr);
  ASSERT_TRUE(RunReport(tovik, "03-14-1995", "03-14-1995", kDetailedReportId));
  ASSERT_NE(ViewerText(tovik, "DETAILED TIME REPORT").find("LEDGER.MAK"), std::string::npos);
  ASSERT_NE(viewer_, nullptr);
  HWND text = GetDlgItem(viewer_, kReportTextId);
  const auto first_line = [&] { return SendMessageW(text, EM_GETFIRSTVISIBLELINE, 0, 0); };
  SetForegroundWindow(viewer_);
  ASSERT_TRUE(WaitFor([&] { return GetForegroundWindow() == viewer_; }));
  ASSERT_TRUE(WaitFor([&] { return FocusOf(viewer_) == GetDlgItem(viewer_, kFocusHolderId); }));
  ASSERT_EQ(first_line(), 0);

  PressKey(VK_NEXT);
  ASSERT_TRUE(WaitFor([&] { return first_line() > 1; })) << "PgDn scrolls a page";
  // How many lines a page holds depends on the window and its font, so the following steps are
  // measured from the position actually reached.
  const LRESULT after_page = first_line();
  PressKey(VK_DOWN);
  ASSERT_TRUE(WaitFor([&] { return first_line() == after_page + 1; })) << first_line();
  PressKey(VK_END, true);
  ASSERT_TRUE(WaitFor([&] { return first_line() > after_page + 100; })) << first_line();
  PressKey(VK_HOME, true);
  ASSERT_TRUE(WaitFor([&] { return first_line() == 0; })) << first_line();
  EXPECT_EQ(FocusOf(viewer_), GetDlgItem(viewer_, kFocusHolderId)) << "the focus stays put";

  PressKey(VK_ESCAPE);
  EXPECT_TRUE(WaitFor([&] { return !IsWindowVisible(viewer_); })) << "Esc runs Exit";
}

TEST_F(TimeReports, EnterInFromMovesToThroughAndEnterThereRunsTheGeneralReport) {
  Tovik tovik;
  ASSERT_NE(tovik.toolbar(), nullptr);
  HWND window = OpenReportDates(tovik);
  ASSERT_NE(window, nullptr);
  HWND from = GetDlgItem(window, kFromBoxId);
  HWND through = GetDlgItem(window, kThroughBoxId);
  // Only Through is changed, because its default is 03-20-1995 and would bring in the last entry.
  // From keeps its default, which already matches the expected report.
  SendMessageW(through, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"03-14-1995"));
  ASSERT_TRUE(ClickOn(from));
  ASSERT_TRUE(WaitFor([&] { return FocusOf(window) == from; }));
  // The first Enter should only move the focus. Waiting for the move before the second one ensures
  // that it lands in Through, where it starts the report.
  TypeKeys(L"\n");
  ASSERT_TRUE(WaitFor([&] { return FocusOf(window) == through; }))
      << "the focus is in " << Narrow(ClassOf(FocusOf(window)));
  EXPECT_EQ(TextOf(from), L"03-13-1995") << "the key is discarded";
  TypeKeys(L"\n");
  EXPECT_EQ(ViewerText(tovik, "GENERAL TIME REPORT"), GeneralReport());
  EXPECT_FALSE(IsWindowVisible(window));
}

TEST_F(TimeReports, TheNotepadStatementIsTypedIntoANewNotepad) {
  // Declared before tovik so that the list of running Notepads is taken first. Locals are
  // destroyed in reverse order, so tovik is gone before the new Notepads are ended.
  NotepadsStarted notepads;
  Tovik tovik;
  ASSERT_NE(tovik.toolbar(), nullptr);
  ASSERT_TRUE(RunReport(tovik, "03-13-1995", "03-14-1995", kNotepadStatementId));
  // The new process may take a moment to be listed.
  std::vector<DWORD> started;
  ASSERT_TRUE(WaitFor([&] {
    started = notepads.New();
    return !started.empty();
  })) << "no Notepad started by the run";
  EXPECT_EQ(started.size(), 1u) << "one Notepad started by the run";
  const DWORD notepad = started[0];
  HWND edit = nullptr;
  const std::string expected = NotepadStatement();
  std::string typed;
  const bool arrived = WaitFor([&] {
    // The edit control is looked up on every attempt because the frame may not exist yet. The text
    // arrives key by key, so the wait goes on until it is complete, and the last state read is
    // kept for the failure message.
    for (HWND frame : WindowsOf(notepad)) {
      if (HWND found = FindWindowExW(frame, nullptr, L"Edit", nullptr)) edit = found;
    }
    typed = edit ? Narrow(TextOf(edit)) : "";
    return typed == expected;
  });
  EXPECT_TRUE(arrived) << "Notepad holds:\n" << typed << "\nexpected:\n" << expected;
  EXPECT_FALSE(FindMessageBox(tovik.process().id()).has_value());
}

// Every run of blanks as one blank.
std::string OneBlank(const std::string& text) {
  // A blank is dropped only when the output already ends in one: "a   b" becomes "a b", and
  // leading blanks shrink to a single one. Tabs and line ends are kept.
  std::string out;
  for (char c : text) {
    if (c != ' ' || out.empty() || out.back() != ' ') out += c;
  }
  return out;
}

TEST_F(TimeReports, ThePrintedStatementHoldsEveryLineInAlignedColumns) {
  if (!HasDefaultPrinter()) GTEST_SKIP() << "no default printer";
  if (PdfFolderOnLinux().empty()) GTEST_SKIP() << "TOVIK_PDF_DIR not set: no printout to read";
  Tovik tovik;
  ASSERT_NE(tovik.toolbar(), nullptr);
  // Listed before the run so that the new printout can be told from older files. The name in odd_,
  // unique to this run, then identifies the right one.
  const PdfFiles before = PdfsIn(PdfFolderOnLinux());
  ASSERT_TRUE(RunReport(tovik, "03-13-1995", "03-14-1995", kPrinterStatementId));
  const std::optional<std::string> printed = WaitForPrintout(odd_, before);
  ASSERT_TRUE(printed.has_value()) << "no printout holds the statement";
  const std::vector<std::string> lines = PrintedLinesFrom("TIME REPORT", *printed);
  ASSERT_EQ(lines.size(), 16u) << *printed;
  // pdftotext places words by its own reading of the page: blanks between
  // them are compared as one.
  const auto holds = [&](std::size_t at, const std::string& text) {
    return OneBlank(lines[at]).find(OneBlank(text)) != std::string::npos;
  };
  EXPECT_TRUE(holds(0, "TIME REPORT"));
  EXPECT_TRUE(holds(1, "03-13-1995") && holds(1, "Through") && holds(1, "03-14-1995"));
  EXPECT_TRUE(holds(2, "Billed to: " + std::string(53, '_')));
  EXPECT_TRUE(holds(3, "Address  : " + std::string(53, '_')));
  EXPECT_TRUE(holds(4, "City, State Zip : " + std::string(46, '_')));
  // The entries, names as stored; the long name's date and duration on the next line.
  EXPECT_TRUE(holds(5, "LEDGER.MAK") && holds(5, "03-13-1995") && holds(5, "02:42"));
  EXPECT_TRUE(holds(6, odd_) && holds(6, "03-14-1995") && holds(6, "00:30"));
  EXPECT_TRUE(holds(7, long_) && !holds(7, "03-14-1995"));
  EXPECT_TRUE(holds(8, "03-14-1995") && holds(8, "00:09"));
  EXPECT_TRUE(holds(9, "ledger.mak") && holds(9, "03-14-1995") && holds(9, "00:19"));
  for (std::size_t at : {6, 8, 9}) {
    EXPECT_EQ(lines[at].find("03-1"), lines[5].find("03-1")) << "date column, line " << at;
    EXPECT_EQ(lines[at].find(":", lines[at].find("03-1")),
              lines[5].find(":", lines[5].find("03-1")))
        << "duration column, line " << at;
  }
  EXPECT_TRUE(holds(10, std::string(63, '-')));
  EXPECT_TRUE(holds(11, "Total Time =  3.67 Hours"));
  EXPECT_TRUE(holds(12, "Billed at $4.50 per hour =  $16.50"));
  EXPECT_TRUE(holds(13, "Tax " + std::string(31, '_')));
  EXPECT_TRUE(holds(14, "Amount Due " + std::string(31, '_')));
  EXPECT_TRUE(holds(15, "Payable to:"));
  EXPECT_FALSE(FindMessageBox(tovik.process().id()).has_value());
}

TEST_F(TimeReports, ARunAbandonedOnABadDatePrintsNothingAndStartsNoNotepad) {
  NotepadsStarted notepads;
  Tovik tovik;
  ASSERT_NE(tovik.toolbar(), nullptr);
  // Without a readable PDF printer the checks on Notepad, the viewer and message boxes still run;
  // only the part about printouts is skipped further down.
  const bool printing = HasDefaultPrinter() && !PdfFolderOnLinux().empty();
  const PdfFiles before = printing ? PdfsIn(PdfFolderOnLinux()) : PdfFiles{};

  // The two runs put the unreadable date in different boxes and use different outputs: month 13 in
  // From for the printer, then words in Through for Notepad. RunReport still succeeds, as the
  // window is hidden in both cases.
  ASSERT_TRUE(RunReport(tovik, "13-45-1995", "03-14-1995", kPrinterStatementId));
  ASSERT_TRUE(RunReport(tovik, "03-13-1995", "the 14th", kNotepadStatementId));
  // The run is one handler of tovik's thread: a Notepad it started would exist now.
  EXPECT_TRUE(notepads.New().empty()) << "a Notepad was started";
  EXPECT_TRUE(tovik.Windows(L"Quillmere").empty());
  EXPECT_FALSE(FindMessageBox(tovik.process().id()).has_value()) << "abandoned without a message";

  if (!printing) GTEST_SKIP() << "no PDF printer: the printout part is not checked";
  // The next printout is the only one, and holds one heading: nothing was
  // left of the abandoned run to come out with it.
  ASSERT_TRUE(RunReport(tovik, "03-13-1995", "03-14-1995", kPrinterStatementId));
  const std::optional<std::string> printed = WaitForPrintout(odd_, before);
  ASSERT_TRUE(printed.has_value());
  // Exactly one more file than before both abandoned and good runs: a page from the abandoned run,
  // printed separately, would raise the count to two.
  EXPECT_EQ(PdfsIn(PdfFolderOnLinux()).size(), before.size() + 1);
  const std::vector<std::string> lines = LayoutLines(*printed);
  EXPECT_EQ(std::count_if(
                lines.begin(), lines.end(),
                [](const std::string& l) { return l.find("TIME REPORT") != std::string::npos; }),
            1);
  EXPECT_TRUE(std::none_of(lines.begin(), lines.end(), [](const std::string& l) {
    return l.find("13-45-1995") != std::string::npos;
  }));
}

}  // namespace
}  // namespace tovik::wine
