/*
 * Drives the message box editor through its controls, as a user would, and looks at the clipboard,
 * the message boxes and the marks on the controls. The fixture shows the window on a fake
 * platform, and Copy takes a message and title all the way to the generated code. A successful
 * copy hides the window but keeps its choices, so tests that copy more than once show it again and
 * change just what differs. Text in the box and the message last accepted are separate, and
 * several tests depend on that difference.
 */
#include "generators/MsgBxGen.h"

#include <gtest/gtest.h>

#include <string>

#include "generators/EntryRules.h"
#include "tests/generators/GeneratorFixture.h"
#include "tests/generators/GoldenText.h"

namespace tovik {
namespace {

using testing::GoldenText;
using testing::MessageTexts;

// Label backgrounds as documented (0xBBGGRR): red 255, green 0, blue 0 for the marked
// default button, the window's grey (192, 192, 192) for the others.
constexpr int kRed = 0x0000FF;
constexpr int kGrey = 0xC0C0C0;

class MsgBxGenTest : public ::testing::Test {
 protected:
  // The screen size has to be set before Show, because the window works out its centred place when
  // it loads. The known clipboard text lets a test tell that nothing was copied.
  MsgBxGenTest() {
    platform_.SetScreenSize({15360, 11520});
    platform_.SetClipboardByUser("before");
    form_.Show();
  }
  Control& C(const std::string& name) { return testing::Get(form_, name); }
  // Types the message and title and presses "Copy to Clipboard".
  std::string Copy(const std::string& message, const std::string& title) {
    // The box is emptied first because Type adds to what is there. The message is typed rather
    // than set so that a Return in it becomes a line break as from the keyboard.
    C("MessageEdit").SetText("");
    C("MessageEdit").Type(message);
    C("TitleEdit").SetText(title);
    C("CopyCtl").Click();
    // The fallback text keeps an empty clipboard from looking like copied empty text.
    return platform_.clipboard().value_or("<none>");
  }

  FakePlatform platform_;
  MsgBxGen form_{platform_};
};

TEST_F(MsgBxGenTest, LoadsCentredWithItsInitialChoices) {
  EXPECT_EQ(form_.title(), "MsgBox Editor");
  EXPECT_EQ(form_.place().left, (15360 - form_.place().width) / 2);
  EXPECT_EQ(form_.place().top, (11520 - form_.place().height) / 2);
  EXPECT_TRUE(C("SSOption2(0)").checked());
  EXPECT_TRUE(C("SSOption1(1)").checked());
  EXPECT_FALSE(C("SSOption1(0)").checked());
  EXPECT_FALSE(C("SSCheck1").checked());
  EXPECT_EQ(form_.code_type(), CodeType::kFunction);
  EXPECT_EQ(form_.CurrentStyle(), 0);
  // The marked default button is shown in capitals without an access key, and the other two keep
  // theirs.
  EXPECT_EQ(C("DefaultLabel(0)").text(), "1ST");
  EXPECT_EQ(C("DefaultLabel(256)").text(), "&2nd");
  EXPECT_EQ(C("DefaultLabel(512)").text(), "&3rd");
  EXPECT_EQ(C("DefaultLabel(0)").back_colour(), kRed);
  EXPECT_EQ(C("DefaultLabel(256)").back_colour(), kGrey);
  EXPECT_EQ(C("DefaultLabel(512)").back_colour(), kGrey);
  for (int icon : {0, 16, 32, 48, 64}) {
    EXPECT_FALSE(C("IconPic(" + std::to_string(icon) + ")").bordered()) << icon;
  }
}

TEST_F(MsgBxGenTest, CopiesTheDocumentedExamples) {
  // Example 1: Yes, No and Cancel, question, second button.
  C("SSOption2(3)").Click();
  // A click on the picture chooses the icon here. Example 3 does the same through the caption
  // below it, so both ways are covered.
  C("IconPic(32)").Click();
  C("DefaultLabel(256)").Click();
  EXPECT_EQ(Copy("Save changes to the file?", "Editor"), GoldenText("msgbox_example1.txt"));
  EXPECT_FALSE(form_.visible());

  // Example 2: Retry and Cancel, exclamation, first button, system modal.
  form_.Show();
  C("SSOption2(5)").Click();
  C("IconPic(48)").Click();
  C("DefaultLabel(0)").DoubleClick();
  C("SSCheck1").Click();
  // The typed Return must come out as CR LF for the text to match the golden file.
  EXPECT_EQ(Copy("Disk full.\rRetry the copy?", "Backup"), GoldenText("msgbox_example2.txt"));

  // Example 3: OK only, information (chosen by its caption), procedure form.
  form_.Show();
  C("SSOption2(0)").Click();
  C("IcPicLabel(64)").Click();
  // The box is still checked from example 2, so this click turns system modal off. The default
  // button is not touched, as example 2 already left it on the first.
  C("SSCheck1").Click();
  C("SSOption1(0)").Click();
  EXPECT_EQ(Copy("Done.", "Report"), GoldenText("msgbox_example3.txt"));
  EXPECT_TRUE(platform_.message_boxes().empty());
}

TEST_F(MsgBxGenTest, MarksTheChosenDefaultButtonAndIcon) {
  C("DefaultLabel(512)").DoubleClick();
  EXPECT_EQ(C("DefaultLabel(0)").text(), "&1st");
  EXPECT_EQ(C("DefaultLabel(256)").text(), "&2nd");
  EXPECT_EQ(C("DefaultLabel(512)").text(), "3RD");
  EXPECT_EQ(C("DefaultLabel(512)").back_colour(), kRed);
  EXPECT_EQ(C("DefaultLabel(0)").back_colour(), kGrey);
  EXPECT_EQ(C("DefaultLabel(256)").back_colour(), kGrey);
  C("IconPic(16)").Click();
  EXPECT_TRUE(C("IconPic(16)").bordered());
  // Focus alone, without a click, is enough to choose the icon and take the border from 16.
  C("IconPic(64)").SetFocus();
  // One border at a time: the box chosen last.
  for (int icon : {0, 16, 32, 48, 64}) {
    EXPECT_EQ(C("IconPic(" + std::to_string(icon) + ")").bordered(), icon == 64) << icon;
  }
  EXPECT_EQ(form_.CurrentStyle(), 512 + 64);
}

TEST_F(MsgBxGenTest, AnOptionThatReceivesTheFocusIsChosen) {
  // No click follows, so the changes below come from the focus alone.
  C("SSOption2(4)").SetFocus();
  EXPECT_TRUE(C("SSOption2(4)").checked());
  EXPECT_FALSE(C("SSOption2(0)").checked());
  EXPECT_EQ(form_.button_style(), 4);
}

TEST_F(MsgBxGenTest, ShowDisplaysTheMessageBoxWithTheCurrentStyle) {
  C("SSOption2(1)").Click();
  C("IconPic(16)").Click();
  C("SSCheck1").Click();
  C("MessageEdit").Type("Really?");
  C("TitleEdit").Type("Ask");
  C("SSCommand1").Click();
  ASSERT_EQ(platform_.message_boxes().size(), 1u);
  EXPECT_EQ(platform_.message_boxes()[0].text, "Really?");
  // The sum is 4113: OK and Cancel, the stop icon and system modal.
  EXPECT_EQ(platform_.message_boxes()[0].style, 1 + 16 + 4096);
  EXPECT_EQ(platform_.message_boxes()[0].title, "Ask");
  EXPECT_TRUE(C("CopyCtl").HasFocus());
  // Showing the box is a preview: the clipboard keeps the user's text and the window stays open.
  EXPECT_EQ(platform_.clipboard(), "before");
  EXPECT_TRUE(form_.visible());

  // The modality is read afresh each time.
  C("SSCheck1").Click();
  C("SSCommand1").Click();
  // The fake platform keeps the earlier box at index 0, so this is the second one. Its style falls
  // by 4096 to 17.
  EXPECT_EQ(platform_.message_boxes()[1].style, 1 + 16);
}

TEST_F(MsgBxGenTest, AFailedCheckGoesOnWithThePreviousMessage) {
  C("MessageEdit").Type("Kept");
  C("MessageOK").Click();
  EXPECT_TRUE(C("CopyCtl").HasFocus());
  // SetText changes the box without accepting anything. The button then finds 1,025 characters,
  // reports them, and goes on to display the accepted "Kept", which gives two boxes in that order.
  C("MessageEdit").SetText(std::string(1025, 'x'));
  C("SSCommand1").Click();
  EXPECT_EQ(MessageTexts(platform_), (std::vector<std::string>{kLongMessageMessage, "Kept"}));
  C("CopyCtl").Click();
  EXPECT_NE(platform_.clipboard()->find("TheMessage$ = \"Kept\"\r\n"), std::string::npos);
  // The refused text stays in the box, where the user can shorten it.
  EXPECT_EQ(C("MessageEdit").text(), std::string(1025, 'x'));
}

TEST_F(MsgBxGenTest, ClearThenCopyGivesTheEmptyMessage) {
  C("MessageEdit").Type("Old");
  C("MessageClear").Click();
  EXPECT_EQ(C("MessageEdit").text(), "");
  // With OK as the sole button the code ends at the call, so the whole clipboard text can be
  // written out here.
  EXPECT_EQ(Copy("", "T"),
            "CR$ = Chr$(13) + Chr$(10)\r\nTheMessage$ = \"\"\r\nTheStyle =  0\r\n"
            "TheTitle$ = \"T\"\r\nTheAnswer = MsgBox(TheMessage$, TheStyle, TheTitle$)\r\n");
}

TEST_F(MsgBxGenTest, HidingKeepsEverythingForTheNextShowing) {
  C("SSOption2(2)").Click();
  C("MessageEdit").Type("Stay");
  // No Return is typed in the title box, and the title still counts as accepted when the window
  // comes back.
  C("TitleEdit").Type("Here");
  C("MessageOK").Click();
  C("ExitCtl").Click();
  EXPECT_FALSE(form_.visible());
  form_.Show();
  EXPECT_EQ(form_.button_style(), 2);
  EXPECT_EQ(form_.accepted_message(), "Stay");
  EXPECT_EQ(form_.accepted_title(), "Here");
  EXPECT_EQ(C("MessageEdit").text(), "Stay");
}

TEST_F(MsgBxGenTest, AClipboardFailureIsReportedAndTheWindowStays) {
  platform_.SetClipboardFails(true);
  // The returned text is of no interest here. The box and the window that stays visible are the
  // signs of failure, as a successful copy hides the window.
  Copy("Hello", "T");
  ASSERT_EQ(platform_.message_boxes().size(), 1u);
  EXPECT_NE(platform_.message_boxes()[0].text.find("clipboard"), std::string::npos);
  EXPECT_TRUE(form_.visible());
}

}  // namespace
}  // namespace tovik
