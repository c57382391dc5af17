#include "timetrack/ProjectClock.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/Text.h"
#include "platform/fake/FakePlatform.h"
#include "resources/ResourceIds.h"
#include "timetrack/UnsavedEntriesWindow.h"

namespace tovik {
namespace {

// The expected journal entries further down spell this path out, so both have to change together.
constexpr const char* kLog = "c:\\tovik\\tovik.log";

// The toolbar's side of the clock: keeps what is shown and notes each change
// in the platform's journal, so the order against log reads and writes shows.
class FakeClockDisplay final : public ClockDisplay {
 public:
  // Keeps a reference, so the platform must outlive the display.
  explicit FakeClockDisplay(FakePlatform& platform) : platform_(platform) {}
  void ShowPauseButton(int picture, bool enabled) override {
    picture_ = picture;
    pause_enabled_ = enabled;
    platform_.Note(std::string("pause button ") +
                   (picture == TOVIK_PICTURE_CLOCK_RUNNING ? "running" : "stopped"));
  }
  void ShowStatus(const std::string& text) override {
    status_ = text;
    platform_.Note("status " + text);
  }
  // Leaves no note in the journal, so the tests of the order of calls neither see nor constrain
  // when the menu command changes.
  void ShowClockCommand(const std::string& caption, bool enabled) override {
    caption_ = caption;
    command_enabled_ = enabled;
  }

  // These first values differ from what an idle clock shows, so the checks on the idle state pass
  // only if the clock really set them. The status is the exception: it stays "(none)" until the
  // clock first shows one.
  int picture_ = 0;
  bool pause_enabled_ = true;
  std::string status_ = "(none)";
  std::string caption_ = "(none)";
  bool command_enabled_ = true;

 private:
  FakePlatform& platform_;
};

// A toolbar with its clock and log on a fake platform.
struct ClockRig {
  // The empty log lets a test tell "nothing written" from "file created". Each expected time below
  // counts from this 09:00 on 03-14-1995.
  ClockRig() {
    platform.PutFile(kLog, "");
    platform.SetNow(1995, 3, 14, 9, 0);
    clock.ShowInitialState();
  }
  std::vector<std::string> LogLines() const {
    return SplitLines(platform.FileBytes(kLog).value_or(""));
  }
  // Derives the whole display from the state. Idle and paused look alike, with the stopped picture
  // and the caption "Unpause", and differ only in whether the button and the command are enabled.
  // The status is asked of the clock and not of the display, because other parts of the toolbar
  // may have overwritten the shown text.
  void ExpectShown(ClockState state) {
    const bool running = state == ClockState::kRunning;
    EXPECT_EQ(clock.state(), state);
    EXPECT_EQ(display.picture_,
              running ? TOVIK_PICTURE_CLOCK_RUNNING : TOVIK_PICTURE_CLOCK_STOPPED);
    EXPECT_EQ(display.pause_enabled_, state != ClockState::kIdle);
    EXPECT_EQ(display.command_enabled_, state != ClockState::kIdle);
    EXPECT_EQ(display.caption_, running ? "Pause Clock" : "Unpause");
    EXPECT_EQ(clock.StatusText(), running ? "Clock is Running" : "Clock is Stopped");
  }
  // The comma makes the ten minutes pass before the toggle. On a paused clock the same call
  // resumes it, ten minutes later.
  void Pause() { platform.AdvanceMinutes(10), clock.TogglePause(); }

  // The order of the members matters: the log, the display and the clock hold references to what
  // is declared before them, and members are built in this order and destroyed in reverse.
  FakePlatform platform;
  std::string path = kLog;
  int settings_shown = 0;
  // The path is asked for through a function, so a test can change path in the middle of a run.
  // The lambdas hold this, so a rig must not be copied or moved.
  TimeLog time_log{platform, [this] { return path; }, [this] { ++settings_shown; }};
  FakeClockDisplay display{platform};
  ProjectClock clock{time_log, display};
};

// The rig is kept apart from the test base class so that table tests can build a new rig for each
// row.
class ProjectClockTest : public testing::Test, public ClockRig {};

// Without a project there is no entry to open or close, so both calls leave the state, the status
// text and the log alone.
TEST_F(ProjectClockTest, IdleShowsTheStoppedClockAndIgnoresEverything) {
  ExpectShown(ClockState::kIdle);
  clock.TogglePause();
  clock.StopClock();
  ExpectShown(ClockState::kIdle);
  EXPECT_EQ(display.status_, "(none)");
  EXPECT_EQ(platform.write_text_count(), 0) << "leaving before any project writes nothing";
}

// Every row of the state table: from a state, an event, the effects on the log.
TEST_F(ProjectClockTest, StateTable) {
  using Step = std::function<void(ClockRig&)>;
  const Step start_a = [](ClockRig& t) { t.clock.StartClock("A.MAK"); };
  const Step pause = [](ClockRig& t) { t.Pause(); };
  // Each row names the steps that lead to the starting state, the one event under test and its
  // effects. StopClock keeps the state in both rows that use it, and while paused it does not
  // touch the log, since the pause has already closed the entry.
  const struct {
    const char* name;
    std::vector<Step> before;
    Step event;
    ClockState next;
    bool log_read;  // an open, or a close (which reads the log afresh before writing it)
    bool log_written;
  } rows[] = {
      {"Idle, project opened", {}, start_a, ClockState::kRunning, true, false},
      {"Running, pause clicked", {start_a}, pause, ClockState::kPaused, true, true},
      {"Paused, pause clicked", {start_a, pause}, pause, ClockState::kRunning, true, false},
      {"Running, Open Project started",
       {start_a},
       [](ClockRig& t) { t.clock.StopClock(); },
       ClockState::kRunning,
       true,
       true},
      {"Paused, Open Project started",
       {start_a, pause},
       [](ClockRig& t) { t.clock.StopClock(); },
       ClockState::kPaused,
       false,
       false},
      {"Running, another project opened",
       {start_a},
       [](ClockRig& t) { t.clock.StartClock("B.MAK"); },
       ClockState::kRunning,
       true,
       false},
      {"Paused, another project opened",
       {start_a, pause},
       [](ClockRig& t) { t.clock.StartClock("B.MAK"); },
       ClockState::kRunning,
       true,
       false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ClockRig t;
    for (const Step& step : row.before) step(t);
    // Drops the reads made by the preparing steps, so the search below finds only a read made by
    // the event.
    t.platform.ClearJournal();
    // This counter runs on from the preparing steps, so a write by the event shows as a rise and
    // not as a total.
    const int writes = t.platform.write_text_count();
    row.event(t);
    t.ExpectShown(row.next);
    const auto& journal = t.platform.journal();
    const bool read = std::find(journal.begin(), journal.end(),
                                "ReadTextFile(" + std::string(kLog) + ")") != journal.end();
    EXPECT_EQ(read, row.log_read);
    EXPECT_EQ(t.platform.write_text_count() > writes, row.log_written);
  }
}

// The user sees the new state before any file access, which may be slow or fail. Closing an entry
// reads the log, writes a temporary file and puts it in the log's place, so a write that fails
// halfway leaves the old log whole. Resuming only reads.
TEST_F(ProjectClockTest, PauseShowsStoppedBeforeWritingAndResumeShowsRunningBeforeReading) {
  clock.StartClock("A.MAK");
  platform.ClearJournal();
  Pause();
  clock.TogglePause();
  const std::vector<std::string> expected = {
      "status Clock is Stopped",
      "pause button stopped",
      "ReadTextFile(c:\\tovik\\tovik.log)",
      "WriteTextFile(c:\\tovik\\tovik.log.tovik-tmp)",
      "ReplaceFile(c:\\tovik\\tovik.log.tovik-tmp, c:\\tovik\\tovik.log)",
      "status Clock is Running",
      "pause button running",
      "ReadTextFile(c:\\tovik\\tovik.log)",
  };
  EXPECT_EQ(platform.journal(), expected);
}

TEST_F(ProjectClockTest, StopWhileRunningKeepsTheDisplay) {
  clock.StartClock("A.MAK");
  // Sets the field directly, as if another part of the toolbar had changed the status line. The
  // stop must not overwrite it.
  display.status_ = "moved over another button";
  platform.AdvanceMinutes(5);
  clock.StopClock();
  EXPECT_EQ(display.status_, "moved over another button");
  ExpectShown(ClockState::kRunning);
}

// Each round takes 40 minutes, 10 running and 30 paused, so the stretches begin at 09:00, 09:40,
// 10:20 and 11:00. The last one is closed by the stop and not by a pause.
TEST_F(ProjectClockTest, PausingThreeTimesGivesFourEntriesWithoutThePauses) {
  clock.StartClock("A.MAK");  // 09:00
  for (int i = 0; i < 3; ++i) {
    Pause();                      // runs 10 minutes
    platform.AdvanceMinutes(30);  // paused, not logged
    clock.TogglePause();
  }
  platform.AdvanceMinutes(10);
  clock.StopClock();  // program exit
  EXPECT_EQ(LogLines(), (std::vector<std::string>{
                            "\"A.MAK\",\"03-14-1995\",\"09:00\",\"09:10\",\"00:10\"",
                            "\"A.MAK\",\"03-14-1995\",\"09:40\",\"09:50\",\"00:10\"",
                            "\"A.MAK\",\"03-14-1995\",\"10:20\",\"10:30\",\"00:10\"",
                            "\"A.MAK\",\"03-14-1995\",\"11:00\",\"11:10\",\"00:10\"",
                        }));
}

// The stop at 10:10 finds a paused clock and writes nothing, so the entry still ends at 09:10.
TEST_F(ProjectClockTest, PauseThenExitLogsTheStretchUpToThePause) {
  clock.StartClock("A.MAK");
  Pause();
  platform.AdvanceMinutes(60);
  clock.StopClock();
  EXPECT_EQ(LogLines(),
            std::vector<std::string>{"\"A.MAK\",\"03-14-1995\",\"09:00\",\"09:10\",\"00:10\""});
}

// A's entry was closed by the pause at 09:10. B starts 20 minutes later, at 09:30, and the gap
// belongs to neither project.
TEST_F(ProjectClockTest, SwitchingProjectsWhilePausedWritesNothingAtTheSwitch) {
  clock.StartClock("A.MAK");
  Pause();
  const int writes = platform.write_text_count();
  platform.AdvanceMinutes(20);
  clock.StopClock();  // Open Project begins
  clock.StartClock("B.MAK");
  EXPECT_EQ(platform.write_text_count(), writes);
  platform.AdvanceMinutes(5);
  clock.StopClock();
  EXPECT_EQ(LogLines().back(), "\"B.MAK\",\"03-14-1995\",\"09:30\",\"09:35\",\"00:05\"");
}

// The first stop writes an entry ending at 09:15, but the clock stays on it. The second stop
// writes the same entry again with the end 10:00, so there is one line of 15 + 45 minutes and not
// two.
TEST_F(ProjectClockTest, ACancelledOpenProjectLetsTheStretchGoOn) {
  clock.StartClock("A.MAK");
  platform.AdvanceMinutes(15);
  clock.StopClock();  // Open Project shows its dialog; the user cancels
  platform.AdvanceMinutes(45);
  clock.StopClock();  // program exit
  EXPECT_EQ(LogLines(),
            std::vector<std::string>{"\"A.MAK\",\"03-14-1995\",\"09:00\",\"10:00\",\"01:00\""});
}

// The clock runs without an open entry, because the log could not be created. The pause at 09:10
// therefore has nothing to close and makes no further write. Resuming with the corrected path
// opens the first real entry at 09:10, and the ten minutes before it are not logged.
TEST_F(ProjectClockTest, AfterABadLogPathThePauseButtonRecoversOnceFixed) {
  path = "c:\\nowhere\\tovik.log";
  clock.StartClock("A.MAK");
  EXPECT_EQ(settings_shown, 1);
  ExpectShown(ClockState::kRunning);  // shown as running even so
  Pause();
  EXPECT_EQ(platform.write_text_count(), 1) << "only the attempt to create the log";
  path = kLog;  // corrected in the configuration dialog
  clock.TogglePause();
  platform.AdvanceMinutes(5);
  clock.TogglePause();
  EXPECT_EQ(LogLines(),
            std::vector<std::string>{"\"A.MAK\",\"03-14-1995\",\"09:10\",\"09:15\",\"00:05\""});
}

// Leaving the program with entries that could not be written: one more try,
// then a window with the exact lines and the file they were meant for.
constexpr const char* kFirst = "\"A.MAK\",\"03-14-1995\",\"09:00\",\"09:10\",\"00:10\"\r\n";

// Answers the modal window in place of the user: the handler copies the texts, because the window
// is destroyed after it closes, and then clicks its button.
struct ExitRig : ClockRig {
  ExitRig() {
    platform.on_run_modal = [this](Form& form) {
      // The cast also checks the kind of window. On a mismatch the assertion leaves only this
      // handler, not the test that caused the call.
      auto* window = dynamic_cast<UnsavedEntriesWindow*>(&form);
      ASSERT_NE(window, nullptr) << form.name();
      ++windows_shown;
      shown_lines = window->Lines().text();
      shown_note = window->Note().text();
      EXPECT_TRUE(window->Lines().read_only());
      EXPECT_TRUE(window->Lines().multiline());
      EXPECT_TRUE(form.modal());
      window->CloseButton().Click();
      EXPECT_FALSE(form.visible());
    };
  }
  int windows_shown = 0;
  std::string shown_lines;
  std::string shown_note;
};

class StopForExitTest : public testing::Test, public ExitRig {};

TEST_F(StopForExitTest, APauseWhoseWriteFailedIsWrittenAtExit) {
  clock.StartClock("A.MAK");
  // Only the next write fails, so the retry at exit can succeed. RefuseWrites, used further down,
  // keeps failing.
  platform.FailNextWriteAfter(0);  // a full disk, freed afterwards
  Pause();
  ASSERT_EQ(platform.message_boxes().size(), 1u) << "the pause's write failed";
  platform.AdvanceMinutes(30);
  clock.StopClock();
  EXPECT_EQ(platform.FileBytes(kLog), "") << "StopClock alone does nothing while paused";
  clock.StopForExit();
  EXPECT_EQ(platform.FileBytes(kLog), kFirst);
  EXPECT_EQ(windows_shown, 0);
  EXPECT_EQ(platform.message_boxes().size(), 1u);
}

// The paused case leaves one entry unwritten. In the running case the clock resumes at 09:40 and
// the exit at 10:10 closes a second one, so the window must hold both lines in order of time.
TEST_F(StopForExitTest, LinesThatCannotBeWrittenAreShownWithTheFileName) {
  const struct {
    const char* name;
    bool pause_first;
    std::string lines;
  } cases[] = {
      {"paused", true, kFirst},
      {"running", false,
       std::string(kFirst) + "\"A.MAK\",\"03-14-1995\",\"09:40\",\"10:10\",\"00:30\"\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExitRig t;
    t.platform.RefuseWrites(kLog);
    t.clock.StartClock("A.MAK");
    t.Pause();
    t.platform.AdvanceMinutes(30);
    if (!c.pause_first) {
      t.clock.TogglePause();  // 09:40, the unwritten entry joins the table
      t.platform.AdvanceMinutes(30);
    }
    t.clock.StopForExit();
    EXPECT_EQ(t.windows_shown, 1);
    EXPECT_EQ(t.shown_lines, c.lines);
    EXPECT_NE(t.shown_note.find(kLog), std::string::npos) << t.shown_note;
    // The failures after the pause raise no message boxes of their own. The window at the end
    // takes their place.
    EXPECT_EQ(t.platform.message_boxes().size(), 1u) << "only the pause's own message";
    EXPECT_EQ(t.platform.FileBytes(kLog), "");
    EXPECT_EQ(t.platform.forms().size(), 0u) << "the window is gone once closed";
  }
}

// A re-close (a cancelled Open Project) that cannot be written: the log
// already holds the stretch up to the first close, so only the time since is
// shown, and nothing is offered twice.
TEST_F(StopForExitTest, AnUnwrittenReCloseIsShownAsItsContinuation) {
  // The first stop, at 09:10, is written. The stop at 09:20 and the exit at 09:30 are not, so what
  // is missing runs from 09:10 to 09:30. Showing the entry from 09:00 would count the first ten
  // minutes twice if the user copied it into the log.
  clock.StartClock("A.MAK");
  platform.AdvanceMinutes(10);
  clock.StopClock();
  ASSERT_EQ(platform.FileBytes(kLog), kFirst);
  platform.RefuseWrites(kLog);
  platform.AdvanceMinutes(10);
  clock.StopClock();
  platform.AdvanceMinutes(10);
  clock.StopForExit();
  EXPECT_EQ(windows_shown, 1);
  EXPECT_EQ(shown_lines, "\"A.MAK\",\"03-14-1995\",\"09:10\",\"09:30\",\"00:20\"\r\n");
  EXPECT_EQ(platform.FileBytes(kLog), kFirst);
}

// Covers the two cases with nothing left over: an idle clock, which writes nothing, and a running
// one, whose entry is written on the first try.
TEST_F(StopForExitTest, WithEverythingWrittenItIsStopClock) {
  clock.StopForExit();  // idle
  EXPECT_EQ(platform.write_text_count(), 0);
  clock.StartClock("A.MAK");
  platform.AdvanceMinutes(10);
  clock.StopForExit();
  EXPECT_EQ(platform.FileBytes(kLog), kFirst);
  EXPECT_EQ(windows_shown, 0);
  EXPECT_TRUE(platform.message_boxes().empty());
}

// The end of the Windows session: Windows ends the process while a window
// waits, so nothing is shown; what cannot be written goes to the recovery
// file, and the next start shows it.
class StopForSessionEndTest : public testing::Test, public ExitRig {
 protected:
  static constexpr const char* kRecovery =
      "c:\\users\\tester\\AppData\\Roaming\\Tovik\\Unwritten time entries.log";
  // Makes the parent folder only. The program's own folder below it is missing on purpose, so that
  // the first case has to create it.
  StopForSessionEndTest() { platform.MakeDirectory("c:\\users\\tester\\AppData\\Roaming"); }
};

// Plays a session's end and the next start in one go. The recovery file is added to and not
// replaced, so entries from an earlier session survive a second failure.
TEST_F(StopForSessionEndTest, UnwrittenLinesGoToTheRecoveryFileAndAreShownAtTheNextStart) {
  const std::string earlier = "\"Z.MAK\",\"03-13-1995\",\"15:00\",\"16:00\",\"01:00\"\r\n";
  const std::string second = "\"A.MAK\",\"03-14-1995\",\"09:40\",\"10:10\",\"00:30\"\r\n";
  const struct {
    const char* name;
    const char* before;  // the recovery file before the session's end; nullptr: no file
    std::string expected;
  } cases[] = {
      {"first time: the folder is made", nullptr, std::string(kFirst) + second},
      {"added to what an earlier session left", earlier.c_str(), earlier + kFirst + second},
      {"an earlier file without a final line end",
       "\"Z.MAK\",\"03-13-1995\",\"15:00\",\"16:00\",\"01:00\"", earlier + kFirst + second},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExitRig t;
    t.platform.MakeDirectory("c:\\users\\tester\\AppData\\Roaming");
    if (c.before != nullptr) t.platform.PutFile(kRecovery, c.before);
    t.platform.RefuseWrites(kLog);
    t.clock.StartClock("A.MAK");
    t.Pause();  // 09:10, its write fails and is reported
    t.platform.AdvanceMinutes(30);
    t.clock.TogglePause();
    t.platform.AdvanceMinutes(30);
    // The entry open since 09:40 is closed here at 10:10 and joins the one from 09:10 that is
    // still unwritten.
    t.clock.StopForSessionEnd();
    EXPECT_EQ(t.windows_shown, 0);
    EXPECT_EQ(t.platform.message_boxes().size(), 1u) << "only the pause's own message";
    EXPECT_EQ(t.platform.FileBytes(kRecovery), c.expected);
    EXPECT_EQ(t.platform.FileBytes(kLog), "");

    ShowRecoveredEntries(t.platform);  // the next start
    EXPECT_EQ(t.windows_shown, 1);
    EXPECT_EQ(t.shown_lines, c.expected);
    EXPECT_NE(t.shown_note.find(kRecovery), std::string::npos) << t.shown_note;
    EXPECT_FALSE(t.platform.FileExists(kRecovery)) << "deleted once the user has seen it";
    EXPECT_EQ(t.platform.forms().size(), 0u);
    // A second start finds no file and must open no window, so the count stays at 1.
    ShowRecoveredEntries(t.platform);
    EXPECT_EQ(t.windows_shown, 1) << "shown once";
  }
}

// The pause's entry reaches the log on the second try, so nothing remains to be kept for the next
// start.
TEST_F(StopForSessionEndTest, WrittenEntriesLeaveNoRecoveryFile) {
  clock.StartClock("A.MAK");
  platform.FailNextWriteAfter(0);
  Pause();
  clock.StopForSessionEnd();  // the retry succeeds
  EXPECT_EQ(platform.FileBytes(kLog), kFirst);
  EXPECT_FALSE(platform.FileExists(kRecovery));
  platform.PutFile(kRecovery, "");
  ShowRecoveredEntries(platform);  // an empty file shows nothing
  EXPECT_EQ(windows_shown, 0);
}

}  // namespace
}  // namespace tovik
