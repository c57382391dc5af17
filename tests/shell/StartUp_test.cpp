// Start-up in two steps: what the toolbar needs to be seen, then the rest
// (the program runs the second step as the first message of its loop).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ShellFixture.h"
#include "resources/ResourceIds.h"
#include "shell/Settings.h"

namespace tovik::testing {
namespace {

class StartUpTest : public ShellTest {
 protected:
  void SetUp() override {
    PutSettings("VB Path=c:\\vb\\vb.exe\r\nXpos=1200\r\nYpos=2400\r\nOnTop=False\r\n");
    fake_.SetClipboardByUser("copied before the start");
    app_ = std::make_unique<App>(fake_, [this] { ++ended_; });
  }

  int JournalCount(const std::string& prefix) const {
    const auto& journal = fake_.journal();
    return static_cast<int>(std::count_if(journal.begin(), journal.end(), [&](const auto& line) {
      return line.rfind(prefix, 0) == 0;
    }));
  }
};

TEST_F(StartUpTest, TheFirstStepShowsTheToolbarPlacedAndBandedWithThePauseButtonOff) {
  ASSERT_TRUE(app_->ShowToolbar());
  MainToolbar& toolbar = app_->toolbar();
  EXPECT_TRUE(toolbar.loaded());
  EXPECT_TRUE(toolbar.visible());
  EXPECT_EQ(toolbar.place().left, 1200);
  EXPECT_EQ(toolbar.place().top, 2400);
  // Made there, so the window is never seen to move.
  const auto& made = fake_.made_forms();
  const auto made_toolbar = std::find_if(made.begin(), made.end(), [&](const auto& form) {
    return form.name == toolbar.name();
  });
  ASSERT_NE(made_toolbar, made.end());
  EXPECT_EQ(made_toolbar->left, 1200);
  EXPECT_EQ(made_toolbar->top, 2400);
  EXPECT_FALSE(toolbar.topmost());
  ASSERT_FALSE(fake_.topmost_calls().empty());
  EXPECT_FALSE(fake_.topmost_calls().back().topmost);
  EXPECT_FALSE(toolbar.Button(MainToolbar::kPauseButton).enabled());
  EXPECT_EQ(toolbar.Button(MainToolbar::kPauseButton).picture(), TOVIK_PICTURE_CLOCK_STOPPED);
  EXPECT_FALSE(toolbar.ClockStateButton().enabled());
  // The chain is joined right after the toolbar is shown, and the clipboard's text taken.
  const auto& journal = fake_.journal();
  const auto shown = std::find(journal.begin(), journal.end(),
                               "SetTopmost(" + std::to_string(toolbar.handle()) + ", false)");
  const auto joined = std::find(journal.begin(), journal.end(),
                                "RegClipViewer(" + std::to_string(toolbar.handle()) + ", -1)");
  ASSERT_NE(joined, journal.end());
  EXPECT_LT(shown, joined);
  ASSERT_EQ(app_->clip_history().ClipCount(), 1);
  EXPECT_EQ(app_->clip_history().ClipTitles().front(), "copied before the start");
  // Nothing of the second step yet.
  EXPECT_FALSE(app_->config().loaded());
  EXPECT_TRUE(fake_.started_programs().empty());
  EXPECT_FALSE(app_->start_completed());
}

TEST_F(StartUpTest, TheSecondStepReadsTheRestIntoTheHiddenDialogAndStartsTheIde) {
  ASSERT_TRUE(app_->ShowToolbar());
  app_->CompleteStart();
  EXPECT_TRUE(app_->start_completed());
  EXPECT_EQ(fake_.clip_viewer_calls().size(), 1u);
  EXPECT_EQ(app_->clip_history().ClipCount(), 1);
  EXPECT_TRUE(app_->config().loaded());
  EXPECT_FALSE(app_->config().visible());
  EXPECT_EQ(app_->config().PathBox().text(), "c:\\vb\\vb.exe");
  EXPECT_FALSE(app_->config().AlwaysOnTop().checked());
  EXPECT_EQ(app_->settings().ide_path, "c:\\vb\\vb.exe");
  ASSERT_EQ(fake_.started_programs().size(), 1u);
  EXPECT_EQ(fake_.started_programs()[0].command_line, "c:\\vb\\vb.exe");
  // The toolbar was not moved or shown again.
  EXPECT_EQ(app_->toolbar().place().left, 1200);
  EXPECT_EQ(fake_.topmost_calls().size(), 1u);
}

TEST_F(StartUpTest, TheSecondStepRunsOnce) {
  ASSERT_TRUE(app_->ShowToolbar());
  app_->CompleteStart();
  app_->CompleteStart();
  EXPECT_EQ(fake_.started_programs().size(), 1u);
}

// The session may end before the loop takes the second step's message: the
// closed program then makes no dialog and starts no IDE.
TEST_F(StartUpTest, AfterTheClosingSequenceTheSecondStepDoesNothing) {
  ASSERT_TRUE(app_->ShowToolbar());
  app_->Close(/*session_end=*/true);
  app_->CompleteStart();
  EXPECT_FALSE(app_->start_completed());
  EXPECT_FALSE(app_->config().loaded());
  EXPECT_EQ(JournalCount("RegClipViewer("), 2);  // joined and left, once each
  EXPECT_TRUE(fake_.started_programs().empty());
  EXPECT_EQ(ended_, 1);
}

TEST_F(StartUpTest, ASecondCopyStopsAtTheFirstStepWithoutAToolbar) {
  fake_.SetAnotherInstanceRunning(true);
  EXPECT_FALSE(app_->ShowToolbar());
  EXPECT_FALSE(app_->toolbar().loaded());
  ASSERT_EQ(fake_.message_boxes().size(), 1u);
  EXPECT_EQ(fake_.message_boxes()[0].text, "Tovik is already running!");
}

}  // namespace
}  // namespace tovik::testing
