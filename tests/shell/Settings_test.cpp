/*
 * Starts the whole program on a fake platform and checks how stored settings become values, dialog
 * texts and a toolbar position, and what a save puts back in the file. A test first puts the
 * settings file in place, then calls Start, which reads it, and then works the dialog's boxes and
 * buttons as a user would. Results are read from the settings values, the platform's message boxes
 * and journal, and the file itself. The tests of the data directory and of the position text call
 * one conversion function directly and need no started program.
 */
#include "shell/Settings.h"

#include <gtest/gtest.h>

#include <climits>

#include "ShellFixture.h"

namespace tovik::testing {
namespace {

using SettingsTest = ShellTest;

TEST_F(SettingsTest, WithoutAFileEveryDefaultApplies) {
  App& app = Start();
  const SettingsValues& v = app.settings();
  EXPECT_EQ(v.programmer_name, "");
  EXPECT_EQ(v.program_directory, "C:\\Tovik");
  EXPECT_EQ(v.ide_path, "C:\\VB\\VB.EXE");
  EXPECT_EQ(v.log_file_path, "c:\\tovik\\tovik.log");
  // There is no stored key for the data directory. It comes from the log file path:
  // c:\tovik\tovik.log cut after its last backslash gives c:\tovik\.
  EXPECT_EQ(v.data_directory, "c:\\tovik\\");
  EXPECT_FLOAT_EQ(v.billing_rate, 4.5f);
  EXPECT_EQ(v.on_top_text, "True");
  EXPECT_EQ(app.toolbar().place().left, 450);
  EXPECT_EQ(app.toolbar().place().top, 450);
  // The size must be asserted before the list is indexed below. One call means the start settles
  // the on-top state once.
  ASSERT_EQ(fake_.topmost_calls().size(), 1u);
  EXPECT_EQ(fake_.topmost_calls()[0].window, app.toolbar().handle());
  EXPECT_TRUE(fake_.topmost_calls()[0].topmost);
  EXPECT_TRUE(app.toolbar().visible());
  // The dialog's boxes hold the values; reading never creates the file.
  EXPECT_EQ(app.config().PathBox().text(), "C:\\VB\\VB.EXE");
  EXPECT_EQ(app.config().LogBox().text(), "c:\\tovik\\tovik.log");
  // The box shows the default rate with two decimals, while the value itself is the number 4.5.
  EXPECT_EQ(app.config().RateBox().text(), "4.50");
  EXPECT_TRUE(app.config().AlwaysOnTop().checked());
  EXPECT_FALSE(app.config().visible());
  EXPECT_FALSE(fake_.FileBytes(kSettingsPath).has_value());
  EXPECT_TRUE(fake_.message_boxes().empty());
}

TEST_F(SettingsTest, StoredValuesAreRead) {
  // Every value here differs from its default, so a key that is no longer read makes this test
  // fail.
  PutSettings(
      "Programmer=Ann Lee\r\nTovik Directory=d:\\tools\r\nVB Path=c:\\vb3\\vb.exe\r\n"
      "Log File=d:\\work\\hours.log\r\nBilling Rate=12.75\r\nXpos=1200\r\nYpos=30\r\n"
      "OnTop=False\r\n");
  App& app = Start();
  const SettingsValues& v = app.settings();
  EXPECT_EQ(v.programmer_name, "Ann Lee");
  EXPECT_EQ(v.program_directory, "d:\\tools");
  EXPECT_EQ(v.ide_path, "c:\\vb3\\vb.exe");
  // The folder of d:\work\hours.log, not the stored program directory d:\tools.
  EXPECT_EQ(v.data_directory, "d:\\work\\");
  EXPECT_FLOAT_EQ(v.billing_rate, 12.75f);
  EXPECT_EQ(app.toolbar().place().left, 1200);
  EXPECT_EQ(app.toolbar().place().top, 30);
  EXPECT_FALSE(fake_.topmost_calls().back().topmost);
  EXPECT_FALSE(app.config().AlwaysOnTop().checked());
  EXPECT_EQ(app.config().ProgrammerBox().text(), "Ann Lee");
  // The design environment is started from the stored path.
  ASSERT_EQ(fake_.started_programs().size(), 1u);
  EXPECT_EQ(fake_.started_programs()[0].command_line, "c:\\vb3\\vb.exe");
}

// The stored word is compared with regard to case, so "true" counts as off. The unticked box is
// then what a save writes, which turns the file's "true" into "False".
TEST_F(SettingsTest, LowerCaseTrueIsNotOnTopAndSavingWritesExactCase) {
  PutSettings("OnTop=true\r\n");
  App& app = Start();
  EXPECT_FALSE(fake_.topmost_calls().back().topmost);
  EXPECT_FALSE(app.config().AlwaysOnTop().checked());
  app.config().Show();
  app.config().SaveButton().Click();
  EXPECT_EQ(Setting("OnTop"), "False");
  // Saving hides the dialog, so it has to be shown again before the second round. The click on the
  // box turns it from off to on.
  app.config().Show();
  app.config().AlwaysOnTop().Click();
  app.config().SaveButton().Click();
  EXPECT_EQ(Setting("OnTop"), "True");
}

// A key that is present but not a number gives 0, unlike a missing key, which gives the default of
// 450 or 4.5.
TEST_F(SettingsTest, NonNumericPositionsAndRateGiveZero) {
  PutSettings("Xpos=left\r\nYpos=\r\nBilling Rate=free\r\n");
  App& app = Start();
  EXPECT_EQ(app.toolbar().place().left, 0);
  EXPECT_EQ(app.toolbar().place().top, 0);
  EXPECT_FLOAT_EQ(app.settings().billing_rate, 0.0f);
  // The box keeps the stored text as it is, so the user sees what the file holds and not the 0
  // made from it.
  EXPECT_EQ(app.config().RateBox().text(), "free");
}

// The cut is made when the value is read, so the setting and the box agree: of 300 characters the
// first 254 remain.
TEST_F(SettingsTest, LongValueIsCutTo254Characters) {
  const std::string path(300, 'p');
  PutSettings("VB Path=" + path + "\r\n");
  App& app = Start();
  EXPECT_EQ(app.settings().ide_path, path.substr(0, 254));
  EXPECT_EQ(app.config().PathBox().text(), path.substr(0, 254));
}

// The search for a backslash starts at the character before the last one and runs towards the
// front. The result is everything up to and including the backslash found, so "\x" gives "\".
// Without a match the result is the program directory with a backslash added.
TEST(DataDirectoryTest, DerivedFromTheLogFilePath) {
  struct Case {
    const char* log;
    const char* expected;
  };
  const Case cases[] = {
      {"c:\\tovik\\tovik.log", "c:\\tovik\\"},
      {"c:\\tovik\\", "c:\\"},  // the last character is never examined
      {"d:\\logs\\", "d:\\"},
      {"c:\\a.log", "c:\\"},
      {"\\x", "\\"},
      // No backslash before the last character: the program directory.
      {"tovik.log", "C:\\Tovik\\"},
      {"", "C:\\Tovik\\"},
      {"\\", "C:\\Tovik\\"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DeriveDataDirectory(c.log, "C:\\Tovik"), c.expected) << "log file: " << c.log;
  }
}

// Saving writes the box texts in a fixed order, and the comparison of whole lists also fails on an
// extra key or a changed order.
TEST_F(SettingsTest, SaveWritesFiveKeysFromTheBoxes) {
  App& app = Start();
  ConfigDialog& config = app.config();
  config.Show();
  config.PathBox().SetText("c:\\vb\\vb2.exe");
  config.RateBox().SetText("12.5 per hour");
  config.LogBox().SetText("e:\\t.log");
  config.ProgrammerBox().SetText("Bo");
  // Emptied after the start and the edits, so the journal holds just what the click on Save
  // causes.
  fake_.ClearJournal();
  config.SaveButton().Click();
  std::vector<std::string> writes;
  for (const std::string& entry : fake_.journal()) {
    // A search backwards limited to position 0 matches only at the start of the entry, so this
    // keeps the entries that begin with the call's name.
    if (entry.rfind("WriteProfileString", 0) == 0) writes.push_back(entry);
  }
  const std::vector<std::string> expected = {
      std::string("WriteProfileString(Settings, VB Path, c:\\vb\\vb2.exe, ") + kSettingsPath + ")",
      std::string("WriteProfileString(Settings, OnTop, True, ") + kSettingsPath + ")",
      std::string("WriteProfileString(Settings, Billing Rate, 12.5 per hour, ") + kSettingsPath +
          ")",
      std::string("WriteProfileString(Settings, Log File, e:\\t.log, ") + kSettingsPath + ")",
      std::string("WriteProfileString(Settings, Programmer, Bo, ") + kSettingsPath + ")",
  };
  EXPECT_EQ(writes, expected);
  // The file gets the text as typed, "12.5 per hour", while the setting takes the number at its
  // front.
  EXPECT_FLOAT_EQ(app.settings().billing_rate, 12.5f);
  EXPECT_EQ(app.settings().log_file_path, "e:\\t.log");
  EXPECT_EQ(app.settings().programmer_name, "Bo");
  // The new log file is used at once; the data directory waits for the next start.
  EXPECT_EQ(app.settings().data_directory, "c:\\tovik\\");
  // A new design environment path takes effect at the next start only.
  EXPECT_EQ(app.settings().ide_path, "C:\\VB\\VB.EXE");
  EXPECT_FALSE(config.visible());
}

// One failed write does not stop the loop over the keys: five keys give five messages, and the
// dialog's values are in force all the same.
TEST_F(SettingsTest, EveryFailedWriteIsReportedAndTheRestStillWritten) {
  App& app = Start();
  app.config().Show();
  app.config().ProgrammerBox().SetText("Cy");
  // Turned on after the start, so the failures can only come from the save.
  fake_.SetProfileWritesFail(true);
  app.config().SaveButton().Click();
  ASSERT_EQ(fake_.message_boxes().size(), 5u);
  for (const auto& box : fake_.message_boxes()) {
    EXPECT_EQ(box.text, "Error updating INI file!");
    EXPECT_EQ(box.style, mb::kOk | mb::kIconStop);
    EXPECT_EQ(box.title, "ERROR!");
  }
  // The values set before the writes stay set.
  EXPECT_EQ(app.settings().programmer_name, "Cy");
}

// Follows a position through both directions: toolbar to file in the first program, file to
// toolbar in the second. The width goes into the file with it, as a third key.
TEST_F(SettingsTest, SavePositionWritesWholeNumbersAndTheNextStartUsesThem) {
  App& app = Start();
  app.toolbar().Move(2000, 3015);
  app.config().Show();
  app.config().SavePositionButton().Click();
  EXPECT_EQ(Setting("Width"), "7440");
  EXPECT_EQ(Setting("Xpos"), "2000");
  EXPECT_EQ(Setting("Ypos"), "3015");
  ASSERT_EQ(fake_.message_boxes().size(), 1u);
  EXPECT_EQ(fake_.message_boxes()[0].text, "Tovik's current screen position has been saved.");
  EXPECT_EQ(fake_.message_boxes()[0].style, mb::kOk | mb::kIconInformation);
  EXPECT_EQ(fake_.message_boxes()[0].title, "Tovik");
  // Saving the position leaves the dialog open, unlike the Save button, which hides it.
  EXPECT_TRUE(app.config().visible());

  // The second program runs on the same platform object, which carries the settings file from one
  // run to the next.
  app.Close();
  App next(fake_, [] {});
  ASSERT_TRUE(next.Start());
  EXPECT_EQ(next.toolbar().place().left, 2000);
  EXPECT_EQ(next.toolbar().place().top, 3015);
  EXPECT_EQ(next.toolbar().place().width, 7440);
}

// The three keys are Width, Xpos and Ypos. With each of them failing there are three error boxes,
// and a fourth box would be a confirmation of something that was not saved.
TEST_F(SettingsTest, SavePositionConfirmsOnlyWhatWasSaved) {
  App& app = Start();
  fake_.SetProfileWritesFail(true);
  app.config().Show();
  app.config().SavePositionButton().Click();
  ASSERT_EQ(fake_.message_boxes().size(), 3u) << "one error per key and no confirmation";
  for (const auto& box : fake_.message_boxes()) EXPECT_EQ(box.text, "Error updating INI file!");
  EXPECT_TRUE(app.config().visible());
}

// One key that fails is enough to withhold the confirmation; the others are still written.
TEST_F(SettingsTest, SavePositionWithOneFailedKeyConfirmsNothing) {
  App& app = Start();
  fake_.FailProfileWritesOf("Xpos");
  fake_.ClearJournal();
  app.config().Show();
  app.config().SavePositionButton().Click();
  ASSERT_EQ(fake_.message_boxes().size(), 1u);
  EXPECT_EQ(fake_.message_boxes()[0].text, "Error updating INI file!");
  // Setting returns "<absent>" when the key is not in the file, so any other text proves that the
  // write took place.
  EXPECT_NE(Setting("Width"), "<absent>");
  EXPECT_NE(Setting("Ypos"), "<absent>");
  EXPECT_EQ(Setting("Xpos"), "<absent>");
}

// The text may be a fraction or have an exponent, so its number can lie far outside int. Fractions
// are dropped, 1200.9 to 1200, and values beyond either end stop at that end: 2147483648 is one
// too many and gives INT_MAX. A number too small to represent, 1e-400, gives 0, as does text that
// is no number.
TEST(PositionFromText, NumbersOutsideIntAreLimited) {
  const struct {
    const char* text;
    int position;
  } cases[] = {
      {"1200", 1200},
      {"1200.9", 1200},
      {"-30", -30},
      {"1e12", INT_MAX},
      {"-1e12", INT_MIN},
      {"1e-400", 0},
      {"1e999", INT_MAX},
      {"2147483647", INT_MAX},
      {"-2147483648", INT_MIN},
      {"2147483648", INT_MAX},
      {"left", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(PositionFromText(c.text), c.position) << c.text;
}

// The toolbar is 7440 x 705 twips; the fake's one monitor is 15360 x 11520.
TEST_F(SettingsTest, ASavedPositionOnNoMonitorComesBackOnThePrimaryOne) {
  // The four numbers are left, top, width and height: 600 + 10920 is the monitor's full height of
  // 11520. A rescued toolbar goes 450 in from the corner of this area, so its top becomes 600 +
  // 450 = 1050.
  const ScreenArea primary{0, 600, 15360, 10920};  // a taskbar at the top
  // Covers -19200 up to 0 from left to right, so negative positions are valid while this monitor
  // is present.
  const ScreenArea left_monitor{-19200, 0, 19200, 14400};
  const struct {
    const char* name;
    std::string xpos, ypos;
    std::vector<ScreenArea> monitors;
    int left, top;
  } cases[] = {
      {"on the primary monitor", "1200", "3000", {primary, left_monitor}, 1200, 3000},
      {"on the monitor left of it", "-9000", "200", {primary, left_monitor}, -9000, 200},
      {"partly off the right edge", "14760", "3000", {primary}, 14760, 3000},
      {"on the monitor that is gone", "-9000", "200", {primary}, 450, 1050},
      {"millions of pixels off", "1e12", "1e12", {primary, left_monitor}, 450, 1050},
      {"far above", "100", "-1e12", {primary}, 450, 1050},
      {"under the taskbar only", "1200", "0", {primary}, 450, 1050},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A platform of its own for each case, since monitors and the settings file must be set before
    // the program starts.
    FakePlatform fake;
    fake.SetMonitorWorkAreas(c.monitors);
    fake.PutFile(kSettingsPath, "[Settings]\r\nXpos=" + c.xpos + "\r\nYpos=" + c.ypos + "\r\n");
    App app(fake, [] {});
    ASSERT_TRUE(app.Start());
    EXPECT_EQ(app.toolbar().place().left, c.left);
    EXPECT_EQ(app.toolbar().place().top, c.top);
  }
}

// Only the Windows directory has a file at the start. Its values are in use after the start, and
// the save leaves a file in the user's folder that holds the old name next to the newly written
// keys.
TEST_F(SettingsTest, FileLivesInTheUserFolderAndAnOldCopyIsCarriedOver) {
  fake_.PutFile("c:\\windows\\Tovik.INI", "[Settings]\r\nProgrammer=Old Hand\r\n");
  App& app = Start();
  EXPECT_EQ(app.settings_file().path(), kSettingsPath);
  EXPECT_EQ(app.settings().programmer_name, "Old Hand");
  app.config().Show();
  app.config().SaveButton().Click();
  EXPECT_NE(SettingsText().find("Programmer=Old Hand"), std::string::npos);
  EXPECT_NE(SettingsText().find("VB Path=C:\\VB\\VB.EXE"), std::string::npos);
  // The Windows directory's copy is left as it was.
  EXPECT_EQ(fake_.FileBytes("c:\\windows\\Tovik.INI").value(),
            "[Settings]\r\nProgrammer=Old Hand\r\n");
}

}  // namespace
}  // namespace tovik::testing
