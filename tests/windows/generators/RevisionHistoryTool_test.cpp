// "Revision History Tool" of the real tovik.exe, started in a folder that holds
// a known "Revision.Hst": Copy leaves the history as comment lines for another
// program, Print sends it to the default printer (a PDF printer in the test
// session), Save rewrites the file in that folder.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "GeneratorWindows.h"
#include "tests/windows/support/Printouts.h"

namespace tovik::wine {
namespace {

namespace fs = std::filesystem;

class RevisionHistoryToolWineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteSettings({{"VB Path", ""}, {"Xpos", "0"}, {"Ypos", "0"}, {"Programmer", "A. Tester"}});
    history_ = Golden("revision_one_entry.txt");
    ASSERT_FALSE(history_.empty()) << "golden text missing";
    folder_ = NewTempFolder(L"revision");
  }

  // Starts tovik in the folder and shows the window.
  HWND ShowTool(Tovik& tovik) {
    if (!tovik.toolbar()) return nullptr;
    if (auto clicked = tovik.ClickButton(kRevisionButton); !clicked) {
      ADD_FAILURE() << clicked.message();
      return nullptr;
    }
    HWND tool = WaitForWindow(tovik.process().id(), L"Revision History Tool");
    if (!tool) return nullptr;
    EXPECT_TRUE(HasCaption(tool, kRevisionCopyId, L"Copy"));
    EXPECT_TRUE(HasCaption(tool, kRevisionPrintId, L"Print"));
    EXPECT_TRUE(HasCaption(tool, kRevisionSaveId, L"Save"));
    return tool;
  }

  // Waits for a message box with this text, checks its title and presses its button.
  static void Answer(DWORD process_id, const std::wstring& text, int button = IDOK) {
    std::optional<MessageBoxWindow> box;
    ASSERT_TRUE(WaitFor([&] { return (box = FindMessageBox(process_id)) && !box->text.empty(); }))
        << "no message box";
    EXPECT_EQ(box->text, text);
    EXPECT_EQ(box->title, L"Tovik");
    box->Press(button);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(box->hwnd) || !IsWindowVisible(box->hwnd); }));
  }

  std::wstring HistoryFile() const { return folder_ + L"\\Revision.Hst"; }

  std::string history_;
  std::wstring folder_;
};

TEST_F(RevisionHistoryToolWineTest, CopyLeavesTheFileOfTheCurrentFolderAsCommentLines) {
  WriteFileBytes(HistoryFile(), history_);
  Tovik tovik(folder_);
  HWND tool = ShowTool(tovik);
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(Narrow(WindowTextOf(GetDlgItem(tool, kRevisionHistoryId))), history_);
  EXPECT_EQ(WindowTextOf(GetDlgItem(tool, kRevisionProgrammerId)), L"A. Tester");

  ASSERT_TRUE(ClickOn(GetDlgItem(tool, kRevisionCopyId)));
  Answer(tovik.process().id(), L"Revision History Text has been copied to the clipboard.");
  EXPECT_EQ(ClipboardOfAnotherProgram(),
            "' 09/22/94 3:07:05 pm\r\n"
            "' J. Smith\r\n"
            "' \r\n"
            "' Added the report printing routine.\r\n"
            "' Corrected the hours total.\r\n"
            "' --------------------------------\r\n");
  EXPECT_TRUE(IsWindowVisible(tool)) << "Copy leaves the window open";
}

TEST_F(RevisionHistoryToolWineTest, SaveAppendsTheEntryToTheFileOfTheCurrentFolder) {
  WriteFileBytes(HistoryFile(), history_);
  Tovik tovik(folder_);
  HWND tool = ShowTool(tovik);
  ASSERT_NE(tool, nullptr);
  HWND programmer = GetDlgItem(tool, kRevisionProgrammerId);
  EmptyBox(programmer);
  ASSERT_TRUE(TypeInto(programmer, L"Ann Lee"));
  ASSERT_TRUE(
      TypeInto(GetDlgItem(tool, kRevisionChangesId), L"Fixed the totals.\nPrinted the week."));
  const std::string date = Narrow(WindowTextOf(GetDlgItem(tool, kRevisionDateId)));
  ASSERT_FALSE(date.empty());

  ASSERT_TRUE(ClickOn(GetDlgItem(tool, kRevisionSaveId)));
  Answer(tovik.process().id(), L"Revision has been recorded.");
  EXPECT_TRUE(WaitFor([&] { return !IsWindow(tool); })) << "Save closes the window";
  EXPECT_EQ(ReadFileBytes(HistoryFile()), history_ + date +
                                              "\r\nAnn Lee\r\n\r\nFixed the totals.\r\n"
                                              "Printed the week.\r\n"
                                              "--------------------------------\r\n");
  EXPECT_EQ(ReadSetting("Programmer"), "Ann Lee");
  // Nothing else is left in the folder (no temporary file of the rewrite).
  int files = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(folder_))) {
    EXPECT_EQ(entry.path().filename().wstring(), L"Revision.Hst");
    ++files;
  }
  EXPECT_EQ(files, 1);
}

// --- Printing ---------------------------------------------------------------

// The printed lines that hold text, without the blanks around them.
std::vector<std::string> PrintedLines(const std::string& text) {
  std::vector<std::string> lines;
  for (const std::string& line : LayoutLines(text)) {
    const std::size_t first = line.find_first_not_of(" \t\r");
    if (first != std::string::npos) lines.push_back(line.substr(first));
  }
  return lines;
}

TEST_F(RevisionHistoryToolWineTest, PrintSendsTheHistoryToThePrinter) {
  if (!HasDefaultPrinter()) GTEST_SKIP() << "no default printer";
  const std::string pdf_folder = PdfFolderOnLinux();
  if (pdf_folder.empty()) GTEST_SKIP() << "TOVIK_PDF_DIR not set: the printout cannot be read";
  // A second entry marks this test's printout among other jobs of the same printer.
  const std::string mark = "Print check " + std::to_string(GetCurrentProcessId()) + "-" +
                           std::to_string(GetTickCount64());
  history_ += "12/22/26 2:50:00 pm\r\nA. Tester\r\n\r\n" + mark +
              "\r\n- a line that starts with a hyphen\r\n--------------------------------\r\n";
  WriteFileBytes(HistoryFile(), history_);
  const PdfFiles before = PdfsIn(pdf_folder);

  Tovik tovik(folder_);
  HWND tool = ShowTool(tovik);
  ASSERT_NE(tool, nullptr);
  ASSERT_TRUE(ClickOn(GetDlgItem(tool, kRevisionPrintId)));
  ASSERT_NO_FATAL_FAILURE(
      Answer(tovik.process().id(), L"Make sure printer is ready and click on OK.", IDOK));

  const std::optional<std::string> printed = WaitForPrintout(mark, before);
  ASSERT_TRUE(printed.has_value())
      << "no PDF in " << pdf_folder << " holds \"" << mark << "\" (or pdftotext could not be run)";
  EXPECT_EQ(PrintedLines(*printed), PrintedLines(history_)) << *printed;
  auto box = FindMessageBox(tovik.process().id());
  EXPECT_FALSE(box.has_value()) << Narrow(box->text);
}

}  // namespace
}  // namespace tovik::wine
