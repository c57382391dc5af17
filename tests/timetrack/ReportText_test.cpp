/*
 * Pins down the time reports from single values up to finished text: dates, hours and money first,
 * then the minutes per project, then the report and statement layouts. Data takes one path
 * throughout: log entries become a ReportEntries table, PrepareRun joins it with a date range and
 * a project choice, TabulateReport adds up minutes for that run, and the writers take the run, its
 * tabulation and an hourly rate. The run therefore has to exist before the tabulation, and both
 * before any text. The tests share no state; each builds the log it needs.
 */
#include "timetrack/ReportText.h"

#include <gtest/gtest.h>

#include "platform/Text.h"

namespace tovik {
namespace {

// The parameters put the duration before the start and end, because most tests care about project,
// date and duration and leave the times at their defaults. The defaults need not agree with the
// duration: the reports take the minutes from the duration field, not from end minus start.
TimeLogEntry Entry(const std::string& project, const std::string& date, const std::string& duration,
                   const std::string& start = "09:00", const std::string& end = "10:00") {
  // The stored order differs from the parameter order: start and end come before duration here.
  return {project, date, start, end, duration};
}

// For tests whose dates are expected to be readable. A failed preparation is recorded with both
// dates in the message, and the caller goes on with an empty run instead of reading an empty
// optional. EXPECT is used because ASSERT cannot return from a function that gives back a value.
ReportRun RunOf(const ReportEntries& log, const std::string& from, const std::string& through,
                const std::string& project = kAllProjects) {
  std::optional<ReportRun> run = PrepareRun(log, {from, through, project});
  EXPECT_TRUE(run.has_value()) << from << " / " << through;
  return run.value_or(ReportRun{});
}

TEST(ReportDate, ReadsMonthDayYearWithHyphensOrSlashes) {
  // A day is one number, year * 10000 + month * 100 + day, so 3/4/1995 is 19950304 and days
  // compare in calendar order. The table holds the leap-year rule from both sides (1900 has no
  // February 29, 2000 has one), and refuses mixed separators, two-digit years, extra digits and
  // blanks at either end.
  const struct {
    const char* text;
    int day;  // 0: cannot be read
  } cases[] = {
      {"03-14-1995", 19950314}, {"3/4/1995", 19950304}, {"12/31/1999", 19991231},
      {"02-29-1996", 19960229}, {"02-29-1900", 0},      {"02-29-2000", 20000229},
      {"13-01-1995", 0},        {"00-10-1995", 0},      {"04-31-1995", 0},
      {"03-14-95", 0},          {"03-14/1995", 0},      {"03.14.1995", 0},
      {" 03-14-1995", 0},       {"03-14-1995 ", 0},     {"", 0},
      {"1995-03-14", 0},        {"003-14-1995", 0},     {"03-14-19950", 0},
  };
  for (const auto& c : cases) {
    const std::optional<ReportDay> day = ReadReportDate(c.text);
    // An unreadable date comes back as an empty optional; 0 can stand for it in the table because
    // no real date has that number.
    EXPECT_EQ(day.value_or(0), c.day) << '"' << c.text << '"';
  }
}

TEST(ReportDate, DaysBeforeCrossMonthsAndYears) {
  // The time of day is 10:00 here and midnight below; going back whole days has to ignore it.
  DateTime monday{1996, 1, 1, 10, 0, 0, 2};
  EXPECT_EQ(DateBefore(monday, 1), "12-31-1995");
  // From March 2 one day back is March 1 and two are February 29, since 1996 is a leap year.
  EXPECT_EQ(DateBefore({1996, 3, 2, 0, 0, 0, 0}, 2), "02-29-1996");
  EXPECT_EQ(DateBefore({1995, 3, 14, 0, 0, 0, 0}, 0), "03-14-1995");
}

TEST(ReportNumbers, HoursAndMoneyRoundHalfAwayFromZeroOnFifteenDigits) {
  EXPECT_EQ(ReportHours(90), "1.50");
  // 10 / 60 is 0.1666..., which rounds up to 0.17.
  EXPECT_EQ(ReportHours(10), "0.17");
  EXPECT_EQ(ReportHours(0), "0.00");
  EXPECT_EQ(ReportHours(600000), "10000.00");
  EXPECT_EQ(ReportMoney(4.5), "$4.50");
  EXPECT_EQ(ReportMoney(0), "$0.00");
  // The amount is TotalMinutes / 60 * rate; as doubles these three land just
  // below the half cent, as 15-digit decimals exactly on it.
  const struct {
    // For 9 minutes, 9 / 60 * 4.5 is 0.675, which must print as $0.68; 19 gives 1.425 and 51 gives
    // 3.825. The last case, 90, comes to 6.75 with nothing to round.
    long long minutes;
    const char* amount;
  } cases[] = {{9, "$0.68"}, {19, "$1.43"}, {51, "$3.83"}, {90, "$6.75"}};
  for (const auto& c : cases) {
    EXPECT_EQ(ReportMoney(BilledAmount(c.minutes, 4.5f)), c.amount) << c.minutes << " minutes";
  }
}

TEST(ReportNumbers, DurationMinutesReadFirstAndLastTwoCharacters) {
  // "01" and "10" give 1 * 60 + 10 = 70.
  EXPECT_EQ(DurationMinutes("01:10"), 70);
  EXPECT_EQ(DurationMinutes("23:59"), 1439);
  EXPECT_EQ(DurationMinutes("00:00"), 0);
}

// The log of the two-project example, with an entry on either side of the range.
ReportEntries TwoProjects() {
  // A.MAK has 60 minutes on March 1 and 30 on March 3; the two spellings of B.MAK have 45 + 15 =
  // 60 on March 2. A range of March 2 alone thus tests both edges at once.
  return MakeReportEntries({
      Entry("A.MAK", "03-01-1995", "01:00"),
      Entry("B.MAK", "03-02-1995", "00:45"),
      Entry("A.MAK", "03-03-1995", "00:30"),
      Entry("b.mak", "03-02-1995", "00:15"),
  });
}

TEST(TabulateReport, CountsEntriesInTheRangeBothEndsIncluded) {
  const ReportEntries log = TwoProjects();
  // The row order matters below: columns a and b of the table are the minutes of rows 0 and 1.
  ASSERT_EQ(log.projects(), (std::vector<std::string>{"A.MAK", "B.MAK"}))
      << "names that differ only in case are one project, spelled as first seen";
  const struct {
    const char* from;
    const char* through;
    const char* project;
    // A range whose start lies after its end is no error: it prepares normally and counts nothing.
    // The third case writes the same day in two forms, which shows that dates are compared as days
    // and not as text.
    long long a, b, total;
  } cases[] = {
      {"03-02-1995", "03-02-1995", kAllProjects, 0, 60, 60},
      {"03-01-1995", "03-03-1995", kAllProjects, 90, 60, 150},
      {"3/1/1995", "03-01-1995", kAllProjects, 60, 0, 60},
      {"03-03-1995", "03-01-1995", kAllProjects, 0, 0, 0},
      {"03-01-1995", "03-03-1995", "A.MAK", 90, 0, 90},
      {"03-01-1995", "03-03-1995", "B.MAK", 0, 60, 60},
      {"03-01-1995", "03-03-1995", "b.MAK", 0, 60, 60},
  };
  for (const auto& c : cases) {
    const Tabulation tab = TabulateReport(RunOf(log, c.from, c.through, c.project));
    // A project that was not chosen keeps its row with 0 minutes, so row numbers stay the same
    // whatever the choice.
    EXPECT_EQ(tab.project_minutes, (std::vector<long long>{c.a, c.b}))
        << c.from << " .. " << c.through << " " << c.project;
    EXPECT_EQ(tab.total_minutes, c.total) << c.from << " .. " << c.through << " " << c.project;
  }
}

TEST(TabulateReport, ProjectNamesCompareWithoutLetterCase) {
  EXPECT_TRUE(SameProject("LEDGER.MAK", "ledger.mak"));
  EXPECT_FALSE(SameProject("LEDGER.MAK", "LEDGER2.MAK"));
  const ReportEntries log = MakeReportEntries(
      {Entry("LEDGER.MAK", "03-14-1995", "01:00"), Entry("ledger.mak", "03-14-1995", "00:30")});
  // The chosen name is spelled like the second entry, yet both entries count: 60 + 30 = 90.
  const Tabulation tab = TabulateReport(RunOf(log, "03-14-1995", "03-14-1995", "ledger.mak"));
  EXPECT_EQ(tab.total_minutes, 90);
  EXPECT_EQ(log.projects().size(), 1u);
}

TEST(TabulateReport, AnEntryCrossingMidnightCountsUnderItsFirstDay) {
  const ReportEntries log =
      MakeReportEntries({Entry("NIGHT.MAK", "03-14-1995", "00:30", "23:50", "00:20")});
  // The entry runs from 23:50 to 00:20 but carries one date, so its 30 minutes are not split
  // between the two days.
  EXPECT_EQ(TabulateReport(RunOf(log, "03-14-1995", "03-14-1995")).total_minutes, 30);
  EXPECT_EQ(TabulateReport(RunOf(log, "03-15-1995", "03-15-1995")).total_minutes, 0);
}

TEST(PrepareRun, AnyDateThatCannotBeReadStopsTheRun) {
  const ReportEntries good = TwoProjects();
  // The first two runs fail on the request itself, once for each end of the range, although the
  // log is readable.
  EXPECT_FALSE(PrepareRun(good, {"", "03-02-1995", kAllProjects}));
  EXPECT_FALSE(PrepareRun(good, {"03-01-1995", "March 2", kAllProjects}));
  // An entry outside the range with a bad date stops it too: the date must be
  // read to know that it is outside.
  const ReportEntries bad = MakeReportEntries(
      {Entry("A.MAK", "03-01-1995", "01:00"), Entry("A.MAK", "3rd of May", "01:00")});
  EXPECT_FALSE(bad.dates_readable());
  EXPECT_FALSE(PrepareRun(bad, {"03-01-1995", "03-01-1995", kAllProjects}));
}

TEST(GeneralReportText, ByteForByte) {
  const ReportEntries log = MakeReportEntries({
      Entry("A.MAK", "03-01-1995", "01:10"),
      Entry("B.MAK", "03-02-1995", "00:45"),
      Entry("A.MAK", "03-02-1995", "00:20"),
  });
  const ReportRun run = RunOf(log, "03-01-1995", "03-02-1995");
  // A.MAK has 70 + 20 = 90 minutes and B.MAK 45, so the total is 135 minutes or 2.25 hours. At
  // 4.50 that is 10.125, which rounds up to $10.13.
  EXPECT_EQ(GeneralReportText(run, TabulateReport(run), 4.5f),
            "\r\n"
            "GENERAL TIME REPORT\r\n"
            "\r\n"
            "03-01-1995 Through 03-02-1995\r\n"
            "\r\n"
            "A.MAK                    1.50 Hours\r\n"
            "B.MAK                    0.75 Hours\r\n"
            "\r\n"
            "-------------------------------------------\r\n"
            "           Total Time =  2.25 Hours\r\n"
            "\r\n"
            "Billed at $4.50 per hour = $10.13\r\n");
}

TEST(GeneralReportText, ProjectLines) {
  const std::string thirty = "abcdefghijklmnopqrstuvwxyz.MAK";
  ASSERT_EQ(thirty.size(), 30u);
  const ReportEntries log = MakeReportEntries({
      Entry("a.mak", "03-01-1995", "01:00"),
      Entry(thirty, "03-01-1995", "00:30"),
      Entry("c.mak", "02-01-1995", "00:30"),
  });
  // Keeps just the project lines: five lines stand before them (blank, title, blank, range, blank)
  // and five after (blank, rule, total, blank, billing). A change to the heading or the totals
  // must change these two offsets as well.
  const auto lines = [&](const std::string& project) {
    const ReportRun run = RunOf(log, "03-01-1995", "03-01-1995", project);
    const std::vector<std::string> all = SplitLines(GeneralReportText(run, TabulateReport(run), 0));
    return std::vector<std::string>(all.begin() + 5, all.end() - 5);
  };
  // C.MAK's entry is dated a month before the range, so its line shows 0.00.
  EXPECT_EQ(lines(kAllProjects),
            (std::vector<std::string>{"A.MAK                    1.00 Hours",
                                      "ABCDEFGHIJKLMNOPQRSTUVWXYZ.MAK0.50 Hours",
                                      "C.MAK                    0.00 Hours"}))
      << "every project, upper case; a long name runs into its hours; none left out";
  EXPECT_EQ(lines("C.MAK"), (std::vector<std::string>{"C.MAK                    0.00 Hours"}));
}

TEST(DetailedReportText, ByteForByte) {
  const ReportEntries log = MakeReportEntries({
      Entry("ledger.mak", "03-14-1995", "02:42", "09:05", "11:47"),
      Entry("Other.mak", "03-14-1995", "00:20", "12:00", "12:20"),
      Entry("AVERYLONGPROJECTNAME.MAK", "03-15-1995", "00:30", "23:50", "00:20"),
      Entry("ledger.mak", "03-16-1995", "01:00"),
  });
  const ReportRun run = RunOf(log, "03-14-1995", "03-15-1995");
  // Entries appear in log order, and the one of March 16 is left out. The total is 162 + 20 + 30 =
  // 212 minutes, printed as 3.53 hours. The amount comes from the minutes, 212 / 60 * 4.5 = 15.90;
  // the rounded 3.53 would give $15.89.
  EXPECT_EQ(DetailedReportText(run, TabulateReport(run), 4.5f),
            "DETAILED TIME REPORT\r\n"
            "\r\n"
            "03-14-1995 Through 03-15-1995\r\n"
            "\r\n"
            "LEDGER.MAK     03-14-1995   09:05   11:47   02:42\r\n"
            "OTHER.MAK      03-14-1995   12:00   12:20   00:20\r\n"
            "AVERYLONGPROJECTNAME.MAK03-15-1995   23:50   00:20   00:30\r\n"
            "--------------------------------------------------\r\n"
            "                  Total Time (hrs.tenths) =  3.53\r\n"
            "\r\n"
            "Billed at $4.50 per hour = $15.90\r\n");
}

// Lines whose fields are kept as the log holds them (other widths, a
// running entry, minutes of 60 and more), names longer than the writer's
// copy of a name, and a text written over what another report left in it.
TEST(DetailedReportText, KeptFieldsLongNamesAndAReusedText) {
  const std::string long_name(40, 'n');
  const ReportEntries log = MakeReportEntries({
      Entry("a.mak", "3/14/1995", "2:42", "9:05", "11:47"),
      Entry(long_name + ".MAK", "03-14-1995", "00:75", "09:00", "10:15"),
      Entry("b.mak", "03-15-1995", "", "23:50", ""),
      Entry(std::string(33, 'x'), "03-15-1995", "01:00"),
      Entry("c.mak", "03-16-1995", "01:00"),
  });
  const ReportRun run = RunOf(log, "03-14-1995", "03-15-1995");
  const Tabulation tab = TabulateReport(run);
  // "2:42" still gives 162, because Val reads "2:" as 2; "00:75" gives 75, and the empty duration
  // of the running entry gives 0.
  EXPECT_EQ(tab.total_minutes, 162 + 75 + 0 + 60);
  // The totals are built with the same functions the other tests check, so a mismatch here points
  // to the entry lines. The running entry's empty end and duration still leave their separating
  // blanks at the end of its line.
  const std::string expected =
      "DETAILED TIME REPORT\r\n"
      "\r\n"
      "03-14-1995 Through 03-15-1995\r\n"
      "\r\n"
      "A.MAK          3/14/1995   9:05   11:47   2:42\r\n" +
      std::string(40, 'N') + ".MAK03-14-1995   09:00   10:15   00:75\r\n" +
      "B.MAK          03-15-1995   23:50      \r\n" + std::string(33, 'X') +
      "03-15-1995   09:00   10:00   01:00\r\n"
      "--------------------------------------------------\r\n"
      "                  Total Time (hrs.tenths) =  " +
      ReportHours(tab.total_minutes) +
      "\r\n\r\nBilled at $4.50 per hour = " + ReportMoney(BilledAmount(tab.total_minutes, 4.5f)) +
      "\r\n";
  EXPECT_EQ(DetailedReportText(run, tab, 4.5f), expected);
  // On one thread, and shared out among several down to pieces of one or two
  // entries, where a piece's last name is copied no further than its end.
  for (const ReportWork work :
       {ReportWork{1}, ReportWork{2, 1, 1}, ReportWork{3, 1, 1}, ReportWork{4, 1, 2}}) {
    SCOPED_TRACE(work.threads);
    const Tabulation shared = TabulateReport(run, work);
    EXPECT_EQ(shared.project_minutes, tab.project_minutes);
    EXPECT_EQ(shared.total_minutes, tab.total_minutes);
    // The old text is empty, one byte, one byte too short or 4000 bytes too long, so the writer
    // has to both grow and shrink it. The filler '#' occurs nowhere in the report, so any leftover
    // shows.
    for (const std::size_t left :
         {std::size_t{0}, std::size_t{1}, expected.size() - 1, expected.size() + 4000}) {
      std::string text(left, '#');
      DetailedReportTextInto(run, tab, 4.5f, text, work);
      EXPECT_EQ(text, expected) << left;
    }
  }
}

TEST(NotepadStatementLines, EmptyRangeAndEntriesOutsideIt) {
  const ReportEntries log = MakeReportEntries({
      Entry("A.MAK", "03-01-1995", "01:00"),
      Entry("B.MAK", "03-02-1995", "00:45"),
  });
  // Some spacer lines hold one blank and others are empty; the comparison is exact, so the two
  // cannot be swapped.
  const std::vector<std::string> tail = {
      std::string(54, '_'),
      " ",
      std::string(27, ' ') + "Total Time =  0.00 Hours",
      "",
      "            Billed at $4.50 per hour =  $0.00",
      " ",
      std::string(27, ' ') + "Tax " + std::string(22, '_'),
      " ",
      std::string(20, ' ') + "Amount Due " + std::string(22, '_'),
      " ",
      "Payable to: ",
  };
  std::vector<std::string> expected = {
      " ",
      std::string(25, ' ') + "TIME REPORT      ",
      std::string(15, ' ') + "04-01-1995   Through   04-30-1995",
      " ",
      "Billed to: ",
      "Address  : ",
      "City, State Zip :",
      " ",
  };
  expected.insert(expected.end(), tail.begin(), tail.end());
  const ReportRun empty = RunOf(log, "04-01-1995", "04-30-1995");
  // With no entry in the range, the totals follow directly after the eight heading lines.
  EXPECT_EQ(NotepadStatementLines(empty, TabulateReport(empty), 4.5f), expected);

  // B.MAK is chosen: A.MAK's entry and B.MAK's outside the range are left out.
  const ReportEntries more = MakeReportEntries({
      Entry("A.MAK", "03-02-1995", "01:00"),
      Entry("B.MAK", "03-02-1995", "00:45"),
      Entry("B.MAK", "03-03-1995", "02:00"),
  });
  const ReportRun one = RunOf(more, "03-02-1995", "03-02-1995", "B.MAK");
  const std::vector<std::string> lines = NotepadStatementLines(one, TabulateReport(one), 4.5f);
  // Eight heading lines, one entry and eleven closing lines make 20. The entry is therefore at
  // index 8, the total at 11 and the billing at 13.
  ASSERT_EQ(lines.size(), 20u);
  EXPECT_EQ(lines[8], "B.MAK               \t03-02-1995\t 00:45");
  EXPECT_EQ(lines[11], std::string(27, ' ') + "Total Time =  0.75 Hours");
  // 45 minutes are 0.75 hours, and 0.75 * 4.5 = 3.375 rounds up to $3.38.
  EXPECT_EQ(lines[13], "            Billed at $4.50 per hour =  $3.38");
}

TEST(NotepadStatementLines, NamesAreKeptAsStoredAndNeverCut) {
  const std::string name25 = "Twenty-five_chars_abc.MAK";
  ASSERT_EQ(name25.size(), 25u);
  const ReportEntries log = MakeReportEntries(
      {Entry(name25, "03-02-1995", "00:45"), Entry("small.mak", "03-02-1995", "00:05")});
  const ReportRun run = RunOf(log, "03-02-1995", "03-02-1995");
  const std::vector<std::string> lines = NotepadStatementLines(run, TabulateReport(run), 1);
  // Short names are filled with blanks to 20 characters before the tab; this one has 25 and gets
  // none. The letter case stays as logged, unlike in the general and detailed reports, which print
  // names in upper case.
  EXPECT_EQ(lines[8], name25 + "\t03-02-1995\t 00:45");
  EXPECT_EQ(lines[9], "small.mak           \t03-02-1995\t 00:05");
}

TEST(PrintStatementLines, HeadingAndTotals) {
  // The heading is made from the request alone, without a log or a prepared run, and repeats the
  // dates as typed: 4/30/1995 keeps its slashes.
  const std::vector<std::string> heading = PrintStatementHeading({"04-01-1995", "4/30/1995", ""});
  ASSERT_EQ(heading.size(), 17u);
  EXPECT_EQ(heading[3], std::string(30, ' ') + "TIME REPORT      ");
  EXPECT_EQ(heading[5], std::string(23, ' ') + "04-01-1995   Through   4/30/1995");
  EXPECT_EQ(heading[9], "Billed to: " + std::string(53, '_'));
  EXPECT_EQ(heading[11], "Address  : " + std::string(53, '_'));
  EXPECT_EQ(heading[13], "City, State Zip : " + std::string(46, '_'));
  // Together with the five lines checked above, these twelve account for the 17 lines. Spacers
  // here are empty strings, where the Notepad statement also uses single blanks.
  for (std::size_t i : {0, 1, 2, 4, 6, 7, 8, 10, 12, 14, 15, 16}) EXPECT_EQ(heading[i], "") << i;

  Tabulation tab;
  // Setting the total by hand is enough, as the closing lines use no project rows: 90 minutes give
  // 1.50 hours and 1.5 * 4.5 = $6.75.
  tab.total_minutes = 90;
  EXPECT_EQ(PrintStatementTotals(tab, 4.5f),
            (std::vector<std::string>{
                "", "", std::string(63, '-'), "", std::string(22, ' ') + "Total Time =  1.50 Hours",
                "", "            Billed at $4.50 per hour =  $6.75", "",
                std::string(23, ' ') + "Tax " + std::string(31, '_'), "",
                std::string(16, ' ') + "Amount Due " + std::string(31, '_'), "", "Payable to: "}));
}

}  // namespace
}  // namespace tovik
