/*
 * Runs the main toolbar on a fake platform from start-up to closing. Start joins the clipboard
 * viewer chain with the toolbar's window, shows the toolbar and starts the IDE. From then on,
 * clicks either send keystrokes to the IDE or open one of the program's own windows, while
 * hovering and right presses just give help. Closing by the exit dialog or by the window's own
 * command leaves the chain, unloads the windows and reports the end once. The tests read the calls
 * that the fake platform recorded, so several of them set the active window or take a count before
 * acting.
 */
#include <gtest/gtest.h>

#include "ShellFixture.h"
#include "resources/ResourceIds.h"

namespace tovik::testing {
namespace {

using ToolbarTest = ShellTest;

TEST_F(ToolbarTest, SecondCopyReportsAndStartsNothing) {
  fake_.SetAnotherInstanceRunning(true);
  Start();
  // The check for another copy ends the start early: no toolbar is loaded, no viewer call is made
  // and no IDE is started.
  EXPECT_FALSE(started_);
  ASSERT_EQ(fake_.message_boxes().size(), 1u);
  EXPECT_EQ(fake_.message_boxes()[0].text, "Tovik is already running!");
  EXPECT_EQ(fake_.message_boxes()[0].style, mb::kOk);
  EXPECT_EQ(fake_.message_boxes()[0].title, "Tovik");
  EXPECT_TRUE(fake_.started_programs().empty());
  EXPECT_FALSE(app_->toolbar().loaded());
  EXPECT_TRUE(fake_.clip_viewer_calls().empty());
}

TEST_F(ToolbarTest, StartUpRegistersWithTheHookThenShowsAndStartsTheIde) {
  App& app = Start();
  ASSERT_TRUE(started_);
  ASSERT_FALSE(fake_.clip_viewer_calls().empty());
  EXPECT_EQ(fake_.clip_viewer_calls()[0].window, app.toolbar().handle());
  // Mode -1 joins the chain and mode 0 leaves it, as the closing tests show. The call passes the
  // toolbar's handle, so the toolbar's window must exist by then.
  EXPECT_EQ(fake_.clip_viewer_calls()[0].mode, -1);
  EXPECT_EQ(app.toolbar().title(), "Tovik");
  EXPECT_EQ(app.toolbar().StatusPanel().text(), "Right click on buttons for help");
  EXPECT_EQ(app.toolbar().place().width, 7440);
  EXPECT_EQ(app.toolbar().place().height, 705);
  ASSERT_EQ(fake_.started_programs().size(), 1u);
  // This is the path used when the settings name no other.
  EXPECT_EQ(fake_.started_programs()[0].command_line, "C:\\VB\\VB.EXE");
  EXPECT_EQ(fake_.started_programs()[0].state, ShowState::kNormal);
}

TEST_F(ToolbarTest, FailedOrEmptyIdePathIsIgnoredSilently) {
  fake_.SetStartProgramFails(true);
  Start();
  EXPECT_TRUE(started_);
  EXPECT_TRUE(fake_.message_boxes().empty());

  // A separate platform and App are needed because the fixture's own App has already started. With
  // an empty path no launch is even tried.
  FakePlatform other;
  other.PutFile(kSettingsPath, "[Settings]\r\nVB Path=\r\n");
  App app(other, [] {});
  EXPECT_TRUE(app.Start());
  EXPECT_TRUE(other.started_programs().empty());
  EXPECT_TRUE(other.message_boxes().empty());
}

TEST_F(ToolbarTest, ButtonsHaveTheirOwnPicturesAndThePauseButtonStartsDisabled) {
  App& app = Start();
  for (int n = 1; n <= MainToolbar::kButtonCount; ++n) {
    const Control& button = app.toolbar().Button(n);
    EXPECT_EQ(button.name(), "Image" + std::to_string(n));
    EXPECT_EQ(button.place().top, 0);
    // The buttons stand 372 apart without gaps: button 20 starts at 19 * 372 = 7068, and one more
    // step reaches 7440, the toolbar's width.
    EXPECT_EQ(button.place().left, (n - 1) * 372);
    // The pause button has no picture from the numbered series; it shows the clock's state
    // instead.
    if (n != MainToolbar::kPauseButton) {
      EXPECT_EQ(button.picture(), TOVIK_PICTURE_BUTTON_BASE + n);
      EXPECT_TRUE(button.enabled());
    }
  }
  const Control& pause = app.toolbar().Button(MainToolbar::kPauseButton);
  EXPECT_FALSE(pause.enabled());
  EXPECT_EQ(pause.picture(), app.toolbar().ClockStoppedImage().picture());
  EXPECT_FALSE(app.toolbar().ClockStateButton().enabled());
  EXPECT_EQ(app.toolbar().ClockStateButton().text(), "Unpause");
  // The two clock images stay hidden; at the start the pause button carries the same picture as
  // the stopped one.
  EXPECT_FALSE(app.toolbar().ClockStoppedImage().visible());
  EXPECT_FALSE(app.toolbar().ClockRunningImage().visible());
}

TEST_F(ToolbarTest, HoverShowsEachStatusTextAndThePanelKeepsTheLastOne) {
  App& app = Start();
  MainToolbar& toolbar = app.toolbar();
  // The status texts as the users' documentation lists them, button by button (the
  // pause button's follows the clock and is checked with the clock).
  const char* const documented[] = {
      "Open Project",
      nullptr,
      "Save And Run",
      "Make Executable File",
      "Save Project",
      "Save File",
      "Save File As",
      "Save Project in Text Format",
      "Add VBX File",
      "Configure Tovik",
      "Time Reports",
      "Code Library",
      "Back Up Project",
      "Form Sizing Tool",
      "Message Box Tool",
      "Remark Header Tool",
      "Revision History Tool",
      "View Current Clipboard",
      "Print the Current Clipboard Text",
      "Exit",
  };
  // The loop below indexes a table of twenty texts, so a change in the number of buttons must stop
  // the test here.
  ASSERT_EQ(MainToolbar::kButtonCount, 20);
  for (int n = 1; n <= 20; ++n) {
    if (documented[n - 1] == nullptr) continue;
    toolbar.Button(n).MouseMove();
    EXPECT_EQ(toolbar.StatusPanel().text(), documented[n - 1]) << "button " << n;
  }
  // Puts a known text in the panel, so that the checks after it can tell whether hovering
  // elsewhere changed it.
  toolbar.Button(6).MouseMove();
  EXPECT_EQ(toolbar.StatusPanel().text(), "Save File");
  toolbar.ClipBox().MouseMove();
  EXPECT_EQ(toolbar.StatusPanel().text(), "Save File");
  // The disabled pause button leaves the panel as it was and ignores presses.
  toolbar.Button(MainToolbar::kPauseButton).MouseMove();
  toolbar.Button(MainToolbar::kPauseButton).MouseDown(mouse::kRight);
  toolbar.Button(MainToolbar::kPauseButton).Click();
  EXPECT_EQ(toolbar.StatusPanel().text(), "Save File");
  EXPECT_TRUE(fake_.message_boxes().empty());
}

TEST_F(ToolbarTest, RightPressShowsHelpAndRunsNoCommand) {
  App& app = Start();
  // With an IDE present a command would send keys, so the empty key record shows that the press
  // ran none.
  const WindowHandle ide = AddIde();
  (void)ide;
  app.toolbar().Button(6).MouseDown(mouse::kRight);
  ASSERT_EQ(fake_.message_boxes().size(), 1u);
  EXPECT_EQ(fake_.message_boxes()[0].text, "Use this button to Save a File.");
  EXPECT_EQ(fake_.message_boxes()[0].style, mb::kOk);
  EXPECT_EQ(fake_.message_boxes()[0].title, "Tovik");
  EXPECT_TRUE(fake_.keys_sent().empty());
  // A left press alone does nothing; the click runs the command.
  app.toolbar().Button(6).MouseDown(mouse::kLeft);
  EXPECT_TRUE(fake_.keys_sent().empty());
}

// Pairs a toolbar button with the keystrokes its click must send, in SendKeys notation, where %
// stands for Alt.
struct IdeCase {
  int button;
  const char* keys;
};

class IdeCommandTest : public ShellTest, public ::testing::WithParamInterface<IdeCase> {};

TEST_P(IdeCommandTest, ClickActivatesTheIdeAndTypesTheKeys) {
  App& app = Start();
  const WindowHandle ide = AddIde();
  // Makes the toolbar active first, so that the command has to bring the IDE to the front before
  // it sends the keys.
  fake_.SetActiveWindowByUser(app.toolbar().handle());
  app.toolbar().Button(GetParam().button).Click();
  ASSERT_EQ(fake_.keys_sent().size(), 1u);
  EXPECT_EQ(fake_.keys_sent()[0].keys, GetParam().keys);
  EXPECT_TRUE(fake_.keys_sent()[0].wait);
  EXPECT_EQ(fake_.keys_sent()[0].active, ide);
  EXPECT_EQ(fake_.active_window(), ide);  // the IDE stays active
  EXPECT_TRUE(fake_.message_boxes().empty());
}

TEST_P(IdeCommandTest, NotRunningOrRetitledIdeIsReportedAndNothingSent) {
  App& app = Start();
  // The empty title stands for no IDE window at all. The other two show that the title must match
  // exactly: run mode does not count, nor does a trailing space.
  for (const char* title :
       {"", "Microsoft Visual Basic [run]", "Microsoft Visual Basic [design] "}) {
    WindowHandle other = 0;
    if (*title) other = AddIde(title);
    fake_.SetActiveWindowByUser(app.toolbar().handle());
    const size_t boxes = fake_.message_boxes().size();
    app.toolbar().Button(GetParam().button).Click();
    ASSERT_EQ(fake_.message_boxes().size(), boxes + 1) << title;
    EXPECT_EQ(fake_.message_boxes().back().text, "Visual Basic is not running");
    EXPECT_EQ(fake_.message_boxes().back().style, mb::kOk);
    EXPECT_EQ(fake_.message_boxes().back().title, "");
    // A command that finds no IDE leaves the active window alone.
    EXPECT_EQ(fake_.active_window(), app.toolbar().handle());
    // Each window is removed again so that the next title is tried alone.
    if (other) fake_.RemoveWindow(other);
  }
  EXPECT_TRUE(fake_.keys_sent().empty());
}

// Button 3 sends two menu commands in one string, a save followed by a run; the others send one
// each.
INSTANTIATE_TEST_SUITE_P(FivePlainCommands, IdeCommandTest,
                         ::testing::Values(IdeCase{3, "%Fv%RS"}, IdeCase{4, "%Fk"},
                                           IdeCase{5, "%FV"}, IdeCase{6, "%FS"},
                                           IdeCase{7, "%FA"}));

TEST_F(ToolbarTest, AnIdeThatIsAlreadyActiveIsNotActivatedAgain) {
  App& app = Start();
  const WindowHandle ide = AddIde();
  fake_.SetActiveWindowByUser(ide);
  app.toolbar().Button(6).Click();
  // Keys go straight to an IDE that is already in front, without an activation request.
  EXPECT_TRUE(fake_.activations().empty());
  ASSERT_EQ(fake_.keys_sent().size(), 1u);
}

TEST_F(ToolbarTest, ClipboardKeyCountsOnlyWhileAnotherWindowIsActive) {
  App& app = Start();
  int captures = 0;
  // The counter replaces the toolbar's own handler, so the test covers just the decision to report
  // a change.
  app.toolbar().on_clipboard_changed = [&] { ++captures; };
  const WindowHandle other = fake_.AddWindow("Notepad", "Untitled - Notepad");
  fake_.SetActiveWindowByUser(other);
  app.toolbar().KeyDown(key::kClipboardChanged, 0);
  EXPECT_EQ(captures, 1);
  // An ordinary key is not taken for a clipboard change, even while another program is active.
  app.toolbar().KeyDown('A', 0);
  EXPECT_EQ(captures, 1);
  // With the toolbar itself active, the same key that counted before is ignored.
  fake_.SetActiveWindowByUser(app.toolbar().handle());
  app.toolbar().KeyDown(key::kClipboardChanged, 0);
  EXPECT_EQ(captures, 1);
}

TEST_F(ToolbarTest, ExitDialogCloseTovikOnlyRunsTheClosingSequence) {
  App& app = Start();
  AddIde();
  app.toolbar().Button(14).Click();  // a window that must be closed too
  app.toolbar().Button(20).Click();
  ExitDialog& exit = app.exit_dialog();
  ASSERT_TRUE(exit.visible());
  EXPECT_EQ(exit.title(), "Tovik");
  fake_.ClearJournal();
  exit.CloseTovikOnly().Click();
  EXPECT_EQ(ended_, 1);
  EXPECT_TRUE(fake_.keys_sent().empty());
  // One call comes from joining at start-up and one from leaving, so ClearJournal above does not
  // remove the viewer calls.
  ASSERT_EQ(fake_.clip_viewer_calls().size(), 2u);
  EXPECT_EQ(fake_.clip_viewer_calls()[1].mode, 0);
  EXPECT_FALSE(app.toolbar().loaded());
  EXPECT_FALSE(exit.loaded());
  EXPECT_FALSE(app.form_sizer().loaded());
  EXPECT_FALSE(app.config().loaded());
}

TEST_F(ToolbarTest, ExitDialogCloseBothTypesExitIntoTheIdeFirst) {
  App& app = Start();
  const WindowHandle ide = AddIde();
  fake_.SetActiveWindowByUser(app.toolbar().handle());
  app.toolbar().Button(20).Click();
  app.exit_dialog().CloseTovikAndIde().Click();
  ASSERT_EQ(fake_.keys_sent().size(), 1u);
  // The exit keys must arrive while the IDE is the active window, or they would go to another
  // program.
  EXPECT_EQ(fake_.keys_sent()[0].keys, "%FX");
  EXPECT_EQ(fake_.keys_sent()[0].active, ide);
  EXPECT_TRUE(fake_.keys_sent()[0].wait);
  EXPECT_EQ(ended_, 1);
}

TEST_F(ToolbarTest, ExitDialogCloseBothWithoutIdeJustCloses) {
  App& app = Start();
  app.toolbar().Button(20).Click();
  app.exit_dialog().CloseTovikAndIde().Click();
  EXPECT_TRUE(fake_.keys_sent().empty());
  // Unlike the plain IDE commands, closing both says nothing when no IDE is found and goes on to
  // close Tovik.
  EXPECT_TRUE(fake_.message_boxes().empty());
  EXPECT_EQ(ended_, 1);
}

TEST_F(ToolbarTest, ExitDialogCancelOnlyHides) {
  App& app = Start();
  app.toolbar().Button(20).Click();
  app.exit_dialog().CancelButton().Click();
  EXPECT_FALSE(app.exit_dialog().visible());
  // Cancel hides the dialog but keeps it loaded, and a later click on the exit button shows it
  // again.
  EXPECT_TRUE(app.exit_dialog().loaded());
  EXPECT_EQ(ended_, 0);
  app.toolbar().Button(20).Click();
  EXPECT_TRUE(app.exit_dialog().visible());
}

TEST_F(ToolbarTest, TheWindowsOwnCloseCommandRunsTheSameSequence) {
  App& app = Start();
  app.toolbar().CloseRequested();
  EXPECT_EQ(ended_, 1);
  EXPECT_EQ(fake_.clip_viewer_calls().back().mode, 0);
  EXPECT_FALSE(app.toolbar().loaded());
  // Closing must be repeatable, since more than one path can ask for it; the end is still reported
  // once.
  app.Close();  // a second close does nothing more
  EXPECT_EQ(ended_, 1);
}

TEST_F(ToolbarTest, AfterAProjectIsOpenedThePauseButtonFollowsTheClock) {
  App& app = Start();
  AddIde();
  fake_.PutFile("c:\\vb\\proj\\TIMER.MAK", "");
  // The file to be picked has to be set before the click, because the click opens the file dialog
  // at once.
  fake_.ScriptOpenFile("c:\\vb\\proj\\TIMER.MAK");
  app.toolbar().Button(1).Click();
  Control& pause = app.toolbar().Button(MainToolbar::kPauseButton);
  EXPECT_TRUE(pause.enabled());
  EXPECT_EQ(pause.picture(), TOVIK_PICTURE_CLOCK_RUNNING);
  EXPECT_EQ(app.toolbar().title(), "Tovik   (TIMER.MAK)");
  // Hovering over another button changes the panel first, so the clock text that follows must come
  // from the pause button.
  app.toolbar().Button(6).MouseMove();
  pause.MouseMove();
  EXPECT_EQ(app.toolbar().StatusPanel().text(), "Clock is Running");
  // The clock is running, so this click stops it, and both the picture and the hover text change
  // with it.
  pause.Click();
  EXPECT_EQ(pause.picture(), TOVIK_PICTURE_CLOCK_STOPPED);
  app.toolbar().Button(6).MouseMove();
  pause.MouseMove();
  EXPECT_EQ(app.toolbar().StatusPanel().text(), "Clock is Stopped");
  pause.MouseDown(mouse::kRight);
  ASSERT_FALSE(fake_.message_boxes().empty());
  EXPECT_EQ(fake_.message_boxes().back().text,
            "Use this button to Pause or Unpause the clock. This button is not enabled if you "
            "have not used Tovik to open a project.");
}

TEST_F(ToolbarTest, WithoutTheHookDllTheToolbarSaysSoOnceAndWorksOn) {
  // An empty result stands for a hook that could not be called. Start reports it once and still
  // succeeds.
  fake_.SetRegClipViewerResult(std::nullopt);
  App& app = Start();
  ASSERT_TRUE(started_);
  ASSERT_EQ(fake_.message_boxes().size(), 1u);
  EXPECT_NE(fake_.message_boxes()[0].text.find("BELVANE.DLL"), std::string::npos);
  EXPECT_TRUE(app.toolbar().visible());
  AddIde();
  app.toolbar().Button(6).Click();
  EXPECT_EQ(fake_.keys_sent().size(), 1u);
  app.Close();
  // Nothing to leave: no second call into the missing DLL, no second message.
  EXPECT_EQ(fake_.clip_viewer_calls().size(), 1u);
  // The single message is the one from start-up; closing adds no other.
  EXPECT_EQ(fake_.message_boxes().size(), 1u);
}

TEST_F(ToolbarTest, TheClipboardAtStartUpIsTheFirstHistoryEntry) {
  // The text must be on the clipboard before Start, since start-up itself records it without
  // waiting for a change.
  fake_.SetClipboardByUser("first text");
  App& app = Start();
  ASSERT_EQ(app.toolbar().ClipBox().items().size(), 1u);
  EXPECT_EQ(app.clip_history().ClipTexts().at(0), "first text");
}

}  // namespace
}  // namespace tovik::testing
