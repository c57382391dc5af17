// "Revision History Tool" of the real tovik.exe, started in a folder that holds
// a known "Revision.Hst": Copy leaves the history as comment lines for another
// program, Print sends it to the default printer (a PDF printer in the test
// session), Save rewrites the file in that folder.
#include <windows.h>

#include <gtest/gtest.h>
#include <winspool.h>

#include <filesystem>
#include <map>

#include "GeneratorWindows.h"

namespace tovik::wine {
namespace {

namespace fs = std::filesystem;

constexpr int kShowRevisionHistoryTool = 17;

// Control ids: 100 + the place in the window's creation order.
constexpr int kHistory = 101;
constexpr int kCopy = 102;
constexpr int kPrint = 103;
constexpr int kProgrammer = 105;
constexpr int kDate = 107;
constexpr int kChanges = 109;
constexpr int kSave = 111;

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
    if (auto clicked = tovik.ClickButton(kShowRevisionHistoryTool); !clicked) {
      ADD_FAILURE() << clicked.message();
      return nullptr;
    }
    HWND tool = WaitForWindow(tovik.process().id(), L"Revision History Tool");
    if (!tool) return nullptr;
    EXPECT_TRUE(HasCaption(tool, kCopy, L"Copy"));
    EXPECT_TRUE(HasCaption(tool, kPrint, L"Print"));
    EXPECT_TRUE(HasCaption(tool, kSave, L"Save"));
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
  EXPECT_EQ(Narrow(WindowTextOf(GetDlgItem(tool, kHistory))), history_);
  EXPECT_EQ(WindowTextOf(GetDlgItem(tool, kProgrammer)), L"A. Tester");

  ASSERT_TRUE(ClickOn(GetDlgItem(tool, kCopy)));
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
  HWND programmer = GetDlgItem(tool, kProgrammer);
  EmptyBox(programmer);
  ASSERT_TRUE(TypeInto(programmer, L"Ann Lee"));
  ASSERT_TRUE(TypeInto(GetDlgItem(tool, kChanges), L"Fixed the totals.\nPrinted the week."));
  const std::string date = Narrow(WindowTextOf(GetDlgItem(tool, kDate)));
  ASSERT_FALSE(date.empty());

  ASSERT_TRUE(ClickOn(GetDlgItem(tool, kSave)));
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

bool HasDefaultPrinter() {
  DWORD size = 0;
  GetDefaultPrinterW(nullptr, &size);
  return size > 0;
}

// The folder the PDF printer writes to, as Linux names it (the session exports it).
std::string PdfFolderOnLinux() {
  wchar_t value[1024] = {};
  if (GetEnvironmentVariableW(L"TOVIK_PDF_DIR", value, 1024) == 0) return {};
  return Narrow(value);
}

std::wstring OnWindows(const std::string& linux_path) {
  std::wstring path = L"Z:" + Widen(linux_path);
  for (wchar_t& c : path) c = c == L'/' ? L'\\' : c;
  return path;
}

std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// The text of a PDF by `pdftotext -layout`, a Linux program: Wine starts a
// Linux program given to CreateProcess but hands it neither pipes nor a
// process handle, so its output goes to a file that appears whole (moved into
// place) when it is done. Empty when that did not work.
std::string PdfText(const std::string& pdf) {
  static int count = 0;
  const std::string out = "/tmp/tovik-revision-print-" + std::to_string(GetCurrentProcessId()) +
                          "-" + std::to_string(++count) + ".txt";
  const std::string script = "pdftotext -layout -enc UTF-8 " + ShellQuoted(pdf) + " " +
                             ShellQuoted(out + ".part") + " && mv " + ShellQuoted(out + ".part") +
                             " " + ShellQuoted(out);
  std::wstring command = L"sh -c \"" + Widen(script) + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(L"Z:\\bin\\sh", command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    return {};
  }
  if (process.hProcess) CloseHandle(process.hProcess);
  if (process.hThread) CloseHandle(process.hThread);
  const std::wstring result = OnWindows(out);
  if (!WaitFor([&] { return GetFileAttributesW(result.c_str()) != INVALID_FILE_ATTRIBUTES; })) {
    return {};
  }
  std::string text = ReadFileBytes(result);
  DeleteFileW(result.c_str());
  return text;
}

// The printed lines that hold text, trimmed; pdftotext's soft hyphens (U+00AD
// for an ASCII "-") turned back into hyphens.
std::vector<std::string> PrintedLines(std::string text) {
  for (std::size_t at; (at = text.find("\xC2\xAD")) != std::string::npos;) text.replace(at, 2, "-");
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    const std::size_t first = line.find_first_not_of(" \t\r\f");
    if (first != std::string::npos) {
      line = line.substr(first, line.find_last_not_of(" \t\r\f") - first + 1);
      lines.push_back(line);
    }
    start = end + 1;
  }
  return lines;
}

std::map<fs::path, fs::file_time_type> Pdfs(const fs::path& folder) {
  std::map<fs::path, fs::file_time_type> files;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    if (entry.path().extension() == ".pdf") files[entry.path()] = entry.last_write_time(error);
  }
  return files;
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
  const auto before = Pdfs(OnWindows(pdf_folder));

  Tovik tovik(folder_);
  HWND tool = ShowTool(tovik);
  ASSERT_NE(tool, nullptr);
  ASSERT_TRUE(ClickOn(GetDlgItem(tool, kPrint)));
  ASSERT_NO_FATAL_FAILURE(
      Answer(tovik.process().id(), L"Make sure printer is ready and click on OK.", IDOK));

  std::string printed;
  std::map<fs::path, fs::file_time_type> looked_at = before;
  const bool found = WaitFor(
      [&] {
        for (const auto& [path, time] : Pdfs(OnWindows(pdf_folder))) {
          const auto old = looked_at.find(path);
          if (old != looked_at.end() && old->second == time) continue;
          // Only a finished file is worth converting.
          if (ReadFileBytes(path.wstring()).find("%%EOF") == std::string::npos) continue;
          looked_at[path] = time;
          const std::string text = PdfText(pdf_folder + "/" + Narrow(path.filename().wstring()));
          if (text.find(mark) != std::string::npos) {
            printed = text;
            return true;
          }
        }
        return false;
      },
      std::chrono::seconds(60));
  ASSERT_TRUE(found) << "no PDF in " << pdf_folder << " holds \"" << mark
                     << "\" (or pdftotext could not be run)";
  EXPECT_EQ(PrintedLines(printed), PrintedLines(history_)) << printed;
  auto box = FindMessageBox(tovik.process().id());
  EXPECT_FALSE(box.has_value()) << Narrow(box->text);
}

}  // namespace
}  // namespace tovik::wine
