/*
 * Compares the Basic source text that the message box generator writes with expected text, byte
 * for byte in most cases. The tests go from whole outputs held in golden files, through the
 * splitting of a message into assignments, to the answer block that follows the call and the sum
 * that makes up the style. Expected lines are built with CrLfLines, so the line ends count as part
 * of the result. The generator is called directly, without a window or a platform.
 */
#include "generators/MsgBoxCode.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/generators/GoldenText.h"

namespace tovik {
namespace {

using testing::CrLfLines;
using testing::GoldenText;

// The four choices are buttons, icon, default button and system modal, in that order. The first
// example is therefore style 3 + 32 + 256 = 291.
TEST(GenerateMsgBoxCode, MatchesTheDocumentedExamples) {
  struct Example {
    const char* golden;
    std::string message;
    std::string title;
    MsgBoxChoices choices;
    CodeType code_type;
  };
  const Example examples[] = {
      {"msgbox_example1.txt",
       "Save changes to the file?",
       "Editor",
       {3, 32, 256, false},
       CodeType::kFunction},
      {"msgbox_example2.txt",
       "Disk full.\r\nRetry the copy?",
       "Backup",
       {5, 48, 0, true},
       CodeType::kFunction},
      {"msgbox_example3.txt", "Done.", "Report", {0, 64, 0, false}, CodeType::kProcedure},
  };
  for (const auto& e : examples) {
    SCOPED_TRACE(e.golden);
    EXPECT_EQ(GenerateMsgBoxCode(e.message, e.title, e.choices, e.code_type), GoldenText(e.golden));
  }
}

// Two ways of splitting are covered. A message without a line break is cut into pieces of 150
// characters, while one with breaks is split at them, whatever the length of its lines, and its
// lines get CR$ added. The first line assigns TheMessage$ and later ones append to it.
TEST(SplitMessageLines, CutsAndBreaksMessages) {
  // Different letters in the two blocks show which piece a character ended up in, so a lost or
  // repeated piece would be seen.
  const std::string a150(150, 'a');
  const std::string b150(150, 'b');
  struct Case {
    const char* name;
    std::string message;
    std::string lines;
  };
  const Case cases[] = {
      {"empty", "", CrLfLines({"TheMessage$ = \"\""})},
      {"150 characters", a150, CrLfLines({"TheMessage$ = \"" + a150 + "\""})},
      {"151 characters", a150 + "z",
       CrLfLines({"TheMessage$ = \"" + a150 + "\"", "TheMessage$ = TheMessage$ + \"z\""})},
      {"301 characters", a150 + b150 + "z",
       CrLfLines({"TheMessage$ = \"" + a150 + "\"", "TheMessage$ = TheMessage$ + \"" + b150 + "\"",
                  "TheMessage$ = TheMessage$ + \"z\""})},
      {"300 characters", a150 + b150,
       CrLfLines(
           {"TheMessage$ = \"" + a150 + "\"", "TheMessage$ = TheMessage$ + \"" + b150 + "\""})},
      {"A, line break, B", "A\r\nB",
       CrLfLines({"TheMessage$ = \"A\" + CR$", "TheMessage$ = TheMessage$ + \"B\" + CR$"})},
      {"line break then x", "\r\nx",
       CrLfLines({"TheMessage$ = \"\" + CR$", "TheMessage$ = TheMessage$ + \"x\" + CR$"})},
      {"ends with a line break", "A\r\n",
       CrLfLines({"TheMessage$ = \"A\" + CR$", "TheMessage$ = TheMessage$ + \"\" + CR$"})},
      {"lines with breaks are never cut", a150 + "zz\r\nB",
       CrLfLines(
           {"TheMessage$ = \"" + a150 + "zz\" + CR$", "TheMessage$ = TheMessage$ + \"B\" + CR$"})},
      {"quotation marks are doubled", "Say \"hi\"",
       CrLfLines({"TheMessage$ = \"Say \"\"hi\"\"\""})},
      {"a quote at a 150-character cut is doubled in its own piece", a150.substr(1) + "\"\"",
       CrLfLines({"TheMessage$ = \"" + a150.substr(1) + "\"\"\"",
                  "TheMessage$ = TheMessage$ + \"\"\"\""})},
      {"quotes beside line breaks", "\"A\"\r\n\"",
       CrLfLines(
           {"TheMessage$ = \"\"\"A\"\"\" + CR$", "TheMessage$ = TheMessage$ + \"\"\"\" + CR$"})},
      // A short rest that still holds a line break ends the generation as
      // the last line, its breaks written as CR$.
      {"line break only", "\r\n", CrLfLines({"TheMessage$ = \"\" + CR$ + \"\" + CR$"})},
      {"ends with an empty line", "A\r\n\r\n",
       CrLfLines(
           {"TheMessage$ = \"A\" + CR$", "TheMessage$ = TheMessage$ + \"\" + CR$ + \"\" + CR$"})},
      {"short rest after a line", "Top\r\nx\r",
       CrLfLines({"TheMessage$ = \"Top\" + CR$",
                  "TheMessage$ = TheMessage$ + \"x\" + CR$ + \"\" + CR$"})},
  };
  for (const auto& c : cases) {
    // Names the failing row, since all rows share the one comparison below.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SplitMessageLines(c.message), c.lines);
  }
}

TEST(SplitMessageLines, CutsAfter150CharactersNotBytes) {
  // 151 letters take 302 bytes. A cut after 150 bytes would come after 75 letters, while the
  // expected cut leaves exactly one letter for the second line.
  std::string message;
  for (int i = 0; i < 151; ++i) message += "\xC3\xA9";  // 151 two-byte letters
  std::string first;
  for (int i = 0; i < 150; ++i) first += "\xC3\xA9";
  EXPECT_EQ(SplitMessageLines(message), CrLfLines({"TheMessage$ = \"" + first + "\"",
                                                   "TheMessage$ = TheMessage$ + \"\xC3\xA9\""}));
}

TEST(GenerateMsgBoxCode, AnswerBlockFollowsTheCallInTheFunctionFormOnly) {
  // The start common to all styles. The message is a single letter so that the differences lie in
  // the style line, the call and the block after it.
  const std::string head = CrLfLines({"CR$ = Chr$(13) + Chr$(10)", "TheMessage$ = \"M\""});
  const std::string call = "TheAnswer = MsgBox(TheMessage$, TheStyle, TheTitle$)\r\n";
  // Indexed by the button style from 0 to 5, so the order matters. Style 0 has an OK button alone
  // and therefore no block, two-button styles get an If, and the three-button styles 2 and 3 get a
  // Select Case.
  const std::string blocks[] = {
      "",
      CrLfLines(
          {"If TheAnswer = 1 Then  'Answered OK", "", "Else     'Answered Cancel", "", "End If"}),
      CrLfLines({"Select Case TheAnswer", "     Case 5     'Pressed Ignore", "",
                 "     Case 4     'Answered Retry", "", "     Case Else  'Answered Abort", "",
                 "End Select"}),
      CrLfLines({"Select Case TheAnswer", "     Case 7     'Pressed No", "",
                 "     Case 6     'Answered Yes", "", "     Case Else  'Answered Cancel", "",
                 "End Select"}),
      CrLfLines(
          {"If TheAnswer = 6 Then  'Answered Yes", "", "Else     'Answered No", "", "End If"}),
      CrLfLines({"If TheAnswer = 4 Then  'Answered Retry", "", "Else     'Answered Cancel", "",
                 "End If"}),
  };
  for (int style = 0; style <= 5; ++style) {
    SCOPED_TRACE(style);
    const MsgBoxChoices choices{style, 0, 0, false};
    // Two blanks stand before the style number in the expected text, and both belong to the
    // comparison.
    EXPECT_EQ(GenerateMsgBoxCode("M", "T", choices, CodeType::kFunction),
              head + "TheStyle =  " + std::to_string(style) + "\r\nTheTitle$ = \"T\"\r\n" + call +
                  blocks[style]);
    // The procedure form throws the answer away, so nothing follows the call in any of the six
    // styles.
    EXPECT_EQ(GenerateMsgBoxCode("M", "T", choices, CodeType::kProcedure),
              head + "TheStyle =  " + std::to_string(style) +
                  "\r\nTheTitle$ = \"T\"\r\nMsgBox TheMessage$, TheStyle, TheTitle$\r\n");
  }
}

TEST(GenerateMsgBoxCode, QuotesInTheTitleAreDoubled) {
  // The empty message matters too: it must still give an assignment of an empty string.
  const std::string code =
      GenerateMsgBoxCode("", "He said \"no\"", MsgBoxChoices{}, CodeType::kProcedure);
  // The line ends on both sides of the searched text make sure that a whole line matches and not a
  // part of a longer one.
  EXPECT_NE(code.find("\r\nTheTitle$ = \"He said \"\"no\"\"\"\r\n"), std::string::npos) << code;
  EXPECT_NE(code.find("\r\nTheMessage$ = \"\"\r\n"), std::string::npos) << code;
}

// The style is a sum whose parts each keep to their own hexadecimal digit, so a mask gets each
// choice back. For 4677, which is 0x1245, the digits give modal, default button 512, icon 64 and
// buttons 5.
TEST(StyleValue, EveryChoiceIsReadBackFromTheSum) {
  const int icons[] = {0, 16, 32, 48, 64};
  const int defaults[] = {0, 256, 512};
  std::set<int> seen;
  for (int buttons = 0; buttons <= 5; ++buttons) {
    for (int icon : icons) {
      for (int def : defaults) {
        for (bool modal : {false, true}) {
          const int style = StyleValue({buttons, icon, def, modal});
          SCOPED_TRACE(style);
          EXPECT_EQ(style & 0xF, buttons);
          EXPECT_EQ(style & 0xF0, icon);
          EXPECT_EQ(style & 0xF00, def);
          EXPECT_EQ((style & 0xF000) == 4096, modal);
          // Nothing may be set above the lowest 16 bits.
          EXPECT_EQ(style & ~0xFFFF, 0);
          seen.insert(style);
        }
      }
    }
  }
  // 6 x 5 x 3 x 2 = 180 different values, so no two sets of choices share a style.
  EXPECT_EQ(seen.size(), 6u * 5u * 3u * 2u);
  EXPECT_EQ(StyleValue({3, 32, 256, false}), 291);
  EXPECT_EQ(StyleValue({5, 48, 0, true}), 4149);
  EXPECT_EQ(StyleValue({5, 64, 512, true}), 4677);
}

}  // namespace
}  // namespace tovik
