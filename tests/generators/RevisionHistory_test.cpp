/*
 * Checks the string functions that build a revision history, turn it into comment lines and format
 * an entry's date, without a window or files. An entry is the date, the programmer, an empty line,
 * the changes and a rule, and each of these ends with CR LF, so that a further entry can be
 * appended straight after it.
 */
#include "generators/RevisionHistory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generators/EntryDateTime.h"
#include "tests/generators/GoldenText.h"

namespace tovik {
namespace {

using testing::CrLfLines;
using testing::GoldenText;

TEST(AppendRevisionEntry, BuildsTheDocumentedFile) {
  EXPECT_EQ(AppendRevisionEntry("", "09/22/94 3:07:05 pm", "J. Smith",
                                "Added the report printing routine.\r\nCorrected the hours total."),
            GoldenText("revision_one_entry.txt"));
}

TEST(AppendRevisionEntry, StartsTheEntryOnALineOfItsOwn) {
  // A hand-edited history may lack its last line end; an empty programmer
  // leaves an empty second line.
  const std::string entry = "d\r\n\r\n\r\nc\r\n--------------------------------\r\n";
  EXPECT_EQ(AppendRevisionEntry("old", "d", "", "c"), "old\r\n" + entry);
  EXPECT_EQ(AppendRevisionEntry("old\r\n", "d", "", "c"), "old\r\n" + entry);
  // A lone line feed already ends the line, so no CR LF is put in before the entry.
  EXPECT_EQ(AppendRevisionEntry("old\n", "d", "", "c"), "old\n" + entry);
  EXPECT_EQ(AppendRevisionEntry("", "d", "", "c"), entry);
}

TEST(HistoryText, EndsEveryLineWithCrLf) {
  EXPECT_EQ(HistoryText("a\nb"), "a\r\nb\r\n");
  // Text that already ends its lines with CR LF comes back unchanged, without doubled carriage
  // returns.
  EXPECT_EQ(HistoryText(GoldenText("revision_one_entry.txt")),
            GoldenText("revision_one_entry.txt"));
  EXPECT_EQ(HistoryText(""), "");
}

TEST(HistoryAsComments, PrefixesEveryLine) {
  EXPECT_EQ(HistoryAsComments(AppendRevisionEntry("", "d", "p", "change")),
            CrLfLines({"' d", "' p", "' ", "' change", "' --------------------------------"}));
}

TEST(FormatEntryDateTime, TwelveHourClockWithSystemSeparators) {
  struct Case {
    DateTime when;
    LocaleSeparators separators;
    AmPmStyle style;
    std::string text;
  };
  // Hour 15 becomes 3, while 0 and 12 both show as 12 and differ in a and p. The hour has no
  // leading zero; month, day, minutes and seconds have two digits.
  const Case cases[] = {
      {{1994, 9, 22, 15, 7, 5}, {"/", ":"}, AmPmStyle::kTwoLetters, "09/22/94 3:07:05 pm"},
      {{1994, 9, 22, 15, 7, 5}, {"/", ":"}, AmPmStyle::kLetter, "09/22/94 3:07:05 p"},
      {{2024, 1, 2, 0, 0, 9}, {"-", "."}, AmPmStyle::kLetter, "01-02-24 12.00.09 a"},
      {{2000, 12, 31, 12, 30, 0}, {".", ":"}, AmPmStyle::kTwoLetters, "12.31.00 12:30:00 pm"},
      {{2001, 7, 4, 11, 59, 59}, {"/", ":"}, AmPmStyle::kTwoLetters, "07/04/01 11:59:59 am"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FormatEntryDateTime(c.when, c.separators, c.style), c.text);
  }
}

}  // namespace
}  // namespace tovik
