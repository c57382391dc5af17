/*
 * Checks how a line of Visual Basic source becomes an entry of the variable list. A table of lines
 * goes through GlobalVariableEntry, and each result is compared with the expected text or with no
 * entry at all. A separate test shows the list window on a fake platform and hides it by keyboard.
 */
#include "ide/VariableList.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/fake/FakePlatform.h"

namespace tovik {
namespace {

struct LineCase {
  const char* why;
  std::string line;
  // nullopt: the line gives no entry. Otherwise the trimmed name, a tilde and what follows "As"
  // with its blanks kept: "Total   As  Double" gives "Total~  Double".
  std::optional<std::string> entry;
};

TEST(GlobalVariableEntryTest, GivesEachLineItsEntryOrNone) {
  // The leading blank counts towards the limit of 80: the first part takes 13 characters, so 67 of
  // the 77 x's survive the cut.
  const std::string type90 = " String * 10 " + std::string(77, 'x');  // 90 characters
  // Ten over the limit of 120 for a name. The limit applies after the split at "As": behind a name
  // of 110 characters, " String * 40" stays whole.
  const std::string long_rest(130, 'n');
  std::string wide_type = " ";  // a blank and 85 two-byte characters
  // Each "ä" takes two bytes in UTF-8, so 80 characters are 1 + 79 * 2 = 159 bytes; a cut at 80
  // bytes would split the 40th "ä".
  for (int i = 0; i < 85; ++i) wide_type += "ä";
  const LineCase cases[] = {
      {"the plain declaration", "Global Foo As Integer", "Foo~ Integer"},
      {"\"As\" inside the name", "Global MyAsset As Long", "MyAsset~ Long"},
      {"the name begins with \"As\"", "Global Assets As Long", "Assets~ Long"},
      {"a call of GlobalAlloc", "    h = GlobalAlloc(GMEM_MOVEABLE, 512)", std::nullopt},
      {"GlobalAlloc declared",
       "Declare Function GlobalAlloc Lib \"Kernel\" (ByVal f As Integer) As Integer", std::nullopt},
      {"GlobalAlloc first on the line", "GlobalAlloc 0, 512", std::nullopt},
      {"no \"As\"", "Global Counter", "Counter~"},
      {"\"As\" only inside words", "Global Aspect, Alias", "Aspect, Alias~"},
      {"\"As\" last", "Global Foo As", "Foo~"},
      {"\"As\" in small letters is no \"As\"", "Global Foo as Integer", "Foo as Integer~"},
      {"nothing declared", "Global   ", std::nullopt},
      {"no name before \"As\"", "Global As Integer", std::nullopt},
      {"indented, several blanks", "  Global  Total   As  Double", "Total~  Double"},
      {"tabs are blanks", "\tGlobal\tTab\tAs Long", "Tab~ Long"},
      {"\"global\" in small letters", "global foo As Integer", std::nullopt},
      {"a constant", "Global Const MAX_ITEMS = 10", std::nullopt},
      {"\"Const\" anywhere", "Global Limit As Integer ' Const by habit", std::nullopt},
      {"a remark", "' Global Foo As Integer", std::nullopt},
      {"a remark after two blanks", "  'Global Foo As Integer", std::nullopt},
      {"a remark after three blanks", "   ' Global Foo As Integer", std::nullopt},
      {"a local variable", "Dim Foo As Integer", std::nullopt},
      {"an empty line", "", std::nullopt},
      {"a type over 80 characters", "Global Big As" + type90, "Big~" + type90.substr(0, 80)},
      {"a name over 120 characters", "Global " + long_rest + " As Integer",
       std::string(120, 'n') + "~ Integer"},
      {"no \"As\", a rest over 120 characters", "Global " + long_rest, std::string(120, 'n') + "~"},
      {"a type running past the 120th character",
       "Global " + std::string(110, 'n') + " As String * 40",
       std::string(110, 'n') + "~ String * 40"},
      {"characters, not bytes, are counted", "Global Größe As" + wide_type,
       "Größe~" + wide_type.substr(0, 1 + 79 * 2)},
  };
  for (const LineCase& c : cases) {
    EXPECT_EQ(GlobalVariableEntry(c.line), c.entry) << c.why << ": " << c.line;
  }
}

TEST(VariableListTest, EscHidesTheWindow) {
  FakePlatform platform;
  VariableList variables(platform);
  variables.Append("Module1.tmp");
  variables.Show();
  // The key goes to the list inside the window, so the window has to act on keys its list
  // receives.
  variables.list().Type("\x1b");
  EXPECT_FALSE(variables.visible());
}

}  // namespace
}  // namespace tovik
