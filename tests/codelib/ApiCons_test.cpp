/*
 * Drives the ApiCons window as a user would, through button clicks and list selections, and checks
 * what lands in its lists and on the clipboard. The fixture writes three text files into the fake
 * platform and shows the code library window, whose two buttons open ApiCons on constants or on
 * declarations. Lines then pass from the source list to the chosen list and from there to the
 * clipboard, after which the window closes. A test that needs another constants file must put it
 * in place before opening the window, since the lists are filled then.
 */
#include "codelib/ApiCons.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/codelib/CodeLibraryFixture.h"

namespace tovik {
namespace {

using Lines = std::vector<std::string>;

constexpr const char* kConstants =
    "' Windows API constants\r\n"
    "''Messages\r\n"
    "Global Const WM_USER = &H400 ' first user message\r\n"
    "Global Const WM_CLOSE = &H10\r\n"
    "''Show states\r\n"
    "Global Const SW_HIDE = 0\r\n"
    "Global Const SW_SHOW = 5\r\n"
    "''Colours\r\n"
    "Global Const BLACK = &H0&\r\n";

// The parameter names differ from those in ApiDecs.Txt, so a copied line shows which of the two
// files it came from.
constexpr const char* kDeclarations =
    "Declare Function GetWindow Lib \"User\" (ByVal h As Integer, ByVal c As Integer) As "
    "Integer\r\n"
    "Declare Function GetWindowText Lib \"User\" (ByVal h As Integer, ByVal s As String, ByVal n "
    "As Integer) As Integer\r\n"
    "Declare Sub Yield Lib \"User\" ()\r\n";

// The full lines that "ApiDecs.Txt" holds for the names above.
constexpr const char* kGetWindowLine =
    "Declare Function GetWindow Lib \"User\" (ByVal hWnd As Integer, ByVal wCmd As Integer) As "
    "Integer";
constexpr const char* kGetWindowTextLine =
    "Declare Function GetWindowText Lib \"User\" (ByVal hWnd As Integer, ByVal lpString As "
    "String, ByVal aint As Integer) As Integer";
constexpr const char* kYieldLine = "Declare Sub Yield Lib \"User\" ()";

class ApiConsTest : public testing::CodeLibraryTest {
 protected:
  // The clipboard starts with a known text so that tests can tell an untouched clipboard from an
  // emptied one.
  ApiConsTest() {
    platform_.PutFile("c:\\tovik\\Const.dat", kConstants);
    platform_.PutFile("c:\\tovik\\decs.Dat", kDeclarations);
    platform_.PutFile(
        "c:\\tovik\\ApiDecs.Txt",
        std::string(kGetWindowLine) + "\r\n" + kGetWindowTextLine + "\r\n" + kYieldLine + "\r\n");
    platform_.SetClipboardByUser("before");
    codelib().Show();
  }
  // A failed ASSERT here returns from this helper only; the calling test goes on.
  void Open(const char* button) {
    C(codelib(), button).Click();
    ASSERT_TRUE(api().visible());
  }
  void OpenConstants() { Open("SSCommand3"); }
  void OpenDeclarations() { Open("SSCommand4"); }
  void Select(Control& list, std::initializer_list<int> indexes) {
    list.ClearSelection();
    for (int index : indexes) list.SetSelected(index, true);
  }
  void Press(const std::string& name) { C(api(), name).Click(); }
  Control& Source() { return api().source(); }
  Control& Chosen() { return api().chosen(); }
};

TEST_F(ApiConsTest, ConstantsLoadWithTheirSectionsAndShowTheSecondHeading) {
  int section_clicks = 0;
  // The click counter is attached before opening, so that it proves the heading is set during the
  // load without a click, which would scroll the source list.
  api().sections().on_click = [&] { ++section_clicks; };
  OpenConstants();
  EXPECT_TRUE(api().constants_mode());
  EXPECT_EQ(Source().items(), (Lines{" WM_USER \t &H400", " WM_CLOSE \t &H10", " SW_HIDE \t 0",
                                     " SW_SHOW \t 5", " BLACK \t &H0&"}));
  EXPECT_EQ(api().sections().items(), (Lines{"Messages", "Show states", "Colours"}));
  EXPECT_EQ(api().section_starts(), (std::vector<int>{0, 2, 4}));
  EXPECT_EQ(api().sections().text(), "Show states");
  EXPECT_EQ(api().sections().list_index(), 1);
  EXPECT_EQ(section_clicks, 0);
  EXPECT_EQ(Source().top_index_requests(), 0);  // not scrolled
  EXPECT_TRUE(Source().multi_select());
  EXPECT_TRUE(Chosen().multi_select());
  EXPECT_EQ(Source().tab_stops(), (std::vector<int>{100, 120}));
  EXPECT_EQ(Chosen().tab_stops(), (std::vector<int>{100, 120}));
}

TEST_F(ApiConsTest, GoingToASectionPutsItsFirstLineOnTop) {
  OpenConstants();
  api().sections().Choose(2);
  EXPECT_EQ(Source().top_index(), 4);
  api().sections().Choose(0);
  EXPECT_EQ(Source().top_index(), 0);
  EXPECT_EQ(Source().top_index_requests(), 2);
}

TEST_F(ApiConsTest, AddKeepsOrderSkipsExactDuplicatesAndDeselects) {
  OpenConstants();
  // Selected as 3 then 0, the lines still arrive in list order.
  Select(Source(), {3, 0});
  Press("SSCommand1");
  EXPECT_EQ(Chosen().items(), (Lines{" WM_USER \t &H400", " SW_SHOW \t 5"}));
  EXPECT_TRUE(Source().SelectedIndexes().empty());

  // The same line again is only deselected; a double-click on a line adds it.
  Select(Source(), {0});
  Press("SSCommand1");
  EXPECT_EQ(Chosen().items().size(), 2u);
  EXPECT_TRUE(Source().SelectedIndexes().empty());
  Select(Source(), {4});
  Source().DoubleClick();
  EXPECT_EQ(Chosen().items().back(), " BLACK \t &H0&");
  Select(Source(), {1});
  Source().Type("\r");  // Enter adds as a double-click does
  EXPECT_EQ(Chosen().items().back(), " WM_CLOSE \t &H10");
  EXPECT_TRUE(Source().SelectedIndexes().empty());
  EXPECT_EQ(platform_.mouse_pointer(), MousePointer::kDefault);

  Press("SSCommand1");  // nothing selected: nothing changes
  EXPECT_EQ(Chosen().items().size(), 4u);
}

TEST_F(ApiConsTest, ANameThatBeginsAChosenNameIsStillAdded) {
  OpenDeclarations();
  EXPECT_EQ(Source().items(), (Lines{"GetWindow", "GetWindowText", "Yield"}));
  // The longer name goes in first: a duplicate test that looked for the start of a line, not the
  // whole line, would take GetWindow for already chosen.
  Select(Source(), {1});
  Press("SSCommand1");
  Select(Source(), {0});
  Press("SSCommand1");
  EXPECT_EQ(Chosen().items(), (Lines{"GetWindowText", "GetWindow"}));
}

// A long file whose constants come three times each: one Add keeps the first
// of each, later Adds find them all, and the window's view is told of a load
// or an Add once, not once per line.
TEST_F(ApiConsTest, ManyLinesWithRepeatsAreAddedOnceEachAndTheViewIsToldOnce) {
  std::string file;
  Lines distinct;
  for (int i = 0; i < 300; ++i) {
    const std::string name = "C" + std::to_string(i % 100);
    file += "Global Const " + name + " = " + std::to_string(i % 100) + "\r\n";
    if (i < 100) distinct.push_back(" " + name + " \t " + std::to_string(i));
  }
  platform_.PutFile("c:\\tovik\\Const.dat", file);
  OpenConstants();
  auto* host = dynamic_cast<FakeFormHost*>(api().host());
  ASSERT_NE(host, nullptr);
  EXPECT_LT(host->sync_count(), 10);
  ASSERT_EQ(Source().items().size(), 300u);

  // Two lines are chosen beforehand, so the big Add meets both kinds of duplicate: lines chosen
  // earlier and repeats within its own selection.
  Select(Source(), {0, 1});
  Press("SSCommand1");
  for (int i = 0; i < 300; ++i) Source().SetSelected(i, true);
  // Read after the selecting loop, so that only the Add's own updates are counted.
  const int before = host->sync_count();
  Press("SSCommand1");
  EXPECT_LT(host->sync_count() - before, 10);
  EXPECT_EQ(Chosen().items(), distinct);
  for (int i = 0; i < 300; i += 7) Source().SetSelected(i, true);
  Press("SSCommand1");
  EXPECT_EQ(Chosen().items(), distinct);
  EXPECT_TRUE(Source().SelectedIndexes().empty());
}

// The lines added in one go are the selected ones not chosen yet, each
// once: the ones skipped between them are not carried along.
TEST_F(ApiConsTest, LinesSkippedAmongTheSelectedAreLeftOut) {
  std::string file;
  for (const char* name : {"A", "B", "A", "C", "D", "B", "E", "F"}) {
    file += std::string("Global Const ") + name + " = 1\r\n";
  }
  platform_.PutFile("c:\\tovik\\Const.dat", file);
  OpenConstants();
  Select(Source(), {3});
  Press("SSCommand1");
  // Of A B A C D B E, the second A and B are repeats and C is chosen already, leaving A, B, D, E
  // to follow C. F at index 7 is not selected.
  Select(Source(), {0, 1, 2, 3, 4, 5, 6});
  Press("SSCommand1");
  EXPECT_EQ(Chosen().items(),
            (Lines{" C \t 1", " A \t 1", " B \t 1", " D \t 1", " E \t 1"}));
}

TEST_F(ApiConsTest, RemoveTakesOutTheSelectedLinesAndTheyCanComeBack) {
  OpenConstants();
  Select(Source(), {0, 1, 2, 3});
  Press("SSCommand1");
  Select(Chosen(), {0, 2});
  Press("SSCommand2");
  EXPECT_EQ(Chosen().items(), (Lines{" WM_CLOSE \t &H10", " SW_SHOW \t 5"}));
  Press("SSCommand2");  // nothing selected
  EXPECT_EQ(Chosen().items().size(), 2u);
  // A removed line must also leave the duplicate test, or this Add would skip it; it comes back at
  // the end.
  Select(Source(), {0});
  Press("SSCommand1");
  EXPECT_EQ(Chosen().items().back(), " WM_USER \t &H400");
}

TEST_F(ApiConsTest, CopyInConstantsModeGivesGlobalConstLinesAndCloses) {
  OpenConstants();
  Select(Source(), {0, 2});
  Press("SSCommand1");
  bool wait_up = false;
  // The wait window is hidden again by the time Press returns, so it is looked at from inside the
  // clipboard call.
  platform_.on_set_clipboard_text = [&] { wait_up = wait_.visible(); };
  Press("SSCommand3");
  EXPECT_TRUE(wait_up) << "the wait window is up while the text goes on the clipboard";
  // The TAB of a list line comes out as an equals sign, and the file's trailing comment on WM_USER
  // is gone since the load.
  EXPECT_EQ(platform_.clipboard(), "Global Const WM_USER = &H400\r\nGlobal Const SW_HIDE = 0\r\n");
  EXPECT_FALSE(api().loaded());
  EXPECT_EQ(wait_.title(), "Loading Declarations....");
  EXPECT_FALSE(wait_.visible());
  EXPECT_EQ(platform_.mouse_pointer(), MousePointer::kDefault);
}

TEST_F(ApiConsTest, CopyInDeclarationsModeCopiesEveryMatchingLinePerName) {
  OpenDeclarations();
  EXPECT_TRUE(api().sections().items().empty());
  api().sections().Choose(0);  // nothing to choose: nothing happens
  EXPECT_EQ(Source().top_index_requests(), 0);
  // Two names give three lines, because GetWindow also matches the GetWindowText line that begins
  // with it.
  Select(Source(), {0, 2});  // GetWindow, Yield
  Press("SSCommand1");
  Press("SSCommand3");
  EXPECT_EQ(platform_.clipboard(), std::string(kGetWindowLine) + "\r\n" + kGetWindowTextLine +
                                       "\r\n" + kYieldLine + "\r\n");
  EXPECT_FALSE(api().loaded());
}

TEST_F(ApiConsTest, TheCurrentFoldersDeclarationsFileComesFirst) {
  // The Lib text "Here" marks this file's line; the fixture's copy in the tovik folder still
  // exists and must lose.
  platform_.PutFile("c:\\project\\ApiDecs.Txt", "Declare Sub Yield Lib \"Here\" ()\r\n");
  platform_.SetCurrentDirectoryByTest("c:\\project");
  OpenDeclarations();
  Select(Source(), {2});
  Press("SSCommand1");
  Press("SSCommand3");
  EXPECT_EQ(platform_.clipboard(), "Declare Sub Yield Lib \"Here\" ()\r\n");
}

TEST_F(ApiConsTest, CopyWithNothingChosenEmptiesTheClipboardText) {
  OpenDeclarations();
  Press("SSCommand3");
  EXPECT_EQ(platform_.clipboard(), "");
  EXPECT_FALSE(api().loaded());
}

TEST_F(ApiConsTest, AMissingDeclarationsTextIsReportedAndTheWindowStays) {
  // Opening and adding still work without this file, as only Copy needs it; the failed Copy must
  // leave the clipboard and the window as they were.
  ASSERT_TRUE(platform_.DeleteFile("c:\\tovik\\ApiDecs.Txt"));
  OpenDeclarations();
  Select(Source(), {0});
  Press("SSCommand1");
  Press("SSCommand3");
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_NE(Messages()[0].find("ApiDecs.Txt"), std::string::npos) << Messages()[0];
  EXPECT_EQ(platform_.clipboard(), "before");
  EXPECT_TRUE(api().visible());
  EXPECT_FALSE(wait_.visible());
}

TEST_F(ApiConsTest, AMissingReferenceFileLeavesAnEmptyOpenWindow) {
  ASSERT_TRUE(platform_.DeleteFile("c:\\tovik\\Const.dat"));
  OpenConstants();
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_NE(Messages()[0].find("Const.dat"), std::string::npos) << Messages()[0];
  EXPECT_TRUE(Source().items().empty());
  EXPECT_EQ(api().sections().text(), "");
  EXPECT_EQ(platform_.clipboard(), "before");
}

TEST_F(ApiConsTest, AReopenedWindowStartsEmpty) {
  OpenConstants();
  Select(Source(), {0});
  Press("SSCommand1");
  api().sections().Choose(2);
  // The checks that follow read the controls without another click to open the window, so they see
  // its state before any load.
  Press("SSCommand4");  // Cancel
  // What the next window is made with, before it loads its file.
  EXPECT_TRUE(Source().items().empty());
  EXPECT_TRUE(Chosen().items().empty());
  EXPECT_TRUE(api().sections().items().empty());
  EXPECT_EQ(api().sections().text(), "");
  EXPECT_TRUE(api().section_starts().empty());

  // Its duplicate test forgets the lines chosen before.
  OpenConstants();
  Select(Source(), {0});
  Press("SSCommand1");
  EXPECT_EQ(Chosen().items(), (Lines{" WM_USER \t &H400"}));
  EXPECT_EQ(Source().items().size(), 5u);
}

TEST_F(ApiConsTest, TheModeIsFixedUntilTheWindowIsMadeAgain) {
  OpenConstants();
  // Open passes here because the window is already visible; the click does not change the mode.
  OpenDeclarations();  // already open: stays in constants mode
  EXPECT_TRUE(api().constants_mode());
  Press("SSCommand4");  // Cancel
  EXPECT_FALSE(api().loaded());
  EXPECT_EQ(platform_.clipboard(), "before");
  OpenDeclarations();
  EXPECT_FALSE(api().constants_mode());
  EXPECT_EQ(Source().items().size(), 3u);
  EXPECT_TRUE(Chosen().items().empty());
}

}  // namespace
}  // namespace tovik
