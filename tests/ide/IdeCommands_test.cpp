/*
 * Checks how keystrokes are sent to the Visual Basic IDE: its window is brought to the front if it
 * is not there already, and typed into only once it is the active window. The fake platform
 * records activations, keys and message boxes, so a test can tell a refused activation, which
 * shows a message, from a refused delivery, which SendToIde reports through its result alone.
 */
#include "ide/IdeCommands.h"

#include <gtest/gtest.h>

#include "platform/fake/FakePlatform.h"

namespace tovik {
namespace {

class IdeCommandsTest : public testing::Test {
 protected:
  IdeCommandsTest() {
    toolbar_ = platform_.AddWindow("ThunderForm", "Tovik");
    ide_ = platform_.AddWindow(kIdeWindowClass, kIdeWindowTitle);
    // The toolbar starts in front, so a command has to activate the IDE before it can type.
    platform_.SetActiveWindowByUser(toolbar_);
  }

  void ExpectNotInFrontMessage() {
    // Stops the helper before the indexing below when no box was shown.
    ASSERT_EQ(platform_.message_boxes().size(), 1u);
    EXPECT_EQ(platform_.message_boxes()[0].text, kIdeNotInFrontText);
    EXPECT_EQ(platform_.message_boxes()[0].style, mb::kOk | mb::kIconExclamation);
    EXPECT_EQ(platform_.message_boxes()[0].title, "Tovik");
  }

  FakePlatform platform_;
  WindowHandle toolbar_ = 0;
  WindowHandle ide_ = 0;
};

TEST_F(IdeCommandsTest, KeysGoToTheIdeOnceItIsInFront) {
  RunIdeCommand(platform_, kSaveAndRunKeys);
  EXPECT_EQ(platform_.activations(), std::vector<WindowHandle>{ide_});
  ASSERT_EQ(platform_.keys_sent().size(), 1u);
  EXPECT_EQ(platform_.keys_sent()[0].keys, "%Fv%RS");
  EXPECT_TRUE(platform_.keys_sent()[0].wait);
  EXPECT_EQ(platform_.keys_sent()[0].active, ide_);
  EXPECT_TRUE(platform_.message_boxes().empty());

  // Already in front: not activated again.
  RunIdeCommand(platform_, kSaveFileKeys);
  EXPECT_EQ(platform_.activations().size(), 1u);
  EXPECT_EQ(platform_.keys_sent().size(), 2u);
}

TEST_F(IdeCommandsTest, AnIdeThatCannotBeBroughtForwardGetsNoKeys) {
  platform_.SetActivationRefused(true);
  RunIdeCommand(platform_, kSaveFileKeys);
  EXPECT_EQ(platform_.activations(), std::vector<WindowHandle>{ide_}) << "it was tried";
  EXPECT_TRUE(platform_.keys_sent().empty());
  ExpectNotInFrontMessage();
  EXPECT_EQ(platform_.active_window(), toolbar_);
}

// A box of the IDE's own in front ("Save changes?") would take the path's
// letters as its answers: only the IDE's main window gets the keys.
TEST_F(IdeCommandsTest, ABoxInFrontOfTheIdeGetsNoKeys) {
  const WindowHandle box = platform_.AddWindow("#32770", "Microsoft Visual Basic");
  platform_.SetActiveWindowByUser(box);
  // Activation has to fail here, or the command would bring the IDE's main window forward and the
  // keys would go out.
  platform_.SetActivationRefused(true);
  RunIdeCommand(platform_, kSaveFileKeys);
  EXPECT_TRUE(platform_.keys_sent().empty());
  ExpectNotInFrontMessage();
}

TEST_F(IdeCommandsTest, SendToIdeTellsSentFromNotTyped) {
  // The exit dialog's path: it goes on closing either way, and needs to know nothing more.
  EXPECT_TRUE(SendToIde(platform_, ide_, kExitIdeKeys));
  platform_.SetSendKeysResult(false);
  EXPECT_FALSE(SendToIde(platform_, ide_, kExitIdeKeys)) << "delivery refused";
  EXPECT_TRUE(platform_.message_boxes().empty());

  platform_.SetSendKeysResult(true);
  platform_.SetActiveWindowByUser(toolbar_);
  platform_.SetActivationRefused(true);
  EXPECT_FALSE(SendToIde(platform_, ide_, kExitIdeKeys));
  // The delivered and the refused send are both recorded; the third call stops before sending.
  EXPECT_EQ(platform_.keys_sent().size(), 2u);
  ExpectNotInFrontMessage();
}

}  // namespace
}  // namespace tovik
