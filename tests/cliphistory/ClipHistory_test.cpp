#include "cliphistory/ClipHistory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/fake/FakePlatform.h"

namespace tovik {
namespace {

// Stands in for the toolbar: a window holding the clip box.
class ToolbarStandIn : public Form {
 public:
  explicit ToolbarStandIn(Platform& platform)
      : Form(platform, "MainToolbar"),
        clip_box(Add("SSCombo1", ControlKind::kComboBox, {0, 408, 3720, 288})) {}
  // The Form base is complete before this reference is bound, so Add can already be called in the
  // initialiser list.
  Control& clip_box;
};

class ClipHistoryTest : public ::testing::Test {
 protected:
  // What another program does: puts a text on the clipboard, and the hook
  // tells the toolbar.
  void CopyElsewhere(std::optional<std::string> text) {
    // Setting the clipboard this way is not journaled as a SetClipboardText call, which keeps
    // SetClipboardCalls a count of the history's own writes.
    os.SetClipboardByUser(std::move(text));
    history.CaptureClipboard();
  }

  int SetClipboardCalls() const {
    // rfind with position 0 can match only at the very start of an entry, so this is a prefix test
    // that ignores the text written after the bracket.
    return static_cast<int>(std::count_if(
        os.journal().begin(), os.journal().end(),
        [](const std::string& entry) { return entry.rfind("SetClipboardText(", 0) == 0; }));
  }

  // The order of these members matters: toolbar needs os, history needs both os and the toolbar's
  // box, and viewer is a reference obtained from history. Destruction runs the other way, so
  // history goes before the box and the platform it was given.
  FakePlatform os;
  ToolbarStandIn toolbar{os};
  ClipHistory history{os, toolbar.clip_box};
  ViewClip& viewer = history.viewer();
};

TEST_F(ClipHistoryTest, CapturesInOrderAndShowsTheLatest) {
  CopyElsewhere("first text");
  CopyElsewhere("\r\n  second\r\nmore lines");

  EXPECT_EQ(history.ClipCount(), 2);
  EXPECT_EQ(history.ClipTexts(),
            (std::vector<std::string>{"first text", "\r\n  second\r\nmore lines"}));
  // Only the title is trimmed: the second text keeps its leading line break and blanks in
  // ClipTexts, while its title is the bare word.
  EXPECT_EQ(history.ClipTitles(), (std::vector<std::string>{"first text", "second"}));
  EXPECT_EQ(toolbar.clip_box.items(), history.ClipTitles());
  // The box runs parallel to the history, so index 1 is the second capture and becomes the
  // selected one.
  EXPECT_EQ(toolbar.clip_box.list_index(), 1);
  EXPECT_EQ(toolbar.clip_box.text(), "second");
  // The viewer is created by the first capture, but not shown.
  EXPECT_TRUE(viewer.loaded());
  EXPECT_FALSE(viewer.visible());
  EXPECT_EQ(viewer.clip_text(), "\r\n  second\r\nmore lines");
  // Listing a new title is not a user's choice: the clipboard is left alone.
  EXPECT_EQ(SetClipboardCalls(), 0);
  EXPECT_TRUE(os.message_boxes().empty());
}

// Captures are not compared with earlier ones; equal texts get an entry each, and their equal
// titles both stay in the box.
TEST_F(ClipHistoryTest, SameTextTwiceGivesTwoEntries) {
  CopyElsewhere("again");
  CopyElsewhere("again");
  EXPECT_EQ(history.ClipCount(), 2);
  EXPECT_EQ(toolbar.clip_box.items(), (std::vector<std::string>{"again", "again"}));
}

TEST_F(ClipHistoryTest, ChoosingAnEntryPutsItBackAndAddsNone) {
  CopyElsewhere("alpha\r\nline 2");
  CopyElsewhere("beta");

  // Choose plays a pick by the user. The index picked in the box selects the full text, not the
  // title, so both lines reach the clipboard and the viewer.
  toolbar.clip_box.Choose(0);
  EXPECT_EQ(os.clipboard(), "alpha\r\nline 2");
  EXPECT_EQ(viewer.clip_text(), "alpha\r\nline 2");
  EXPECT_EQ(history.ClipCount(), 2);
  EXPECT_EQ(toolbar.clip_box.items().size(), 2u);

  // Choosing the entry already shown still puts it back.
  os.SetClipboardByUser("something else");
  // Entry 0 is still the selected one here, so the write must follow from the choice itself and
  // not from a change of index.
  toolbar.clip_box.Choose(0);
  EXPECT_EQ(os.clipboard(), "alpha\r\nline 2");
  // One write for each of the two Choose calls, and none for the captures.
  EXPECT_EQ(SetClipboardCalls(), 2);
  EXPECT_TRUE(os.message_boxes().empty());
}

TEST_F(ClipHistoryTest, LimitIs24576Characters) {
  const std::string at_limit(24576, 'a');
  CopyElsewhere(at_limit);
  EXPECT_EQ(history.ClipCount(), 1);
  EXPECT_EQ(history.ClipTitles()[0], std::string(60, 'a'));
  EXPECT_EQ(os.beep_count(), 0);

  // One character over the limit is enough for a refusal, which is signalled by two beeps and one
  // message box.
  CopyElsewhere(std::string(24577, 'b'));
  EXPECT_EQ(os.beep_count(), 2);
  ASSERT_EQ(os.message_boxes().size(), 1u);
  EXPECT_EQ(os.message_boxes()[0].text, "Selected text is too large for Clipboard.");
  EXPECT_EQ(os.message_boxes()[0].style, mb::kOk);
  EXPECT_EQ(os.message_boxes()[0].title, "Tovik");
  // The history, the box and the viewer are as before.
  EXPECT_EQ(history.ClipCount(), 1);
  EXPECT_EQ(toolbar.clip_box.items().size(), 1u);
  EXPECT_EQ(viewer.clip_text(), at_limit);
}

TEST_F(ClipHistoryTest, BlankOrMissingTextIsIgnoredSilently) {
  // The missing value stands for a clipboard that holds no text at all; it must end as quietly as
  // an empty or blank text.
  const std::optional<std::string> ignored[] = {"", "      ", std::nullopt};
  for (const auto& text : ignored) {
    CopyElsewhere(text);
  }

  EXPECT_EQ(history.ClipCount(), 0);
  EXPECT_TRUE(toolbar.clip_box.items().empty());
  // The viewer is loaded by the first successful capture, so it must still be unloaded after three
  // ignored ones.
  EXPECT_FALSE(viewer.loaded());
  EXPECT_EQ(os.beep_count(), 0);
  EXPECT_TRUE(os.message_boxes().empty());
}

TEST_F(ClipHistoryTest, AClipboardThatCannotBeReadTakesTheFailurePath) {
  // A good capture comes first, so that the count of 1 below shows that the failed read neither
  // added nor removed an entry.
  CopyElsewhere("kept");
  os.SetClipboardFails(true);
  history.CaptureClipboard();
  EXPECT_EQ(history.ClipCount(), 1);
  EXPECT_EQ(os.beep_count(), 2);
  ASSERT_EQ(os.message_boxes().size(), 1u);
  EXPECT_EQ(os.message_boxes()[0].text, "Selected text is too large for Clipboard.");
}

TEST_F(ClipHistoryTest, APrivateCopyAddsNothingAndShowsNothing) {
  CopyElsewhere("before the secret");
  os.SetPrivateClipboardByUser("hunter2 the password");
  // The private text must be dropped without a sign: no entry, no title, no change in the viewer,
  // and none of the beeps a refusal gives.
  history.CaptureClipboard();

  EXPECT_EQ(history.ClipTexts(), std::vector<std::string>{"before the secret"});
  EXPECT_EQ(toolbar.clip_box.items(), std::vector<std::string>{"before the secret"});
  EXPECT_EQ(toolbar.clip_box.text(), "before the secret");
  EXPECT_EQ(viewer.clip_text(), "before the secret");
  EXPECT_EQ(os.beep_count(), 0);
  EXPECT_TRUE(os.message_boxes().empty());

  // The next ordinary copy is captured as usual.
  CopyElsewhere("after");
  EXPECT_EQ(history.ClipTitles(), (std::vector<std::string>{"before the secret", "after"}));
}

TEST_F(ClipHistoryTest, AHugeTextIsRefusedLikeAnyTooLargeOne) {
  // Far beyond the limit, and in characters of several bytes each.
  std::string huge;
  // Each round adds one character of two bytes, giving 200000 characters in 400000 bytes.
  for (int i = 0; i < 200000; ++i) huge += "\xC3\xA9";
  CopyElsewhere(huge);
  EXPECT_EQ(history.ClipCount(), 0);
  EXPECT_FALSE(viewer.loaded());
  EXPECT_EQ(os.beep_count(), 2);
  ASSERT_EQ(os.message_boxes().size(), 1u);
  EXPECT_EQ(os.message_boxes()[0].text, "Selected text is too large for Clipboard.");

  // The limit counts characters, not bytes.
  std::string at_limit;
  // 24576 characters take 49152 bytes here, so a limit counted in bytes would refuse this text.
  for (int i = 0; i < 24576; ++i) at_limit += "\xC3\xA9";
  CopyElsewhere(at_limit);
  EXPECT_EQ(history.ClipCount(), 1);
  // Still the two beeps of the first refusal, so the second text raised none.
  EXPECT_EQ(os.beep_count(), 2);
}

TEST_F(ClipHistoryTest, TabsAndLineEndsAreCaptured) {
  CopyElsewhere("\t\r\n\t");
  ASSERT_EQ(history.ClipCount(), 1);
  // Cutting at the start stops once two characters are left: the tab and the CR go, the LF and the
  // last tab stay.
  EXPECT_EQ(history.ClipTitles()[0], "\n\t");
}

TEST_F(ClipHistoryTest, ChooseReportsAClipboardItCannotWrite) {
  CopyElsewhere("kept");
  CopyElsewhere("shown");
  os.SetClipboardFails(true);
  toolbar.clip_box.Choose(0);
  // A failed write beeps once, unlike a refused capture, which beeps twice.
  EXPECT_EQ(os.beep_count(), 1);
  ASSERT_EQ(os.message_boxes().size(), 1u);
  EXPECT_EQ(os.message_boxes()[0].style, mb::kOk | mb::kIconExclamation);
  // The viewer must not move on to the chosen entry when the clipboard did not take it.
  EXPECT_EQ(viewer.clip_text(), "shown");
}

TEST_F(ClipHistoryTest, ViewShowsAndExitOnlyHides) {
  // Nothing has been captured yet, so View must load the viewer itself and show it empty, centred
  // on the screen.
  history.View();
  EXPECT_TRUE(viewer.visible());
  EXPECT_FALSE(viewer.modal());
  EXPECT_EQ(viewer.title(), "Tovik");
  EXPECT_EQ(viewer.clip_text(), "");
  const Size screen = os.ScreenSize();
  EXPECT_EQ(viewer.place().left, (screen.width - viewer.place().width) / 2);
  EXPECT_EQ(viewer.place().top, (screen.height - viewer.place().height) / 2);

  CopyElsewhere("while shown");
  EXPECT_EQ(viewer.clip_text(), "while shown");

  // Exit hides the viewer without unloading it; that is why the text is still there when View
  // shows it again.
  viewer.exit_menu().Click();
  EXPECT_FALSE(viewer.visible());
  EXPECT_TRUE(viewer.loaded());
  history.View();
  EXPECT_TRUE(viewer.visible());
  EXPECT_EQ(viewer.clip_text(), "while shown");
}

TEST_F(ClipHistoryTest, PrintSendsTheWholeTextAsOneItem) {
  CopyElsewhere("line one\r\nline two");
  viewer.print_menu().Click();
  // The menu entry and the direct call must give equal documents, each with the text split at its
  // CR LF.
  history.PrintCurrent();
  ASSERT_EQ(os.documents().size(), 2u);
  EXPECT_EQ(os.documents()[0], (std::vector<std::string>{"line one", "line two"}));
  EXPECT_EQ(os.documents()[1], os.documents()[0]);
  EXPECT_TRUE(os.message_boxes().empty());
}

TEST_F(ClipHistoryTest, PrintWithNothingToPrintOrAFailingPrinter) {
  history.PrintCurrent();
  EXPECT_TRUE(os.documents().empty());
  // With nothing to print, not even an empty print job may be finished.
  EXPECT_EQ(std::count(os.journal().begin(), os.journal().end(), "EndDoc"), 0);

  CopyElsewhere("text");
  os.SetEndDocFails(true);
  history.PrintCurrent();
  ASSERT_EQ(os.message_boxes().size(), 1u);
  EXPECT_EQ(os.message_boxes()[0].text, "The text could not be printed.");
}

TEST(ViewClipWindow, TextAreaFollowsTheWindowSize) {
  FakePlatform os;
  ViewClip viewer(os);
  viewer.Show();
  const Rect designed = viewer.clip_text_control().place();
  EXPECT_EQ(designed.left, 0);
  EXPECT_EQ(designed.width, viewer.place().width);
  // As designed, the text area reaches the right and bottom edges of the window; only the strip
  // above designed.top is left out.
  EXPECT_EQ(designed.top + designed.height, viewer.place().height);

  viewer.Resize(9000, 6000);
  EXPECT_EQ(viewer.clip_text_control().place().width, 9000);
  // The top edge stays put and the height takes up the rest, so a window 6000 high gives 6000 less
  // designed.top.
  EXPECT_EQ(viewer.clip_text_control().place().height, 6000 - designed.top);

  // Dragged by the user in the real window, down to a tiny size.
  viewer.MovedByView({10, 20, 4000, 3000});
  EXPECT_EQ(viewer.clip_text_control().place().width, 4000);
  EXPECT_EQ(viewer.clip_text_control().place().height, 3000 - designed.top);
  viewer.MovedByView({10, 20, 100, 50});
  // The same subtraction holds at a tiny size; the expected height has no lower bound.
  EXPECT_EQ(viewer.clip_text_control().place().height, 50 - designed.top);
  // Print and Exit are the window's menu bar, not controls in its client area.
  EXPECT_EQ(viewer.print_menu().kind(), ControlKind::kMenu);
  EXPECT_EQ(viewer.exit_menu().kind(), ControlKind::kMenu);
}

TEST(ViewClipWindow, TextAreaPassesTheFocusOnAndUsesFixedsys) {
  FakePlatform os;
  ViewClip viewer(os);
  viewer.Show();
  viewer.clip_text_control().SetFocus();
  // The text area does not keep the focus it is given but hands it to the button.
  EXPECT_TRUE(viewer.focus_button().HasFocus());
  EXPECT_EQ(viewer.clip_text_control().font().name, "Fixedsys");
  EXPECT_TRUE(viewer.clip_text_control().multiline());
}

}  // namespace
}  // namespace tovik
