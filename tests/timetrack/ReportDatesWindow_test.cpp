#include "timetrack/ReportDatesWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/SendKeys.h"
#include "platform/Text.h"
#include "platform/fake/FakePlatform.h"
#include "timetrack/BillingStatement.h"
#include "timetrack/TimeLog.h"

namespace tovik {
namespace {

constexpr const char* kLog = "c:\\tovik\\tovik.log";

// Start and end are fixed at 09:00 and 10:00 while the duration is free. Expected totals therefore
// follow the duration field: an entry of "00:30" counts as 0.50 hours although its times are an
// hour apart.
std::string LogLine(const std::string& project, const std::string& date,
                    const std::string& duration) {
  return TimeLogLine({project, date, "09:00", "10:00", duration}) + "\r\n";
}

class ReportDatesTest : public testing::Test {
 protected:
  ReportDatesTest() {
    platform_.MakeDirectory("c:\\tovik");
    platform_.SetNow(1995, 3, 14, 12, 0);
  }

  // Opens the window on a log of these lines.
  void OpenOn(const std::string& log_text) {
    platform_.PutFile(kLog, log_text);
    window_.Open();
    ASSERT_TRUE(window_.visible());
  }
  void SetRange(const std::string& from, const std::string& through) {
    window_.from_box().SetText(from);
    window_.through_box().SetText(through);
  }
  // A Notepad whose window comes to the front when it starts.
  void NotepadComesToFront() {
    // The handle returned here is the window the platform brings to the front. The helper below
    // returns 0, which leaves the front as it was.
    platform_.on_start_process = [this](ProcessId, const FakePlatform::ProgramCall&) {
      notepad_window_ = platform_.AddWindow("Notepad", "Untitled - Notepad");
      return notepad_window_;
    };
  }
  // A Notepad whose window opens behind the others; it comes to the front only
  // when the test brings it there.
  void NotepadOpensBehind() {
    platform_.on_start_process = [this](ProcessId id, const FakePlatform::ProgramCall&) {
      notepad_window_ = platform_.AddWindow("Notepad", "Untitled - Notepad");
      // Ties the window to the started process. A window of another process is accepted only under
      // narrower conditions, which have a test of their own below.
      platform_.SetWindowProcess(notepad_window_, id);
      return WindowHandle{0};
    };
  }
  // The run left nothing behind: window and wait window hidden, pointer back.
  void ExpectRunEnded() {
    EXPECT_FALSE(window_.visible());
    EXPECT_FALSE(wait_.visible());
    EXPECT_EQ(platform_.mouse_pointer(), MousePointer::kDefault);
  }

  // Declared first because the viewer, the wait window and the dates window all take a reference
  // to it.
  FakePlatform platform_;
  std::string log_path_ = kLog;
  float rate_ = 4.5f;
  ReportViewer viewer_{platform_};
  Form wait_{platform_, "WaitWindow"};
  // Path and rate are asked for through functions at the time of use. The question for the rate
  // comes in the middle of a run, which makes it a place from which a test can look at the windows
  // while the run is working.
  ReportDatesWindow window_{platform_, viewer_, wait_, [this] { return log_path_; },
                            [this] {
                              if (during_run_) during_run_();
                              return rate_;
                            }};
  // Runs inside a report run, when it asks for the billing rate.
  std::function<void()> during_run_;
  WindowHandle notepad_window_ = 0;
};

// A window of its own, opened on a log of one entry: for tables whose cases each
// need a fresh platform.
struct OpenOnOneEntry {
  // Builds the smallest useful setup: one entry of one hour, with the window already open on it.
  OpenOnOneEntry() {
    platform.MakeDirectory("c:\\tovik");
    platform.PutFile(kLog, LogLine("A.MAK", "03-01-1995", "01:00"));
    window.Open();
  }
  FakePlatform platform;
  ReportViewer viewer{platform};
  Form wait{platform, "WaitWindow"};
  ReportDatesWindow window{platform, viewer, wait, [] { return std::string(kLog); },
                           [] { return 4.5f; }};
};

// The boxes follow the order of the log, not of the calendar: the last line is dated 01-20, before
// the first. Projects are listed in order of first appearance and compared without regard to case,
// so "b.mak" adds nothing to "B.MAK", and the first spelling is kept.
TEST_F(ReportDatesTest, OpeningFillsTheBoxesWithTheWholeLogAndItsProjects) {
  viewer_.ShowReport("old");
  OpenOn(LogLine("B.MAK", "02-01-1995", "01:00") + LogLine("a.mak", "02-03-1995", "00:10") +
         LogLine("b.mak", "02-05-1995", "00:10") + LogLine("C.MAK", "01-20-1995", "00:10"));
  EXPECT_FALSE(viewer_.visible()) << "Time Reports hides the viewer";
  EXPECT_EQ(window_.from_box().text(), "02-01-1995") << "the first entry's date";
  EXPECT_EQ(window_.through_box().text(), "01-20-1995") << "the last entry's date";
  EXPECT_EQ(window_.project_box().items(),
            (std::vector<std::string>{"All Projects", "B.MAK", "a.mak", "C.MAK"}));
  EXPECT_EQ(window_.project_box().text(), "All Projects");
  EXPECT_EQ(platform_.beep_count(), 0);
  EXPECT_EQ(window_.title(), "Tovik");
  EXPECT_EQ(window_.Find("FromPanel")->text(), " From");
  EXPECT_EQ(window_.Find("ThroughPanel")->text(), " Through");
}

// Opening an empty log succeeds, but it leaves both date boxes empty. An empty text is no readable
// date, so the run stops before any output.
TEST_F(ReportDatesTest, AnEmptyLogShowsEmptyBoxesAndEveryRunIsAbandoned) {
  OpenOn("");
  EXPECT_EQ(window_.from_box().text(), "");
  EXPECT_EQ(window_.through_box().text(), "");
  EXPECT_EQ(window_.project_box().items(), (std::vector<std::string>{"All Projects"}));
  window_.general_report().Click();
  ExpectRunEnded();
  EXPECT_FALSE(viewer_.visible());
}

TEST_F(ReportDatesTest, OpeningAgainEmptiesAndRefillsTheProjectBox) {
  OpenOn(LogLine("A.MAK", "02-01-1995", "01:00"));
  OpenOn(LogLine("B.MAK", "02-01-1995", "01:00"));
  EXPECT_EQ(window_.project_box().items(), (std::vector<std::string>{"All Projects", "B.MAK"}));
}

// All three failures are answered alike, with one beep and a window that stays hidden. The
// malformed line has two fields where a log line has five.
TEST_F(ReportDatesTest, OnlyALogThatCannotBeReadBeeps) {
  const struct {
    const char* name;
    std::function<void(FakePlatform&)> arrange;
  } cases[] = {
      {"missing", [](FakePlatform&) {}},
      {"unreadable",
       [](FakePlatform& p) {
         p.PutFile(kLog, "");
         p.RefuseReads(kLog);
       }},
      {"malformed", [](FakePlatform& p) { p.PutFile(kLog, "\"A.MAK\",\"03-01-1995\"\r\n"); }},
  };
  for (const auto& c : cases) {
    // A platform for each case, because the beep count adds up over a platform's life.
    FakePlatform platform;
    platform.MakeDirectory("c:\\tovik");
    c.arrange(platform);
    ReportViewer viewer(platform);
    Form wait(platform, "WaitWindow");
    ReportDatesWindow window(
        platform, viewer, wait, [] { return std::string(kLog); }, [] { return 1.0f; });
    window.Open();
    EXPECT_EQ(platform.beep_count(), 1) << c.name;
    EXPECT_FALSE(window.visible()) << c.name;
  }
}

// The log read, and the reports made, on several threads in pieces down to
// a byte of the log and an entry of the table, show what one thread shows.
TEST_F(ReportDatesTest, WorkSharedAmongThreadsShowsWhatOneThreadShows) {
  std::string log;
  for (int i = 0; i < 300; ++i) {
    const std::string project = "P" + std::to_string(i % 7) + (i % 5 == 0 ? ".mak" : ".MAK");
    const std::string date = "03-" + std::to_string(10 + i % 9) + "-1995";
    log += i % 11 == 0 ? TimeLogLine({project, "3/" + std::to_string(1 + i % 9) + "/1995", "9:05",
                                      "11:47", "2:42"}) +
                             "\r\n"
                       : LogLine(project, date, "01:" + std::to_string(10 + i % 50));
  }
  platform_.PutFile(kLog, log);
  struct Shown {
    std::vector<std::string> projects;
    std::string general, detailed, one_project;
  };
  const auto show = [&](const ReportWork& work) {
    window_.set_work(work);
    Shown shown;
    const auto run = [&](ReportDatesWindow::Output output, const std::string& project) {
      window_.Open();
      const ItemList& items = window_.project_box().items();
      shown.projects.assign(items.begin(), items.end());
      SetRange("03-11-1995", "03-16-1995");
      window_.project_box().SetText(project);
      window_.Run(output);
      return viewer_.report();
    };
    shown.general = run(ReportDatesWindow::Output::kGeneral, kAllProjects);
    shown.detailed = run(ReportDatesWindow::Output::kDetailed, kAllProjects);
    shown.one_project = run(ReportDatesWindow::Output::kDetailed, "P3.MAK");
    return shown;
  };
  const Shown one = show(ReportWork{1});
  EXPECT_NE(one.detailed.find("P6.MAK"), std::string::npos);
  EXPECT_NE(one.one_project.find("P3.MAK"), std::string::npos);
  EXPECT_EQ(one.one_project.find("P4.MAK"), std::string::npos);
  for (const ReportWork work : {ReportWork{2, 1, 1}, ReportWork{4, 100, 3}}) {
    SCOPED_TRACE(work.threads);
    const Shown shared = show(work);
    EXPECT_EQ(shared.projects, one.projects);
    EXPECT_EQ(shared.general, one.general);
    EXPECT_EQ(shared.detailed, one.detailed);
    EXPECT_EQ(shared.one_project, one.one_project);
  }
}

// Each opening reads into the table of the opening before; a failed read
// leaves the table shown as it was.
TEST_F(ReportDatesTest, AReopeningShowsOnlyTheLogReadNowAndAFailedOneKeepsTheTable) {
  const auto projects = [this] {
    std::vector<std::string> names;
    const ReportEntries& entries = window_.report_entries();
    for (std::size_t i = 0; i < entries.size(); ++i) names.push_back(entries.entry(i).project);
    return names;
  };
  OpenOn(LogLine("A.MAK", "02-01-1995", "01:00") + LogLine("B.MAK", "02-01-1995", "01:00"));
  OpenOn(LogLine("C.MAK", "02-02-1995", "01:00"));
  OpenOn(LogLine("D.MAK", "02-03-1995", "01:00"));
  EXPECT_EQ(projects(), (std::vector<std::string>{"D.MAK"}));
  EXPECT_EQ(window_.report_entries().projects(), (std::vector<std::string>{"D.MAK"}));
  platform_.PutFile(kLog, "\"E.MAK\",\"03-01-1995\"\r\n");
  window_.Open();
  EXPECT_EQ(platform_.beep_count(), 1);
  EXPECT_EQ(projects(), (std::vector<std::string>{"D.MAK"}));
  EXPECT_EQ(window_.report_entries().entry(0).date, "02-03-1995");
  OpenOn(LogLine("F.MAK", "02-04-1995", "01:00"));
  EXPECT_EQ(projects(), (std::vector<std::string>{"F.MAK"}));
  // A run hides the window, which then serves nothing until an opening
  // succeeds: a failed one beeps and leaves it hidden and empty, so a run
  // outputs nothing; the openings after it, hidden or shown, show only the
  // log read then.
  window_.Run(ReportDatesWindow::Output::kGeneral);
  ASSERT_FALSE(window_.visible());
  platform_.PutFile(kLog, "\"E.MAK\",\"03-01-1995\"\r\n");
  window_.Open();
  EXPECT_EQ(platform_.beep_count(), 2);
  EXPECT_FALSE(window_.visible());
  EXPECT_TRUE(window_.report_entries().empty());
  EXPECT_EQ(window_.from_box().text(), "");
  EXPECT_EQ(window_.through_box().text(), "");
  EXPECT_TRUE(window_.project_box().items().empty());
  viewer_.Hide();
  window_.Run(ReportDatesWindow::Output::kDetailed);
  EXPECT_FALSE(viewer_.visible());
  OpenOn(LogLine("G.MAK", "02-05-1995", "01:00"));
  EXPECT_EQ(projects(), (std::vector<std::string>{"G.MAK"}));
  EXPECT_EQ(window_.from_box().text(), "02-05-1995");
  OpenOn(LogLine("H.MAK", "02-06-1995", "01:00") + LogLine("I.MAK", "02-07-1995", "01:00"));
  EXPECT_EQ(projects(), (std::vector<std::string>{"H.MAK", "I.MAK"}));
  EXPECT_EQ(window_.report_entries().projects(), (std::vector<std::string>{"H.MAK", "I.MAK"}));
}

// Enter means something different in each box: From passes the focus to Through, the project box
// passes it to the general report button, and Through starts that report. In both date boxes the
// key itself must not end up in the text.
TEST_F(ReportDatesTest, TheKeysOfTheBoxes) {
  OpenOn(LogLine("A.MAK", "03-01-1995", "01:00"));
  window_.from_box().SetFocus();
  window_.from_box().Type("\r");
  EXPECT_TRUE(window_.through_box().HasFocus());
  EXPECT_EQ(window_.from_box().text(), "03-01-1995") << "Enter is discarded";
  window_.project_box().SetFocus();
  window_.project_box().TypeChar(key::kReturn);
  EXPECT_TRUE(window_.general_report().HasFocus());
  EXPECT_TRUE(window_.visible()) << "Enter in the project box runs nothing";

  window_.through_box().Type("\r");
  EXPECT_EQ(window_.through_box().text(), "03-01-1995");
  ASSERT_TRUE(viewer_.visible()) << "Enter in Through runs the general report";
  EXPECT_NE(viewer_.report().find("GENERAL TIME REPORT"), std::string::npos);
  ExpectRunEnded();
}

// The boxes are refilled by Open and not by Cancel, so the typed date is still there while the
// window is hidden.
TEST_F(ReportDatesTest, CancelHidesTheWindowAndKeepsWhatWasTyped) {
  OpenOn(LogLine("A.MAK", "03-01-1995", "01:00"));
  window_.from_box().SetText("1/1/1995");
  window_.cancel().Click();
  EXPECT_FALSE(window_.visible());
  EXPECT_EQ(window_.from_box().text(), "1/1/1995");
  EXPECT_TRUE(platform_.documents().empty());
  EXPECT_FALSE(viewer_.visible());
}

// A week begins on Sunday, and each preset ends today. On Wednesday 03-15 that goes back three
// days to 03-12, and on a Sunday it stays on the day itself. The other two rows cross a boundary:
// Monday 01-01-1996 goes back into the old year, and Saturday 03-04 goes back six days to 02-26.
TEST_F(ReportDatesTest, Presets) {
  OpenOn(LogLine("A.MAK", "03-01-1995", "01:00"));
  const struct {
    DateTime today;
    const char* week_from;
    const char* month_from;
    const char* year_from;
    const char* through;
  } cases[] = {
      {{1995, 3, 15}, "03-12-1995", "03-01-1995", "01-01-1995", "03-15-1995"},  // Wednesday
      {{1995, 3, 12}, "03-12-1995", "03-01-1995", "01-01-1995", "03-12-1995"},  // Sunday
      {{1996, 1, 1}, "12-31-1995", "01-01-1996", "01-01-1996", "01-01-1996"},   // Monday
      {{1995, 3, 4}, "02-26-1995", "03-01-1995", "01-01-1995", "03-04-1995"},   // Saturday
  };
  for (const auto& c : cases) {
    platform_.SetNow(c.today);
    const std::string today = FormatDate(c.today);
    window_.this_week().Click();
    EXPECT_EQ(window_.from_box().text(), c.week_from) << today;
    EXPECT_EQ(window_.through_box().text(), c.through) << today;
    window_.this_month().Click();
    EXPECT_EQ(window_.from_box().text(), c.month_from) << today;
    window_.this_year().Click();
    EXPECT_EQ(window_.from_box().text(), c.year_from) << today;
    EXPECT_EQ(window_.through_box().text(), c.through) << today;
  }
}

TEST_F(ReportDatesTest, ARunShowsTheHourglassAndTheWaitWindowThenTheReport) {
  OpenOn(LogLine("A.MAK", "03-01-1995", "01:00") + LogLine("B.MAK", "03-02-1995", "00:30"));
  SetRange("03-02-1995", "03-02-1995");
  // Each variable starts with the opposite of what is expected, so the checks also fail if the
  // hook is never called.
  bool wait_shown = false, window_shown = true;
  MousePointer pointer = MousePointer::kDefault;
  during_run_ = [&] {
    wait_shown = wait_.visible();
    window_shown = window_.visible();
    pointer = platform_.mouse_pointer();
  };
  window_.general_report().Click();
  EXPECT_TRUE(wait_shown);
  EXPECT_FALSE(window_shown) << "the window is hidden before the run works";
  EXPECT_EQ(pointer, MousePointer::kHourglass);
  EXPECT_EQ(wait_.title(), "Tabulating Hours.....Please Wait...");
  EXPECT_EQ(platform_.pointer_changes(),
            (std::vector<MousePointer>{MousePointer::kHourglass, MousePointer::kDefault}));
  ASSERT_TRUE(viewer_.visible());
  ExpectRunEnded();
  // The report lists a project of the log even when none of its entries lie in the range. A.MAK
  // has only 03-01, outside the range, and appears with 0.00.
  EXPECT_EQ(SplitLines(viewer_.report())[5], "A.MAK                    0.00 Hours");
  EXPECT_EQ(SplitLines(viewer_.report())[6], "B.MAK                    0.50 Hours");

  // Opening again sets the range back to the whole log, which brings the entry of 03-01 into the
  // second report. Item 0 of the list is "All Projects", so item 1 is A.MAK.
  window_.Open();
  window_.project_box().Choose(1);
  window_.detailed_report().Click();
  EXPECT_TRUE(viewer_.visible());
  EXPECT_EQ(SplitLines(viewer_.report())[0], "DETAILED TIME REPORT") << "only the second report";
  EXPECT_EQ(SplitLines(viewer_.report())[4], "A.MAK          03-01-1995   09:00   10:00   01:00");
}

// Reports work on the entries read when the window opened. The new entry runs from 12:00 to 12:30
// on 03-14, inside the chosen range, so its absence from the first report comes from the kept
// entries and not from the dates.
TEST_F(ReportDatesTest, EntriesClosedAfterTheWindowOpenedWaitForTheNextOpening) {
  OpenOn(LogLine("A.MAK", "03-14-1995", "01:00"));
  TimeLog clock_log(
      platform_, [] { return std::string(kLog); }, [] {});
  ASSERT_TRUE(clock_log.OpenEntry("LATE.MAK"));
  platform_.AdvanceMinutes(30);
  ASSERT_TRUE(clock_log.CloseEntry());

  window_.general_report().Click();
  EXPECT_EQ(viewer_.report().find("LATE.MAK"), std::string::npos);
  window_.Open();
  window_.general_report().Click();
  EXPECT_NE(viewer_.report().find("LATE.MAK                 0.50 Hours"), std::string::npos);
}

// The project column is 34 wide. A name of 33 characters still leaves one space before the date,
// while one of 34 fills the column, so its date and time move to the next line under 34 spaces.
// The two entries of small.mak are outside the range and get no line, unlike in the general
// report.
TEST_F(ReportDatesTest, PrinterStatementLinesAndColumns) {
  const std::string name25 = "Twenty-five_chars_abc.MAK";
  const std::string name33 = "Thirty-three_characters_abcde.MAK";
  const std::string name34 = "Thirty-four_characters_abcdef.MAK!";
  ASSERT_EQ(name33.size(), 33u);
  ASSERT_EQ(name34.size(), 34u);
  OpenOn(LogLine("small.mak", "03-01-1995", "01:00") + LogLine(name25, "03-02-1995", "00:09") +
         LogLine(name33, "03-02-1995", "00:19") + LogLine(name34, "03-02-1995", "00:51") +
         LogLine("small.mak", "03-03-1995", "01:00"));
  SetRange("03-02-1995", "03-02-1995");
  window_.printer_statement().Click();
  ExpectRunEnded();
  ASSERT_EQ(platform_.documents().size(), 1u);
  const std::vector<std::string>& printed = platform_.documents()[0];

  std::vector<std::string> expected = PrintStatementHeading({"03-02-1995", "03-02-1995", ""});
  const std::string pad(34, ' ');
  expected.push_back(PadRight(name25, 34) + "03-02-1995" + std::string(10, ' ') + "00:09");
  expected.push_back(PadRight(name33, 34) + "03-02-1995" + std::string(10, ' ') + "00:19");
  expected.push_back(name34);
  expected.push_back(pad + "03-02-1995" + std::string(10, ' ') + "00:51");
  Tabulation tab;
  // 9 + 19 + 51 minutes. At 4.50 an hour that makes 5.925, printed as $5.93. Rounding the hours to
  // 1.32 first would give $5.94, so the amount must come from the exact minutes.
  tab.total_minutes = 79;
  for (const std::string& line : PrintStatementTotals(tab, 4.5f)) expected.push_back(line);
  EXPECT_EQ(printed, expected);
  EXPECT_EQ(printed[printed.size() - 7], "            Billed at $4.50 per hour =  $5.93");
  EXPECT_EQ(platform_.message_boxes().size(), 0u) << "no confirmation before the statement";
}

// A readable range without entries is not an error: the heading and the totals are printed, with
// nothing between them. Compare the test of a bad date, which prints nothing.
TEST_F(ReportDatesTest, PrinterStatementOfAnEmptyRange) {
  OpenOn(LogLine("A.MAK", "03-01-1995", "01:00"));
  SetRange("04-01-1995", "04-30-1995");
  window_.printer_statement().Click();
  ASSERT_EQ(platform_.documents().size(), 1u);
  std::vector<std::string> expected = PrintStatementHeading({"04-01-1995", "04-30-1995", ""});
  for (const std::string& line : PrintStatementTotals(Tabulation{}, 4.5f)) expected.push_back(line);
  EXPECT_EQ(platform_.documents()[0], expected);
  EXPECT_NE(
      std::find(expected.begin(), expected.end(), "                      Total Time =  0.00 Hours"),
      expected.end());
}

TEST_F(ReportDatesTest, ABadDateOutputsNothingAndTheNextPrintoutStartsClean) {
  OpenOn(LogLine("A.MAK", "03-01-1995", "01:00"));
  // Gives Notepad a way to appear, so that a run which wrongly gets that far would be seen.
  NotepadComesToFront();
  for (const char* from : {"13-01-1995", "March 1", ""}) {
    SetRange(from, "03-01-1995");
    for (Control* button : {&window_.general_report(), &window_.detailed_report(),
                            &window_.printer_statement(), &window_.notepad_statement()}) {
      // Each run hides the window. Show brings it back with the bad date still in the box, whereas
      // Open would refill the boxes from the log.
      window_.Show();
      button->Click();
      ExpectRunEnded();
    }
  }
  EXPECT_FALSE(viewer_.visible());
  EXPECT_TRUE(platform_.documents().empty());
  EXPECT_TRUE(platform_.current_document().empty()) << "no heading waits for the next printout";
  EXPECT_TRUE(platform_.started_programs().empty()) << "no Notepad";
  EXPECT_TRUE(platform_.keys_sent().empty());
  EXPECT_TRUE(platform_.message_boxes().empty()) << "abandoned without a message";

  SetRange("03-01-1995", "03-01-1995");
  window_.printer_statement().Click();
  ASSERT_EQ(platform_.documents().size(), 1u);
  EXPECT_EQ(platform_.documents()[0][3], std::string(30, ' ') + "TIME REPORT      ");
  // 17 lines of heading, one entry and 13 lines of totals. Anything left from the abandoned runs
  // would raise the number.
  EXPECT_EQ(platform_.documents()[0].size(), 17u + 1u + 13u);
}

// The second entry's date has the wrong form, so it cannot be said whether it lies in the range.
// The run is given up and the entry is not skipped, because a skipped one would silently lower the
// totals.
TEST_F(ReportDatesTest, AnEntryDateThatCannotBeReadAbandonsEveryRun) {
  OpenOn(LogLine("A.MAK", "03-01-1995", "01:00") + LogLine("A.MAK", "1995-03-02", "01:00"));
  SetRange("03-01-1995", "03-01-1995");
  window_.printer_statement().Click();
  window_.Show();
  window_.general_report().Click();
  ExpectRunEnded();
  EXPECT_TRUE(platform_.documents().empty());
  EXPECT_TRUE(platform_.current_document().empty());
  EXPECT_FALSE(viewer_.visible());
}

// The failure comes at the end of the document, after its lines were sent. The windows and the
// pointer must be restored on this path too.
TEST_F(ReportDatesTest, AFailingPrinterEndsTheRunSilently) {
  OpenOn(LogLine("A.MAK", "03-01-1995", "01:00"));
  platform_.SetEndDocFails(true);
  window_.printer_statement().Click();
  ExpectRunEnded();
  EXPECT_TRUE(platform_.documents().empty());
  EXPECT_TRUE(platform_.message_boxes().empty());
}

// The text the keys type, once the notation is read back.
std::u16string TypedText(const std::vector<FakePlatform::KeysCall>& calls) {
  std::u16string text;
  for (const FakePlatform::KeysCall& call : calls) {
    std::optional<std::vector<KeyEvent>> typed = ParseSendKeys(call.keys);
    EXPECT_TRUE(typed) << call.keys;
    if (!typed) continue;
    for (const KeyEvent& key : *typed) {
      // A key gives one event going down and one coming up. Counting only the first keeps each
      // character from appearing twice.
      if (!key.down) continue;
      if (key.unicode) text += static_cast<char16_t>(key.code);
      if (!key.unicode && key.code == vk::kReturn) text += u"\r\n";
      if (!key.unicode && key.code == vk::kTab) text += u"\t";
    }
  }
  return text;
}

TEST_F(ReportDatesTest, NotepadStatementIsTypedIntoTheNewNotepadOnly) {
  // Holds the characters with a special meaning in the SendKeys notation: braces, parentheses,
  // plus, caret, percent and tilde. Sent without escaping, the tilde would press Enter and the
  // percent sign would hold Alt.
  const std::string odd = "{odd}+^%~(1).MAK";
  OpenOn(LogLine(odd, "03-01-1995", "01:00") + LogLine("B.MAK", "03-05-1995", "01:00"));
  NotepadComesToFront();
  SetRange("03-01-1995", "03-01-1995");
  window_.notepad_statement().Click();
  ExpectRunEnded();
  ASSERT_EQ(platform_.started_programs().size(), 1u);
  EXPECT_EQ(platform_.started_programs()[0].command_line, "c:\\windows\\system32\\notepad.exe");
  EXPECT_EQ(platform_.started_programs()[0].state, ShowState::kNormal);

  // Builds the expected lines from the window's own entries with the same functions a run uses, so
  // this test is about the typing and not about the layout.
  const std::optional<ReportRun> run =
      PrepareRun(window_.report_entries(), {"03-01-1995", "03-01-1995", kAllProjects});
  ASSERT_TRUE(run);
  const std::vector<std::string> lines = NotepadStatementLines(*run, TabulateReport(*run), 4.5f);
  // The name has 16 characters and is filled up to 20 before the tab.
  EXPECT_EQ(lines[8], "{odd}+^%~(1).MAK    \t03-01-1995\t 01:00");
  // One line at a time, each checked to go into Notepad.
  ASSERT_EQ(platform_.keys_sent().size(), lines.size());
  for (const FakePlatform::KeysCall& call : platform_.keys_sent()) {
    // The window in front is recorded with each call, so this shows where every line went and not
    // just the first.
    EXPECT_EQ(call.active, notepad_window_);
    EXPECT_TRUE(call.wait);
  }
  std::u16string expected;
  for (const std::string& line : lines) {
    // The plain cast is enough because the lines in this test are ASCII.
    for (char c : line) expected += static_cast<char16_t>(c);
    expected += u"\r\n";
  }
  EXPECT_EQ(TypedText(platform_.keys_sent()), expected)
      << "every character arrives as written, no key is a command";
  EXPECT_TRUE(platform_.message_boxes().empty());
  EXPECT_TRUE(platform_.running_processes().empty()) << "Notepad, left open, is let go";
}

TEST_F(ReportDatesTest, NotepadThatNeverComesToTheFrontGetsNoKeysAndTheUserIsTold) {
  OpenOn(LogLine("A.MAK", "03-01-1995", "01:00"));
  // Puts a foreign window in front. Keys sent without a check would land in it.
  const WindowHandle ide = platform_.AddWindow("wndclass_desked_gsk", "Code");
  platform_.SetActiveWindowByUser(ide);
  // Notepad's window appears, but Windows keeps the other window in front.
  platform_.SetActivationRefused(true);
  NotepadComesToFront();
  window_.notepad_statement().Click();
  ExpectRunEnded();
  EXPECT_TRUE(platform_.keys_sent().empty());
  EXPECT_FALSE(platform_.pauses().empty()) << "it waited for Notepad";
  ASSERT_EQ(platform_.message_boxes().size(), 1u);
  EXPECT_EQ(platform_.message_boxes()[0].text, NotepadProblemText({NotepadOutcome::kNotInFront}));
  EXPECT_EQ(platform_.message_boxes()[0].style, mb::kOk | mb::kIconExclamation);
}

// No process means no window to wait for, so the run ends at once, and unlike a Notepad that stays
// behind, it gives no message.
TEST_F(ReportDatesTest, NotepadThatCannotStartEndsTheRunSilently) {
  OpenOn(LogLine("A.MAK", "03-01-1995", "01:00"));
  platform_.SetStartProgramFails(true);
  window_.notepad_statement().Click();
  ExpectRunEnded();
  EXPECT_TRUE(platform_.keys_sent().empty());
  EXPECT_TRUE(platform_.message_boxes().empty());
}

TEST_F(ReportDatesTest, NotepadComingLaterToTheFrontIsWaitedFor) {
  OpenOn(LogLine("A.MAK", "03-01-1995", "01:00"));
  const WindowHandle other = platform_.AddWindow("Other", "Other");
  platform_.SetActiveWindowByUser(other);
  NotepadOpensBehind();
  // A reference and not a copy: the handle is 0 until the run starts Notepad, and the hook below
  // must see the new value.
  const WindowHandle& notepad = notepad_window_;
  int rounds = 0;
  platform_.on_do_events = [&] {
    // Rounds count only once Notepad's window exists. It stays behind for two of them and comes to
    // the front in the third, so the run has to keep looking.
    if (notepad != 0 && ++rounds == 3) platform_.SetActiveWindowByUser(notepad);
  };
  window_.notepad_statement().Click();
  ASSERT_FALSE(platform_.keys_sent().empty());
  for (const FakePlatform::KeysCall& call : platform_.keys_sent()) EXPECT_EQ(call.active, notepad);
  EXPECT_TRUE(platform_.message_boxes().empty());
}

// System32's Notepad may hand over to another Notepad program and end: the
// window that comes to the front then belongs to another process.
TEST_F(ReportDatesTest, ANotepadOfAnotherProcessIsTypedIntoOnlyWhenTheStartedOneHasNoWindow) {
  // Each row changes one condition of the first: the window's class, whether it was already in
  // front, or whether the started process has a window of its own. Only the unchanged row may be
  // typed into.
  struct Case {
    const char* name;
    const char* front_class;    // the window that comes to the front
    bool front_at_start;        // it was already in front when the run began
    bool started_keeps_window;  // the started process still owns a window
    bool typed;
  };
  const Case cases[] = {
      {"handed over", "Notepad", false, false, true},
      {"not a Notepad", "Other", false, false, false},
      {"the Notepad already in front", "Notepad", true, false, false},
      {"the started one is still opening", "Notepad", false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenOnOneEntry opened;
    FakePlatform& platform = opened.platform;
    ReportDatesWindow& window = opened.window;
    const WindowHandle front = platform.AddWindow(c.front_class, "Untitled - Notepad");
    // A process other than the one the run starts.
    platform.SetWindowProcess(front, 999);
    if (c.front_at_start) {
      platform.SetActiveWindowByUser(front);
    } else {
      // Another window has to be in front at first, so that the later arrival of the candidate
      // counts as a change.
      platform.SetActiveWindowByUser(platform.AddWindow("wndclass_desked_gsk", "Code"));
    }
    platform.on_start_process = [&](ProcessId id, const FakePlatform::ProgramCall&) {
      if (c.started_keeps_window) {
        platform.SetWindowProcess(platform.AddWindow("Notepad", "Untitled - Notepad"), id);
      }
      return WindowHandle{0};
    };
    int rounds = 0;
    platform.on_do_events = [&] {
      // In the row where the window was in front from the start this changes nothing. That window
      // may be the user's own Notepad with other text in it, so it gets no keys.
      if (++rounds == 2) platform.SetActiveWindowByUser(front);
    };
    window.notepad_statement().Click();
    if (c.typed) {
      ASSERT_FALSE(platform.keys_sent().empty());
      for (const FakePlatform::KeysCall& call : platform.keys_sent()) {
        EXPECT_EQ(call.active, front);
      }
      EXPECT_TRUE(platform.message_boxes().empty());
    } else {
      EXPECT_TRUE(platform.keys_sent().empty());
      ASSERT_EQ(platform.message_boxes().size(), 1u);
      EXPECT_EQ(platform.message_boxes()[0].text,
                NotepadProblemText({NotepadOutcome::kNotInFront}));
    }
  }
}

TEST_F(ReportDatesTest, WhileNotepadIsAwaitedTimeReportsAndOtherRunsWait) {
  OpenOn(LogLine("A.MAK", "03-01-1995", "01:00"));
  const WindowHandle other = platform_.AddWindow("Other", "Other");
  platform_.SetActiveWindowByUser(other);
  NotepadOpensBehind();
  const WindowHandle& notepad = notepad_window_;
  // The user presses Time Reports, then a report, while the statement waits.
  int rounds = 0;
  platform_.on_do_events = [&] {
    if (++rounds == 1) {
      platform_.PutFile(kLog, LogLine("NEW.MAK", "04-01-1995", "00:10"));
      window_.Open();
      window_.general_report().Click();
    } else {
      platform_.SetActiveWindowByUser(notepad);
    }
  };
  window_.notepad_statement().Click();
  EXPECT_EQ(platform_.beep_count(), 1);
  EXPECT_FALSE(viewer_.visible()) << "no report ran inside the statement";
  EXPECT_FALSE(window_.visible());
  EXPECT_EQ(platform_.started_programs().size(), 1u);
  const std::u16string typed = TypedText(platform_.keys_sent());
  EXPECT_NE(typed.find(u"A.MAK"), std::u16string::npos);
  EXPECT_EQ(typed.find(u"NEW.MAK"), std::u16string::npos);
  EXPECT_EQ(window_.report_entries().entry(0).project, "A.MAK");
}

// The front is checked before each line, so typing stops at the line after the loss, and the
// message gives the number of lines that did arrive.
TEST_F(ReportDatesTest, NotepadLosingTheFrontWhileTypingSaysHowManyLinesItHolds) {
  struct Case {
    int lines_before_loss;  // -1: the system refuses the very first line
    const char* told;
  };
  const Case cases[] = {
      {-1, "Nothing of the billing statement could be typed into Notepad."},
      {1, "Notepad holds only the first line of the billing statement"},
      {3, "Notepad holds only the first 3 lines of the billing statement"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.told);
    OpenOnOneEntry opened;
    FakePlatform& platform = opened.platform;
    ReportDatesWindow& window = opened.window;
    const WindowHandle other = platform.AddWindow("wndclass_desked_gsk", "Code");
    WindowHandle notepad = 0;
    platform.on_start_process = [&](ProcessId, const FakePlatform::ProgramCall&) {
      notepad = platform.AddWindow("Notepad", "Untitled - Notepad");
      return notepad;
    };
    if (c.lines_before_loss < 0) platform.SetSendKeysResult(false);
    platform.on_send_keys = [&] {
      // The hook runs once a line has been sent. With 3, the other window comes forward after the
      // third line and a fourth is never sent. The value -1 matches no count, so in that case the
      // front never changes.
      if (static_cast<int>(platform.keys_sent().size()) == c.lines_before_loss) {
        platform.SetActiveWindowByUser(other);
      }
    };
    window.notepad_statement().Click();
    for (const FakePlatform::KeysCall& call : platform.keys_sent()) {
      EXPECT_EQ(call.active, notepad) << "nothing typed into the other window";
    }
    // A refused line is still recorded as one call, which is why the count is 1 and not 0 for the
    // first case.
    EXPECT_EQ(static_cast<int>(platform.keys_sent().size()), std::max(c.lines_before_loss, 1));
    ASSERT_EQ(platform.message_boxes().size(), 1u);
    // Compares only the beginning of the message, and prints the whole of it on a mismatch.
    EXPECT_EQ(platform.message_boxes()[0].text.rfind(c.told, 0), 0u)
        << platform.message_boxes()[0].text;
  }
}

TEST_F(ReportDatesTest, QuittingWhileNotepadIsAwaitedEndsTheStatementWithoutAWord) {
  OpenOn(LogLine("A.MAK", "03-01-1995", "01:00"));
  platform_.SetActiveWindowByUser(platform_.AddWindow("Other", "Other"));
  NotepadOpensBehind();
  const WindowHandle& notepad = notepad_window_;
  // The program is told to quit during the wait; Notepad comes to the front after.
  int rounds = 0;
  platform_.on_do_events = [&] {
    ++rounds;
    if (rounds == 1) platform_.SetQuitting(true);
    // Reached only if the wait goes on after the request to quit. Notepad would then be in front,
    // and keys would be sent to it.
    if (rounds == 2) platform_.SetActiveWindowByUser(notepad);
  };
  window_.notepad_statement().Click();
  ExpectRunEnded();
  EXPECT_EQ(rounds, 1) << "the wait ended at once";
  EXPECT_TRUE(platform_.keys_sent().empty());
  EXPECT_TRUE(platform_.message_boxes().empty());
}

TEST_F(ReportDatesTest, AReportIsPutInTheViewerAndTheWaitWindowHiddenBeforeTheViewerShows) {
  OpenOn(LogLine("A.MAK", "03-01-1995", "01:00"));
  // The starting values are the opposite of what is expected, and the assertion on shown below
  // makes sure the hook ran at all.
  bool shown = false, wait_visible = true;
  std::string text_at_show;
  // The viewer's first control takes the focus as the viewer is shown.
  viewer_.focus_holder().on_got_focus = [&] {
    // Records the state at the moment the viewer appears. By then the report must be in place and
    // the wait window gone, so the user never sees an empty viewer or one behind the wait window.
    shown = viewer_.visible();
    wait_visible = wait_.visible();
    text_at_show = viewer_.report();
  };
  window_.general_report().Click();
  ASSERT_TRUE(shown);
  EXPECT_FALSE(wait_visible);
  EXPECT_NE(text_at_show.find("GENERAL TIME REPORT"), std::string::npos);
}

}  // namespace
}  // namespace tovik
