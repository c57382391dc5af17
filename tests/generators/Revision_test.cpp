/*
 * Runs the revision history window against a fake platform and checks what reaches the history
 * file, the settings, the clipboard and the printer. Loading settles which file is used, reads it
 * into Text2 and fills in the programmer and the date; Save appends an entry to the text in Text2,
 * writes it and closes the window. When the file cannot be read or written, Save leaves the file,
 * the programmer setting and the open window as they were. Tests click the controls by name and
 * read the fake's records afterwards.
 */
#include "generators/Revision.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "generators/RevisionHistory.h"
#include "tests/generators/GeneratorFixture.h"
#include "tests/generators/GoldenText.h"

namespace tovik {
namespace {

using testing::CrLfLines;
using testing::GoldenText;
using testing::MessageTexts;

constexpr const char* kIni = "c:\\tovik\\Tovik.INI";
// The history file sits in the current directory.
constexpr const char* kHistory = "c:\\project\\Revision.Hst";

class RevisionTest : public ::testing::Test {
 protected:
  RevisionTest() {
    platform_.MakeDirectory("c:\\project");
    platform_.SetCurrentDirectoryByTest("c:\\project");
    platform_.SetNow(1994, 9, 22, 15, 7, 5);
    platform_.PutFile(kIni, "[Settings]\r\nProgrammer=J. Smith\r\n");
    platform_.SetClipboardByUser("before");
  }
  Control& C(const std::string& name) { return testing::Get(form_, name); }
  // Goes through a whole save, from showing to the click on Save. After a success the window is
  // unloaded, so the next Show loads again.
  void SaveEntry(const std::string& changes) {
    form_.Show();
    C("MessageEdit").Type(changes);
    C("SSCommand3").Click();
  }
  // A missing file gives a marker text, which tells it apart from a history that exists but is
  // empty.
  std::string History() const { return platform_.FileBytes(kHistory).value_or("<missing>"); }

  FakePlatform platform_;
  SettingsFile settings_{platform_, kIni};
  Revision form_{platform_, settings_};
};

TEST_F(RevisionTest, LoadCreatesAMissingHistoryAndFillsTheBoxes) {
  form_.Show();
  EXPECT_EQ(form_.title(), "Revision History Tool");
  EXPECT_EQ(History(), "");
  EXPECT_EQ(C("Text2").text(), "");
  EXPECT_EQ(C("Text1").text(), "J. Smith");
  EXPECT_EQ(C("TitleEdit").text(), "09/22/94 3:07:05 pm");
  EXPECT_EQ(C("MessageEdit").text(), "");
  EXPECT_TRUE(platform_.message_boxes().empty());
}

TEST_F(RevisionTest, SaveIntoAnEmptyHistoryWritesTheDocumentedEntry) {
  SaveEntry("Added the report printing routine.\rCorrected the hours total.");
  EXPECT_EQ(History(), GoldenText("revision_one_entry.txt"));
  EXPECT_EQ(MessageTexts(platform_), std::vector<std::string>{"Revision has been recorded."});
  EXPECT_EQ(platform_.message_boxes()[0].style, 0);
  EXPECT_EQ(platform_.message_boxes()[0].title, "Tovik");
  EXPECT_FALSE(form_.loaded());
  // Written through a temporary file that is moved over the history.
  const auto& journal = platform_.journal();
  const auto write = std::find(journal.begin(), journal.end(),
                               "WriteTextFile(c:\\project\\Revision.Hst.tovik-tmp)");
  ASSERT_NE(write, journal.end());
  // Searching from the write onwards also proves the order: the replace must come after the
  // temporary file was written.
  EXPECT_NE(std::find(write, journal.end(),
                      "ReplaceFile(c:\\project\\Revision.Hst.tovik-tmp, "
                      "c:\\project\\Revision.Hst)"),
            journal.end());
  EXPECT_FALSE(platform_.FileExists(std::string(kHistory) + ".tovik-tmp"));
}

TEST_F(RevisionTest, EachShowingStartsAfreshAndAddsTheNextEntry) {
  SaveEntry("First");
  platform_.AdvanceMinutes(60);
  form_.Show();
  EXPECT_EQ(C("Text2").text(), History());
  EXPECT_EQ(C("MessageEdit").text(), "");
  EXPECT_EQ(C("TitleEdit").text(), "09/22/94 4:07:05 pm");
  C("Text1").SetText("");
  C("MessageEdit").Type("One\rTwo\rThree");
  C("SSCommand3").Click();
  // The empty programmer keeps its line, so the second entry has two empty lines before its
  // changes: one for the name and one that stands in each entry.
  EXPECT_EQ(History(),
            CrLfLines({"09/22/94 3:07:05 pm", "J. Smith", "", "First", kRevisionRule,
                       "09/22/94 4:07:05 pm", "", "", "One", "Two", "Three", kRevisionRule}));
  // The programmer box is written back, empty or not.
  EXPECT_EQ(platform_.GetProfileString("Settings", "Programmer", "?", kIni), "");
}

TEST_F(RevisionTest, SaveWritesTheHistoryAsEditedInTheWindow) {
  platform_.PutFile(kHistory, "old line\r\n");
  form_.Show();
  // The entry is appended to the text in the box and not to the file read anew, so the edit
  // replaces the old line.
  C("Text2").SetText("edited line\r\n");
  C("MessageEdit").Type("x");
  C("SSCommand3").Click();
  EXPECT_EQ(History().substr(0, 13), "edited line\r\n");
}

TEST_F(RevisionTest, SaveWithoutChangesIsRefused) {
  form_.Show();
  // Counted after Show, because loading has just created the missing history and that must not
  // count against Save.
  const int writes = platform_.write_text_count();
  C("SSCommand3").Click();
  EXPECT_EQ(MessageTexts(platform_), std::vector<std::string>{"You must first enter a comment"});
  EXPECT_EQ(platform_.write_text_count(), writes);
  EXPECT_TRUE(form_.visible());
}

TEST_F(RevisionTest, AFailedSettingsWriteIsReportedAndTheEntryStillSaved) {
  platform_.SetProfileWritesFail(true);
  SaveEntry("Change");
  // The settings error comes first and does not stop the save, which reports success in the second
  // box.
  ASSERT_EQ(platform_.message_boxes().size(), 2u);
  EXPECT_EQ(platform_.message_boxes()[0].text, "Error updating INI file!");
  EXPECT_EQ(platform_.message_boxes()[0].style, 16);
  EXPECT_EQ(platform_.message_boxes()[0].title, "ERROR!");
  EXPECT_EQ(platform_.message_boxes()[1].text, "Revision has been recorded.");
  EXPECT_NE(History().find("Change\r\n"), std::string::npos);
}

TEST_F(RevisionTest, CharactersTheHistoryCannotHoldAreSavedAsQuestionMarksAndTold) {
  form_.Show();
  C("Text1").SetText("\xC5\x81ukasz");         // "Łukasz": not in the code page
  C("MessageEdit").Type("Caf\xC3\xA9 fixed");  // "é" is
  C("SSCommand3").Click();
  // The two bytes of the first letter become a single question mark, while the accented e comes
  // back as its two UTF-8 bytes.
  EXPECT_NE(History().find("\r\n?ukasz\r\n\r\nCaf\xC3\xA9 fixed\r\n"), std::string::npos)
      << History();
  const std::vector<std::string> texts = MessageTexts(platform_);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_NE(texts[0].find("saved as \"?\""), std::string::npos) << texts[0];
  EXPECT_EQ(texts[1], "Revision has been recorded.");
}

TEST_F(RevisionTest, AFailedWriteKeepsTheHistoryAndTheWindow) {
  const std::string before = GoldenText("revision_one_entry.txt");
  platform_.PutFile(kHistory, before);
  form_.Show();
  C("Text1").SetText("Somebody Else");
  C("MessageEdit").Type("Lost?");
  // The write breaks off part way. Since it goes to the temporary file, the history stays whole,
  // and the temporary file is removed as well.
  platform_.FailNextWriteAfter(10);
  C("SSCommand3").Click();
  EXPECT_EQ(History(), before);
  EXPECT_EQ(platform_.GetProfileString("Settings", "Programmer", "?", kIni), "J. Smith")
      << "a revision that is not recorded changes no setting";
  ASSERT_EQ(platform_.message_boxes().size(), 1u);
  EXPECT_NE(platform_.message_boxes()[0].text.find("not recorded"), std::string::npos);
  EXPECT_TRUE(form_.visible());
  EXPECT_EQ(C("MessageEdit").text(), "Lost?");
  EXPECT_FALSE(platform_.FileExists(std::string(kHistory) + ".tovik-tmp"));
}

TEST_F(RevisionTest, AnUnreadableHistoryIsReportedAndNeverOverwritten) {
  platform_.PutFile(kHistory, "precious\r\n");
  // The file exists and has text, yet reading it fails. Text2 is then empty, and saving that would
  // wipe the history, so Save has to refuse.
  platform_.RefuseReads(kHistory);
  form_.Show();
  ASSERT_EQ(platform_.message_boxes().size(), 1u);
  EXPECT_NE(platform_.message_boxes()[0].text.find("c:\\project\\Revision.Hst"), std::string::npos);
  EXPECT_EQ(C("Text2").text(), "");
  C("Text1").SetText("Somebody Else");
  C("MessageEdit").Type("Change");
  C("SSCommand3").Click();
  EXPECT_EQ(History(), "precious\r\n");
  EXPECT_EQ(platform_.GetProfileString("Settings", "Programmer", "?", kIni), "J. Smith")
      << "a refused revision changes no setting";
  // One box comes from loading and one from the refused Save; Copy below adds the third.
  EXPECT_EQ(platform_.message_boxes().size(), 2u);
  EXPECT_TRUE(form_.visible());
  C("SSCommand4").Click();  // Copy cannot read it either
  EXPECT_EQ(platform_.message_boxes().size(), 3u);
  EXPECT_EQ(platform_.clipboard(), "before");
}

TEST_F(RevisionTest, AHistoryThatCannotBeCreatedIsReported) {
  // With the folder closed to writes, loading cannot create the file and says so; Save then
  // reports a second time and keeps the window open.
  platform_.RefuseWrites("c:\\project");
  form_.Show();
  EXPECT_EQ(platform_.message_boxes().size(), 1u);
  EXPECT_FALSE(platform_.FileExists(kHistory));
  C("MessageEdit").Type("Change");
  C("SSCommand3").Click();
  EXPECT_EQ(platform_.message_boxes().size(), 2u);
  EXPECT_TRUE(form_.visible());
}

TEST_F(RevisionTest, CopyTakesTheFileAsComments) {
  SaveEntry("One change");
  form_.Show();
  // Copy reads the file again, so text typed in the box without saving must not turn up on the
  // clipboard.
  C("Text2").SetText("typed but not saved");
  C("SSCommand4").Click();
  EXPECT_EQ(platform_.clipboard(),
            CrLfLines({"' 09/22/94 3:07:05 pm", "' J. Smith", "' ", "' One change",
                       "' --------------------------------"}));
  EXPECT_EQ(MessageTexts(platform_).back(),
            "Revision History Text has been copied to the clipboard.");
  EXPECT_TRUE(form_.visible());
}

TEST_F(RevisionTest, PrintAsksFirstAndPrintsTheShownHistory) {
  platform_.PutFile(kHistory, "a\r\n\r\nb\r\n");
  form_.Show();
  // The answers are used in order: the first click is cancelled and prints nothing, the second
  // goes ahead.
  platform_.AnswerMessageBoxes({answer::kCancel, answer::kOk});
  C("SSCommand1").Click();
  EXPECT_TRUE(platform_.documents().empty());
  C("SSCommand1").Click();
  ASSERT_EQ(platform_.message_boxes().size(), 2u);
  EXPECT_EQ(platform_.message_boxes()[0].text, "Make sure printer is ready and click on OK.");
  EXPECT_EQ(platform_.message_boxes()[0].style, 49);
  EXPECT_EQ(platform_.message_boxes()[0].title, "Tovik");
  ASSERT_EQ(platform_.documents().size(), 1u);
  // A document is recorded as its list of lines; the empty line is kept and the last CR LF adds no
  // further line.
  EXPECT_EQ(platform_.documents()[0], (std::vector<std::string>{"a", "", "b"}));
}

TEST_F(RevisionTest, AFailedPrintIsReported) {
  form_.Show();
  platform_.SetEndDocFails(true);
  C("SSCommand1").Click();
  // The printer question is the first box and the failure the second.
  EXPECT_EQ(platform_.message_boxes().size(), 2u);
  EXPECT_TRUE(form_.visible());
}

// Both ways out unload the form, so the next Show starts with an empty changes box and nothing
// reaches the file.
TEST_F(RevisionTest, CancelAndCloseDiscardTheChanges) {
  platform_.PutFile(kHistory, "kept\r\n");
  form_.Show();
  C("MessageEdit").Type("Never saved");
  C("ExitCtl").Click();
  EXPECT_FALSE(form_.loaded());
  form_.Show();
  EXPECT_EQ(C("MessageEdit").text(), "");
  form_.CloseRequested();
  EXPECT_FALSE(form_.loaded());
  EXPECT_EQ(History(), "kept\r\n");
}

// The window is modeless: Open Project can choose another project (and move
// the current folder) while it is open. The history loaded for one project
// is saved, copied and named for that project only.
TEST_F(RevisionTest, TheHistoryFileIsFixedWhenTheWindowLoads) {
  const std::string a_history = "c:\\a\\Revision.Hst";
  const std::string b_history = "c:\\b\\Revision.Hst";
  platform_.PutFile(a_history, "A's history\r\n");
  platform_.PutFile(b_history, "B's history\r\n");
  platform_.PutFile(kHistory, "start-up folder\r\n");
  const struct {
    const char* name;
    bool by_folder;  // true: through SetHistoryFolder; false: the current folder
  } cases[] = {{"the project's folder", true}, {"the current folder", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string project = "c:\\a\\A.MAK";
    Revision form(platform_, settings_);
    // The callback captures project by reference, so it would return c:\b once the variable
    // changes below. The form must have kept the folder from Show.
    if (c.by_folder) form.SetHistoryFolder([&] { return Revision::FolderOf(project); });
    // Set after the form is built: on the second pass the form is created while c:\b from the
    // first pass is still current, and it has to take c:\a at Show. Without a callback it is
    // therefore the folder at loading that counts, not the one at creation.
    platform_.SetCurrentDirectoryByTest("c:\\a");
    form.Show();
    EXPECT_EQ(form.history_path(), a_history);
    EXPECT_EQ(testing::Get(form, "Text2").text(), "A's history\r\n");
    project = "c:\\b\\B.MAK";  // Open Project chose B meanwhile
    platform_.SetCurrentDirectoryByTest("c:\\b");
    testing::Get(form, "SSCommand4").Click();
    EXPECT_EQ(platform_.clipboard(), "' A's history\r\n");
    testing::Get(form, "MessageEdit").Type("Fixed A");
    testing::Get(form, "SSCommand3").Click();
    EXPECT_FALSE(form.loaded());
    EXPECT_NE(platform_.FileBytes(a_history)->find("Fixed A\r\n"), std::string::npos);
    EXPECT_EQ(platform_.FileBytes(b_history), "B's history\r\n");
    // Puts A's file back, since the second pass compares it with the same text.
    platform_.PutFile(a_history, "A's history\r\n");
  }
  EXPECT_EQ(platform_.FileBytes(kHistory), "start-up folder\r\n");
}

TEST_F(RevisionTest, BeforeAnyProjectTheHistoryLivesInTheStartUpFolder) {
  platform_.PutFile(kHistory, "start-up folder\r\n");
  Revision form(platform_, settings_);  // created at start-up, in c:\project
  // An empty answer from the callback means no project yet. The form then falls back to the folder
  // that was current when it was created, c:\project, and not to c:\elsewhere where it is shown.
  form.SetHistoryFolder([] { return std::string(); });
  platform_.MakeDirectory("c:\\elsewhere");
  platform_.SetCurrentDirectoryByTest("c:\\elsewhere");
  form.Show();
  EXPECT_EQ(form.history_path(), kHistory);
  EXPECT_EQ(testing::Get(form, "Text2").text(), "start-up folder\r\n");
  EXPECT_EQ(Revision::FolderOf("d:\\vb\\a.mak"), "d:\\vb");
  // Without a backslash there is no folder part, and an empty folder leads to the fallback tested
  // above.
  EXPECT_EQ(Revision::FolderOf("a.mak"), "");
}

}  // namespace
}  // namespace tovik
