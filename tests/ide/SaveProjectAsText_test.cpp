/*
 * Checks the command that activates the IDE, reports the save and gathers global variables from
 * the .tmp files in the text directory into a list window. For a file the list gets its name and
 * then an entry for each Global variable found in it, in the form name~ type. The window appears
 * only if something was gathered, and later runs append to it. The tests put the files in place
 * themselves before they run the command.
 */
#include "ide/SaveProjectAsText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ide/IdeCommands.h"
#include "platform/fake/FakePlatform.h"

namespace tovik {
namespace {

// Differs in case from the C:\Tovik set in the fixture; the tests rely on the fake platform
// matching paths without regard to case.
const std::string kTextDir = "c:\\tovik\\toviktmp";

// The toolbar's hidden file list, on a form of its own.
class FileListHolder final : public Form {
 public:
  explicit FileListHolder(Platform& platform)
      : Form(platform, "Holder"), file_list(Add("File1", ControlKind::kFileList, {})) {}
  Control& file_list;
};

class SaveProjectAsTextTest : public testing::Test {
 protected:
  SaveProjectAsTextTest() {
    toolbar_ = platform_.AddWindow("ThunderForm", "Tovik");
    ide_ = platform_.AddWindow(kIdeWindowClass, kIdeWindowTitle);
    platform_.SetActiveWindowByUser(toolbar_);
  }

  void ExpectOnlyMessage(const std::string& text, const std::string& title) {
    ASSERT_EQ(platform_.message_boxes().size(), 1u);
    EXPECT_EQ(platform_.message_boxes()[0].text, text);
    EXPECT_EQ(platform_.message_boxes()[0].style, mb::kOk);
    EXPECT_EQ(platform_.message_boxes()[0].title, title);
  }

  FakePlatform platform_;
  WindowHandle toolbar_ = 0;
  WindowHandle ide_ = 0;
  std::string program_directory_ = "C:\\Tovik";
  FileListHolder holder_{platform_};
  VariableList variables_{platform_};
  // The directory is passed as a callback, so a later change to program_directory_ reaches the
  // command without building it again.
  SaveProjectAsText command_{platform_, [this] { return program_directory_; }, holder_.file_list,
                             variables_};
};

TEST_F(SaveProjectAsTextTest, GathersTheGlobalsOfEveryTmpFileInOrderAndShowsThem) {
  // The constant, the commented declaration and the call to GlobalAlloc must stay out of the list.
  // MyAsset holds the letters As inside its name, so the split has to come at the separate word
  // As.
  platform_.PutFile(kTextDir + "\\Module1.tmp",
                    "Attribute VB_Name = \"Module1\"\r\n"
                    "Global Foo As Integer\r\n"
                    "Global Const MAX = 3\r\n"
                    "' Global Old As Long\r\n"
                    "Global MyAsset As Long\r\n"
                    "Sub Main ()\r\n"
                    "  h = GlobalAlloc(2, 512)\r\n"
                    "End Sub\r\n");
  platform_.PutFile(kTextDir + "\\calc.tmp", "Global Assets As Currency\r\nGlobal Count\r\n");
  // Has a Global line but another extension, so it must not show up.
  platform_.PutFile(kTextDir + "\\Form1.frm", "Global Ignored As Integer\r\n");
  platform_.PutFile(kTextDir + "\\Empty.tmp", "");

  command_.Run();
  EXPECT_EQ(platform_.activations(), std::vector<WindowHandle>{ide_});
  // Files come in name order without regard to case, calc before Empty before Module1. An empty
  // file still gives its name, and a variable without a type ends in ~ alone.
  const std::vector<std::string> expected = {
      "calc.tmp",    "Assets~ Currency", "Count~",        "Empty.tmp",
      "Module1.tmp", "Foo~ Integer",     "MyAsset~ Long",
  };
  EXPECT_EQ(variables_.list().items(), expected);
  EXPECT_TRUE(variables_.visible());
  EXPECT_EQ(variables_.title(), "Form6");
  ExpectOnlyMessage(SaveProjectAsText::kSavedText, "Tovik");

  // Each run appends, and reads the folder again.
  platform_.PutFile(kTextDir + "\\Zed.tmp", "Global Z As String\r\n");
  command_.Run();
  // Seven entries from each run plus Zed.tmp and its one variable: 7 * 2 + 2 = 16.
  ASSERT_EQ(variables_.list().items().size(), expected.size() * 2 + 2);
  EXPECT_EQ(variables_.list().items().back(), "Z~ String");
}

TEST_F(SaveProjectAsTextTest, WithoutTheIdeItSaysSoAndGathersNothing) {
  platform_.PutFile(kTextDir + "\\Module1.tmp", "Global Foo As Integer\r\n");
  platform_.RemoveWindow(ide_);
  command_.Run();
  ExpectOnlyMessage("Visual Basic is not running", "");
  EXPECT_TRUE(variables_.empty());
  EXPECT_FALSE(variables_.loaded());
  EXPECT_TRUE(platform_.activations().empty());
}

TEST_F(SaveProjectAsTextTest, AMissingTextDirectoryActivatesTheIdeAndReportsTheSave) {
  command_.Run();
  EXPECT_EQ(platform_.activations(), std::vector<WindowHandle>{ide_});
  ExpectOnlyMessage(SaveProjectAsText::kSavedText, "Tovik");
  EXPECT_TRUE(variables_.empty());
  EXPECT_FALSE(variables_.loaded()) << "an empty list is not shown";
}

TEST_F(SaveProjectAsTextTest, AnUnreadableFileEndsTheGatheringThere) {
  platform_.PutFile(kTextDir + "\\A.tmp", "Global First As Integer\r\n");
  platform_.PutFile(kTextDir + "\\B.tmp", "Global Lost As Integer\r\n");
  platform_.PutFile(kTextDir + "\\C.tmp", "Global Later As Integer\r\n");
  platform_.RefuseReads(kTextDir + "\\B.tmp");
  command_.Run();
  // A.tmp comes first and stays gathered. B.tmp leaves not even its name behind, C.tmp adds
  // nothing, and the save is still reported.
  EXPECT_EQ(variables_.list().items(), (std::vector<std::string>{"A.tmp", "First~ Integer"}));
  EXPECT_TRUE(variables_.visible());
  ExpectOnlyMessage(SaveProjectAsText::kSavedText, "Tovik");
}

TEST_F(SaveProjectAsTextTest, TheTextDirectoryFollowsTheProgramDirectory) {
  EXPECT_EQ(command_.TextDirectory(), "C:\\Tovik\\toviktmp\\");
  // This directory already ends in a backslash, which must not be doubled.
  program_directory_ = "d:\\tools\\";
  EXPECT_EQ(command_.TextDirectory(), "d:\\tools\\toviktmp\\");
  platform_.PutFile("d:\\tools\\toviktmp\\M.tmp", "Global X As Long\r\n");
  command_.Run();
  EXPECT_EQ(variables_.list().items(), (std::vector<std::string>{"M.tmp", "X~ Long"}));
}

}  // namespace
}  // namespace tovik
