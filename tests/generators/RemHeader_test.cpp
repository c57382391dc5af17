/*
 * Drives the remark header form on a fake platform whose clock, settings file and clipboard are
 * under the test's control. A test shows the form, edits or clicks its controls by name, and then
 * reads the clipboard, the message boxes and the form's visibility. Showing has to come first,
 * because that is when the programmer and the date are filled in.
 */
#include "generators/RemHeader.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/generators/GeneratorFixture.h"
#include "tests/generators/GoldenText.h"

namespace tovik {
namespace {

using testing::GoldenText;

class RemHeaderTest : public ::testing::Test {
 protected:
  RemHeaderTest() {
    platform_.SetNow(1994, 9, 22, 15, 7, 5);
    platform_.PutFile(kIni, "[Settings]\r\nProgrammer=J. Smith\r\n");
    platform_.SetClipboardByUser("before");
  }
  Control& C(const std::string& name) { return testing::Get(form_, name); }

  static constexpr const char* kIni = "c:\\tovik\\Tovik.INI";
  // Declared first because settings_ and form_ are built from it. The constructor body runs after
  // these members exist, so the clock and the INI file it sets reach the form at Show.
  FakePlatform platform_;
  SettingsFile settings_{platform_, kIni};
  RemHeader form_{platform_, settings_};
};

TEST_F(RemHeaderTest, LoadTakesTheProgrammerAndTheMomentOfTheFirstShowing) {
  platform_.SetSeparators({"-", "."});
  form_.Show();
  EXPECT_EQ(form_.title(), "Remark Header Tool");
  EXPECT_EQ(C("Text1").text(), "J. Smith");
  EXPECT_EQ(C("TitleEdit").text(), "09-22-94 3.07.05 p");
  C("ExitCtl").Click();
  EXPECT_FALSE(form_.visible());
  // Ninety minutes on, a fresh load would read 4.37.05 p; the unchanged text shows that hiding the
  // form keeps it loaded.
  platform_.AdvanceMinutes(90);
  form_.Show();
  EXPECT_EQ(C("TitleEdit").text(), "09-22-94 3.07.05 p");
}

TEST_F(RemHeaderTest, CopyPutsTheDocumentedHeaderOnTheClipboard) {
  form_.Show();
  C("MessageEdit").Type("Adds the report printing routine.");
  C("CopyCtl").Click();
  EXPECT_EQ(platform_.clipboard(), GoldenText("remark_header_example.txt"));
  EXPECT_FALSE(form_.visible());
  EXPECT_TRUE(platform_.message_boxes().empty());
}

TEST_F(RemHeaderTest, CopyIgnoresTheEntryChecksAndTakesTheBoxesAsEdited) {
  form_.Show();
  C("Text1").SetText("");
  // With no blank inside, the 300 letters stay on one line and the break comes at the blank after
  // them, which stays at the line's end.
  const std::string long_word(300, 'w');
  C("MessageEdit").Type(long_word + " end");
  C("CopyCtl").Click();
  const std::string header = platform_.clipboard().value_or("");
  EXPECT_NE(header.find("'*  Programmer:  \r\n"), std::string::npos) << header;
  EXPECT_NE(header.find("'*  " + long_word + " \r\n'*  end\r\n"), std::string::npos) << header;
  EXPECT_TRUE(platform_.message_boxes().empty());
}

TEST_F(RemHeaderTest, AnEmptyCommentIsRefused) {
  form_.Show();
  C("MessageEdit").Type("x");
  C("MessageClear").Click();
  C("CopyCtl").Click();
  ASSERT_EQ(platform_.message_boxes().size(), 1u);
  EXPECT_EQ(platform_.message_boxes()[0].text, "You must enter a comment");
  EXPECT_EQ(platform_.message_boxes()[0].style, 0);
  EXPECT_EQ(platform_.message_boxes()[0].title, "Tovik");
  EXPECT_EQ(platform_.clipboard(), "before");
  EXPECT_TRUE(form_.visible());
}

TEST_F(RemHeaderTest, AMissingProgrammerKeyLeavesTheBoxEmpty) {
  platform_.PutFile(kIni, "[Settings]\r\nVB Path=c:\\vb\\vb.exe\r\n");
  form_.Show();
  EXPECT_EQ(C("Text1").text(), "");
}

}  // namespace
}  // namespace tovik
