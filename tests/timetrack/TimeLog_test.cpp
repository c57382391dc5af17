/*
 * Runs TimeLog on a FakePlatform whose clock, files and failures the tests control, and compares
 * the log file byte for byte. An entry goes through OpenEntry, which reads the log and notes the
 * start, then a clock advance, then CloseEntry, which sets the end and rewrites the file. A
 * further close without an open moves the end of the same row. The path is asked for through a
 * callback, so tests can switch logs between those calls. Other tests cover failed reads and
 * writes, where entries must wait in memory, and the helpers that parse, format and clean the
 * log's fields.
 */
#include "timetrack/TimeLog.h"

#include <gtest/gtest.h>

#include "platform/Files.h"
#include "platform/Text.h"
#include "platform/fake/FakePlatform.h"

namespace tovik {
namespace {

constexpr const char* kLog = "c:\\tovik\\tovik.log";

class TimeLogTest : public testing::Test {
 protected:
  // The folder has to exist beforehand: an open creates a missing log file but not a missing
  // folder.
  TimeLogTest() { platform_.MakeDirectory("c:\\tovik"); }

  std::string Bytes(const std::string& path = kLog) const {
    return platform_.FileBytes(path).value_or("<no file>");
  }
  std::vector<std::string> Lines(const std::string& path = kLog) const {
    return SplitLines(Bytes(path));
  }
  // Opens at the clock's time, moves the clock on, closes.
  void Stretch(const std::string& project, int minutes) {
    // A failing ASSERT returns from this helper only; the test that called it carries on with its
    // next line.
    ASSERT_TRUE(log_.OpenEntry(project));
    platform_.AdvanceMinutes(minutes);
    ASSERT_TRUE(log_.CloseEntry());
  }
  // Expects exactly one box and one settings call since the fixture was built, so it fits only a
  // test's first reported problem.
  void ExpectOpenProblemReported() {
    ASSERT_EQ(platform_.message_boxes().size(), 1u);
    EXPECT_EQ(platform_.message_boxes()[0].text,
              "There was a problem opening your log file. Please verify path and filename and "
              "retry.");
    EXPECT_EQ(platform_.message_boxes()[0].style, mb::kOk | mb::kIconExclamation);
    EXPECT_EQ(platform_.message_boxes()[0].title, "Tovik");
    EXPECT_EQ(settings_shown_, 1);
  }

  FakePlatform platform_;
  // The log reads this through its first callback, so assigning to it in mid-test acts like the
  // user choosing another log file.
  std::string path_ = kLog;
  int settings_shown_ = 0;
  // Declared last because it is built from the platform and its callbacks use the two members
  // above.
  TimeLog log_{platform_, [this] { return path_; }, [this] { ++settings_shown_; }};
};

TEST_F(TimeLogTest, WritesTheDocumentedLineByteForByte) {
  platform_.SetNow(1995, 3, 14, 9, 5, 0);
  ASSERT_TRUE(log_.OpenEntry("LEDGER.MAK"));
  // The new row exists only in memory until the close; a missing file is created empty at this
  // point.
  EXPECT_EQ(platform_.FileBytes(kLog), "") << "an open writes nothing but the empty file";
  // From 09:05 to 11:47 is 162 minutes, written as 02:42.
  platform_.SetNow(1995, 3, 14, 11, 47, 0);
  ASSERT_TRUE(log_.CloseEntry());
  EXPECT_EQ(Bytes(), "\"LEDGER.MAK\",\"03-14-1995\",\"09:05\",\"11:47\",\"02:42\"\r\n");
  // Entries are counted from 1; 0 stands for no entry yet, as the test of a close before an open
  // shows.
  EXPECT_EQ(log_.current_entry(), 1u);
  EXPECT_TRUE(platform_.message_boxes().empty());
}

TEST_F(TimeLogTest, AnEmptyFileGivesRowOne) {
  platform_.PutFile(kLog, "");
  Stretch("a.mak", 5);
  // The CR LF that ends the row does not count as a second, empty line.
  EXPECT_EQ(Lines().size(), 1u);
  EXPECT_EQ(log_.entries()[0].project, "a.mak") << "the case of the name is kept";
}

TEST_F(TimeLogTest, OpenAndCloseKeepTheEarlierLinesByteForByte) {
  const std::string old_text =
      "\"A.MAK\",\"01-02-1995\",\"08:00\",\"09:30\",\"01:30\"\r\n"
      "\"b.mak\",\"01-03-1995\",\"23:00\",\"01:15\",\"02:15\"\r\n"
      "\"C D.MAK\",\"12-31-1995\",\"00:00\",\"00:00\",\"00:00\"\r\n";
  // Three rows are already there, so the new one is number 4. Its 61 minutes also check the carry
  // into the hours: 01:01.
  platform_.PutFile(kLog, old_text);
  platform_.SetNow(1996, 1, 2, 10, 0);
  Stretch("NEW.MAK", 61);
  EXPECT_EQ(log_.current_entry(), 4u);
  EXPECT_EQ(Bytes(), old_text + "\"NEW.MAK\",\"01-02-1996\",\"10:00\",\"11:01\",\"01:01\"\r\n");
}

TEST(DurationText, DifferenceOfTwoClockTimes) {
  // An end earlier than the start is taken to be on the next day: 23:50 to 00:20 is 10 + 20 = 30
  // minutes, and 10:00 to 09:59 is 1440 - 1 = 1439 minutes, or 23:59. Equal times give 00:00, not
  // a full day. A one-digit hour, the hour 24 or an empty time gives an empty duration.
  const struct {
    const char* start;
    const char* end;
    const char* duration;
  } cases[] = {
      {"09:05", "11:47", "02:42"}, {"23:50", "00:20", "00:30"}, {"09:05", "09:06", "00:01"},
      {"12:00", "12:00", "00:00"}, {"00:00", "23:59", "23:59"}, {"10:00", "09:59", "23:59"},
      {"9:05", "10:00", ""},       {"24:00", "10:00", ""},      {"10:00", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DurationText(c.start, c.end), c.duration) << c.start << " to " << c.end;
  }
}

TEST_F(TimeLogTest, AStretchAcrossMidnightStaysUnderItsFirstDay) {
  // The close falls on January 1, 1996, yet the row keeps the date of its start, and the duration
  // wraps past midnight.
  platform_.SetNow(1995, 12, 31, 23, 50);
  Stretch("LEDGER.MAK", 30);
  EXPECT_EQ(Lines(), std::vector<std::string>{
                         "\"LEDGER.MAK\",\"12-31-1995\",\"23:50\",\"00:20\",\"00:30\""});
}

TEST_F(TimeLogTest, SecondsAreCutNotCarried) {
  // One second passes, from 09:05:59 to 09:06:00. The duration is worked out from the cut clock
  // texts, so it comes to a whole minute.
  platform_.SetNow(1995, 3, 14, 9, 5, 59);
  ASSERT_TRUE(log_.OpenEntry("X.MAK"));
  EXPECT_EQ(log_.start_text(), "09:05");
  platform_.AdvanceSeconds(1);
  ASSERT_TRUE(log_.CloseEntry());
  EXPECT_EQ(Lines(),
            std::vector<std::string>{"\"X.MAK\",\"03-14-1995\",\"09:05\",\"09:06\",\"00:01\""});
}

TEST_F(TimeLogTest, ASecondCloseOverwritesTheSameEntry) {
  platform_.SetNow(1995, 3, 14, 9, 0);
  Stretch("X.MAK", 10);
  // The clock is now at 09:30. The second close measures from the original start, 09:00, so the
  // row says 30 minutes rather than 20.
  platform_.AdvanceMinutes(20);
  ASSERT_TRUE(log_.CloseEntry());
  EXPECT_EQ(Lines(),
            std::vector<std::string>{"\"X.MAK\",\"03-14-1995\",\"09:00\",\"09:30\",\"00:30\""});
}

TEST_F(TimeLogTest, NoCloseWritesBeforeAnOpen) {
  platform_.PutFile(kLog, "\"A.MAK\",\"01-02-1995\",\"08:00\",\"09:30\",\"01:30\"\r\n");
  EXPECT_FALSE(log_.CloseEntry());
  // Counts writes instead of comparing bytes, so rewriting the same content would fail the test as
  // well.
  EXPECT_EQ(platform_.write_text_count(), 0);
  EXPECT_EQ(log_.current_entry(), 0u);
}

// The log box turns typed letters into capitals, so the same file may come
// back in another letter case; any other path is another log, whose own lines
// must survive and which must not receive the old log's rows.
TEST_F(TimeLogTest, AChangedPathAddsTheRunningEntryToTheLogThere) {
  const std::string old_text = "\"A.MAK\",\"01-02-1995\",\"08:00\",\"09:30\",\"01:30\"\r\n";
  const std::string other_text = "\"Z.MAK\",\"02-02-1995\",\"10:00\",\"10:30\",\"00:30\"\r\n";
  const std::string entry = "\"B.MAK\",\"03-14-1995\",\"09:00\",\"09:15\",\"00:15\"\r\n";
  // The entry is first written after the path has changed, so it goes to the new log with its full
  // time from 09:00. The last case names the same file in capitals; there the old rows must come
  // first, since nothing has moved.
  const struct {
    const char* name;
    const char* new_path;
    const char* existing;  // the new path's log before the close, nullptr: none
    std::string expected;
  } cases[] = {
      {"another log", "d:\\logs\\work.log", other_text.c_str(), other_text + entry},
      {"no log there yet", "d:\\logs\\work.log", nullptr, entry},
      {"the same log in capitals", "C:\\TOVIK\\TOVIK.LOG", nullptr, old_text + entry},
  };
  for (const auto& c : cases) {
    // A new platform and log for each case, because the files and the running entry would
    // otherwise carry over.
    FakePlatform platform;
    std::string path = kLog;
    TimeLog log(
        platform, [&] { return path; }, [] {});
    platform.PutFile(kLog, old_text);
    platform.MakeDirectory("d:\\logs");
    if (c.existing != nullptr) platform.PutFile(c.new_path, c.existing);
    platform.SetNow(1995, 3, 14, 9, 0);
    ASSERT_TRUE(log.OpenEntry("B.MAK")) << c.name;
    // The switch falls between the open, which read the old log, and the close, which must work
    // with the new one.
    path = c.new_path;
    platform.AdvanceMinutes(15);
    EXPECT_TRUE(log.CloseEntry()) << c.name;
    EXPECT_EQ(platform.FileBytes(c.new_path), c.expected) << c.name;
    // Picks the two cases that use a different file. In the capitals case the log at the old path
    // is the one just rewritten, so it must have changed.
    if (c.expected.find("A.MAK") == std::string::npos) {
      EXPECT_EQ(platform.FileBytes(kLog), old_text) << c.name << ": the old log is left alone";
    }
    EXPECT_TRUE(platform.message_boxes().empty()) << c.name;
  }
}

// Closing twice without an open (a cancelled Open Project) with the path
// changed in between: the old log keeps what it was given, the new log gets
// only the time since, and a further close moves that row's end.
TEST_F(TimeLogTest, ASecondCloseAfterAPathChangeLogsOnlyTheContinuation) {
  const std::string old_text = "\"A.MAK\",\"01-02-1995\",\"08:00\",\"09:30\",\"01:30\"\r\n";
  platform_.PutFile(kLog, old_text);
  platform_.PutFile("d:\\work.log", "");
  platform_.SetNow(1995, 3, 14, 9, 0);
  Stretch("B.MAK", 10);
  // By now the stretch from 09:00 to 09:10 is safely in the old log. The row in the new log
  // therefore starts at 09:10, and the two logs together count no minute twice.
  path_ = "d:\\work.log";
  platform_.AdvanceMinutes(10);
  ASSERT_TRUE(log_.CloseEntry());
  EXPECT_EQ(Bytes(), old_text + "\"B.MAK\",\"03-14-1995\",\"09:00\",\"09:10\",\"00:10\"\r\n");
  EXPECT_EQ(Bytes("d:\\work.log"), "\"B.MAK\",\"03-14-1995\",\"09:10\",\"09:20\",\"00:10\"\r\n");
  platform_.AdvanceMinutes(10);
  // The path is the same as at the last close, so this moves the end of the row there from 09:20
  // to 09:30 and keeps its start at 09:10, giving 00:20.
  ASSERT_TRUE(log_.CloseEntry());
  EXPECT_EQ(Bytes("d:\\work.log"), "\"B.MAK\",\"03-14-1995\",\"09:10\",\"09:30\",\"00:20\"\r\n");
  EXPECT_EQ(Bytes(), old_text + "\"B.MAK\",\"03-14-1995\",\"09:00\",\"09:10\",\"00:10\"\r\n");
  EXPECT_FALSE(log_.unsaved());
}

// A re-close finds its row in the log's text, however the path is spelled
// now, and moves only that row's end; lines added by hand stay.
TEST_F(TimeLogTest, AReCloseMovesTheRowItWroteHoweverThePathIsSpelled) {
  const std::string row = "\"B.MAK\",\"03-14-1995\",\"09:00\",\"09:20\",\"00:20\"\r\n";
  const std::string hand = "\"H.MAK\",\"03-13-1995\",\"15:00\",\"16:00\",\"01:00\"\r\n";
  // Whatever the spelling, the result must be a single row from 09:00 to 09:20. Were a path taken
  // for another log, a second row starting at 09:10 would appear. The folder SUB in one spelling
  // is not created by the test.
  const struct {
    const char* name;
    const char* spelling;
    bool hand_added;  // a line added by hand after the first close
    std::string expected;
  } cases[] = {
      {"forward slashes", "c:/tovik/tovik.log", false, row},
      {"a dot folder", "c:\\tovik\\.\\tovik.log", false, row},
      {"up and back down", "C:\\TOVIK\\SUB\\..\\TOVIK.LOG", false, row},
      {"relative to the current folder", "tovik.log", false, row},
      {"a line added by hand after the row", kLog, true, row + hand},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakePlatform platform;
    platform.MakeDirectory("c:\\tovik");
    // Gives the bare name "tovik.log" its meaning: it resolves to the file the first close wrote.
    platform.SetCurrentDirectoryByTest("c:\\tovik");
    std::string path = kLog;
    TimeLog log(
        platform, [&] { return path; }, [] {});
    platform.SetNow(1995, 3, 14, 9, 0);
    ASSERT_TRUE(log.OpenEntry("B.MAK"));
    platform.AdvanceMinutes(10);
    ASSERT_TRUE(log.CloseEntry());
    // Puts the written row out of last place, so a re-close that simply replaced the last line
    // would destroy the line added by hand.
    if (c.hand_added) platform.PutFile(kLog, platform.FileBytes(kLog).value_or("") + hand);
    path = c.spelling;
    platform.AdvanceMinutes(10);
    ASSERT_TRUE(log.CloseEntry());
    EXPECT_EQ(platform.FileBytes(kLog), c.expected);
  }
}

// The user edits the log while a failed write keeps time in memory: the next
// open and close read the file afresh, so the hand-added line stays.
TEST_F(TimeLogTest, ALineAddedByHandAfterAFailedWriteIsKept) {
  const std::string old_text = "\"A.MAK\",\"01-02-1995\",\"08:00\",\"09:30\",\"01:30\"\r\n";
  const std::string hand = "\"H.MAK\",\"03-13-1995\",\"15:00\",\"16:00\",\"01:00\"\r\n";
  platform_.PutFile(kLog, old_text);
  platform_.SetNow(1995, 3, 14, 9, 0);
  ASSERT_TRUE(log_.OpenEntry("B.MAK"));
  platform_.AdvanceMinutes(10);
  // Zero bytes get through, so the write fails before it has changed anything. The setting covers
  // just one write.
  platform_.FailNextWriteAfter(0);
  ASSERT_FALSE(log_.CloseEntry());
  platform_.PutFile(kLog, old_text + hand);
  // Moves the clock from 09:10 to 09:15, so the new stretch leaves a gap and the two B.MAK rows
  // stay apart. The unwritten row is added after the hand-added line and before the new row.
  platform_.AdvanceMinutes(5);
  Stretch("B.MAK", 20);
  EXPECT_EQ(Bytes(), old_text + hand +
                         "\"B.MAK\",\"03-14-1995\",\"09:00\",\"09:10\",\"00:10\"\r\n" +
                         "\"B.MAK\",\"03-14-1995\",\"09:15\",\"09:35\",\"00:20\"\r\n");
  EXPECT_FALSE(log_.unsaved());
}

// Every rewrite compares the file with the bytes it last read or wrote, so an
// edit that keeps the file's size is seen as well as one that changes it.
TEST_F(TimeLogTest, ARewriteKeepsEveryEditMadeSinceTheLastReadOrWrite) {
  const std::string old_text = "\"A.MAK\",\"01-02-1995\",\"08:00\",\"09:30\",\"01:30\"\r\n";
  // Differs from the old text in one letter, Q for A, and has the same length, so a check of the
  // file size alone would miss the edit.
  const std::string edited = "\"Q.MAK\",\"01-02-1995\",\"08:00\",\"09:30\",\"01:30\"\r\n";
  const std::string ten = "\"B.MAK\",\"03-14-1995\",\"09:00\",\"09:10\",\"00:10\"\r\n";
  const std::string twenty = "\"B.MAK\",\"03-14-1995\",\"09:00\",\"09:20\",\"00:20\"\r\n";
  const std::string hand = "\"H.MAK\",\"03-13-1995\",\"15:00\",\"16:00\",\"01:00\"\r\n";
  // An empty edit means the file is left as it is. An edit made after the first close has to
  // contain the row just written, or the second close would add a continuation instead of moving
  // that row.
  const struct {
    const char* name;
    std::string first_file;   // the log before the open
    std::string edit_before;  // put in place of the file before the first close
    std::string edit_after;   // put in place of the file before the second close
    std::string after_first;
    std::string after_second;
  } cases[] = {
      {"no edit", old_text, "", "", old_text + ten, old_text + twenty},
      {"same-size edit while the entry runs", old_text, edited, "", edited + ten, edited + twenty},
      {"same-size edit between the closes", old_text, "", edited + ten, old_text + ten,
       edited + twenty},
      {"an LF log written back with CR LF",
       "\"A.MAK\",\"01-02-1995\",\"08:00\",\"09:30\",\"01:30\"\n", "", "", old_text + ten,
       old_text + twenty},
      {"a line added after the row", old_text, "", old_text + ten + hand, old_text + ten,
       old_text + twenty + hand},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakePlatform platform;
    platform.MakeDirectory("c:\\tovik");
    TimeLog log(
        platform, [] { return std::string(kLog); }, [] {});
    platform.PutFile(kLog, c.first_file);
    platform.SetNow(1995, 3, 14, 9, 0);
    ASSERT_TRUE(log.OpenEntry("B.MAK"));
    if (!c.edit_before.empty()) platform.PutFile(kLog, c.edit_before);
    platform.AdvanceMinutes(10);
    ASSERT_TRUE(log.CloseEntry());
    // In the LF case the expected text has CR LF on the old row too: the first rewrite brings the
    // whole file into the clock's form.
    EXPECT_EQ(platform.FileBytes(kLog), c.after_first);
    if (!c.edit_after.empty()) platform.PutFile(kLog, c.edit_after);
    platform.AdvanceMinutes(10);
    ASSERT_TRUE(log.CloseEntry());
    EXPECT_EQ(platform.FileBytes(kLog), c.after_second);
    // A further close and a new stretch on the log as just written.
    platform.AdvanceMinutes(10);
    ASSERT_TRUE(log.CloseEntry());
    ASSERT_TRUE(log.OpenEntry("C.MAK"));
    platform.AdvanceMinutes(5);
    ASSERT_TRUE(log.CloseEntry());
    // The expected row after the third close. Each replacement is as long as what it replaces, so
    // the positions found in the text hold whichever search runs first.
    std::string thirty = twenty;
    thirty.replace(thirty.find("09:20"), 5, "09:30").replace(thirty.find("00:20"), 5, "00:30");
    std::string expected = c.after_second;
    // Changes the row where it stands, so a line added by hand below it must still be below it,
    // with the C.MAK row after both.
    expected.replace(expected.find(twenty), twenty.size(), thirty);
    expected += "\"C.MAK\",\"03-14-1995\",\"09:30\",\"09:35\",\"00:05\"\r\n";
    EXPECT_EQ(platform.FileBytes(kLog), expected);
    // The rows in memory must match the file as well, including edits that were picked up from it
    // during a close.
    EXPECT_EQ(log.entries(), ParseTimeLog(expected).entries);
  }
}

// A re-close whose write failed has moved its row's end only in memory; the
// next close still finds the row in the file and moves it once.
TEST_F(TimeLogTest, AReCloseAfterAFailedReCloseMovesTheRowOnce) {
  platform_.SetNow(1995, 3, 14, 9, 0);
  Stretch("B.MAK", 10);
  platform_.AdvanceMinutes(10);
  // After this failure the file still ends the row at 09:10 while memory says 09:20. The next
  // close has to look for the row as last written; searching for the 09:20 version would find
  // nothing.
  platform_.FailNextWriteAfter(0);
  ASSERT_FALSE(log_.CloseEntry(false));
  platform_.AdvanceMinutes(10);
  ASSERT_TRUE(log_.CloseEntry());
  EXPECT_EQ(Bytes(), "\"B.MAK\",\"03-14-1995\",\"09:00\",\"09:30\",\"00:30\"\r\n");
  EXPECT_FALSE(log_.unsaved());
}

// A row that the user removed after it was written: a re-close adds only the
// time since that write, never the whole stretch again.
TEST_F(TimeLogTest, AReCloseWhoseRowWasRemovedAddsOnlyTheContinuation) {
  platform_.SetNow(1995, 3, 14, 9, 0);
  Stretch("B.MAK", 10);
  // Takes away the row from 09:00 to 09:10. The next close finds no row to move and starts a new
  // one at 09:10, respecting the deletion.
  platform_.PutFile(kLog, "");
  platform_.AdvanceMinutes(10);
  ASSERT_TRUE(log_.CloseEntry());
  EXPECT_EQ(Bytes(), "\"B.MAK\",\"03-14-1995\",\"09:10\",\"09:20\",\"00:10\"\r\n");
}

TEST_F(TimeLogTest, AMissingFolderIsReportedAndNothingIsWritten) {
  path_ = "c:\\nowhere\\tovik.log";
  EXPECT_FALSE(log_.OpenEntry("X.MAK"));
  ExpectOpenProblemReported();
  EXPECT_EQ(log_.current_entry(), 0u);
  // A failed open leaves no running entry, so this close has nothing to write, and it must not
  // create the folder either.
  EXPECT_FALSE(log_.CloseEntry());
  EXPECT_FALSE(platform_.DirectoryExists("c:\\nowhere"));
  EXPECT_FALSE(platform_.FileExists(path_));
}

TEST_F(TimeLogTest, AFailedOpenBlocksClosesUntilAnOpenSucceeds) {
  const std::string good = "\"A.MAK\",\"01-02-1995\",\"08:00\",\"09:30\",\"01:30\"\r\n";
  platform_.PutFile(kLog, good);
  platform_.SetNow(1995, 3, 14, 9, 0);
  // Leaves a finished entry in memory, number 2 after the row already in the file. It is the one a
  // careless close could write over the broken log below.
  Stretch("A.MAK", 10);
  ASSERT_EQ(log_.current_entry(), 2u);

  // The second row has two fields instead of five, which makes the whole log unreadable.
  const std::string broken = good + "\"B.MAK\",\"01-02-1995\"\r\n";
  platform_.PutFile(kLog, broken);
  EXPECT_FALSE(log_.OpenEntry("A.MAK"));
  ExpectOpenProblemReported();
  EXPECT_EQ(log_.current_entry(), 2u) << "CurrentEntry does not move";
  EXPECT_FALSE(log_.CloseEntry()) << "the entry closed before must not be written over the log";
  EXPECT_EQ(Bytes(), broken);

  platform_.PutFile(kLog, good);
  // Two lines, not three: the restored file lacks the first stretch, and since that one had been
  // written successfully it is not waiting to be added again.
  Stretch("A.MAK", 5);
  EXPECT_EQ(Lines().size(), 2u);
}

TEST_F(TimeLogTest, UnreadableLogsAreReported) {
  // A log counts as unreadable when the file cannot be read or when a row does not have exactly
  // five well-formed fields. In each case the open must fail once, visibly, and the file must stay
  // as it was.
  const struct {
    const char* name;
    // A plain function pointer is enough, because the lambdas in the table capture nothing.
    void (*arrange)(FakePlatform&);
  } cases[] = {
      {"refused read", [](FakePlatform& p) { p.PutFile(kLog, ""), p.RefuseReads(kLog); }},
      {"a folder", [](FakePlatform& p) { p.MakeDirectory(kLog); }},
      {"four fields", [](FakePlatform& p) { p.PutFile(kLog, "\"a\",\"b\",\"c\",\"d\"\r\n"); }},
      {"six fields",
       [](FakePlatform& p) { p.PutFile(kLog, "\"a\",\"b\",\"c\",\"d\",\"e\",\"f\"\r\n"); }},
      {"open quote", [](FakePlatform& p) { p.PutFile(kLog, "\"a\",\"b\",\"c\",\"d\",\"e\r\n"); }},
      {"text after quote",
       [](FakePlatform& p) { p.PutFile(kLog, "\"a\"x,\"b\",\"c\",\"d\",\"e\"\r\n"); }},
  };
  for (const auto& c : cases) {
    FakePlatform platform;
    int shown = 0;
    TimeLog log(
        platform, [] { return std::string(kLog); }, [&] { ++shown; });
    c.arrange(platform);
    // Taken after the arrangement and before the open, and kept as an optional, so a path that
    // yields no bytes can be compared too.
    const std::optional<std::string> before = platform.FileBytes(kLog);
    EXPECT_FALSE(log.OpenEntry("X.MAK")) << c.name;
    EXPECT_EQ(platform.message_boxes().size(), 1u) << c.name;
    EXPECT_EQ(shown, 1) << c.name;
    EXPECT_FALSE(log.CloseEntry()) << c.name;
    EXPECT_EQ(platform.FileBytes(kLog), before) << c.name;
  }
}

TEST(ParseTimeLog, AcceptsHandEditedLines) {
  // The lines show what is tolerated: a bare LF, a blank line, which is skipped, blanks around
  // fields, fields without quotes, and the character 0x1A at the end. Five empty quoted fields
  // still make an entry; they are not taken for a blank line.
  const TimeLogContents contents = ParseTimeLog(
      "\"A.MAK\",\"01-02-1995\",\"08:00\",\"09:30\",\"01:30\"\n"
      "\r\n"
      "  \"B.MAK\" , \"01-03-1995\",\"10:00\",\"10:05\",  \"00:05\"  \r\n"
      "C.MAK,01-04-1995, 11:00 ,11:01,00:01\r\n"
      "\"\",\"\",\"\",\"\",\"\"\r\n"
      "\x1A");
  ASSERT_TRUE(contents.ok());
  EXPECT_EQ(contents.entries,
            (std::vector<TimeLogEntry>{{"A.MAK", "01-02-1995", "08:00", "09:30", "01:30"},
                                       {"B.MAK", "01-03-1995", "10:00", "10:05", "00:05"},
                                       {"C.MAK", "01-04-1995", "11:00", "11:01", "00:01"},
                                       {"", "", "", "", ""}}));
}

// A rewrite keeps the bytes it read only for a log written exactly as the
// clock writes it; any other spelling is written back in the clock's form.
TEST(ParseTimeLog, TellsWhetherWritingTheRowsGivesTheTextBack) {
  const std::string line = "\"A.MAK\",\"01-02-1995\",\"08:00\",\"09:30\",\"01:30\"";
  // A CR inside quotes belongs to the field and does not end the line, so such a text still counts
  // as canonical. For the blank around a field the line is split after 8 characters, the seven of
  // "A.MAK" with its quotes plus the comma, which puts the blank before the second field.
  const struct {
    const char* name;
    std::string text;
    bool canonical;
  } cases[] = {
      {"empty", "", true},
      {"lines as written", line + "\r\n" + line + "\r\n", true},
      {"empty fields and a CR inside quotes", "\"\",\"a\rb\",\"\",\"\",\"\"\r\n", true},
      {"an LF line end", line + "\n", false},
      {"no line end on the last line", line + "\r\n" + line, false},
      {"a blank line", line + "\r\n\r\n", false},
      {"a blank around a field", line.substr(0, 8) + " " + line.substr(8) + "\r\n", false},
      {"unquoted fields", "A.MAK,01-02-1995,08:00,09:30,01:30\r\n", false},
      {"an end-of-file character", line + "\r\n\x1A", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TimeLogContents contents = ParseTimeLog(c.text);
    ASSERT_TRUE(contents.ok());
    EXPECT_EQ(contents.canonical, c.canonical);
    // Checks the flag against its meaning in both directions: it is true exactly when formatting
    // the parsed rows gives the same bytes back. A wrong true would let a rewrite rest on text
    // that the rows do not reproduce.
    EXPECT_EQ(TimeLogText(contents.entries, contents.entries.size()) == c.text, c.canonical);
  }
}

TEST(ParseTimeLog, NamesTheFirstBadLine) {
  const TimeLogContents contents =
      ParseTimeLog("\"A\",\"b\",\"c\",\"d\",\"e\"\r\n\r\n\"A\",\"b\"\r\n\"A\"\r\n");
  EXPECT_EQ(contents.error, TimeLogError::kMalformed);
  EXPECT_EQ(contents.bad_line, 3);
  // The good first line is dropped as well: a malformed log yields no rows, so a partly read log
  // cannot be taken for a complete one.
  EXPECT_TRUE(contents.entries.empty());
}

TEST_F(TimeLogTest, AMissingFileIsCreatedSilently) {
  ASSERT_FALSE(platform_.FileExists(kLog));
  EXPECT_TRUE(log_.OpenEntry("X.MAK"));
  EXPECT_EQ(platform_.FileBytes(kLog), "");
  EXPECT_TRUE(platform_.message_boxes().empty());
  EXPECT_EQ(settings_shown_, 0);
}

TEST_F(TimeLogTest, AFailedWriteIsReportedAndWrittenByALaterClose) {
  const std::string old_text = "\"A.MAK\",\"01-02-1995\",\"08:00\",\"09:30\",\"01:30\"\r\n";
  platform_.PutFile(kLog, old_text);
  platform_.SetNow(1995, 3, 14, 9, 0);
  // Set before the open, which succeeds all the same: the file exists and can be read, and the
  // open does not need to write it.
  platform_.RefuseWrites(kLog);
  ASSERT_TRUE(log_.OpenEntry("B.MAK"));
  platform_.AdvanceMinutes(10);
  EXPECT_FALSE(log_.CloseEntry());
  ASSERT_EQ(platform_.message_boxes().size(), 1u);
  EXPECT_NE(platform_.message_boxes()[0].text.find(kLog), std::string::npos)
      << "the message names the file: " << platform_.message_boxes()[0].text;
  EXPECT_EQ(platform_.message_boxes()[0].title, "Tovik");
  EXPECT_EQ(settings_shown_, 0);
  EXPECT_EQ(Bytes(), old_text);
  // A refused save must not leave its temporary file beside the log.
  EXPECT_FALSE(platform_.FileExists(SaveTemporaryPath(kLog)));
  ASSERT_EQ(log_.entries().size(), 2u);
  EXPECT_EQ(log_.entries()[1].end, "09:10") << "the entry stays in memory";
}

// A name the log cannot hold as it is would either fail every write (a
// character the code page lacks) or break the line's structure (a quote, a
// line end): it is stored with "?" in place of each such character.
TEST(StoredName, ReplacesWhatTheLogCannotHold) {
  FakePlatform platform;  // the fake's code page is Windows-1252
  // There is one "?" for each character, not for each byte: the three-byte quote and the four-byte
  // character give one each, while CR and LF give two. Some literals are split in two because a
  // hex escape would take the following B as another digit.
  const struct {
    const char* name;
    const char* project;
    const char* stored;
  } cases[] = {
      {"plain", "LEDGER.MAK", "LEDGER.MAK"},
      {"Latin-1 and Windows-1252 letters fit", "Caf\xC3\xA9 \xE2\x82\xAC.MAK",
       "Caf\xC3\xA9 \xE2\x82\xAC.MAK"},
      {"full-width quote",
       "A\xEF\xBC\x82"
       "B.MAK",
       "A?B.MAK"},
      {"plain quote", "A\"B.MAK", "A?B.MAK"},
      {"line ends and tabs", "A\r\nB\t.MAK", "A??B?.MAK"},
      {"a C1 control", "A\xC2\x85.MAK", "A?.MAK"},
      {"outside the code page", "\xC5\x81ukasz \xE7\x8E\x8B.MAK", "?ukasz ?.MAK"},
      {"a four-byte character", "\xF0\x9F\x98\x80.MAK", "?.MAK"},
      {"a stray byte that is no UTF-8", "A\x80.MAK", "A?.MAK"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StoredName(platform, c.project), c.stored) << c.name;
  }
}

TEST_F(TimeLogTest, ANameTheLogCannotHoldIsLoggedSafelyAndTheUserToldOnce) {
  const std::string full_width =
      "A\xEF\xBC\x82"
      "B.MAK";
  std::size_t told = 0;
  // Both items have to be std::string, or the braced list would have no single element type to
  // loop over.
  for (const std::string& project : {full_width, std::string("Q\"1.MAK")}) {
    SCOPED_TRACE(project);
    // Two stretches on the same name with one box expected: the second open of a name already
    // reported stays quiet.
    Stretch(project, 5);
    Stretch(project, 5);
    ASSERT_EQ(platform_.message_boxes().size(), ++told) << "told once per name";
    const std::string stored = StoredName(platform_, project);
    const std::string& text = platform_.message_boxes().back().text;
    // The message quotes the name as the user knows it and also the form found in the log; the
    // entry itself carries only the stored form.
    EXPECT_NE(text.find(project), std::string::npos) << text;
    EXPECT_NE(text.find("logged as \"" + stored + "\""), std::string::npos) << text;
    EXPECT_EQ(platform_.message_boxes().back().title, "Tovik");
    EXPECT_EQ(log_.entries().back().project, stored);
  }
  // The log still reads back, so the clock keeps recording.
  const TimeLogContents contents = ReadTimeLog(platform_, kLog);
  ASSERT_TRUE(contents.ok());
  // Two names with two stretches each.
  ASSERT_EQ(contents.entries.size(), 4u);
  EXPECT_EQ(contents.entries[0].project, "A?B.MAK");
  EXPECT_EQ(contents.entries[3].project, "Q?1.MAK");
  EXPECT_TRUE(log_.OpenEntry("X.MAK"));
}

// A fixture whose first log refuses writes: the entries closed there stay
// unwritten until the user points "Log File" somewhere else.
class TimeLogWriteFailure : public testing::Test {
 protected:
  static constexpr const char* kReadOnly = "c:\\ro\\tovik.log";
  static constexpr const char* kOther = "c:\\rw\\tovik.log";
  static constexpr const char* kOldLine =
      "\"A.MAK\",\"01-02-1995\",\"08:00\",\"09:30\",\"01:30\"\r\n";
  static constexpr const char* kOtherLine =
      "\"Z.MAK\",\"02-02-1995\",\"10:00\",\"10:30\",\"00:30\"\r\n";
  // The rows the two stretches must produce: 09:00 to 09:10, then, after a pause of five minutes,
  // 09:15 to 09:35.
  static constexpr const char* kFirst =
      "\"B.MAK\",\"03-14-1995\",\"09:00\",\"09:10\",\"00:10\"\r\n";
  static constexpr const char* kSecond =
      "\"B.MAK\",\"03-14-1995\",\"09:15\",\"09:35\",\"00:20\"\r\n";

  TimeLogWriteFailure() {
    platform_.PutFile(kReadOnly, kOldLine);
    platform_.PutFile(kOther, kOtherLine);
    // Refuses writes for the folder rather than for one file; reading the log there still works,
    // so opens succeed and only closes fail.
    platform_.RefuseWrites("c:\\ro");
    platform_.SetNow(1995, 3, 14, 9, 0);
  }
  // The first stretch, 09:00 to 09:10, fails to be written.
  void FailFirstStretch() {
    ASSERT_TRUE(log_.OpenEntry("B.MAK"));
    platform_.AdvanceMinutes(10);
    ASSERT_FALSE(log_.CloseEntry());
    ASSERT_TRUE(log_.unsaved());
    // The unwritten rows are held in the exact form in which they will later be added to a log.
    ASSERT_EQ(log_.UnsavedText(), kFirst);
    // The pause that makes the next stretch start at 09:15.
    platform_.AdvanceMinutes(5);
  }

  FakePlatform platform_;
  std::string path_ = kReadOnly;
  int settings_shown_ = 0;
  TimeLog log_{platform_, [this] { return path_; }, [this] { ++settings_shown_; }};
};

TEST_F(TimeLogWriteFailure, UnsavedEntriesSurviveAResumeAndJoinTheLogTheUserChose) {
  FailFirstStretch();
  // This open reads the read-only log again, which does not contain the unwritten row. The row has
  // to survive that reading.
  ASSERT_TRUE(log_.OpenEntry("B.MAK"));
  platform_.AdvanceMinutes(20);
  path_ = kOther;  // the user points the log somewhere writable
  ASSERT_TRUE(log_.CloseEntry());
  EXPECT_FALSE(log_.unsaved());
  // The chosen log keeps its own row first, then gets the waiting entry and the new one in the
  // order they were worked.
  EXPECT_EQ(platform_.FileBytes(kOther), std::string(kOtherLine) + kFirst + kSecond);
  EXPECT_EQ(platform_.FileBytes(kReadOnly), kOldLine);
}

TEST_F(TimeLogWriteFailure, TheNextOpenReadsTheLogAtTheNewPathAndAddsTheUnwrittenEntries) {
  FailFirstStretch();
  // Here the path changes before the open, not during the entry, so the open itself has to join
  // the other log's rows with the unwritten one.
  path_ = kOther;
  ASSERT_TRUE(log_.OpenEntry("B.MAK"));
  ASSERT_EQ(log_.current_entry(), 3u) << "the other log's row, the unwritten one, the new one";
  EXPECT_EQ(log_.entries()[0].project, "Z.MAK");
  EXPECT_EQ(log_.entries()[1].start, "09:00");
  platform_.AdvanceMinutes(20);
  ASSERT_TRUE(log_.CloseEntry());
  EXPECT_EQ(platform_.FileBytes(kOther), std::string(kOtherLine) + kFirst + kSecond);
  EXPECT_EQ(platform_.FileBytes(kReadOnly), kOldLine);
}

TEST_F(TimeLogWriteFailure, ALogThatCannotBeReadAtTheNewPathLosesNothing) {
  const std::string broken = "\"Z.MAK\",\"02-02-1995\"\r\n";
  platform_.PutFile("c:\\bad\\tovik.log", broken);
  FailFirstStretch();
  ASSERT_TRUE(log_.OpenEntry("B.MAK"));
  platform_.AdvanceMinutes(20);
  // The entry was opened on a readable log; it is the close that meets the broken one and must
  // read it before writing anything there.
  path_ = "c:\\bad\\tovik.log";
  EXPECT_FALSE(log_.CloseEntry());
  // The first box came from the failed write in FailFirstStretch, the second from this close.
  ASSERT_EQ(platform_.message_boxes().size(), 2u);
  EXPECT_EQ(platform_.message_boxes()[1].text, log_.ReadFailedText(path_));
  EXPECT_EQ(platform_.FileBytes(path_), broken) << "a log that failed to read is not written";
  // The entry whose close has just failed joins the waiting one, so both stretches are now held in
  // memory.
  EXPECT_EQ(log_.UnsavedText(), std::string(kFirst) + kSecond);

  // An open there fails too and keeps them; the next good log receives them.
  EXPECT_FALSE(log_.OpenEntry("B.MAK"));
  // Only the failed open brings up the settings; the two failed closes before it did not.
  EXPECT_EQ(settings_shown_, 1);
  EXPECT_EQ(log_.UnsavedText(), std::string(kFirst) + kSecond);
  path_ = kOther;
  // Needs no running entry: it reads the log at the present path and adds the waiting rows after
  // that log's own.
  EXPECT_TRUE(log_.WriteUnsaved());
  EXPECT_FALSE(log_.unsaved());
  EXPECT_EQ(platform_.FileBytes(kOther), std::string(kOtherLine) + kFirst + kSecond);
  EXPECT_EQ(platform_.FileBytes("c:\\bad\\tovik.log"), broken);
  // The three are the failed write, the failed read at the close and the failed open.
  EXPECT_EQ(platform_.message_boxes().size(), 3u) << "WriteUnsaved itself tells nothing";
}

}  // namespace
}  // namespace tovik
