// The keys shared by the generator windows, driven through two of them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "generators/EntryRules.h"
#include "generators/MsgBxGen.h"
#include "generators/RemHeader.h"
#include "generators/Revision.h"
#include "platform/SettingsFile.h"
#include "tests/generators/GeneratorFixture.h"

namespace tovik {
namespace {

using testing::Get;
using testing::MessageTexts;
using testing::PressCtrlReturn;

// The trailing blank matters: the word check does not measure a last word, so 255 letters without
// it would pass.
const std::string kLongWord = std::string(255, 'w') + " ";

// Member order counts here: settings_ and form_ are built on platform_, and the two control
// references are looked up in form_. The constructor body shows the window once all of them exist.
class EntryKeysTest : public ::testing::Test {
 protected:
  EntryKeysTest() { form_.Show(); }
  FakePlatform platform_;
  SettingsFile settings_{platform_, "c:\\tovik\\Tovik.INI"};
  MsgBxGen form_{platform_};
  Control& title_ = Get(form_, "TitleEdit");
  Control& message_ = Get(form_, "MessageEdit");
};

TEST_F(EntryKeysTest, ReturnInTitleAcceptsAGoodTitleAndMovesOn) {
  title_.SetFocus();
  title_.Type("Editor\r");
  EXPECT_EQ(title_.text(), "Editor");  // the Return is swallowed
  EXPECT_TRUE(message_.HasFocus());
  EXPECT_EQ(form_.accepted_title(), "Editor");
  EXPECT_TRUE(platform_.message_boxes().empty());
}

TEST_F(EntryKeysTest, ReturnInTitleWithALongWordStaysButStillTakesTheTitle) {
  title_.SetFocus();
  // The x after the blank makes the text end in a short word, so the one message comes from the
  // long word before it.
  title_.Type(kLongWord + "x\r");
  EXPECT_TRUE(title_.HasFocus());
  EXPECT_EQ(MessageTexts(platform_), std::vector<std::string>{kLongWordMessage});
  EXPECT_EQ(form_.accepted_title(), kLongWord + "x");
}

TEST_F(EntryKeysTest, EveryTitleCharacterShowsTheHourglassAndRestoresThePointer) {
  title_.Type("ab\r");
  // Three characters are typed, Return included, so three pairs are expected: the hourglass at
  // even positions of the change list and the default pointer right after it.
  const std::vector<MousePointer> expected(3, MousePointer::kHourglass);
  std::vector<MousePointer> hourglasses;
  for (std::size_t i = 0; i < platform_.pointer_changes().size(); i += 2) {
    hourglasses.push_back(platform_.pointer_changes()[i]);
    EXPECT_EQ(platform_.pointer_changes()[i + 1], MousePointer::kDefault);
  }
  EXPECT_EQ(hourglasses, expected);
  EXPECT_EQ(platform_.mouse_pointer(), MousePointer::kDefault);
}

TEST_F(EntryKeysTest, CtrlReturnAcceptsTheMessageWithoutTheInsertedBreak) {
  // Each Return typed into the box becomes CR LF. The break added by Ctrl+Return therefore sits at
  // the end of the box text and is missing from the accepted message.
  message_.Type("Line one\rLine two");
  PressCtrlReturn(message_);
  EXPECT_EQ(message_.text(), "Line one\r\nLine two\r\n");
  EXPECT_EQ(form_.accepted_message(), "Line one\r\nLine two");
  EXPECT_TRUE(platform_.message_boxes().empty());
}

TEST_F(EntryKeysTest, CtrlReturnInsideTheTextDropsTheLastTwoCharacters) {
  message_.Type("Hello");
  // With the caret after "He" the break lands in the middle. The box then holds the seven
  // characters "He", CR, LF, "llo", and dropping the last two leaves the new break in and takes
  // "lo" off instead.
  message_.SetSelection(2, 0);
  PressCtrlReturn(message_);
  EXPECT_EQ(message_.text(), "He\r\nllo");
  EXPECT_EQ(form_.accepted_message(), "He\r\nl");
}

TEST_F(EntryKeysTest, PlainReturnOnlyBreaksTheLine) {
  // This text would fail the word check, so the absence of a message box shows that a plain Return
  // runs no check.
  message_.Type(kLongWord + "\r");
  EXPECT_EQ(message_.text(), kLongWord + "\r\n");
  EXPECT_EQ(form_.accepted_message(), "");
  EXPECT_TRUE(platform_.message_boxes().empty());
}

TEST_F(EntryKeysTest, CtrlReturnOnAnEmptyBoxAsksForAMessage) {
  PressCtrlReturn(message_);
  ASSERT_EQ(platform_.message_boxes().size(), 1u);
  EXPECT_EQ(platform_.message_boxes()[0].text, "What good's a message box without a message?");
  // 37 is 5 + 32, the Retry and Cancel buttons with the question icon.
  EXPECT_EQ(platform_.message_boxes()[0].style, 37);
  EXPECT_EQ(platform_.message_boxes()[0].title, "String Error");
}

TEST_F(EntryKeysTest, FailedCtrlReturnKeepsTheEarlierMessage) {
  message_.Type("Good");
  PressCtrlReturn(message_);
  // The long word joins the text already in the box, and its trailing blank gets it measured. One
  // message follows and no request for a message, because "Good" is still accepted from before.
  message_.Type(kLongWord);
  PressCtrlReturn(message_);
  EXPECT_EQ(form_.accepted_message(), "Good");
  EXPECT_EQ(MessageTexts(platform_), std::vector<std::string>{kLongWordMessage});
}

TEST_F(EntryKeysTest, FailedCtrlReturnWithNothingAcceptedYetAlsoAsksForAMessage) {
  // 1,030 letters without a blank break the length rule alone. As no earlier message can stand in,
  // the request for a message follows as the second box.
  message_.Type(std::string(1030, 'a'));
  PressCtrlReturn(message_);
  EXPECT_EQ(form_.accepted_message(), "");
  EXPECT_EQ(MessageTexts(platform_),
            (std::vector<std::string>{kLongMessageMessage, kEmptyMessageMessage}));
}

TEST(ProgrammerBox, ReturnMovesToTheChangesWithoutACheck) {
  FakePlatform platform;
  SettingsFile settings(platform, "c:\\tovik\\Tovik.INI");
  Revision form(platform, settings);
  form.Show();
  Control& programmer = Get(form, "Text1");
  programmer.SetFocus();
  // The same text is refused in the title box of the other window, so its acceptance here shows
  // that this box has no word check.
  programmer.Type(kLongWord + "\r");
  EXPECT_EQ(programmer.text(), kLongWord);
  EXPECT_TRUE(Get(form, "MessageEdit").HasFocus());
  EXPECT_TRUE(platform.message_boxes().empty());
}

// Esc in any box of a generator window is its Cancel: the window goes away
// and nothing is copied or saved.
TEST(GeneratorCancelKey, EscClosesEachGeneratorWindowWithoutSaving) {
  FakePlatform platform;
  SettingsFile settings{platform, "c:\\tovik\\Tovik.INI"};
  MsgBxGen message_box_tool{platform};
  RemHeader remark_tool{platform, settings};
  Revision revision_tool{platform, settings};
  Form* forms[] = {&message_box_tool, &remark_tool, &revision_tool};
  for (Form* form : forms) {
    form->Show();
    Control& box = Get(*form, "MessageEdit");
    box.SetFocus();
    box.Type("typed");
    // The key goes straight to the form, with the box passed as the control that had the focus.
    // The true result says that the form used the key.
    EXPECT_TRUE(form->DefaultKey(&box, key::kEscape, 0)) << form->name();
    EXPECT_FALSE(form->visible()) << form->name();
  }
  EXPECT_EQ(platform.clipboard(), std::nullopt);
  // An absent history file and an empty one both pass. FileExists comes first so that the bytes
  // are looked at only when there is a file.
  EXPECT_FALSE(platform.FileExists("c:\\Revision.Hst") &&
               !platform.FileBytes("c:\\Revision.Hst")->empty());
}

}  // namespace
}  // namespace tovik
