/*
 * Checks the parsers that turn the two API data files into list lines, and the functions that turn
 * chosen lines back into clipboard text. LoadConstants and LoadDeclarations append to an ApiLines,
 * which also holds section headings and the line index where each starts. Most rules are tested
 * one line at a time through parameter tables; the plain tests cover what needs several lines,
 * such as headings, repeated loads and copying.
 */
#include "codelib/ApiParsers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codelib/ApiCopy.h"

namespace tovik {
namespace {

using Lines = std::vector<std::string>;

struct LineCase {
  const char* what;
  std::string input;  // one file line, without its CR LF
  Lines expected;     // what the loader appends to the source list
};

// Separate suites for the two loaders allow both to share LineCase, while each runs its own table.
class ConstantLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(ConstantLineTest, GivesTheListLines) {
  ApiLines out;
  LoadConstants(GetParam().input + "\r\n", out);
  EXPECT_EQ(out.lines, GetParam().expected) << GetParam().what;
}

// The keyword must stand in column one, in either case. What follows it is kept with its leading
// blank, the first equals sign becomes a TAB, and the text from the first apostrophe on is
// dropped. So "Global Const A = B = C" gives " A ", a TAB and " B = C". The tests are numbered
// because GoogleTest allows no blanks in a test name.
INSTANTIATE_TEST_SUITE_P(
    Rules, ConstantLineTest,
    ::testing::Values(
        LineCase{"plain", "Global Const WM_USER = &H400", {" WM_USER \t &H400"}},
        LineCase{"trailing comment with blanks before it",
                 "Global Const SW_HIDE = 0    ' hides the window",
                 {" SW_HIDE \t 0"}},
        LineCase{"an apostrophe inside a quoted value cuts there too",
                 "Global Const Q = \"it's\"",
                 {" Q \t \"it"}},
        LineCase{"no equals sign: no TAB", "Global Const LONELY", {" LONELY"}},
        LineCase{"only the first equals sign", "Global Const A = B = C", {" A \t B = C"}},
        LineCase{"tabs become blanks first", "Global\tConst\tX\t=\t1\t", {" X \t 1"}},
        LineCase{"lower case keyword taken", "global const lower = 1", {" lower \t 1"}},
        LineCase{"mixed case keyword taken", "GLOBAL CONST Up = 2", {" Up \t 2"}},
        LineCase{"leading blank ignored", " Global Const X = 1", {}},
        LineCase{"leading tab ignored", "\tGlobal Const X = 1", {}},
        LineCase{"other statements ignored", "Const X = 1", {}},
        LineCase{"comment line ignored", "' Global Const X = 1", {}},
        LineCase{"keyword alone gives an empty line", "Global Const", {""}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

class DeclarationLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(DeclarationLineTest, GivesTheNames) {
  ApiLines out;
  LoadDeclarations(GetParam().input + "\r\n", out);
  EXPECT_EQ(out.lines, GetParam().expected) << GetParam().what;
  // Declarations have no headings, so the section list must stay empty whatever the line holds.
  EXPECT_TRUE(out.sections.empty());
}

// The name ends at the first "Lib" that has a blank before it, so LoadLibrary and FreeLib come out
// whole. When a line holds both "Declare Sub" and "Declare Function", each gives a name from its
// own fixed column. Skipping the 12 characters of "Declare Sub " in "Declare Function Foo" leaves
// "tion Foo"; skipping the 17 of "Declare Function " leaves "Foo".
INSTANTIATE_TEST_SUITE_P(
    Rules, DeclarationLineTest,
    ::testing::Values(
        LineCase{"function",
                 "Declare Function GetActiveWindow Lib \"User\" () As Integer",
                 {"GetActiveWindow"}},
        LineCase{"sub",
                 "Declare Sub SetWindowText Lib \"User\" (ByVal h As Integer)",
                 {"SetWindowText"}},
        LineCase{"a name holding Lib comes out whole",
                 "Declare Function LoadLibrary Lib \"Kernel\" (ByVal f As String) As Integer",
                 {"LoadLibrary"}},
        LineCase{"blanks before Lib but the last stay in the name",
                 "Declare Sub Yield   Lib \"User\" ()",
                 {"Yield  "}},
        LineCase{
            "tab before Lib counts as a blank", "Declare Sub Yield\tLib \"User\" ()", {"Yield"}},
        LineCase{
            "upper-case first word, exact texts absent", "DECLARE SUB Yield Lib \"User\" ()", {}},
        LineCase{"lower-case declare sub not taken", "declare sub Yield Lib \"User\" ()", {}},
        LineCase{"both texts: two names, each from its own column",
                 "Declare Function Foo Lib \"x\" Alias \"Declare Sub\"",
                 {"tion Foo", "Foo"}},
        LineCase{"no Lib keyword: skipped", "Declare Function NoLibrary () As Integer", {}},
        LineCase{"Lib without a blank before it does not end the name",
                 "Declare Sub FreeLib Lib \"Kernel\" ()",
                 {"FreeLib"}},
        LineCase{"leading blank ignored", " Declare Sub Yield Lib \"User\" ()", {}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(ConstantSectionsTest, HeadingsRecordWhereTheirLinesStart) {
  const std::string file =
      "''   Window messages\r\n"  // a heading before any constant, blanks before its title
      "Global Const WM_A = 1\r\n"
      "Global Const WM_B = 2\r\n"
      "''Show states\r\n"
      "''Two in a row\r\n"
      "Global Const SW_C = 3\r\n"
      " '' indented: not a heading\r\n";
  ApiLines out;
  LoadConstants(file, out);
  EXPECT_EQ(out.lines, (Lines{" WM_A \t 1", " WM_B \t 2", " SW_C \t 3"}));
  EXPECT_EQ(out.sections, (Lines{"Window messages", "Show states", "Two in a row"}));
  // A heading records how many constants are loaded so far. "Show states" has none of its own, so
  // it shares start 2 with the heading after it.
  EXPECT_EQ(out.section_starts, (std::vector<int>{0, 2, 2}));
}

TEST(ConstantSectionsTest, LoadsAppendToWhatIsThere) {
  ApiLines out;
  LoadConstants("''One\r\nGlobal Const A = 1\r\n", out);
  LoadConstants("''Two\r\nGlobal Const B = 2\r\n", out);
  EXPECT_EQ(out.lines, (Lines{" A \t 1", " B \t 2"}));
  // Starts count from the front of the whole list, not of one file: one constant was already there
  // when the second heading was read.
  EXPECT_EQ(out.section_starts, (std::vector<int>{0, 1}));
}

TEST(ApiCopyTest, ConstantLinesReadAsTheSourceDidMinusComments) {
  ApiLines out;
  LoadConstants("Global Const WM_USER = &H400 ' first user message\r\nGlobal Const BARE\r\n", out);
  // BARE had no equals sign, so its list line has no TAB and none is written back. An empty choice
  // gives an empty text, without even a line end.
  EXPECT_EQ(ConstantCopyText(out.lines), "Global Const WM_USER = &H400\r\nGlobal Const BARE\r\n");
  EXPECT_EQ(ConstantCopyText({}), "");
}

TEST(ApiCopyTest, DeclarationsCopyEachMatchingLineOncePerMatchingName) {
  const std::string file =
      "Declare Function GetWindow Lib \"User\" (ByVal h As Integer) As Integer\r\n"
      "Declare Function GetWindowText Lib \"User\" (ByVal h As Integer) As Integer\r\n"
      "Declare Sub Yield Lib \"User\" ()\r\n";
  // "GetWindow" is part of both GetWindow lines; "Text" picks the second once more.
  EXPECT_EQ(DeclarationCopyText(file, {"GetWindow", "Text"}),
            "Declare Function GetWindow Lib \"User\" (ByVal h As Integer) As Integer\r\n"
            "Declare Function GetWindowText Lib \"User\" (ByVal h As Integer) As Integer\r\n"
            "Declare Function GetWindowText Lib \"User\" (ByVal h As Integer) As Integer\r\n");
  // The search respects case, so "yield" does not find "Yield", and a name without a match adds
  // nothing.
  EXPECT_EQ(DeclarationCopyText(file, {"yield", "Missing"}), "");
}

}  // namespace
}  // namespace tovik
