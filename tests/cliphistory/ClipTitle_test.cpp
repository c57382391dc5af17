/*
 * Checks two functions on clipboard text through tables of cases: MakeClipTitle, which shortens a
 * text to a list title, and JudgeClipText, which decides whether a text is captured, refused or
 * ignored. Each failure prints the name of its case, as all cases of a table share one test.
 */
#include "cliphistory/ClipTitle.h"

#include <gtest/gtest.h>

#include <string>

namespace tovik {
namespace {

std::string Repeat(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

struct TitleCase {
  const char* name;
  std::string text;
  std::string title;
};

// The leading cut drops blanks and control characters while more than two characters remain, so
// three blanks and "a" give " a". Five blanks first shrink to two, which the trailing cut then
// removes; tabs survive that cut, so four of them give two.
TEST(MakeClipTitle, FollowsTheTitleRules) {
  const TitleCase cases[] = {
      {"one line", "Dim x As Integer", "Dim x As Integer"},
      {"trailing blanks go", "x = 1   ", "x = 1"},
      {"cut before the first CR LF", "Sub Main ()\r\nEnd Sub\r\n", "Sub Main ()"},
      {"blank lines before the first line", "\r\n\r\n  \tFirst\r\nSecond", "First"},
      {"control characters at the start", "\x01\x02Text", "Text"},
      {"leading cut stops at two characters", "   ab", "ab"},
      {"leading cut keeps two characters", "   a", " a"},
      {"tabs only keep two", "\t\t\t\t", "\t\t"},
      {"a lone LF is no line end", "one\ntwo", "one\ntwo"},
      {"long line cut to 60", Repeat("x", 80), Repeat("x", 60)},
      {"line end after the 60th character is not seen", Repeat("y", 60) + "\r\nz", Repeat("y", 60)},
      {"blanks at the 60-character cut go", Repeat("a", 50) + Repeat(" ", 20) + "b",
       Repeat("a", 50)},
      {"60 characters, not bytes", Repeat("\xC3\xA9", 70), Repeat("\xC3\xA9", 60)},
      {"empty", "", ""},
      {"blanks only", "     ", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MakeClipTitle(c.text), c.title) << c.name;
  }
}

// Length is judged first, in characters: an overlong run of blanks is too large, not blank. Only
// blanks count as blank, so a lone tab is captured.
TEST(JudgeClipText, TakesRefusesOrIgnores) {
  const struct {
    const char* name;
    std::string text;
    ClipVerdict verdict;
  } cases[] = {
      {"empty", "", ClipVerdict::kBlank},
      {"blanks", "    ", ClipVerdict::kBlank},
      {"a tab is not blank", "\t", ClipVerdict::kCapture},
      {"line ends are not blank", "\r\n\r\n", ClipVerdict::kCapture},
      {"blanks around a word", "  a  ", ClipVerdict::kCapture},
      {"exactly the limit", std::string(kMaxClipChars, 'x'), ClipVerdict::kCapture},
      {"one over the limit", std::string(kMaxClipChars + 1, 'x'), ClipVerdict::kTooLarge},
      {"size is judged before blankness", std::string(kMaxClipChars + 1, ' '),
       ClipVerdict::kTooLarge},
      {"the limit counts characters, not bytes", Repeat("\xC3\xA9", 24576), ClipVerdict::kCapture},
      {"one multi-byte character over", Repeat("\xC3\xA9", 24577), ClipVerdict::kTooLarge},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(JudgeClipText(c.text), c.verdict) << c.name;
  }
}

}  // namespace
}  // namespace tovik
