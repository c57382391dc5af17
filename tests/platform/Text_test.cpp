/*
 * Checks the text helpers against fixed inputs and expected results: reading and formatting
 * numbers, letter case, date and time fields, line splitting and trimming. The tests call the
 * helpers directly, without a fixture or shared state, so they can run in any order.
 */
#include "platform/Text.h"

#include <gtest/gtest.h>

namespace tovik {
namespace {

// Blanks inside a number are skipped, so "1 000" reads as 1000, and D marks an exponent just as E
// does. An exponent without digits is dropped: "7e" is 7.
TEST(Val, ReadsTheLeadingNumberAsBasicDoes) {
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"4.50", 4.5}, {" 12.5 per hour", 12.5}, {"abc", 0},         {"", 0},        {"-3", -3},
      {"+7", 7},     {"1 000", 1000},          {".5", 0.5},        {"3.2.1", 3.2}, {"12abc", 12},
      {"1e3", 1000}, {"2.5D2", 250},           {"7e", 7},          {"7ex", 7},     {"-", 0},
      {"$5", 0},     {"\t 42\r\n", 42},        {"-1.5e-1", -0.15},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(Val(c.text), c.value) << '"' << c.text << '"';
}

// Halves round away from zero on the decimal digits. 2.675 is stored slightly below the half, yet
// must give 2.68. A value that rounds to zero loses its minus sign.
TEST(FormatNumber, PatternsOfTheReports) {
  const struct {
    double value;
    const char* pattern;
    const char* text;
  } cases[] = {
      {0, "###0.00", "0.00"},
      {1.5, "###0.00", "1.50"},
      {12345.678, "###0.00", "12345.68"},
      {2.675, "###0.00", "2.68"},
      {1.005, "###0.00", "1.01"},
      {0.125, "0.00", "0.13"},
      {-0.125, "0.00", "-0.13"},
      {-0.001, "0.00", "0.00"},
      {9.995, "$0.00", "$10.00"},
      {37.5, "$0.00", "$37.50"},
      {-5, "$0.00", "-$5.00"},
      {2.5, "0", "3"},
      {-2.5, "0", "-3"},
      {1234, "0", "1234"},
      {0.4, "#", ""},
      {99.999, "###0.00", "100.00"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatNumber(c.value, c.pattern), c.text) << c.value << " as " << c.pattern;
  }
}

TEST(LetterCase, AsciiAndLatin1) {
  // The capital of ÿ is Ÿ, which lies outside Latin-1, while ß and ÷ stay as they are.
  EXPECT_EQ(UpperCase("abc xyz 09 ÀàéÉÿ÷ß€"), "ABC XYZ 09 ÀÀÉÉŸ÷ß€");
  EXPECT_EQ(LowerCase("ABC XYZ 09 ÀàÉŸ×ß€"), "abc xyz 09 ààéÿ×ß€");
}

TEST(DateAndTime, FixedWidthFields) {
  const DateTime t{1995, 3, 4, 9, 5, 59, 7};
  EXPECT_EQ(FormatDate(t), "03-04-1995");
  EXPECT_EQ(FormatTime(t), "09:05") << "seconds are cut, not rounded";
  EXPECT_EQ(FormatTime(DateTime{2001, 12, 31, 23, 59, 59, 1}), "23:59");
}

TEST(SplitLines, CrLfAndLoneLf) {
  using Lines = std::vector<std::string>;
  // A line end closes a line and does not open another, so empty text has no lines and a single
  // CRLF has one empty line.
  EXPECT_EQ(SplitLines(""), Lines{});
  EXPECT_EQ(SplitLines("\r\n"), Lines{""});
  EXPECT_EQ(SplitLines("a\r\nb"), (Lines{"a", "b"}));
  EXPECT_EQ(SplitLines("a\r\n\r\nb\r\n"), (Lines{"a", "", "b"}));
  EXPECT_EQ(SplitLines("a\nb\r"), (Lines{"a", "b\r"})) << "a lone CR is no line end";
}

TEST(Trim, SpacesAndTabs) {
  EXPECT_EQ(Trim("  a b\t "), "a b");
  EXPECT_EQ(Trim(" \t "), "");
}

}  // namespace
}  // namespace tovik
