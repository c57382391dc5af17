/*
 * Drives the backup window through its controls and checks what reaches the platform: files
 * written, archiver command lines, message boxes, captions and the mouse pointer. The usual path
 * is Show, a project chosen in the source list, a target path in its box, then Copy or Archive,
 * which go through the files listed in the project. Both unload the window when they finish, so a
 * test that goes on has to call Show again. Some later tests act from inside the platform's hooks,
 * while a run is being waited for, and the last two run the window within the whole App.
 */
#include "backup/OpenFile.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/fake/FakePlatform.h"
#include "tests/shell/ShellFixture.h"

namespace tovik {
namespace {

// A bare form with nothing but a window name. OpenFile gets it by reference and sets its caption
// and visibility, which the tests read back.
class WaitForm final : public Form {
 public:
  explicit WaitForm(Platform& platform) : Form(platform, "WaitWindow") {}
};

// The project's path in capitals, as the window writes it into the source file box; it names the
// same file as the mixed-case path in SetUp.
constexpr const char* kProject = "C:\\VB\\PROJ\\TIMER.MAK";

class OpenFileTest : public ::testing::Test {
 protected:
  // The files and the current directory have to be in place before Show, because loading the
  // window fills its lists from them. The listing mixes a file beside the project, one in a
  // subfolder, a custom control elsewhere and lines that are to be ignored.
  void SetUp() override {
    fake_.PutFile("c:\\vb\\proj\\TIMER.MAK",
                  "FORM1.FRM\r\n"
                  "C:\\WINDOWS\\SYSTEM32\\GRID.VBX\r\n"
                  "MODULE1.BAS\r\n"
                  "form3.frm\r\n"  // lower case: not recognised
                  "SUB\\FORM2.FRM\r\n"
                  "ProjWinSize=152,402,248,215\r\n");
    fake_.PutFile("c:\\vb\\proj\\FORM1.FRM", "form one");
    fake_.PutFile("c:\\vb\\proj\\MODULE1.BAS", "module");
    fake_.PutFile("c:\\vb\\proj\\form3.frm", "not listed");
    fake_.PutFile("c:\\vb\\proj\\SUB\\FORM2.FRM", std::string(30000, 'b'));
    fake_.PutFile("c:\\windows\\system32\\GRID.VBX", "grid");
    fake_.PutFile("c:\\vb\\proj\\OTHER.MAK", "");
    fake_.AddDrive("a:");
    fake_.MakeDirectory("a:\\backup");
    fake_.SetCurrentDirectoryByTest("c:\\vb\\proj");
    window_.Show();
  }

  // Chooses the project in the file list and the target folder in the box.
  void ChooseProjectAndTarget(const std::string& target = "A:\\BACKUP") {
    const auto& names = window_.source_files().items();
    const auto found = std::find(names.begin(), names.end(), "TIMER.MAK");
    // A failed ASSERT returns from this helper only; the calling test would go on with no project
    // chosen.
    ASSERT_NE(found, names.end());
    window_.source_files().Choose(static_cast<int>(found - names.begin()));
    window_.target_path_box().SetText(target);
  }

  // rfind with position 0 can match at the start of the line only, so this is a prefix test.
  // "OpenBinary" therefore catches reads and writes, "OpenBinaryWrite" just the writes.
  std::vector<std::string> JournalOf(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const std::string& line : fake_.journal()) {
      if (line.rfind(prefix, 0) == 0) out.push_back(line);
    }
    return out;
  }

  // Gives the texts of the whole history, oldest first. Nothing here clears it, so a test that
  // makes several calls looks at back() or expects the full list.
  std::vector<std::string> Messages() const {
    std::vector<std::string> out;
    for (const auto& box : fake_.message_boxes()) out.push_back(box.text);
    return out;
  }

  // Members are built in the order of their declaration: the platform, then the current directory,
  // then the two windows. Moving started_in_project_ below window_ would let the window take
  // another folder as its start.
  FakePlatform fake_;
  // The program starts in the project's folder: the window keeps it as its start.
  const bool started_in_project_ = [this] {
    fake_.SetCurrentDirectoryByTest("c:\\vb\\proj");
    return true;
  }();
  WaitForm wait_{fake_};
  std::string opened_project_;
  // The callback reads opened_project_ when it is called, so a test can change the string later
  // and see the effect at the next Show.
  OpenFile window_{fake_, wait_, [this] { return opened_project_; }};
};

TEST_F(OpenFileTest, LoadStartsAtTheStartUpFolderAndTheListsFillTheBoxes) {
  EXPECT_EQ(window_.title(), "Tovik");
  EXPECT_EQ(window_.source_dir().dir_path(), "c:\\vb\\proj");
  EXPECT_EQ(window_.source_files().items(), (std::vector<std::string>{"OTHER.MAK", "TIMER.MAK"}));
  EXPECT_EQ(window_.source_file_box().text(), "*.Mak");
  EXPECT_EQ(window_.target_path_box().text(), "c:\\vb\\proj");
  EXPECT_EQ(window_.make_dir_box().text(), "c:\\vb\\proj");
  EXPECT_FALSE(window_.include_vbx().checked());
  // The window is centred: the left edge is half of the width the screen has to spare.
  EXPECT_EQ(window_.place().left, (fake_.ScreenSize().width - window_.place().width) / 2);

  // A file chosen fills the box with its full path in capitals.
  window_.source_files().Choose(1);
  EXPECT_EQ(window_.source_file_box().text(), kProject);
  // Another source folder changes the file list.
  window_.source_dir().Choose(1);  // "vb"
  // Choose alone only marks the entry; the double click opens it. The folder "vb" holds no project
  // files of its own, so the file list becomes empty.
  window_.source_dir().DoubleClick();
  EXPECT_TRUE(window_.source_files().items().empty());
  // The target folder fills the target path box and the make-directory box.
  window_.target_dir().Choose(3);  // "SUB", below c:\vb\proj
  window_.target_dir().DoubleClick();
  EXPECT_EQ(window_.target_path_box().text(), "c:\\vb\\proj\\SUB");
  EXPECT_EQ(window_.make_dir_box().text(), "c:\\vb\\proj\\SUB");
  // A readable drive moves the target side to its root.
  window_.target_drive().SetDrive("a:");
  EXPECT_EQ(window_.target_dir().dir_path(), "a:\\");
  EXPECT_EQ(window_.target_path_box().text(), "a:\\");

  // Typed letters become capitals in both boxes.
  window_.source_file_box().SetText("");
  // Type goes through the box's key handling, unlike SetText, which puts the text in as it stands.
  // The box is emptied first so that the result is just the typed text.
  window_.source_file_box().Type("c:\\x.mak");
  EXPECT_EQ(window_.source_file_box().text(), "C:\\X.MAK");
  window_.make_dir_box().SetText("");
  window_.make_dir_box().Type("a:\\new");
  EXPECT_EQ(window_.make_dir_box().text(), "A:\\NEW");
  EXPECT_TRUE(fake_.message_boxes().empty());
}

TEST_F(OpenFileTest, TheListsStartAtTheOpenedProjectsFolderElseWhereTheProgramStarted) {
  // Unloading first matters: the start folder is worked out when the window loads, and a window
  // that is merely hidden would keep its old lists.
  window_.Unload();
  // "Create" has moved the current directory since the start.
  fake_.SetCurrentDirectoryByTest("a:\\backup");
  window_.Show();
  EXPECT_EQ(window_.source_dir().dir_path(), "c:\\vb\\proj");
  EXPECT_EQ(window_.target_dir().dir_path(), "c:\\vb\\proj");

  fake_.MakeDirectory("c:\\work\\other");
  // The first project's folder exists and is used. The second one's does not, so the lists fall
  // back to the folder the program started in, not to a:\backup, the current directory at that
  // moment.
  for (const auto& [project, folder] : std::vector<std::pair<std::string, std::string>>{
           {"C:\\WORK\\OTHER\\B.MAK", "c:\\WORK\\OTHER"}, {"C:\\GONE\\B.MAK", "c:\\vb\\proj"}}) {
    SCOPED_TRACE(project);
    window_.Unload();
    opened_project_ = project;
    window_.Show();
    EXPECT_EQ(window_.source_dir().dir_path(), folder);
    EXPECT_EQ(window_.target_path_box().text(), folder);
    EXPECT_EQ(window_.source_drive().drive(), "c:");
  }
}

// The difference lies in loaded(): a hidden window keeps its controls and shows them again
// unchanged, while an unloaded one is filled anew by Show, with "*.Mak" in the source box and the
// check box cleared.
TEST_F(OpenFileTest, CancelOnlyHidesWhileCopyAndArchiveUnloadSoTheNextShowStartsAfresh) {
  window_.source_files().Choose(1);
  window_.include_vbx().SetChecked(true);
  window_.Find("Cancel")->Click();
  EXPECT_FALSE(window_.visible());
  ASSERT_TRUE(window_.loaded());
  window_.Show();
  EXPECT_EQ(window_.source_file_box().text(), kProject);
  EXPECT_TRUE(window_.include_vbx().checked());

  window_.target_path_box().SetText("A:\\BACKUP");
  window_.Copy();
  ASSERT_FALSE(window_.loaded());
  window_.Show();
  EXPECT_EQ(window_.source_file_box().text(), "*.Mak");
  EXPECT_FALSE(window_.include_vbx().checked());
  EXPECT_EQ(window_.target_path_box().text(), "c:\\vb\\proj");
}

TEST_F(OpenFileTest, ADriveThatCannotBeReadSaysSoAndTheListsCarryOnAsTheyWere) {
  fake_.AddDrive("b:");
  fake_.SetDriveUnreadable("b:");
  window_.target_path_box().SetText("A:\\BACKUP");
  // SetDrive returns true even for the unreadable drive, yet drive() gives c: right afterwards, so
  // the return value does not tell whether the change was kept. Both sides show the same message,
  // one for each attempt.
  for (Control* drive : {&window_.source_drive(), &window_.target_drive()}) {
    ASSERT_TRUE(drive->SetDrive("b:"));
    EXPECT_EQ(drive->drive(), "c:");
  }
  EXPECT_EQ(Messages(), (std::vector<std::string>{"Cannot Access Drive..Try Another",
                                                  "Cannot Access Drive..Try Another"}));
  EXPECT_EQ(fake_.message_boxes()[0].style, mb::kOk);
  EXPECT_EQ(window_.source_dir().dir_path(), "c:\\vb\\proj");
  EXPECT_EQ(window_.source_files().items().size(), 2u);
  EXPECT_EQ(window_.target_dir().dir_path(), "c:\\vb\\proj");
  // The typed target survives: a failed drive change must not refill the box from the folder list.
  EXPECT_EQ(window_.target_path_box().text(), "A:\\BACKUP");
}

TEST_F(OpenFileTest, CopyPutsTheProjectAndItsFilesFlatInTheTargetInListOrder) {
  // The order matters: the target folder is shared by both passes, so a first pass with custom
  // controls would leave GRID.VBX there and break the check that it is absent. The passes also
  // differ in the final backslash of the target, which must not change the paths written.
  for (bool include_vbx : {false, true}) {
    SCOPED_TRACE(include_vbx);
    fake_.ClearJournal();
    window_.Show();
    ChooseProjectAndTarget(include_vbx ? "A:\\BACKUP\\" : "A:\\BACKUP");
    window_.include_vbx().SetChecked(include_vbx);
    window_.Copy();
    std::vector<std::string> expected{
        "OpenBinaryWrite(a:\\BACKUP\\TIMER.MAK)", "OpenBinaryWrite(a:\\BACKUP\\FORM1.FRM)",
        "OpenBinaryWrite(a:\\BACKUP\\MODULE1.BAS)", "OpenBinaryWrite(a:\\BACKUP\\FORM2.FRM)"};
    // The project file itself is written first and FORM1.FRM second, so GRID.VBX, the second line
    // of the listing, belongs at index 2.
    if (include_vbx) expected.insert(expected.begin() + 2, "OpenBinaryWrite(a:\\BACKUP\\GRID.VBX)");
    EXPECT_EQ(JournalOf("OpenBinaryWrite"), expected);
    for (const char* name : {"TIMER.MAK", "FORM1.FRM", "MODULE1.BAS", "SUB\\FORM2.FRM"}) {
      // For a name without a backslash rfind gives npos, and npos + 1 wraps to 0, so the whole
      // name is kept. For SUB\FORM2.FRM it gives 3, and the name starts at 4.
      const std::string file_name = std::string(name).substr(std::string(name).rfind('\\') + 1);
      EXPECT_EQ(fake_.FileBytes("a:\\backup\\" + file_name),
                fake_.FileBytes(std::string("c:\\vb\\proj\\") + name));
    }
    EXPECT_EQ(fake_.FileExists("a:\\backup\\GRID.VBX"), include_vbx);
    EXPECT_FALSE(fake_.FileExists("a:\\backup\\form3.frm"));
    EXPECT_EQ(wait_.title(), "Copying Files....");
    EXPECT_FALSE(wait_.visible());
    EXPECT_EQ(fake_.mouse_pointer(), MousePointer::kDefault);
    EXPECT_FALSE(window_.loaded());
    EXPECT_TRUE(fake_.message_boxes().empty());
  }
}

TEST_F(OpenFileTest, CopyStopsWithItsMessagesWhereSomethingIsMissing) {
  // No file chosen: the window stays, nothing is copied.
  window_.Copy();
  EXPECT_EQ(Messages(), (std::vector<std::string>{"Please specify a file."}));
  EXPECT_TRUE(window_.loaded());
  // No target path: the window is unloaded.
  ChooseProjectAndTarget("");
  window_.Copy();
  EXPECT_EQ(Messages().back(), "Please Specify a Path");
  EXPECT_FALSE(window_.loaded());
  // Not even the project file was opened: the target is checked before any reading.
  EXPECT_TRUE(JournalOf("OpenBinary").empty());
  EXPECT_EQ(fake_.mouse_pointer(), MousePointer::kDefault);

  // A project file that cannot be read: OK keeps the window, Cancel unloads it.
  fake_.RefuseReads("c:\\vb\\proj\\TIMER.MAK");
  // The loop variable has the same name as the namespace. A name before :: is looked up among
  // namespaces and types only, so answer::kOk still finds the constant inside the loop.
  for (int answer : {answer::kOk, answer::kCancel}) {
    window_.Show();
    ChooseProjectAndTarget();
    fake_.AnswerMessageBox(answer);
    window_.Copy();
    EXPECT_EQ(fake_.message_boxes().back().text, "Error copying C:\\VB\\PROJ\\TIMER.MAK\r");
    EXPECT_EQ(fake_.message_boxes().back().style, mb::kOkCancel);
    EXPECT_EQ(window_.loaded(), answer == answer::kOk);
    EXPECT_FALSE(wait_.visible());
  }
  // Enter in the source file box is Copy.
  window_.Show();
  // The Cancel pass unloaded the window, so this Show starts with no project chosen, and Enter
  // runs into the same message as the first Copy.
  window_.source_file_box().Type("\r");
  EXPECT_EQ(Messages().back(), "Please specify a file.");
}

// Copy and Archive take the project and the target alike, and stop alike.
TEST_F(OpenFileTest, CopyAndArchiveStopBeforeAnythingWithoutAFullProjectPathAndTarget) {
  // One row is one faulty input. A bad target unloads the window, whereas a bad source asks with
  // OK and Cancel, and the OK given below keeps it loaded.
  struct Case {
    const char* what;
    const char* current_directory;
    const char* source;
    const char* target;
    bool unreadable;
    std::string message;
    bool stays_loaded;
  };
  const std::string error_copying = "Error copying ";
  const std::vector<Case> cases{
      {"empty target", "c:\\vb\\proj", kProject, "", false, "Please Specify a Path", false},
      {"relative target", "a:\\", kProject, "BACKUP", false, "Please Specify a Path", false},
      {"drive-relative target", "a:\\", kProject, "A:BACKUP", false, "Please Specify a Path",
       false},
      {"rooted target without a drive", "a:\\", kProject, "\\BACKUP", false,
       "Please Specify a Path", false},
      {"relative source", "c:\\vb", "PROJ\\TIMER.MAK", "A:\\BACKUP", false,
       error_copying + "PROJ\\TIMER.MAK\r", true},
      {"source without a backslash", "c:\\vb\\proj", "TIMER.MAK", "A:\\BACKUP", false,
       error_copying + "TIMER.MAK\r", true},
      {"unreadable project", "c:\\vb\\proj", kProject, "A:\\BACKUP", true,
       error_copying + kProject + "\r", true},
  };
  for (const bool archive : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(archive ? "Archive: " : "Copy: ") + c.what);
      FakePlatform fake;
      fake.PutFile("c:\\vb\\proj\\TIMER.MAK", "FORM1.FRM\r\n");
      fake.PutFile("c:\\vb\\proj\\FORM1.FRM", "form one");
      fake.AddDrive("a:");
      fake.MakeDirectory("a:\\backup");
      if (c.unreadable) fake.RefuseReads("c:\\vb\\proj\\TIMER.MAK");
      WaitForm wait(fake);
      OpenFile window(fake, wait);
      window.Show();
      fake.SetCurrentDirectoryByTest(c.current_directory);
      window.source_file_box().SetText(c.source);
      window.target_path_box().SetText(c.target);
      // Archive asks for a name before it checks anything, so an answer has to be ready.
      fake.ScriptInputBox("TIMER");
      fake.AnswerMessageBox(answer::kOk);
      archive ? window.Archive() : window.Copy();

      ASSERT_EQ(fake.message_boxes().size(), 1u);
      EXPECT_EQ(fake.message_boxes()[0].text, c.message);
      EXPECT_EQ(window.loaded(), c.stays_loaded);
      EXPECT_TRUE(fake.started_programs().empty());
      // The target folder exists, so a file copied too early would be found here.
      EXPECT_FALSE(fake.FileExists("a:\\backup\\TIMER.MAK"));
      EXPECT_FALSE(fake.FileExists("a:\\backup\\FORM1.FRM"));
      EXPECT_FALSE(wait.visible());
      EXPECT_EQ(fake.mouse_pointer(), MousePointer::kDefault);
    }
  }
}

// A failed file does not stop the copy: MISSING.FRM is noted, the later lines are still copied,
// and one message at the end covers both the failures and the colliding names.
TEST_F(OpenFileTest, CopyTellsAtTheEndWhatFailedAndWhichNamesCollided) {
  fake_.PutFile("c:\\vb\\proj\\TIMER.MAK",
                "FORM1.FRM\r\nMISSING.FRM\r\nSUB\\FORM1.FRM\r\nMODULE1.BAS\r\n");
  fake_.PutFile("c:\\vb\\proj\\SUB\\FORM1.FRM", "the other form one");
  ChooseProjectAndTarget();
  window_.Copy();
  // The rest was copied all the same; the later FORM1.FRM is the one kept.
  EXPECT_EQ(fake_.FileBytes("a:\\backup\\MODULE1.BAS"), "module");
  EXPECT_EQ(fake_.FileBytes("a:\\backup\\FORM1.FRM"), "the other form one");
  ASSERT_EQ(fake_.message_boxes().size(), 1u);
  const std::string& text = fake_.message_boxes()[0].text;
  EXPECT_NE(text.find("C:\\VB\\PROJ\\MISSING.FRM (error 2)"), std::string::npos) << text;
  EXPECT_NE(text.find("more than one folder"), std::string::npos) << text;
  EXPECT_NE(text.find("\r\nFORM1.FRM"), std::string::npos) << text;
  // Files that went well are not mentioned.
  EXPECT_EQ(text.find("MODULE1"), std::string::npos) << text;
  EXPECT_EQ(fake_.message_boxes()[0].style, mb::kOk | mb::kIconExclamation);
}

// TIMER.MAK, FORM1.FRM and MODULE1.BAS have themselves as destination. Opening such a file for
// writing before it was read would empty it, so their contents are checked after the copy.
TEST_F(OpenFileTest, CopyIntoTheProjectsOwnFolderLeavesEveryFileWhole) {
  ChooseProjectAndTarget("C:\\VB\\PROJ");
  window_.Copy();
  EXPECT_EQ(fake_.FileBytes("c:\\vb\\proj\\FORM1.FRM"), "form one");
  EXPECT_EQ(fake_.FileBytes("c:\\vb\\proj\\TIMER.MAK")->substr(0, 9), "FORM1.FRM");
  // FORM2.FRM came from SUB and is a new file here.
  EXPECT_EQ(fake_.FileBytes("c:\\vb\\proj\\FORM2.FRM"), std::string(30000, 'b'));
  EXPECT_TRUE(fake_.message_boxes().empty());
}

// With a foreign target the later file of a name wins, but here the destination is itself one of
// the project's files. Both orders are tried: in the first the subfolder's form comes after the
// file it would replace, in the second before it, when the project's own line has not been
// reached.
TEST_F(OpenFileTest, CopyIntoTheProjectsFolderNeverReplacesAProjectFileWithAnotherOfItsName) {
  fake_.PutFile("c:\\vb\\proj\\SUB\\FORM1.FRM", "the other form one");
  for (const char* listing :
       {"FORM1.FRM\r\nSUB\\FORM1.FRM\r\n", "SUB\\FORM1.FRM\r\nFORM1.FRM\r\n"}) {
    SCOPED_TRACE(listing);
    fake_.PutFile("c:\\vb\\proj\\TIMER.MAK", listing);
    window_.Show();
    ChooseProjectAndTarget("C:\\VB\\PROJ");
    // The history of boxes grows over both passes, so the new message is counted from here.
    const std::size_t boxes_before = fake_.message_boxes().size();
    window_.Copy();
    EXPECT_EQ(fake_.FileBytes("c:\\vb\\proj\\FORM1.FRM"), "form one");
    EXPECT_EQ(fake_.FileBytes("c:\\vb\\proj\\SUB\\FORM1.FRM"), "the other form one");
    ASSERT_EQ(fake_.message_boxes().size(), boxes_before + 1);
    const std::string& text = fake_.message_boxes().back().text;
    EXPECT_NE(text.find("C:\\VB\\PROJ\\SUB\\FORM1.FRM not copied"), std::string::npos) << text;
  }
}

// The three lines all resolve to c:\vb\proj\FORM1.FRM, since "SUB\.." cancels out and "." adds
// nothing. Comparing them as plain text would report a clash of one file with itself.
TEST_F(OpenFileTest, TwoSpellingsOfOneFileAreNoCollision) {
  fake_.PutFile("c:\\vb\\proj\\TIMER.MAK",
                "FORM1.FRM\r\nSUB\\..\\FORM1.FRM\r\nc:\\vb\\proj\\.\\FORM1.FRM\r\n");
  ChooseProjectAndTarget();
  window_.Copy();
  EXPECT_EQ(fake_.FileBytes("a:\\backup\\FORM1.FRM"), "form one");
  EXPECT_TRUE(fake_.message_boxes().empty());
}

TEST_F(OpenFileTest, CreateMakesTheFolderPathOfItsBox) {
  window_.make_dir_box().SetText("");
  // The final \r is Enter, which starts the creation from within the box. The folder is made from
  // the text after it was turned into capitals, hence NEW.
  window_.make_dir_box().Type("a:\\backup\\new\r");
  EXPECT_TRUE(fake_.DirectoryExists("a:\\backup\\NEW"));
  EXPECT_EQ(fake_.CurrentDirectory(), "a:\\BACKUP\\NEW");
  EXPECT_EQ(window_.make_dir_box().text(), "A:\\BACKUP\\NEW");  // Enter was consumed
  // Without a drive letter the path is refused. The list below holds this one message, so the
  // first creation showed none.
  window_.make_dir_box().SetText("NOWHERE");
  window_.Find("Create")->Click();
  EXPECT_EQ(Messages(), (std::vector<std::string>{
                            "Error While Attempting to Create Directories on Destination Drive."}));
}

TEST_F(OpenFileTest, ArchiveRunsTheArchiverOncePerFileWaitingForEachThenMakesItSelfExtracting) {
  ChooseProjectAndTarget();
  window_.include_vbx().SetChecked(true);
  fake_.ScriptInputBox("TIMER");
  std::vector<std::string> captions;
  // Called while the window waits for a run, which is the moment to see the caption a user would
  // see. After Archive the wait window is already hidden and just the last caption is left.
  fake_.on_wait_for_process = [&](ProcessId) {
    captions.push_back(wait_.visible() ? wait_.title() : "(hidden)");
  };
  fake_.ClearJournal();
  window_.Find("Archive")->Click();

  ASSERT_EQ(fake_.input_boxes().size(), 1u);
  EXPECT_EQ(fake_.input_boxes()[0].prompt,
            "Enter up to an 8 character archive name.  Do not add an extension.");
  EXPECT_EQ(fake_.input_boxes()[0].default_text, "");
  // Starts and waits are taken from the one journal, so their order relative to each other is
  // kept. Two starts in a row would mean that a run began before the previous one had ended.
  const std::vector<std::string> runs = [&] {
    std::vector<std::string> out;
    for (const std::string& line : fake_.journal()) {
      if (line.rfind("StartProcess", 0) == 0 || line.rfind("WaitForProcess", 0) == 0) {
        out.push_back(line);
      }
    }
    return out;
  }();
  EXPECT_EQ(runs, (std::vector<std::string>{
                      "StartProcess(LHA a A:\\BACKUP\\TIMER C:\\VB\\PROJ\\FORM1.FRM)",
                      "WaitForProcess(1)",
                      "StartProcess(LHA a A:\\BACKUP\\TIMER C:\\WINDOWS\\SYSTEM32\\GRID.VBX)",
                      "WaitForProcess(2)",
                      "StartProcess(LHA a A:\\BACKUP\\TIMER C:\\VB\\PROJ\\MODULE1.BAS)",
                      "WaitForProcess(3)",
                      "StartProcess(LHA a A:\\BACKUP\\TIMER C:\\VB\\PROJ\\SUB\\FORM2.FRM)",
                      "WaitForProcess(4)",
                      "StartProcess(LHA s A:\\BACKUP\\TIMER)",
                      "WaitForProcess(5)",
                  }));
  // The custom control, second, and the closing "s" run, fifth, are started hidden; the other
  // files get a normal window.
  std::vector<ShowState> states;
  for (const auto& call : fake_.started_programs()) states.push_back(call.state);
  EXPECT_EQ(states,
            (std::vector<ShowState>{ShowState::kNormal, ShowState::kHidden, ShowState::kNormal,
                                    ShowState::kNormal, ShowState::kHidden}));
  // The caption changes after a wait, not before it: the first run still shows the copying text,
  // and the fifth, which makes the file self-extracting, still shows the compressing one. The
  // self-extracting caption is therefore seen only once the last run is over.
  EXPECT_EQ(captions, (std::vector<std::string>{"Copying Files...", "Compressing Files....",
                                                "Compressing Files....", "Compressing Files....",
                                                "Compressing Files...."}));
  EXPECT_EQ(wait_.title(), "Making Self-Extracting Exe file - TIMER");
  EXPECT_FALSE(wait_.visible());
  EXPECT_FALSE(window_.loaded());
  EXPECT_EQ(fake_.mouse_pointer(), MousePointer::kDefault);
  EXPECT_TRUE(fake_.message_boxes().empty());
  EXPECT_TRUE(JournalOf("OpenBinaryWrite").empty());  // nothing is copied
}

TEST_F(OpenFileTest, ArchiveAsksForTheNameFirstAndGoesOnWithWhateverCameBack) {
  // The name is asked even when no file was chosen.
  window_.Archive();
  // Copy stops at the same missing file without a prompt, but Archive has already asked by then.
  EXPECT_EQ(fake_.input_boxes().size(), 1u);
  EXPECT_EQ(Messages(), (std::vector<std::string>{"Please specify a file."}));
  EXPECT_TRUE(fake_.started_programs().empty());
  EXPECT_TRUE(window_.loaded());

  // Cancelled (empty name), no recognised lines, a drive's root as the target.
  fake_.PutFile("c:\\vb\\proj\\TIMER.MAK", "ProjWinSize=1,2,3,4\r\n");
  window_.target_drive().SetDrive("a:");
  window_.source_files().Choose(1);
  window_.Archive();
  ASSERT_EQ(fake_.started_programs().size(), 1u);
  EXPECT_EQ(fake_.started_programs()[0].command_line, "LHA s a:\\");
  EXPECT_EQ(wait_.title(), "Making Self-Extracting Exe file - ");
}

// Both the "a" and the "s" command are found in one message, so a start that fails neither ends
// the loop nor prevents the closing run. The blanks in the folder and in the name make the quotes
// necessary.
TEST_F(OpenFileTest, ArchiverRunsThatCouldNotStartAreListedAtTheEnd) {
  ChooseProjectAndTarget("C:\\My Backup");
  fake_.ScriptInputBox("MY ARC");
  fake_.SetStartProgramFails(true);
  window_.Archive();
  ASSERT_EQ(fake_.message_boxes().size(), 1u);
  const std::string& text = fake_.message_boxes()[0].text;
  EXPECT_NE(text.find("LHA a \"C:\\My Backup\\MY ARC\" C:\\VB\\PROJ\\FORM1.FRM"), std::string::npos)
      << text;
  EXPECT_NE(text.find("LHA s \"C:\\My Backup\\MY ARC\""), std::string::npos) << text;
  EXPECT_NE(text.find("put LHA.EXE in Tovik's own folder, the Windows folder or a folder named on "
                      "the PATH"),
            std::string::npos)
      << text;
  EXPECT_FALSE(window_.loaded());
}

TEST_F(OpenFileTest, ArchiverRunsThatEndedWithAnErrorAreListedAtTheEnd) {
  ChooseProjectAndTarget();
  fake_.ScriptInputBox("TIMER");
  // The second run (the custom control) fails; the others end well.
  fake_.on_wait_for_process = [&](ProcessId process) {
    // Processes are numbered from 1 in the order they start, so 2 is GRID.VBX, given that custom
    // controls are included below. The exit code is set during the wait, before the window reads
    // it.
    if (process == 2) fake_.SetExitCode(process, 2);
  };
  window_.include_vbx().SetChecked(true);
  window_.Archive();
  ASSERT_EQ(fake_.message_boxes().size(), 1u);
  const std::string& text = fake_.message_boxes()[0].text;
  EXPECT_NE(
      text.find("LHA ended with error 2: LHA a A:\\BACKUP\\TIMER C:\\WINDOWS\\SYSTEM32\\GRID.VBX"),
      std::string::npos)
      << text;
  EXPECT_EQ(text.find("FORM1.FRM"), std::string::npos) << "only the failed run is listed: " << text;
  // Four listed files and the "s" run.
  EXPECT_EQ(fake_.started_programs().size(), 5u) << "the archive goes on after a failed run";
}

TEST_F(OpenFileTest, WhileARunGoesOnTheButtonsAndTheCloseCommandWait) {
  ChooseProjectAndTarget();
  fake_.ScriptInputBox("TIMER");
  int waits = 0;
  fake_.on_wait_for_process = [&](ProcessId) {
    // Acts on the first wait alone; otherwise the clicks would be repeated and "idle" noted anew
    // at each later run.
    if (++waits != 1) return;
    EXPECT_TRUE(window_.busy());
    window_.Find("Copy")->Click();
    window_.Find("Archive")->Click();
    window_.Find("Cancel")->Click();
    window_.CloseRequested();
    window_.source_files().DoubleClick();
    window_.source_file_box().Type("\r");
    // WhenIdle called while busy puts the work off. The note must be the journal's last entry, so
    // it comes after the final run and not between two of them.
    window_.WhenIdle([&] { fake_.Note("idle"); });
  };
  window_.Find("Archive")->Click();
  EXPECT_EQ(fake_.input_boxes().size(), 1u);          // no second Archive
  EXPECT_TRUE(JournalOf("OpenBinaryWrite").empty());  // no Copy
  // The project goes without its custom control here, and the Cancel and close requests made
  // during the first run did not cut the archive short.
  EXPECT_EQ(fake_.started_programs().size(), 4u);     // three files and the "s" run
  EXPECT_EQ(fake_.journal().back(), "idle");
  EXPECT_FALSE(window_.busy());
}

// --- The toolbar's button and its closing --------------------------------------

class BackupAppTest : public tovik::testing::ShellTest {
 protected:
  // Filters by "LHA " so that programs the application starts for other reasons do not enter the
  // count.
  std::vector<std::string> ArchiverRuns() const {
    std::vector<std::string> runs;
    for (const auto& call : fake_.started_programs()) {
      if (call.command_line.rfind("LHA ", 0) == 0) runs.push_back(call.command_line);
    }
    return runs;
  }
};

// Unlike an ordinary close, the end of the session does not let the remaining runs go on. It is
// tried at both points where Archive gives control away: the name prompt and the wait for a run.
TEST_F(BackupAppTest, TheSessionEndingDuringAnArchiveEndsItThere) {
  for (const bool during_prompt : {true, false}) {
    SCOPED_TRACE(during_prompt ? "during the name prompt" : "during the first run");
    // Each pass has a platform and an App of its own, because the session's end closes the
    // application for good.
    FakePlatform fake;
    fake.PutFile("c:\\vb\\proj\\TIMER.MAK", "FORM1.FRM\r\nMODULE1.BAS\r\n");
    fake.SetCurrentDirectoryByTest("c:\\vb\\proj");
    int ended = 0;
    App app(fake, [&] { ++ended; });
    ASSERT_TRUE(app.Start());
    app.toolbar().Button(13).Click();
    app.backup().source_files().Choose(0);
    fake.ScriptInputBox("TIMER");
    // Holds references to app, so it may be called only while app lives; both hooks fire inside
    // Archive, well within that time.
    auto end_session = [&] { app.toolbar().on_session_end(); };
    if (during_prompt) {
      fake.on_input_box = end_session;
    } else {
      fake.on_wait_for_process = [&](ProcessId process) {
        if (process == 1) end_session();
      };
    }
    const std::size_t boxes_before = fake.message_boxes().size();
    app.backup().Archive();
    EXPECT_EQ(ended, 1);
    std::size_t runs = 0;
    for (const auto& call : fake.started_programs()) {
      runs += call.command_line.rfind("LHA ", 0) == 0 ? 1 : 0;
    }
    // Two files and the "s" run would make three. Ending at the prompt starts none of them, and
    // ending during the first leaves it at one.
    EXPECT_EQ(runs, during_prompt ? 0u : 1u);
    EXPECT_FALSE(app.backup().loaded());
    EXPECT_FALSE(app.backup().busy());
    EXPECT_FALSE(app.wait_window().visible());
    // The runs that were dropped are not reported as failures.
    EXPECT_EQ(fake.message_boxes().size(), boxes_before);
  }
}

TEST_F(BackupAppTest, TheToolbarShowsTheWindowAndItsClosingWaitsForARunningArchive) {
  fake_.PutFile("c:\\vb\\proj\\TIMER.MAK", "FORM1.FRM\r\n");
  // Has to come before Start, since the backup window takes the folder the program starts in as
  // its own.
  fake_.SetCurrentDirectoryByTest("c:\\vb\\proj");
  App& app = Start();
  app.toolbar().Button(13).Click();
  ASSERT_TRUE(app.backup().visible());
  app.backup().source_files().Choose(0);
  // Starts at -1 so that a hook that never ran is told apart from a close that was properly put
  // off, which gives 0.
  int ended_during_run = -1;
  fake_.on_wait_for_process = [&](ProcessId process) {
    if (process != 1) return;
    // Close returns during the run without ending the application. It takes effect when Archive is
    // done, so ended_ is still 0 here and 1 after the call.
    app.Close();
    ended_during_run = ended_;
  };
  app.backup().Archive();
  EXPECT_EQ(ended_during_run, 0);
  // FORM1.FRM and the "s" run.
  EXPECT_EQ(ArchiverRuns().size(), 2u);  // the run went on to its end
  EXPECT_EQ(ended_, 1);
  EXPECT_TRUE(app.closed());
}

}  // namespace
}  // namespace tovik
