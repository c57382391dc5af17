// The exit dialog's keyboard: Esc is its CANCEL, Enter presses the focused button.
#include <gtest/gtest.h>

#include "ShellFixture.h"

namespace tovik::testing {
namespace {

using ExitDialogTest = ShellTest;

TEST_F(ExitDialogTest, EscCancelsFromAnyButtonAndLeavesTheProgramRunning) {
  App& app = Start();
  ExitDialog& exit = app.exit_dialog();
  Control* const buttons[] = {&exit.CloseTovikOnly(), &exit.CloseTovikAndIde(),
                              &exit.CancelButton()};
  for (Control* button : buttons) {
    SCOPED_TRACE(button->name());
    app.toolbar().Button(20).Click();
    ASSERT_TRUE(exit.visible());
    button->SetFocus();
    button->Type("\x1b");
    EXPECT_FALSE(exit.visible());
    EXPECT_TRUE(app.toolbar().loaded());
    EXPECT_EQ(ended_, 0);
  }
}

TEST_F(ExitDialogTest, EnterOnTheFocusedCloseButtonCloses) {
  App& app = Start();
  app.toolbar().Button(20).Click();
  ExitDialog& exit = app.exit_dialog();
  ASSERT_TRUE(exit.CloseTovikOnly().HasFocus());  // first of the tab order
  exit.CloseTovikOnly().Type("\r");
  EXPECT_EQ(ended_, 1);
  EXPECT_FALSE(app.toolbar().loaded());
}

}  // namespace
}  // namespace tovik::testing
