// "Back Up Project" with the real tovik.exe under Wine: a project copied into a
// folder made with "Create", and archived with the stand-in archiver.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "tests/windows/support/TovikDriver.h"
#include "tests/windows/support/TovikWindows.h"

namespace tovik::wine {
namespace {

constexpr int kBackupButton = 13;
// The OpenFile window's controls, 100 + the place in their creation order.
constexpr int kSourceFilesId = 103;
constexpr int kSourceFileId = 104;
constexpr int kTargetDriveId = 106;
constexpr int kTargetDirId = 107;
constexpr int kTargetPathId = 108;
constexpr int kIncludeVbxId = 109;
constexpr int kMakeDirBoxId = 111;
constexpr int kCopyId = 113;
constexpr int kArchiveId = 114;
// The input box's edit.
constexpr int kInputEditId = 100;

std::wstring TextOf(HWND control) {
  wchar_t text[1024] = {};
  SendMessageW(control, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text));
  return text;
}

std::wstring Upper(std::wstring text) {
  CharUpperBuffW(text.data(), static_cast<DWORD>(text.size()));
  return text;
}

HWND BackupWindowOf(Tovik& tovik) {
  for (HWND hwnd : tovik.Windows(L"Tovik")) {
    const HWND copy = GetDlgItem(hwnd, kCopyId), archive = GetDlgItem(hwnd, kArchiveId);
    if (copy && archive && TextOf(copy) == L"Copy" && TextOf(archive) == L"Archive") return hwnd;
  }
  return nullptr;
}

HWND InputBoxOf(Tovik& tovik) {
  for (HWND hwnd : tovik.Windows(L"Tovik")) {
    if (ClassOf(hwnd) == L"#32770" && GetDlgItem(hwnd, kInputEditId) && GetDlgItem(hwnd, IDOK)) {
      return hwnd;
    }
  }
  return nullptr;
}

std::vector<std::string> ListItems(HWND list) {
  std::vector<std::string> items;
  const LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    wchar_t text[MAX_PATH] = {};
    SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    items.push_back(Narrow(text));
  }
  return items;
}

bool Exists(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

class BackupTest : public LoggedProjectsTest {
 protected:
  // A project whose files are of 0, 28672 and 28673 bytes and more, one in a
  // subfolder and a custom control elsewhere.
  void SetUp() override {
    LoggedProjectsTest::SetUp();
    controls_ = NewTempFolder(L"controls");
    CreateDirectoryW((projects_ + L"\\SUB").c_str(), nullptr);
    files_ = {{L"FORM1.FRM", Pattern(5000, 1)},
              {L"EMPTY.FRM", ""},
              {L"BLOCK.BAS", Pattern(28672, 2)},
              {L"PLUS1.FRM", Pattern(28673, 3)},
              {L"SUB\\FORM2.FRM", Pattern(70000, 4)}};
    std::string project;
    for (const auto& [name, bytes] : files_) {
      WriteFileBytes(projects_ + L"\\" + name, bytes);
      project += Narrow(name) + "\r\n";
      if (name == L"FORM1.FRM") project += Narrow(controls_) + "\\GRID.VBX\r\n";
    }
    project += "ProjWinSize=152,402,248,215\r\n";
    WriteFileBytes(controls_ + L"\\GRID.VBX", Pattern(1234, 5));
    WriteFileBytes(projects_ + L"\\TIMER.MAK", project);
    project_path_ = Upper(projects_ + L"\\TIMER.MAK");
  }

  static std::string Pattern(std::size_t size, int seed) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 31 + seed) % 256);
    return bytes;
  }

  // Shows the window and chooses the project in its file list by keyboard.
  HWND OpenWindowWithProject(Tovik& tovik) {
    HWND window = ClickButtonFor(
        tovik, kBackupButton, [&] { return BackupWindowOf(tovik); }, "OpenFile");
    if (window == nullptr) return nullptr;
    const HWND files = GetDlgItem(window, kSourceFilesId);
    EXPECT_EQ(ListItems(files), (std::vector<std::string>{"TIMER.MAK"}));
    EXPECT_EQ(TextOf(GetDlgItem(window, kSourceFileId)), L"*.Mak");
    EXPECT_TRUE(ClickOn(files));
    TypeKeys(L"T");
    const HWND box = GetDlgItem(window, kSourceFileId);
    EXPECT_TRUE(WaitFor([&] { return TextOf(box) == project_path_; })) << Narrow(TextOf(box));
    return window;
  }

  std::wstring controls_;
  std::vector<std::pair<std::wstring, std::string>> files_;
  std::wstring project_path_;
};

TEST_F(BackupTest, CopyPutsEveryFileIdenticallyIntoAFolderMadeWithCreate) {
  Tovik tovik(projects_);
  HWND window = OpenWindowWithProject(tovik);
  ASSERT_NE(window, nullptr);

  // The target folder list: the drive shown, and a subfolder opened by keyboard.
  const HWND target_drive = GetDlgItem(window, kTargetDriveId);
  wchar_t drive[8] = {};
  SendMessageW(target_drive, CB_GETLBTEXT, SendMessageW(target_drive, CB_GETCURSEL, 0, 0),
               reinterpret_cast<LPARAM>(drive));
  EXPECT_STREQ(drive, L"c:");
  const HWND target_dir = GetDlgItem(window, kTargetDirId);
  const std::vector<std::string> folders = ListItems(target_dir);
  ASSERT_FALSE(folders.empty());
  EXPECT_EQ(folders.front(), "c:\\");
  EXPECT_EQ(folders.back(), "SUB");
  ASSERT_TRUE(ClickOn(target_dir));
  TypeKeys(L"S\n");
  const std::wstring sub = Upper(projects_ + L"\\SUB");
  const HWND target_box = GetDlgItem(window, kTargetPathId);
  EXPECT_TRUE(WaitFor([&] { return Upper(TextOf(target_box)) == sub; }))
      << Narrow(TextOf(target_box));
  const HWND make_dir = GetDlgItem(window, kMakeDirBoxId);
  EXPECT_EQ(Upper(TextOf(make_dir)), sub);

  const std::wstring target = NewTempFolder(L"target") + L"\\NEW\\DEEPER";
  SendMessageW(make_dir, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(target.c_str()));
  ASSERT_TRUE(ClickOn(make_dir));
  TypeKeys(L"\n");  // Enter is Create
  ASSERT_TRUE(WaitFor([&] { return Exists(target); })) << "Create made no " << Narrow(target);
  // A longer file of the same name is already there: the copy must replace it whole.
  WriteFileBytes(target + L"\\FORM1.FRM", Pattern(90000, 9));

  SendMessageW(GetDlgItem(window, kTargetPathId), WM_SETTEXT, 0,
               reinterpret_cast<LPARAM>(target.c_str()));
  ASSERT_TRUE(ClickOn(GetDlgItem(window, kIncludeVbxId)));
  ASSERT_TRUE(WaitFor([&] {
    return SendMessageW(GetDlgItem(window, kIncludeVbxId), BM_GETCHECK, 0, 0) == BST_CHECKED;
  }));
  ASSERT_TRUE(ClickOn(GetDlgItem(window, kCopyId)));
  ASSERT_TRUE(WaitFor([&] { return BackupWindowOf(tovik) == nullptr; }))
      << "the window stays after Copy";
  EXPECT_FALSE(FindMessageBox(tovik.process().id()).has_value());

  EXPECT_EQ(ReadFileBytes(target + L"\\TIMER.MAK"), ReadFileBytes(projects_ + L"\\TIMER.MAK"));
  EXPECT_EQ(ReadFileBytes(target + L"\\GRID.VBX"), Pattern(1234, 5));
  for (const auto& [name, bytes] : files_) {
    const std::wstring flat = name.substr(name.find_last_of(L'\\') + 1);
    ASSERT_TRUE(Exists(target + L"\\" + flat)) << Narrow(flat);
    EXPECT_TRUE(ReadFileBytes(target + L"\\" + flat) == bytes) << Narrow(flat) << " differs";
  }
}

struct ArchiverRun {
  std::string pid;
  std::string show;
  std::vector<std::string> args;
  std::string exit;
};

// The stand-in's log: each run as a "begin" line followed by its "end" line.
std::vector<ArchiverRun> ReadRuns(const std::wstring& log) {
  std::vector<ArchiverRun> runs;
  std::istringstream lines(ReadFileBytes(log));
  std::string line;
  bool open = false;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1) {
      fields.push_back(line.substr(start, tab - start));
    }
    fields.push_back(line.substr(start));
    if (fields[0] == "begin") {
      EXPECT_FALSE(open) << "a run began before the one before had ended: " << line;
      open = true;
      runs.push_back({fields[1], fields[2], {fields.begin() + 3, fields.end()}, ""});
    } else if (fields[0] == "end") {
      EXPECT_TRUE(open && !runs.empty() && runs.back().pid == fields[1]) << line;
      open = false;
      if (!runs.empty()) runs.back().exit = fields[2];
    }
  }
  EXPECT_FALSE(open) << "the last run did not end";
  return runs;
}

TEST_F(BackupTest, ArchiveRunsTheArchiverOnceForEachFileInTurnAndCopyWaits) {
  // The stand-in, where the program looks for LHA: the system folder.
  wchar_t system[MAX_PATH];
  GetSystemDirectoryW(system, MAX_PATH);
  const std::wstring lha = std::wstring(system) + L"\\LHA.EXE";
  ASSERT_TRUE(CopyFileW((BinDirectory() + L"\\stand_in_lha.exe").c_str(), lha.c_str(), FALSE))
      << Win32Failure("cannot put LHA.EXE in place", GetLastError());
  const std::wstring work = NewTempFolder(L"lha");
  const std::wstring log = work + L"\\runs.log", hold = work + L"\\hold";
  WriteFileBytes(hold, "");
  SetEnvironmentVariableW(L"TOVIK_LHA_LOG", log.c_str());
  SetEnvironmentVariableW(L"TOVIK_LHA_HOLD", hold.c_str());

  const std::wstring target = NewTempFolder(L"target") + L"\\My Backup";
  ASSERT_TRUE(CreateDirectoryW(target.c_str(), nullptr));
  {
    Tovik tovik(projects_);
    HWND window = OpenWindowWithProject(tovik);
    ASSERT_NE(window, nullptr);
    SendMessageW(GetDlgItem(window, kTargetPathId), WM_SETTEXT, 0,
                 reinterpret_cast<LPARAM>(target.c_str()));
    ASSERT_TRUE(ClickOn(GetDlgItem(window, kIncludeVbxId)));
    ASSERT_TRUE(ClickOn(GetDlgItem(window, kArchiveId)));
    HWND input = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (input = InputBoxOf(tovik)) != nullptr; }))
        << "no input box for the archive's name";
    SetDlgItemTextW(input, kInputEditId, L"TIMER");
    PostMessageW(input, WM_COMMAND, IDOK, 0);

    // While the first run is held, Copy is clicked; a key typed after it shows
    // in the make-directory box once the click has been handled.
    ASSERT_TRUE(WaitFor([&] { return ReadFileBytes(log).find("begin") != std::string::npos; }))
        << "the archiver was not started";
    ASSERT_TRUE(ClickOn(GetDlgItem(window, kCopyId)));
    const HWND make_dir = GetDlgItem(window, kMakeDirBoxId);
    SendMessageW(make_dir, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
    ASSERT_TRUE(ClickOn(make_dir));
    TypeKeys(L"q");
    ASSERT_TRUE(WaitFor([&] { return TextOf(make_dir) == L"Q"; }))
        << "the window did not take keys during the run";
    const std::string so_far = ReadFileBytes(log);
    EXPECT_EQ(std::count(so_far.begin(), so_far.end(), '\n'), 1)
        << "not only the held run: " << so_far;
    ASSERT_TRUE(DeleteFileW(hold.c_str()));

    ASSERT_TRUE(WaitFor([&] { return BackupWindowOf(tovik) == nullptr; }, std::chrono::seconds(60)))
        << "the window stays after Archive";
    EXPECT_FALSE(FindMessageBox(tovik.process().id()).has_value());
  }
  DeleteFileW(lha.c_str());

  const std::string archive = Narrow(target) + "\\TIMER";
  const std::string dir = Narrow(Upper(projects_)) + "\\";
  std::vector<std::vector<std::string>> expected = {
      {"a", archive, dir + "FORM1.FRM"}, {"a", archive, Narrow(controls_) + "\\GRID.VBX"}};
  for (std::size_t i = 1; i < files_.size(); ++i) {
    expected.push_back({"a", archive, dir + Narrow(files_[i].first)});
  }
  expected.push_back({"s", archive});
  const std::vector<ArchiverRun> runs = ReadRuns(log);
  ASSERT_EQ(runs.size(), expected.size());
  for (std::size_t i = 0; i < runs.size(); ++i) {
    EXPECT_EQ(runs[i].args, expected[i]) << "run " << i;
    EXPECT_EQ(runs[i].exit, "exit=0") << "run " << i;
    const bool hidden = i == 1 || i + 1 == runs.size();  // the custom control and "s"
    EXPECT_EQ(runs[i].show, hidden ? "show=0" : "show=1") << "run " << i;
  }
  // The self-extracting file holds every file added, in order; Copy copied nothing.
  const std::string sfx = ReadFileBytes(target + L"\\TIMER.EXE");
  ASSERT_EQ(sfx.rfind("TOVIK-SFX 1\r\nTOVIK-LHA 1\r\n", 0), 0u) << sfx.substr(0, 40);
  std::size_t at = 0;
  for (const auto& [name, bytes] : files_) {
    at = sfx.find(Narrow(name) + "\t" + std::to_string(bytes.size()) + "\r\n", at);
    ASSERT_NE(at, std::string::npos) << Narrow(name);
  }
  EXPECT_FALSE(Exists(target + L"\\TIMER.MAK")) << "Copy ran during the archive";
  EXPECT_FALSE(Exists(target + L"\\FORM1.FRM")) << "Copy ran during the archive";
}

}  // namespace
}  // namespace tovik::wine
