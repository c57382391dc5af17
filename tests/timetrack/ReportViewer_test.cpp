/*
 * Drives a ReportViewer through a FakePlatform, using the window the way a user would: menu
 * clicks, typed characters, key presses and size changes. The effects are read back from the
 * viewer's controls and from what the fake collected: message boxes, printed documents and the
 * clipboard. Each test gets a fresh pair of the two and starts with ShowReport, since the text,
 * the focus and the visible state checked afterwards come from that call. Two rules recur: the
 * focus stays on the focus holder, and the report text is never changed by input.
 */
#include "timetrack/ReportViewer.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/SendKeys.h"
#include "platform/fake/FakePlatform.h"

namespace tovik {
namespace {

// Begins with a line end and also ends with one, so the print test can tell whether the outer
// empty lines survive.
constexpr const char* kReport = "\r\nGENERAL TIME REPORT\r\n\r\nA.MAK   1.00 Hours\r\n";

class ReportViewerTest : public testing::Test {
 protected:
  // Declared before the viewer because members are built in this order and the viewer is
  // constructed from it.
  FakePlatform platform_;
  ReportViewer viewer_{platform_};
};

TEST_F(ReportViewerTest, ShowsTheReportCentredWithItsCaptions) {
  platform_.SetScreenSize({15000, 12000});
  viewer_.ShowReport(kReport);
  EXPECT_TRUE(viewer_.visible());
  EXPECT_EQ(viewer_.title(), "Quillmere");
  EXPECT_EQ(viewer_.report(), kReport);
  // With a window of 7290 by 6990 this gives left 3855 and, below, top 2505.
  EXPECT_EQ(viewer_.place().left, (15000 - 7290) / 2);
  EXPECT_EQ(viewer_.place().top, (12000 - 6990) / 2);
  EXPECT_EQ(viewer_.print_menu().text(), "&Print");
  EXPECT_EQ(viewer_.copy_menu().text(), "&Copy");
  EXPECT_EQ(viewer_.exit_menu().text(), "&Exit   ");
  EXPECT_EQ(viewer_.focus_holder().text(), "Command1");
  EXPECT_TRUE(viewer_.focus_holder().HasFocus()) << "first in the tab order";
  // A second call while the window is still visible, without an exit in between.
  viewer_.ShowReport("second");
  EXPECT_EQ(viewer_.report(), "second") << "the text is replaced, not added to";
  EXPECT_EQ(viewer_.report_text().sel_start(), 0) << "it opens at the report's top";
}

TEST_F(ReportViewerTest, TheReportTextNeverKeepsTheFocusAndCannotBeEdited) {
  viewer_.ShowReport(kReport);
  viewer_.report_text().SetFocus();
  EXPECT_TRUE(viewer_.focus_holder().HasFocus());
  viewer_.focus_holder().TypeChar(key::kTab);
  EXPECT_TRUE(viewer_.focus_holder().HasFocus()) << "Tab into the text bounces back";
  // The \r is Enter. Had it set off Print, the confirmation box would show up in the check below.
  viewer_.focus_holder().Type("x\r");
  EXPECT_EQ(viewer_.report(), kReport);
  EXPECT_TRUE(platform_.message_boxes().empty()) << "the focus holder does nothing";
}

TEST_F(ReportViewerTest, TheReportTextFillsTheWindowAtAnySize) {
  viewer_.ShowReport(kReport);
  EXPECT_EQ(viewer_.report_text().place().width, 7290);
  EXPECT_EQ(viewer_.report_text().place().height, 6990);
  viewer_.Resize(4000, 3000);
  EXPECT_EQ(viewer_.report_text().place().width, 4000);
  EXPECT_EQ(viewer_.report_text().place().height, 3000);
  // The second way a size can change: here the view reports a whole rectangle (left, top, width,
  // height), and the text must follow it as it follows Resize.
  viewer_.MovedByView({10, 20, 9000, 8000});
  EXPECT_EQ(viewer_.report_text().place().width, 9000);
  EXPECT_EQ(viewer_.report_text().place().height, 8000);
}

TEST_F(ReportViewerTest, PrintAsksFirstAndPrintsTheWholeTextOnOk) {
  viewer_.ShowReport(kReport);
  // The answers are used in order: the first click on Print gets Cancel, the second gets OK.
  platform_.AnswerMessageBoxes({answer::kCancel, answer::kOk});
  viewer_.print_menu().Click();
  ASSERT_EQ(platform_.message_boxes().size(), 1u);
  EXPECT_EQ(platform_.message_boxes()[0].text, "Make sure printer is ready and select OK!");
  EXPECT_EQ(platform_.message_boxes()[0].style, mb::kOkCancel);
  EXPECT_EQ(platform_.message_boxes()[0].title, "Sorrelby");
  EXPECT_TRUE(platform_.documents().empty()) << "Cancel prints nothing";
  // Checks the unfinished document too, so a cancelled print has not left text waiting for the
  // next one.
  EXPECT_TRUE(platform_.current_document().empty());

  viewer_.print_menu().Click();
  ASSERT_EQ(platform_.documents().size(), 1u);
  // One piece: the text's own line ends break the lines (the fake lists the
  // empty place after the last one as an unfinished line).
  EXPECT_EQ(platform_.documents()[0],
            (std::vector<std::string>{"", "GENERAL TIME REPORT", "", "A.MAK   1.00 Hours", ""}));
}

TEST_F(ReportViewerTest, APrinterFailureEndsPrintSilently) {
  viewer_.ShowReport(kReport);
  // The failure comes when the document is ended, after the question has been asked, so a count of
  // one means that no error box followed.
  platform_.SetEndDocFails(true);
  viewer_.print_menu().Click();
  EXPECT_EQ(platform_.message_boxes().size(), 1u) << "only the confirmation";
}

TEST_F(ReportViewerTest, CopyPutsTheWholeTextOnTheClipboardAndExitKeepsIt) {
  viewer_.ShowReport(kReport);
  viewer_.copy_menu().Click();
  EXPECT_EQ(platform_.clipboard(), kReport);
  viewer_.exit_menu().Click();
  EXPECT_FALSE(viewer_.visible());
  // Exit hides the window but does not unload it, which is why the text can still be read.
  EXPECT_TRUE(viewer_.loaded());
  EXPECT_EQ(viewer_.report(), kReport);
}

TEST_F(ReportViewerTest, EscRunsExit) {
  viewer_.ShowReport(kReport);
  // Esc is typed into the focus holder, the control that has the focus, and still reaches the Exit
  // command.
  viewer_.focus_holder().Type("\x1b");
  EXPECT_FALSE(viewer_.visible());
  EXPECT_EQ(viewer_.report(), kReport);
}

// The focus never leaves the focus holder: its scrolling keys scroll the report.
TEST_F(ReportViewerTest, ScrollingKeysInTheFocusHolderScrollTheReport) {
  viewer_.ShowReport(kReport);
  struct Case {
    int key;
    int shift;
    std::vector<TextScroll> scrolls;
  };
  // Home and End scroll only together with Ctrl. Home alone, Left and a letter must produce no
  // request at all.
  const Case cases[] = {
      {vk::kNext, 0, {TextScroll::kPageDown}},
      {vk::kPrior, 0, {TextScroll::kPageUp}},
      {vk::kDown, 0, {TextScroll::kLineDown}},
      {vk::kUp, 0, {TextScroll::kLineUp}},
      {vk::kHome, shift::kCtrl, {TextScroll::kTop}},
      {vk::kEnd, shift::kCtrl, {TextScroll::kBottom}},
      {vk::kHome, 0, {}},
      {vk::kLeft, 0, {}},
      {'A', 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // Empties the list left by the previous case, so the comparison below sees the requests of
    // this key alone.
    viewer_.report_text().TakeScrollRequests();
    viewer_.focus_holder().PressKey(c.key, c.shift);
    EXPECT_EQ(viewer_.report_text().scroll_requests(), c.scrolls);
    EXPECT_TRUE(viewer_.focus_holder().HasFocus());
  }
}

}  // namespace
}  // namespace tovik
