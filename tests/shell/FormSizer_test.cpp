/*
 * Follows the form sizing tool from toolbar button 14 through the chooser to its sizing windows,
 * and checks the wait window's shape. Choosing a size hides the chooser and shows the matching
 * window. Cancel hides windows rather than discarding them, so a sizing window comes back where it
 * was left.
 */
#include <gtest/gtest.h>

#include "ShellFixture.h"

namespace tovik::testing {
namespace {

using FormSizerTest = ShellTest;

TEST_F(FormSizerTest, ChooserIsCentredAndEachSizeReplacesIt) {
  App& app = Start();
  app.toolbar().Button(14).Click();
  FormSizerChooser& chooser = app.form_sizer();
  ASSERT_TRUE(chooser.visible());
  const Size screen = fake_.ScreenSize();
  // The chooser measures 2385 by 2760, and half of the remaining screen goes on each side.
  EXPECT_EQ(chooser.place().left, (screen.width - 2385) / 2);
  EXPECT_EQ(chooser.place().top, (screen.height - 2760) / 2);
  EXPECT_EQ(chooser.title(), "Tovik");

  chooser.Button640().Click();
  SizerWindow& s640 = app.sizer640();
  EXPECT_TRUE(s640.visible());
  EXPECT_FALSE(chooser.visible());
  EXPECT_EQ(s640.title(), "Form Sizer");
  // Centred at the designed 7545 x 5325, then grown from its top-left corner.
  EXPECT_EQ(s640.place().width, 7632);
  EXPECT_EQ(s640.place().height, 5736);
  EXPECT_EQ(s640.place().left, (screen.width - 7545) / 2);
  EXPECT_EQ(s640.place().top, (screen.height - 5325) / 2);
  EXPECT_EQ(s640.Panel().text(), "This Form Fills a 640 x 480 Screen");
  EXPECT_EQ(s640.Panel().font().name, "MS Sans Serif");
  EXPECT_EQ(s640.Panel().font().points, 12);

  // Cancel hides only the sizing window; the chooser stays hidden.
  s640.CancelButton().Click();
  EXPECT_FALSE(s640.visible());
  EXPECT_FALSE(chooser.visible());

  app.toolbar().Button(14).Click();
  chooser.Button800().Click();
  SizerWindow& s800 = app.sizer800();
  EXPECT_TRUE(s800.visible());
  EXPECT_EQ(s800.place().width, 9465);
  EXPECT_EQ(s800.place().height, 6750);
  // Here the width used for centring is also the final width, unlike the 640 window, which grows
  // after it is centred.
  EXPECT_EQ(s800.place().left, (screen.width - 9465) / 2);
  EXPECT_EQ(s800.Panel().text(), "This Form Fills an 800 x 600 Screen");
}

TEST_F(FormSizerTest, ReshownWindowKeepsThePlaceWhereItWasHidden) {
  App& app = Start();
  app.toolbar().Button(14).Click();
  app.form_sizer().Button800().Click();
  // Moves the window off centre, so that centring it again on the second showing would be noticed.
  app.sizer800().Move(15, 30);
  app.sizer800().CancelButton().Click();
  app.toolbar().Button(14).Click();
  app.form_sizer().Button800().Click();
  EXPECT_EQ(app.sizer800().place().left, 15);
  EXPECT_EQ(app.sizer800().place().top, 30);
}

TEST_F(FormSizerTest, ChooserCancelHidesIt) {
  App& app = Start();
  app.toolbar().Button(14).Click();
  app.form_sizer().CancelButton().Click();
  EXPECT_FALSE(app.form_sizer().visible());
  // A sizing window is loaded when its size is chosen, so cancelling the chooser leaves it
  // unloaded.
  EXPECT_FALSE(app.sizer640().loaded());
}

TEST_F(FormSizerTest, WaitWindowIsABareCentredTitleBar) {
  App& app = Start();
  WaitWindow& wait = app.wait_window();
  wait.SetTitle("Saving Code Segment");
  wait.Show();
  EXPECT_EQ(wait.place().width, 5550);
  EXPECT_EQ(wait.place().height, 0);
  EXPECT_EQ(wait.place().left, (fake_.ScreenSize().width - 5550) / 2);
  // With a height of 0 nothing is subtracted, so the top edge sits at half the screen height.
  EXPECT_EQ(wait.place().top, fake_.ScreenSize().height / 2);
  EXPECT_EQ(wait.border(), BorderStyle::kTitleOnly);
  EXPECT_TRUE(wait.controls().empty());
  wait.Hide();
  EXPECT_FALSE(wait.visible());
}

}  // namespace
}  // namespace tovik::testing
