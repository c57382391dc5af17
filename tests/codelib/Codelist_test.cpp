#include "codelib/Codelist.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/codelib/CodeLibraryFixture.h"

namespace tovik {
namespace {

using testing::CodeLibraryTest;
using testing::kIndexPath;

TEST(CodeIndexTest, RecordsReadBackByTheFieldRules) {
  const std::vector<CodeEntry> entries = ParseCodeIndex(
      "\"00000002.DAT\",\"Commas, kept, whole\"\r\n"
      "\r\n"                                         // no record
      "\"00000003.DAT\",\"Cut at \"the quote\"\r\n"  // as an older program wrote it
      "  00000004.DAT  , Unquoted and trimmed \r\n"
      "\"00000005.DAT\"junk,\"After junk\"\r\n"
      "\"00000006.DAT\"\r\n");
  EXPECT_EQ(entries, (std::vector<CodeEntry>{{"00000002.DAT", "Commas, kept, whole"},
                                             {"00000003.DAT", "Cut at "},
                                             {"00000004.DAT", "Unquoted and trimmed"},
                                             {"00000005.DAT", "After junk"},
                                             {"00000006.DAT", ""}}));
  EXPECT_EQ(FormatCodeIndex({entries[0]}), "\"00000002.DAT\",\"Commas, kept, whole\"\r\n");
  EXPECT_EQ(CodeDataFileName(2), "00000002.DAT");
  EXPECT_EQ(CodeDataFileName(123456789), "123456789.DAT");
}

class CodelistTest : public CodeLibraryTest {
 protected:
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
    platform_.SetClipboardByUser("on the clipboard");
    codelib().Show();
    C(codelib(), "SSCommand2").Click();  // Retrieve
  }
  Control& List() { return codelist().list(); }
};

TEST_F(CodelistTest, RetrieveListsTheDescriptionsInFileOrder) {
  EXPECT_TRUE(codelist().visible());
  EXPECT_TRUE(codelib().visible());
  EXPECT_EQ(List().items(), (std::vector<std::string>{"Two lines", "Same", "same", "Same"}));
  EXPECT_EQ(codelist().preview().text(), "");
  EXPECT_EQ(codelist().preview().back_colour(), 0xC0C0C0);
  EXPECT_EQ(codelist().preview().scroll_bars(), ScrollBars::kBoth);
  // Retrieve again rebuilds the list rather than adding to it.
  C(codelib(), "RetrieveMenu").Click();
  EXPECT_EQ(List().items().size(), 4u);
}

TEST_F(CodelistTest, AClickShowsThePieceInThePaneAndTheCodeArea) {
  List().Choose(0);
  EXPECT_EQ(codelist().preview().text(), "a\r\nb\r\n");
  EXPECT_EQ(codelib().code_area().text(), "a\r\nb\r\n");
  EXPECT_EQ(platform_.clipboard(), "on the clipboard");
}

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
  EXPECT_TRUE(codelib().loaded());
  EXPECT_FALSE(wait_.visible());
  EXPECT_EQ(codelib().code_area().text(), "a\r\nb\r\n");

  // Shown again while loaded, it keeps the piece instead of pasting the clipboard.
  platform_.SetClipboardByUser("newer text");
  codelib().Show();
  EXPECT_EQ(codelib().code_area().text(), "a\r\nb\r\n");
}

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

TEST_F(CodelistTest, AMissingDataFileIsReportedAndChangesNothing) {
  List().Choose(0);
  ASSERT_TRUE(platform_.DeleteFile("c:\\tovik\\00000003.DAT"));
  List().Choose(1);
  List().DoubleClick();
  ASSERT_EQ(Messages().size(), 2u);
  EXPECT_NE(Messages()[0].find("00000003.DAT"), std::string::npos) << Messages()[0];
  EXPECT_EQ(platform_.clipboard(), "on the clipboard");
  EXPECT_EQ(codelib().code_area().text(), "a\r\nb\r\n");
  EXPECT_TRUE(codelist().visible());
  EXPECT_FALSE(wait_.visible());
}

TEST_F(CodelistTest, ASaveRefusedForAnUnreadableIndexLeavesTheListWorking) {
  platform_.RefuseReads(kIndexPath);
  codelib().description().Type("New");
  C(codelib(), "SSCommand1").Click();
  ASSERT_EQ(Messages().size(), 1u);
  List().Choose(0);
  EXPECT_EQ(codelist().preview().text(), "a\r\nb\r\n");
}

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

TEST_F(CodelistTest, AClickAfterCodelibClosedLoadsItAgainHidden) {
  C(codelib(), "SSCommand9").Click();  // Cancel
  ASSERT_FALSE(codelib().loaded());
  List().Choose(0);
  EXPECT_TRUE(codelib().loaded());
  EXPECT_FALSE(codelib().visible());
  codelib().Show();
  EXPECT_EQ(codelib().code_area().text(), "a\r\nb\r\n");
}

TEST_F(CodeLibraryTest, RetrieveReportsAnUnreadableIndexAndShowsNoList) {
  platform_.PutFile(kIndexPath, "\"00000002.DAT\",\"x\"\r\n");
  platform_.RefuseReads(kIndexPath);
  codelib().Show();
  C(codelib(), "SSCommand2").Click();
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_NE(Messages()[0].find("could not be read"), std::string::npos);
  EXPECT_FALSE(codelist().visible());
}

TEST_F(CodeLibraryTest, RetrieveOfAMissingIndexShowsAnEmptyList) {
  codelib().Show();
  C(codelib(), "SSCommand2").Click();
  EXPECT_TRUE(Messages().empty());
  EXPECT_TRUE(codelist().visible());
  EXPECT_TRUE(codelist().list().items().empty());
}

}  // namespace
}  // namespace tovik
