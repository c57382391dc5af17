/*
 * Checks the Open Project command mainly through the order of its effects, which the fake platform
 * gathers in one journal. The command finds and activates the IDE, stops the clock if a project is
 * already open, asks for a file, types its path into the IDE, and then changes the title and
 * starts the clock for the new project. A failure or a cancel ends the sequence at that point and
 * leaves the earlier project's path, name and title in place.
 */
#include "ide/OpenProject.h"

#include <gtest/gtest.h>

#include "ide/IdeCommands.h"
#include "platform/fake/FakePlatform.h"

namespace tovik {
namespace {

// Notes the clock calls in the platform's journal, among the other effects.
class JournalClock final : public ClockControl {
 public:
  explicit JournalClock(FakePlatform& platform) : platform_(platform) {}
  void StartClock(const std::string& project_name) override {
    platform_.Note("StartClock(" + project_name + ")");
  }
  void StopClock() override { platform_.Note("StopClock"); }

 private:
  FakePlatform& platform_;
};

const std::string kFindIde = "FindWindow(wndclass_desked_gsk, Microsoft Visual Basic [design])";
const std::string kDialog = "OpenFileDialog(*.Mak Files (*.MAK)|*.mak)";

class OpenProjectTest : public testing::Test {
 protected:
  OpenProjectTest() {
    toolbar_ = platform_.AddWindow("ThunderForm", "Tovik");
    ide_ = platform_.AddWindow(kIdeWindowClass, kIdeWindowTitle);
    platform_.SetActiveWindowByUser(toolbar_);
  }
  void OpenChosen(const std::string& path) {
    // The choice is queued before Run, because the dialog takes its answer from the script while
    // the command runs.
    platform_.ScriptOpenFile(path);
    command_.Run();
  }

  FakePlatform platform_;
  WindowHandle toolbar_ = 0;
  WindowHandle ide_ = 0;
  JournalClock clock_{platform_};
  std::string title_ = "Tovik";
  // The callback writes to title_ and to the platform's journal, so both members are declared
  // before command_. The journal note shows where the title change falls among the other steps.
  OpenProject command_{platform_, clock_, [this](const std::string& title) {
                         title_ = title;
                         platform_.Note("title " + title);
                       }};
};

TEST_F(OpenProjectTest, TheFirstProjectRunsEveryStepInOrder) {
  OpenChosen("C:\\VB\\PROJ\\TIMER.MAK");
  const std::vector<std::string> expected = {
      kFindIde,
      "SetActiveWindow(" + std::to_string(ide_) + ")",
      kDialog,
      "SendKeys(%FOC:\\VB\\PROJ\\TIMER.MAK\r, wait)",
      "title Tovik   (TIMER.MAK)",
      "StartClock(TIMER.MAK)",
  };
  EXPECT_EQ(platform_.journal(), expected);
  EXPECT_EQ(platform_.keys_sent().at(0).active, ide_) << "the keys go to the IDE";
  EXPECT_EQ(platform_.active_window(), ide_) << "the IDE stays active";
  EXPECT_EQ(command_.project_path(), "C:\\VB\\PROJ\\TIMER.MAK");
  EXPECT_EQ(command_.project_name(), "TIMER.MAK");
}

TEST_F(OpenProjectTest, ASecondProjectStopsTheClockBeforeTheDialog) {
  OpenChosen("C:\\VB\\A.MAK");
  platform_.ClearJournal();
  // Puts the toolbar back in front, so the second run has to activate the IDE again and the
  // journal shows it.
  platform_.SetActiveWindowByUser(toolbar_);
  OpenChosen("c:\\vb\\b.mak");
  const std::vector<std::string> expected = {
      kFindIde,
      "SetActiveWindow(" + std::to_string(ide_) + ")",
      "StopClock",
      kDialog,
      "SendKeys(%FOc:\\vb\\b.mak\r, wait)",
      "title Tovik   (b.mak)",
      "StartClock(b.mak)",
  };
  EXPECT_EQ(platform_.journal(), expected);
  EXPECT_EQ(command_.project_name(), "b.mak") << "the case is kept";
}

TEST_F(OpenProjectTest, CancellingKeepsEverythingButTheStoppedClock) {
  OpenChosen("C:\\VB\\A.MAK");
  platform_.ClearJournal();
  // nullopt stands for a cancelled dialog. The clock was stopped before the dialog and is not
  // started again.
  platform_.ScriptOpenFile(std::nullopt);
  command_.Run();
  // The IDE is still active from the first open, so it is not activated again.
  EXPECT_EQ(platform_.journal(), (std::vector<std::string>{kFindIde, "StopClock", kDialog}));
  EXPECT_EQ(command_.project_path(), "C:\\VB\\A.MAK");
  EXPECT_EQ(command_.project_name(), "A.MAK");
  EXPECT_EQ(title_, "Tovik   (A.MAK)");
  EXPECT_EQ(platform_.keys_sent().size(), 1u);
}

TEST_F(OpenProjectTest, AnEmptyChoiceIsIgnored) {
  OpenChosen("C:\\VB\\A.MAK");
  OpenChosen("");
  EXPECT_EQ(command_.project_path(), "C:\\VB\\A.MAK");
  EXPECT_EQ(platform_.keys_sent().size(), 1u);
}

TEST_F(OpenProjectTest, WithoutTheIdeOnlyTheMessageIsShown) {
  OpenChosen("C:\\VB\\A.MAK");
  // The IDE is looked up by its exact title, so the one with [run] is not found and the command
  // ends before it stops the clock or opens the dialog.
  platform_.SetWindowTitle(ide_, "Microsoft Visual Basic [run]");
  platform_.ClearJournal();
  platform_.ScriptOpenFile("C:\\VB\\B.MAK");
  command_.Run();
  EXPECT_EQ(platform_.journal(),
            (std::vector<std::string>{kFindIde, "MessageBox(Visual Basic is not running)"}));
  ASSERT_EQ(platform_.message_boxes().size(), 1u);
  EXPECT_EQ(platform_.message_boxes()[0].style, mb::kOk);
  EXPECT_EQ(platform_.message_boxes()[0].title, "");
  EXPECT_EQ(command_.project_name(), "A.MAK");
}

TEST_F(OpenProjectTest, NotationCharactersReachTheIdeAsChosen) {
  OpenChosen("C:\\VB\\50%~off\\Fx(1)+{2}^[3].MAK");
  ASSERT_EQ(platform_.keys_sent().size(), 1u);
  // Characters with a meaning in the key notation are put in braces, so % becomes {%} and {
  // becomes {{}. The leading %FO stays bare, as there % means the Alt key.
  EXPECT_EQ(platform_.keys_sent()[0].keys,
            "%FOC:\\VB\\50{%}{~}off\\Fx{(}1{)}{+}{{}2{}}{^}{[}3{]}.MAK\r");
  EXPECT_EQ(command_.project_name(), "Fx(1)+{2}^[3].MAK");
  EXPECT_EQ(title_, "Tovik   (Fx(1)+{2}^[3].MAK)");
}

TEST_F(OpenProjectTest, KeysThatCannotBeDeliveredStopTheCommand) {
  platform_.SetSendKeysResult(false);
  OpenChosen("C:\\VB\\A.MAK");
  // The refused send is the last entry: no title change and no clock start follow it.
  EXPECT_EQ(platform_.journal().back(), "SendKeys(%FOC:\\VB\\A.MAK\r, wait)");
  EXPECT_EQ(title_, "Tovik");
  EXPECT_EQ(command_.project_path(), "");
}

TEST_F(OpenProjectTest, AnIdeThatStaysBehindGetsNoKeysAndTheProjectIsNotTaken) {
  OpenChosen("C:\\VB\\A.MAK");
  platform_.ClearJournal();
  platform_.SetActiveWindowByUser(toolbar_);
  platform_.SetActivationRefused(true);
  OpenChosen("C:\\VB\\B.MAK");
  const std::string activate = "SetActiveWindow(" + std::to_string(ide_) + ")";
  // The activation is tried before the dialog and again before typing. Both fail, so the keys are
  // withheld, although the clock has been stopped by then.
  const std::vector<std::string> expected = {
      kFindIde, activate, "StopClock",
      kDialog,  activate, "MessageBox(" + std::string(kIdeNotInFrontText) + ")",
  };
  EXPECT_EQ(platform_.journal(), expected);
  EXPECT_EQ(platform_.keys_sent().size(), 1u) << "only the first project's keys";
  EXPECT_EQ(command_.project_path(), "C:\\VB\\A.MAK");
  EXPECT_EQ(command_.project_name(), "A.MAK");
  EXPECT_EQ(title_, "Tovik   (A.MAK)");
}

TEST(ProjectFileName, ThePartAfterTheLastBackslash) {
  EXPECT_EQ(ProjectFileName("C:\\VB\\PROJ\\TIMER.MAK"), "TIMER.MAK");
  EXPECT_EQ(ProjectFileName("c:\\a.mak"), "a.mak");
  EXPECT_EQ(ProjectFileName("\\\\server\\share\\My Project.mak"), "My Project.mak");
  EXPECT_EQ(ProjectFileName("plain.mak"), "plain.mak");
}

}  // namespace
}  // namespace tovik
