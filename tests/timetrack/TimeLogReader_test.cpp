// The log reader has a fast path for lines exactly as the clock writes them
// and a general path for everything else; both must read a line alike, and
// the reports must read a log exactly as the time log does.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "platform/Text.h"
#include "platform/fake/FakePlatform.h"
#include "timetrack/ReportEntries.h"
#include "timetrack/TimeLogFile.h"

namespace tovik {
namespace {

const std::string kLine = "\"A.MAK\",\"01-02-1995\",\"08:00\",\"09:30\",\"01:30\"";

// Logs that the fast path reads, and near misses that it must hand over.
const std::vector<std::string>& Logs() {
  static const std::vector<std::string> logs = {
      "",
      kLine + "\r\n",
      kLine + "\r\n" + kLine + "\r\n",
      "\"\",\"\",\"\",\"\",\"\"\r\n",
      "\"a\rb\",\"x\",\"\",\"\",\"\"\r\n",
      "\"LEDGER.MAK\",\"3/4/1995\",\"23:00\",\"01:15\",\"2:15\"\r\n",
      "\"\xC3\x89T\xC3\x89.MAK\",\"12-31-1995\",\"00:00\",\"00:00\",\"\"\r\n",
      kLine + "\n",
      kLine,
      kLine + "\r",
      kLine + "\r\r\n",
      kLine + "\r\n\x1A",
      kLine + "\r\n\r\n" + kLine + "\r\n\x1A\x1A\x1A",
      kLine + "\r\n\r\n" + kLine + "\r\n",
      "\"A\",\"b\",\"c\",\"d\",\"e\",\"f\"\r\n",
      "\"A\",\"b\",\"c\",\"d\"\r\n",
      "\"A\",\"b\",\"c\",\"d\",\"e\r\n" + kLine + "\r\n",
      "\"A\"x,\"b\",\"c\",\"d\",\"e\"\r\n",
      "\"A\",\"b\",\"c\",\"d\",\"e\"x\r\n",
      "\"A\",\"b\",\"c\",\"d\",\"e\"\"\r\n",
      "\"A\",\"b\",\"c\",\"d\",\"e\n\"\r\n",
      "\"A\",\"b\"\"c\",\"d\",\"e\"\r\n",
      "\"A\",\"b\",,\"d\",\"e\"\r\n",
      "A.MAK,01-02-1995,08:00,09:30,01:30\r\n",
      // The usual widths with a quote, an LF or a byte just above either in a field.
      "\"A\",\"01-0\"-1995\",\"08:00\",\"09:30\",\"01:30\"\r\n",
      "\"A\",\"01-02-1995\",\"08:00\",\"09:30\",\"01:3\n\"\r\n",
      "\"A\",\"#1-02-1995\",\"#8:00\",\"09:30\",\"01:30\"\r\n",
      "\"A\",\"01-02-1995\",\"08:00\",\"09:3\n\x0B\",\"01:30\"\r\n",
      "\"A\",\"01-02-1995\",\"08:00\",\"09:30\",\"01:30\"\r\n" + kLine,
      kLine + "\r\n\"A\",\"b\"\r\n" + kLine + "\r\n",
  };
  return logs;
}

// The same log with a blank before every line end: blanks at the end of a
// line change nothing, but no line is as the clock writes it any more.
std::string WithBlankBeforeLineEnds(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') out += i > 0 && text[i - 1] == '\r' ? "" : " ";
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') out += ' ';
    out += text[i];
  }
  return out;
}

TEST(TimeLogReader, TheFastAndTheGeneralPathReadEveryLineAlike) {
  for (const std::string& log : Logs()) {
    SCOPED_TRACE(testing::PrintToString(log));
    const std::string general = WithBlankBeforeLineEnds(log);
    // (A text without line ends has no line for the fast path.)
    if (log.find('\n') != std::string::npos) {
      ASSERT_NE(general, log);
    }
    const TimeLogContents fast = ParseTimeLog(log);
    const TimeLogContents slow = ParseTimeLog(general);
    EXPECT_EQ(fast.error, slow.error);
    EXPECT_EQ(fast.bad_line, slow.bad_line);
    EXPECT_EQ(fast.entries, slow.entries);
    EXPECT_FALSE(slow.canonical && !general.empty());
    EXPECT_EQ(fast.canonical, fast.ok() && TimeLogText(fast.entries, fast.entries.size()) == log);
  }
}

// Random edits of written lines, as a wider net than the table.
TEST(TimeLogReader, EditedLinesReadAlikeOnBothPaths) {
  std::mt19937 random(20250101);
  const char alphabet[] = {'"', ',', ' ', '\t', 'a', '1', '\r', '\n', '\x1A', ':', '#', '\x0B'};
  for (int round = 0; round < 20000; ++round) {
    std::string log;
    for (int line = 0; line < 3; ++line) {
      std::string text = kLine + "\r\n";
      for (int edit = static_cast<int>(random() % 3); edit > 0; --edit) {
        const char c = alphabet[random() % sizeof alphabet];
        // A byte put in place of another keeps the fields' widths, as the
        // fast path for the usual widths expects; one inserted shifts them.
        if (random() % 2 == 0) {
          text[random() % text.size()] = c;
        } else {
          text.insert(random() % (text.size() + 1), 1, c);
        }
      }
      log += text;
    }
    const TimeLogContents fast = ParseTimeLog(log);
    const TimeLogContents slow = ParseTimeLog(WithBlankBeforeLineEnds(log));
    ASSERT_EQ(fast.error, slow.error) << testing::PrintToString(log);
    ASSERT_EQ(fast.bad_line, slow.bad_line) << testing::PrintToString(log);
    ASSERT_EQ(fast.entries, slow.entries) << testing::PrintToString(log);
  }
}

// The reports read the log file through the same reader, in parts cut
// anywhere, and keep each entry's fields (written again from numbers where
// they come back byte for byte), project row, day and minutes as the entries
// themselves give.
TEST(ReportEntries, ReadFromTheFileAsFromTheTimeLogsEntries) {
  constexpr const char* kLog = "c:\\tovik\\tovik.log";
  std::vector<std::string> logs = Logs();
  logs.push_back(
      kLine + "\r\n\"a.mak\",\"01-03-1995\",\"08:00\",\"08:10\",\"00:10\"\r\n" +
      " B.MAK , 13-01-1995 ,x,y, 1:5\r\n\"\xC3\xA9t\xC3\xA9.mak\",\"1/1/1996\",,,\"-5\"\n");
  // Fields of the clock's widths that numbers give back, or not quite: minutes
  // of 60 and more, a day that does not exist, year 0, times of any digits.
  // Names of up to 16 bytes are told by their ends, so some differ only
  // inside; a longer one is looked up whole.
  logs.push_back(
      "\"ABCDEFGH.MAK\",\"02-28-1996\",\"24:99\",\"00:00\",\"99:59\"\r\n"
      "\"ABCDEFGHIJKL.MAK\",\"02-29-1996\",\"09:05\",\"11:47\",\"00:75\"\r\n"
      "\"ABCDEFGHXJKL.MAK\",\"12-31-0001\",\"09:05\",\"11:47\",\"02:42\"\r\n"
      "\"ABCDEFGHIJKLMNOPQ.MAK\",\"01-01-1995\",\"9:05\",\"11:47\",\"02:42\"\r\n"
      "\"ABCDEFGHIJKLMNXPQ.MAK\",\"01-01-1995\",\"09:05\",\"11:47\",\"2:42\"\r\n"
      "\"abcdefgh.mak\",\"01-01-1995\",\"09:05\",\"\",\"\"\r\n"
      "\"A.MAK\",\"1-01-1995\",\"09:05\",\"11:47\",\"02:42\"\r\n"
      "\"ABCDEFGH.MAK\",\"02-28-1996\",\"24:99\",\"00:00\",\"99:59\"\r\n");
  logs.push_back("\"A.MAK\",\"02-30-1995\",\"09:05\",\"11:47\",\"02:42\"\r\n" + kLine +
                 "\r\n\"A.MAK\",\"01-01-0000\",\"09:05\",\"11:47\",\"02:42\"\r\n");
  // Names that only one byte tells apart, where the look-up of names seen
  // lately keys short names by their ends: byte 8 of 17, the last of 5 and
  // of 7; and 600 names of 12 bytes alike in their first 8, more than that
  // look-up has places, twice over in two orders.
  {
    const auto line_of = [](const std::string& name) {
      return "\"" + name + "\",\"01-02-1995\",\"08:00\",\"09:30\",\"01:30\"\r\n";
    };
    std::string log;
    for (const char* name : {"ABCDEFGH1JKLMNOPQ", "ABCDEFGH2JKLMNOPQ", "ABCDE", "ABCDF", "ABCDEF1",
                             "ABCDEF2", "ABCDEFGH1JKLMNOPQ", "ABCDF", "ABCDEF2"}) {
      log += line_of(name);
    }
    for (int round = 0; round < 2; ++round) {
      for (int i = 0; i < 600; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "ABCDEFGH%04d", round == 0 ? i : (i * 7) % 600);
        log += line_of(name);
      }
    }
    logs.push_back(log);
  }
  // A table read into again and again holds nothing of the logs before.
  ReportEntries kept;
  for (const std::string& log : logs) {
    SCOPED_TRACE(testing::PrintToString(log));
    FakePlatform platform;
    platform.PutFile(kLog, log);
    const std::optional<ReportEntries> read = ReadReportEntries(platform, kLog);
    const TimeLogContents contents = ParseTimeLog(log);
    ASSERT_EQ(read.has_value(), contents.ok());
    // On one thread, and each part's lines cut into pieces read side by side.
    for (const auto& [part_size, work] :
         {std::pair{1, ReportWork{1}}, std::pair{2, ReportWork{1}}, std::pair{3, ReportWork{1}},
          std::pair{40, ReportWork{1}}, std::pair{41, ReportWork{1}},
          std::pair{4096, ReportWork{1}}, std::pair{100, ReportWork{2, 1}},
          std::pair{4096, ReportWork{3, 1}}, std::pair{0, ReportWork{4, 50}}}) {
      SCOPED_TRACE(testing::Message()
                   << part_size << " bytes a part, " << work.threads << " threads");
      platform.SetTextPartSize(part_size);
      ASSERT_EQ(ReadReportEntriesInto(platform, kLog, kept, work), contents.ok());
      if (!read) {
        EXPECT_TRUE(kept.empty());
        EXPECT_TRUE(kept.projects().empty());
        continue;
      }
      ASSERT_EQ(kept.size(), read->size());
      EXPECT_EQ(kept.projects(), read->projects());
      EXPECT_EQ(kept.dates_readable(), read->dates_readable());
      for (std::size_t i = 0; i < kept.size(); ++i) {
        EXPECT_EQ(kept.entry(i), read->entry(i));
        EXPECT_EQ(kept.project_of(i), read->project_of(i));
        EXPECT_EQ(kept.day_of(i), read->day_of(i));
        EXPECT_EQ(kept.minutes_of(i), read->minutes_of(i));
      }
    }
    if (!read) continue;
    const ReportEntries made = MakeReportEntries(contents.entries);
    ASSERT_EQ(read->size(), contents.entries.size());
    EXPECT_EQ(read->projects(), made.projects());
    EXPECT_EQ(read->dates_readable(), made.dates_readable());
    for (std::size_t i = 0; i < read->size(); ++i) {
      const TimeLogEntry& entry = contents.entries[i];
      EXPECT_EQ(read->entry(i), entry);
      EXPECT_EQ(made.entry(i), entry);
      EXPECT_EQ(read->project_of(i), made.project_of(i));
      EXPECT_TRUE(SameProject(read->projects()[read->project_of(i)], entry.project));
      EXPECT_EQ(read->day_of(i), ReadReportDate(entry.date));
      EXPECT_EQ(read->minutes_of(i), DurationMinutes(entry.duration));
      EXPECT_EQ(read->fields_size(i), entry.project.size() + entry.date.size() +
                                          entry.start.size() + entry.end.size() +
                                          entry.duration.size());
    }
  }
}

TEST(ReportEntries, ProjectsAreOneRowWhateverTheirLetterCase) {
  const ReportEntries log = MakeReportEntries({{"\xC3\x89T\xC3\x89.MAK", "", "", "", ""},
                                               {"\xC3\xA9t\xC3\xA9.mak", "", "", "", ""},
                                               {"\xC5\xB8.MAK", "", "", "", ""},
                                               {"\xC3\xBF.mak", "", "", "", ""},
                                               {"\xC3\x97.MAK", "", "", "", ""},
                                               {"\xC3\xB7.MAK", "", "", "", ""}});
  EXPECT_EQ(log.projects(), (std::vector<std::string>{"\xC3\x89T\xC3\x89.MAK", "\xC5\xB8.MAK",
                                                      "\xC3\x97.MAK", "\xC3\xB7.MAK"}));
  EXPECT_EQ(log.ProjectRow("\xC3\xA9T\xC3\xA9.Mak"), 0u);
  EXPECT_EQ(log.ProjectRow("\xC3\xBF.MAK"), 1u);
  EXPECT_EQ(log.ProjectRow("OTHER.MAK"), std::nullopt);
}

// DurationMinutes reads its two ends without making strings; it must give
// what Val of the two substrings gives, for any text at all.
int DurationMinutesByVal(const std::string& duration) {
  const std::size_t size = duration.size();
  const std::string hours = duration.substr(0, 2);
  const std::string minutes = size >= 2 ? duration.substr(size - 2) : duration;
  return static_cast<int>(Val(hours)) * 60 + static_cast<int>(Val(minutes));
}

TEST(ReportEntries, DurationMinutesAreValOfTheFirstAndLastTwoCharacters) {
  // Every text of up to two bytes: each end is then the whole text.
  std::string text;
  EXPECT_EQ(DurationMinutes(text), DurationMinutesByVal(text));
  for (int a = 0; a < 256; ++a) {
    text.assign(1, static_cast<char>(a));
    ASSERT_EQ(DurationMinutes(text), DurationMinutesByVal(text)) << a;
    for (int b = 0; b < 256; ++b) {
      text.assign({static_cast<char>(a), static_cast<char>(b)});
      ASSERT_EQ(DurationMinutes(text), DurationMinutesByVal(text)) << a << " " << b;
    }
  }
  for (const char* odd : {"02:42", "2:42", "-1:-5", " 1: 5", "1.5:.5", "+1:+2", "1e:2d", "12:3",
                          "99:99", "1\t2", "ab:cd", "\r\n:\n\r", "0x:1f", "--:..", "1", "123"}) {
    EXPECT_EQ(DurationMinutes(odd), DurationMinutesByVal(odd)) << odd;
  }
  std::mt19937 random(7);
  const char alphabet[] = {'0', '5', '9', ' ', '\t', '\r', '-', '+', '.', 'e', 'D', ':', 'x'};
  for (int round = 0; round < 20000; ++round) {
    text.clear();
    for (int k = static_cast<int>(random() % 7); k > 0; --k) text += alphabet[random() % 13];
    ASSERT_EQ(DurationMinutes(text), DurationMinutesByVal(text)) << '"' << text << '"';
  }
}

// The reports read the usual date and duration forms in one step and hand
// every other text to ReadReportDate and DurationMinutes; both ways must give
// the same day and minutes.
TEST(ReportEntries, DaysAndMinutesAreReadReportDateAndDurationMinutes) {
  std::vector<TimeLogEntry> entries;
  char text[16];
  // Every two-digit month and day, in years around the leap-year rules.
  for (const char* year :
       {"0000", "0001", "0004", "1900", "1995", "1996", "2000", "2100", "9999"}) {
    for (int month = 0; month < 100; ++month) {
      for (int day = 0; day < 100; ++day) {
        std::snprintf(text, sizeof text, "%02d-%02d-%s", month, day, year);
        entries.push_back({"A", text, "", "", ""});
      }
    }
  }
  // Every "HH:MM" in digits.
  for (int hours = 0; hours < 100; ++hours) {
    for (int minutes = 0; minutes < 100; ++minutes) {
      std::snprintf(text, sizeof text, "%02d:%02d", hours, minutes);
      entries.push_back({"A", "", "", "", text});
    }
  }
  // Near misses of both forms, by random bytes of about their lengths.
  std::mt19937 random(15);
  const char alphabet[] = {'0', '1', '2', '3', '9', '-', '/', ':', ' ', '+', '.', 'x', '\0'};
  for (int round = 0; round < 40000; ++round) {
    std::string date(8 + random() % 4, '0');
    for (char& c : date) c = alphabet[random() % sizeof alphabet];
    if (round % 2 == 0) date[2] = date[5] = '-';
    std::string duration(4 + random() % 3, '0');
    for (char& c : duration) c = alphabet[random() % sizeof alphabet];
    if (round % 2 == 0) duration[2] = ':';
    entries.push_back({"A", date, "", "", duration});
  }
  const ReportEntries read = MakeReportEntries(entries);
  ASSERT_EQ(read.size(), entries.size());
  for (std::size_t i = 0; i < read.size(); ++i) {
    ASSERT_EQ(read.day_of(i), ReadReportDate(entries[i].date)) << '"' << entries[i].date << '"';
    ASSERT_EQ(read.minutes_of(i), DurationMinutes(entries[i].duration))
        << '"' << entries[i].duration << '"';
  }
  EXPECT_FALSE(read.dates_readable());
}

// Many projects, each in several spellings and out of order, so that the
// spellings share slots and the table of spellings grows while it is read:
// each row is the project's first spelling, whatever spelling follows.
TEST(ReportEntries, EveryProjectSpellingFindsItsRow) {
  std::vector<TimeLogEntry> entries;
  std::vector<std::string> first;  // the expected rows' spellings
  std::vector<std::size_t> rows;   // the expected row of each entry
  std::mt19937 random(50);
  constexpr int kProjects = 300;
  const auto spelling = [](int project, int variant) {
    std::string name = "Proj" + std::to_string(project) + ".mak";
    if (variant == 1) name = UpperCase(name);
    if (variant == 2) name = LowerCase(name);
    return name;
  };
  std::vector<int> row_of(kProjects, -1);
  for (int i = 0; i < 20000; ++i) {
    const int project = static_cast<int>(random() % kProjects);
    const std::string name = spelling(project, static_cast<int>(random() % 3));
    if (row_of[project] < 0) {
      row_of[project] = static_cast<int>(first.size());
      first.push_back(name);
    }
    entries.push_back({name, "01-02-1995", "", "", ""});
    rows.push_back(static_cast<std::size_t>(row_of[project]));
  }
  const ReportEntries read = MakeReportEntries(entries);
  EXPECT_EQ(read.projects(), first);
  ASSERT_EQ(read.size(), rows.size());
  for (std::size_t i = 0; i < read.size(); ++i) {
    ASSERT_EQ(read.project_of(i), rows[i]) << entries[i].project;
  }
}

// The time log reads into a buffer it keeps: the result must be ReadTextFile's,
// failures must leave nothing of an earlier read, and a buffer large enough
// must be used as it is.
TEST(ReadTimeLogText, ReadsAsReadTextFileIntoTheBufferGiven) {
  constexpr const char* kLog = "c:\\tovik\\tovik.log";
  const struct {
    const char* name;
    void (*arrange)(FakePlatform&);
    TimeLogError error;
  } cases[] = {
      {"a log", [](FakePlatform& p) { p.PutFile(kLog, kLine + "\r\n" + kLine + "\r\n"); },
       TimeLogError::kNone},
      {"an empty file", [](FakePlatform& p) { p.PutFile(kLog, ""); }, TimeLogError::kNone},
      {"other bytes", [](FakePlatform& p) { p.PutFile(kLog, std::string("\0\x1A\xC3\x89\r", 5)); },
       TimeLogError::kNone},
      {"no file", [](FakePlatform&) {}, TimeLogError::kMissing},
      {"a folder", [](FakePlatform& p) { p.MakeDirectory(kLog); }, TimeLogError::kUnreadable},
      {"refused", [](FakePlatform& p) { p.PutFile(kLog, kLine), p.RefuseReads(kLog); },
       TimeLogError::kUnreadable},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakePlatform platform;
    c.arrange(platform);
    platform.ClearJournal();
    std::string text(4096, 'x');
    const char* const buffer = text.data();
    EXPECT_EQ(ReadTimeLogText(platform, kLog, text), c.error);
    ASSERT_FALSE(platform.journal().empty());
    EXPECT_EQ(platform.journal().front(), "ReadTextFile(" + std::string(kLog) + ")");
    EXPECT_EQ(text, platform.ReadTextFile(kLog).value_or(""));
    EXPECT_EQ(text.data(), buffer);
  }
}

}  // namespace
}  // namespace tovik
