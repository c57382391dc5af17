/*
 * Checks the text format of the code index and the window that lists its descriptions, driven
 * through the controls as a user would. Parsing and formatting are tried first, with no window.
 * The CodelistTest cases then start from four indexed pieces and a Retrieve already clicked, so
 * the list is filled before a test body runs. Choosing a line reads the piece's data file into the
 * preview and the code area; a double-click, Enter or the copy menu also puts it on the clipboard.
 * The last two cases use the base fixture, since they need an unreadable or absent index at the
 * first Retrieve.
 */
#include "codelib/Codelist.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/codelib/CodeLibraryFixture.h"

namespace tovik {
namespace {

using testing::CodeLibraryTest;
using testing::kIndexPath;

// A quoted field ends at the next quote, and what follows up to the comma is dropped: that
// shortens the third record's description and skips the junk in the fifth. A bare field is trimmed
// instead.
TEST(CodeIndexTest, RecordsReadBackByTheFieldRules) {
  const std::vector<CodeEntry> entries = ParseCodeIndex(
      "\"00000002.DAT\",\"Commas, kept, whole\"\r\n"
      "\r\n"                                         // no record
      "\"00000003.DAT\",\"Cut at \"the quote\"\r\n"  // as an older program wrote it
      "  00000004.DAT  , Unquoted and trimmed \r\n"
      "\"00000005.DAT\"junk,\"After junk\"\r\n"
      "\"00000006.DAT\"\r\n"
      "00000007.DAT, Say \"hi\" twice\r\n");  // a bare field with quotes, edited by hand
  // The quotes of the last record become apostrophes, because a double quote inside a quoted field
  // would cut it at the next read. A record without a second field keeps its place with an empty
  // description.
  EXPECT_EQ(entries, (std::vector<CodeEntry>{{"00000002.DAT", "Commas, kept, whole"},
                                             {"00000003.DAT", "Cut at "},
                                             {"00000004.DAT", "Unquoted and trimmed"},
                                             {"00000005.DAT", "After junk"},
                                             {"00000006.DAT", ""},
                                             {"00000007.DAT", "Say 'hi' twice"}}));
  EXPECT_EQ(FormatCodeIndex({entries[0]}), "\"00000002.DAT\",\"Commas, kept, whole\"\r\n");
  // Written back, every record reads back as it was.
  EXPECT_EQ(ParseCodeIndex(FormatCodeIndex(entries)), entries);
  // Zeros pad the number to eight digits, and a longer number keeps all of its digits.
  EXPECT_EQ(CodeDataFileName(2), "00000002.DAT");
  EXPECT_EQ(CodeDataFileName(123456789), "123456789.DAT");
}

class CodelistTest : public CodeLibraryTest {
 protected:
  // Two descriptions are equal and a third differs from them in case alone, which lets the tests
  // tell a search by description from one by row. The files and the clipboard are set before the
  // window is shown and Retrieve reads the index.
  CodelistTest() {
    platform_.PutFile(kIndexPath,
                      "\"00000002.DAT\",\"Two lines\"\r\n"
                      "\"00000003.DAT\",\"Same\"\r\n"
                      "\"00000004.DAT\",\"same\"\r\n"
                      "\"00000005.DAT\",\"Same\"\r\n");
    platform_.PutFile("c:\\tovik\\00000002.DAT", "a\r\nb");  // no line end after the last line
    platform_.PutFile("c:\\tovik\\00000003.DAT", "first Same\r\n");
    platform_.PutFile("c:\\tovik\\00000004.DAT", "lower same\r\n");
    platform_.PutFile("c:\\tovik\\00000005.DAT", "second Same\r\n");
    // No piece holds this text, so finding it later proves that nothing was copied.
    platform_.SetClipboardByUser("on the clipboard");
    codelib().Show();
    C(codelib(), "SSCommand2").Click();  // Retrieve
  }
  Control& List() { return codelist().list(); }
};

// Equal descriptions keep their separate lines. Nothing is chosen by the fill itself, hence the
// empty preview.
TEST_F(CodelistTest, RetrieveListsTheDescriptionsInFileOrder) {
  EXPECT_TRUE(codelist().visible());
  EXPECT_TRUE(codelib().visible());
  EXPECT_EQ(List().items(), (std::vector<std::string>{"Two lines", "Same", "same", "Same"}));
  EXPECT_EQ(codelist().preview().text(), "");
  EXPECT_EQ(codelist().preview().back_colour(), 0xC0C0C0);
  EXPECT_EQ(codelist().preview().scroll_bars(), ScrollBars::kBoth);
  // Retrieve again shows the same lines, none twice.
  C(codelib(), "RetrieveMenu").Click();
  EXPECT_EQ(List().items().size(), 4u);
}

// The data file holds a\r\nb without a closing line end; both places show it with one added.
// Looking at a piece leaves the clipboard alone.
TEST_F(CodelistTest, AClickShowsThePieceInThePaneAndTheCodeArea) {
  List().Choose(0);
  EXPECT_EQ(codelist().preview().text(), "a\r\nb\r\n");
  EXPECT_EQ(codelib().code_area().text(), "a\r\nb\r\n");
  EXPECT_EQ(platform_.clipboard(), "on the clipboard");
}

// The chosen description is what gets looked up, not the row. Row 3 reads "Same", the first equal
// entry is 00000003.DAT, and so the text is that of row 1 rather than of 00000005.DAT.
TEST_F(CodelistTest, DescriptionsMatchInExactCaseAndTheFirstEqualOneWins) {
  List().Choose(3);  // the second "Same"
  EXPECT_EQ(codelist().preview().text(), "first Same\r\n");
  List().Choose(2);
  EXPECT_EQ(codelist().preview().text(), "lower same\r\n");
}

TEST_F(CodelistTest, ADoubleClickCopiesThePieceAndHidesBothWindows) {
  List().Choose(0);
  List().DoubleClick();
  EXPECT_EQ(platform_.clipboard(), "a\r\nb\r\n");
  EXPECT_EQ(waits_seen_, std::vector<std::string>{"Copying Code Segment to Clipboard..."});
  EXPECT_FALSE(codelist().visible());
  EXPECT_FALSE(codelib().visible());
  // Hidden, not unloaded: this is what lets the code area keep its piece for the second Show
  // below.
  EXPECT_TRUE(codelib().loaded());
  EXPECT_FALSE(wait_.visible());
  EXPECT_EQ(codelib().code_area().text(), "a\r\nb\r\n");

  // Shown again while loaded, it keeps the piece instead of pasting the clipboard.
  platform_.SetClipboardByUser("newer text");
  codelib().Show();
  EXPECT_EQ(codelib().code_area().text(), "a\r\nb\r\n");
}

// With no line chosen the copy stops before the wait window comes up, so no wait text is recorded.
// The same menu works once a line is chosen.
TEST_F(CodelistTest, CopyMenuWithoutASelectionDoesNothing) {
  C(codelist(), "CopyMenu").Click();
  EXPECT_EQ(platform_.clipboard(), "on the clipboard");
  EXPECT_TRUE(codelist().visible());
  EXPECT_TRUE(codelib().visible());
  EXPECT_TRUE(waits_seen_.empty());

  List().Choose(1);
  C(codelist(), "CopyMenu").Click();
  EXPECT_EQ(platform_.clipboard(), "first Same\r\n");
}

// The first choice puts a known piece in the code area, which both failures must leave there. The
// choice and the double-click report once each, which makes two messages.
TEST_F(CodelistTest, AMissingDataFileIsReportedAndChangesNothing) {
  List().Choose(0);
  ASSERT_TRUE(platform_.DeleteFile("c:\\tovik\\00000003.DAT"));
  std::vector<bool> wait_up_at_message;
  // Samples the wait window at the moment a message appears. A check after the double-click could
  // not tell the order, as the window is down by then either way.
  platform_.on_message_box = [&] { wait_up_at_message.push_back(wait_.visible()); };
  List().Choose(1);
  List().DoubleClick();
  ASSERT_EQ(Messages().size(), 2u);
  // Copy's message comes once its wait window is gone.
  EXPECT_EQ(wait_up_at_message, (std::vector<bool>{false, false}));
  EXPECT_NE(Messages()[0].find("00000003.DAT"), std::string::npos) << Messages()[0];
  EXPECT_EQ(platform_.clipboard(), "on the clipboard");
  EXPECT_EQ(codelib().code_area().text(), "a\r\nb\r\n");
  EXPECT_TRUE(codelist().visible());
  EXPECT_FALSE(wait_.visible());
}

// The failed save must not drop the entries behind the list: the click afterwards still finds
// 00000002.DAT by its description.
TEST_F(CodelistTest, ASaveRefusedForAnUnreadableIndexLeavesTheListWorking) {
  platform_.RefuseReads(kIndexPath);
  codelib().description().Type("New");
  C(codelib(), "SSCommand1").Click();
  ASSERT_EQ(Messages().size(), 1u);
  List().Choose(0);
  EXPECT_EQ(codelist().preview().text(), "a\r\nb\r\n");
}

// Enter takes the same path as a double-click and hides both windows. Esc copies nothing and
// leaves the list window loaded.
TEST_F(CodelistTest, EnterOnAChosenLineCopiesItsPieceAndEscHides) {
  List().Type("\r");  // nothing chosen: nothing happens
  EXPECT_EQ(platform_.clipboard(), "on the clipboard");
  EXPECT_TRUE(codelist().visible());
  EXPECT_TRUE(waits_seen_.empty());

  List().Choose(1);
  List().Type("\r");
  EXPECT_EQ(platform_.clipboard(), "first Same\r\n");
  EXPECT_FALSE(codelist().visible());
  EXPECT_FALSE(codelib().visible());

  codelist().Show();
  List().Type("\x1b");
  EXPECT_FALSE(codelist().visible());
  EXPECT_TRUE(codelist().loaded());
}

// The pause lets events through, so a second double-click can arrive inside the first copy. One
// read, one pause and one clipboard write in the journal show that the inner one did nothing.
TEST_F(CodelistTest, CopyPieceCannotRunAgainDuringItsPause) {
  List().Choose(0);
  bool pressed = false;
  platform_.on_do_events = [&] {
    // Keeps the test finite: if the inner double-click did start a copy, its pause would enter
    // this hook again. The flag also proves below that the hook ran at all.
    if (pressed) return;
    pressed = true;
    List().DoubleClick();  // the pause lets the user's second double-click through
  };
  // Choosing the line has read the same data file already; clearing leaves just the calls of the
  // copy to compare.
  platform_.ClearJournal();
  List().DoubleClick();
  ASSERT_TRUE(pressed);
  EXPECT_EQ(platform_.journal(),
            (std::vector<std::string>{"ReadTextFile(c:\\tovik\\00000002.DAT)", "Pause(500)",
                                      "SetClipboardText(a\r\nb\r\n)"}));
  EXPECT_FALSE(codelist().visible());
}

// The list's edits since the view last took them, as "add 4", "remove 1", ...
std::vector<std::string> Edits(Control& list) {
  std::vector<std::string> out;
  for (const ItemEdit& edit : list.TakeItemEdits()) {
    const char* kind = edit.kind == ItemEdit::Kind::kAdd      ? "add"
                       : edit.kind == ItemEdit::Kind::kRemove ? "remove"
                                                              : "refill";
    out.push_back(std::string(kind) + " " + std::to_string(edit.index));
  }
  return out;
}

TEST_F(CodelistTest, RetrieveChangesTheListByWhatChangedInTheIndex) {
  Edits(List());  // as the view takes them once the list is shown
  const std::string index = Bytes(kIndexPath);
  platform_.PutFile(kIndexPath, index + "\"00000006.DAT\",\"Newest\"\r\n");
  C(codelib(), "SSCommand2").Click();
  EXPECT_EQ(Edits(List()), std::vector<std::string>{"add 4"});
  EXPECT_EQ(List().items().back(), "Newest");

  // From the first line that differs the list is cut and the rest appended.
  platform_.PutFile(kIndexPath,
                    "\"00000002.DAT\",\"Two lines\"\r\n"
                    "\"00000004.DAT\",\"same\"\r\n"
                    "\"00000005.DAT\",\"Same\"\r\n");
  C(codelib(), "SSCommand2").Click();
  EXPECT_EQ(List().items(), (std::vector<std::string>{"Two lines", "same", "Same"}));
  EXPECT_EQ(Edits(List()), (std::vector<std::string>{"remove 4", "remove 3", "remove 2", "remove 1",
                                                     "add 1", "add 2"}));
  // An index equal to the list makes no edits, not even a refill.
  C(codelib(), "SSCommand2").Click();
  EXPECT_TRUE(Edits(List()).empty());
}

// Enter and Esc are handled by the list, so the focus must not stay in the pane.
TEST_F(CodelistTest, ThePreviewPaneGivesTheFocusBackToTheList) {
  codelist().preview().SetFocus();
  EXPECT_TRUE(List().HasFocus());
}

TEST_F(CodelistTest, ExitHidesAndKeepsTheList) {
  C(codelist(), "ExitMenu").Click();
  EXPECT_FALSE(codelist().visible());
  EXPECT_TRUE(codelist().loaded());
  EXPECT_EQ(List().items().size(), 4u);
}

// Cancel unloads the library's window, so the click must load it again to have a code area to
// fill, without bringing it up. The later Show keeps the piece although the clipboard holds other
// text.
TEST_F(CodelistTest, AClickAfterCodelibClosedLoadsItAgainHidden) {
  C(codelib(), "SSCommand9").Click();  // Cancel
  ASSERT_FALSE(codelib().loaded());
  List().Choose(0);
  EXPECT_TRUE(codelib().loaded());
  EXPECT_FALSE(codelib().visible());
  codelib().Show();
  EXPECT_EQ(codelib().code_area().text(), "a\r\nb\r\n");
}

// The failure is reported once and the list window stays down, so an unreadable index is not
// mistaken for an empty library.
TEST_F(CodeLibraryTest, RetrieveReportsAnUnreadableIndexAndShowsNoList) {
  platform_.PutFile(kIndexPath, "\"00000002.DAT\",\"x\"\r\n");
  platform_.RefuseReads(kIndexPath);
  codelib().Show();
  C(codelib(), "SSCommand2").Click();
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_NE(Messages()[0].find("could not be read"), std::string::npos);
  EXPECT_FALSE(codelist().visible());
}

// Unlike an unreadable index, an absent one counts as a library without pieces and gives no
// message.
TEST_F(CodeLibraryTest, RetrieveOfAMissingIndexShowsAnEmptyList) {
  codelib().Show();
  C(codelib(), "SSCommand2").Click();
  EXPECT_TRUE(Messages().empty());
  EXPECT_TRUE(codelist().visible());
  EXPECT_TRUE(codelist().list().items().empty());
}

}  // namespace
}  // namespace tovik
