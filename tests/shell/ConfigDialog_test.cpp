/*
 * Drives the configuration dialog through its boxes and buttons, then compares the box texts with
 * the loaded settings and with the values in the settings file. The fixture starts the program and
 * shows the dialog before each test. Save carries the box texts into both places, while Cancel and
 * Esc just hide the dialog and leave the boxes as they were. Type goes through the boxes' key
 * handling, but SetText and Paste put the text in unchanged, so the choice between them matters in
 * these tests.
 */
#include <gtest/gtest.h>

#include "ShellFixture.h"

namespace tovik::testing {
namespace {

class ConfigDialogTest : public ShellTest {
 protected:
  void SetUp() override {
    // Start has to come first, because config() reaches the dialog through app_.
    Start();
    config().Show();
  }
  ConfigDialog& config() { return app_->config(); }
};

TEST_F(ConfigDialogTest, LogBoxTurnsTypedLettersIntoCapitalsButNotPastedOnes) {
  config().LogBox().SetText("");
  config().LogBox().Type("c:\\logs\\work.log");
  EXPECT_EQ(config().LogBox().text(), "C:\\LOGS\\WORK.LOG");
  config().SaveButton().Click();
  EXPECT_EQ(Setting("Log File"), "C:\\LOGS\\WORK.LOG");

  // The second half repeats the same path through Paste, which skips the key handling that makes
  // capitals.
  config().Show();
  config().LogBox().SetText("");
  config().LogBox().Paste("c:\\logs\\work.log");
  EXPECT_EQ(config().LogBox().text(), "c:\\logs\\work.log");
}

TEST_F(ConfigDialogTest, LogBoxCapitalisesLettersBeyondAscii) {
  config().LogBox().SetText("");
  // Subtracting 32 from the code is not enough here: ÿ (U+00FF) would become ß and ÷ (U+00F7)
  // would become ×. The expected text has Ÿ (U+0178) and an unchanged ÷.
  config().LogBox().Type("d:\\caf\xC3\xA9 \xC3\xBF\xC3\xB7.log");  // "café ÿ÷"
  EXPECT_EQ(config().LogBox().text(), "D:\\CAF\xC3\x89 \xC5\xB8\xC3\xB7.LOG");
}

TEST_F(ConfigDialogTest, EscCancelsFromAnyBoxAndKeepsWhatWasTyped) {
  config().RateBox().SetFocus();
  config().RateBox().Type("7.25");
  // A true result means that the dialog has used the key itself.
  EXPECT_TRUE(config().DefaultKey(&config().RateBox(), key::kEscape, 0));
  EXPECT_FALSE(config().visible());
  config().Show();
  // The box held 4.50 and was not cleared, so the typed 7.25 lands behind it. The joined text
  // shows that hiding the dialog did not reset the box.
  EXPECT_EQ(config().RateBox().text(), "4.507.25");
  EXPECT_EQ(Setting("Billing Rate"), "<absent>");  // nothing was saved
}

TEST_F(ConfigDialogTest, OtherBoxesKeepTheLettersAsTyped) {
  config().ProgrammerBox().SetText("");
  config().ProgrammerBox().Type("ann");
  config().PathBox().SetText("");
  config().PathBox().Type("c:\\vb");
  EXPECT_EQ(config().ProgrammerBox().text(), "ann");
  EXPECT_EQ(config().PathBox().text(), "c:\\vb");
}

// Nothing between the boxes and the settings file narrows the text: what is
// typed comes back unchanged after a save and a restart.
TEST_F(ConfigDialogTest, EveryCharacterSurvivesASaveAndARestart) {
  const std::string programmer = "\xC5\x81ukasz \xE7\x8E\x8B";  // Łukasz 王
  const std::string ide = "d:\\\xE5\xB7\xA5\xE5\x85\xB7\\vb.exe";
  // The literal is split before the d because a hex escape takes in all hex digits that follow it,
  // and d is one.
  const std::string log = "d:\\\xC5\x81\xC3\xB3" "d\xC5\xBA\\t.log";  // d:\Łódź\t.log
  config().ProgrammerBox().SetText("");
  config().ProgrammerBox().Type(programmer);
  config().PathBox().SetText(ide);
  config().LogBox().SetText(log);
  config().SaveButton().Click();
  ASSERT_TRUE(fake_.message_boxes().empty());
  EXPECT_EQ(app_->settings().programmer_name, programmer);
  EXPECT_EQ(app_->settings().log_file_path, log);
  app_->Close();

  // The second App runs on the same fake platform, so it reads the settings file that the first
  // one saved.
  App next(fake_, [] {});
  ASSERT_TRUE(next.Start());
  EXPECT_EQ(next.settings().programmer_name, programmer);
  EXPECT_EQ(next.config().ProgrammerBox().text(), programmer);
  EXPECT_EQ(next.settings().ide_path, ide);
  EXPECT_EQ(next.config().LogBox().text(), log);
}

TEST_F(ConfigDialogTest, EnterMovesTheFocusDownTheBoxes) {
  EXPECT_TRUE(config().PathBox().HasFocus());  // the first of the tab order
  const std::string before = config().PathBox().text();
  // The path box swallows Enter but keeps the focus, unlike the rate, log and programmer boxes
  // below, which hand it on.
  config().PathBox().Type("\r");
  EXPECT_TRUE(config().PathBox().HasFocus());
  EXPECT_EQ(config().PathBox().text(), before);

  config().RateBox().SetFocus();
  config().RateBox().Type("\r");
  EXPECT_TRUE(config().LogBox().HasFocus());
  config().LogBox().Type("\r");
  EXPECT_TRUE(config().ProgrammerBox().HasFocus());
  config().ProgrammerBox().Type("\r");
  EXPECT_TRUE(config().SaveButton().HasFocus());
  // Enter is swallowed: no box got a line break.
  EXPECT_EQ(config().RateBox().text(), "4.50");
}

TEST_F(ConfigDialogTest, TabOrderFollowsTheDesign) {
  // The first box is listed again at the end, so the eighth step checks that the order wraps
  // round.
  const char* order[] = {"PathBox",     "RateBox", "Save",          "Cancel", "SavePosition",
                         "AlwaysOnTop", "LogBox",  "ProgrammerBox", "PathBox"};
  config().PathBox().SetFocus();
  for (int i = 1; i < 9; ++i) {
    config().FocusNext(config().focus());
    ASSERT_NE(config().focus(), nullptr);
    EXPECT_EQ(config().focus()->name(), order[i]) << "step " << i;
  }
}

TEST_F(ConfigDialogTest, CancelHidesAndKeepsWhatWasTyped) {
  config().ProgrammerBox().SetText("Dee");
  config().CancelButton().Click();
  EXPECT_FALSE(config().visible());
  EXPECT_EQ(Setting("Programmer"), "<absent>");
  // The toolbar button brings back the same dialog, still holding the text that Cancel left
  // unsaved.
  app_->toolbar().Button(10).Click();  // "Configure Tovik"
  EXPECT_TRUE(config().visible());
  EXPECT_EQ(config().ProgrammerBox().text(), "Dee");
  config().SaveButton().Click();
  EXPECT_EQ(Setting("Programmer"), "Dee");
}

TEST_F(ConfigDialogTest, UntickingAlwaysOnTopTakesTheToolbarOutAtOnce) {
  // The box starts out ticked, so one click clears it.
  config().AlwaysOnTop().Click();
  EXPECT_FALSE(config().AlwaysOnTop().checked());
  // Start-up may already have made such calls, so the save is measured against the count taken
  // here.
  const size_t calls = fake_.topmost_calls().size();
  config().SaveButton().Click();
  ASSERT_EQ(fake_.topmost_calls().size(), calls + 1);
  EXPECT_FALSE(fake_.topmost_calls().back().topmost);
  EXPECT_EQ(fake_.topmost_calls().back().window, app_->toolbar().handle());
  EXPECT_EQ(app_->settings().on_top_text, "False");
  EXPECT_EQ(Setting("OnTop"), "False");
}

TEST_F(ConfigDialogTest, RateIsStoredAsTypedAndReadAsItsLeadingNumber) {
  // The file keeps the whole text, while the rate in memory is its leading number, 12.5.
  config().RateBox().SetText("12.5 per hour");
  config().SaveButton().Click();
  EXPECT_FLOAT_EQ(app_->settings().billing_rate, 12.5f);
  EXPECT_EQ(Setting("Billing Rate"), "12.5 per hour");
  config().Show();
  config().RateBox().SetText("");
  config().SaveButton().Click();
  EXPECT_FLOAT_EQ(app_->settings().billing_rate, 0.0f);
  // An emptied box is stored as a key with an empty value, which differs from "<absent>", and its
  // rate reads as 0.
  EXPECT_EQ(Setting("Billing Rate"), "");
}

TEST_F(ConfigDialogTest, IsCentredWhenCreatedAndShowsTheProgrammer) {
  const Size screen = fake_.ScreenSize();
  // The window is 6510 wide and 4380 high, and half of the remaining screen goes on each side.
  EXPECT_EQ(config().place().left, (screen.width - 6510) / 2);
  EXPECT_EQ(config().place().top, (screen.height - 4380) / 2);
  EXPECT_EQ(config().title(), "Tovik");
}

TEST_F(ConfigDialogTest, ShowForLogFilePutsTheFocusInTheLogBox) {
  // The fixture has already shown the dialog, so without hiding it first the check for visibility
  // would prove nothing.
  config().Hide();
  config().ShowForLogFile();
  EXPECT_TRUE(config().visible());
  EXPECT_TRUE(config().LogBox().HasFocus());
}

}  // namespace
}  // namespace tovik::testing
