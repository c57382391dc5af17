// "Back Up Project" with the real tovik.exe under Wine: a project copied into a
// folder made with "Create", and archived with the stand-in archiver.
#include <windows.h>

#include <gtest/gtest.h>
#include <tlhelp32.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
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

// Where the drawn text of each visible row of a list box starts, in pixels
// from the row's left; -1 for a row with nothing drawn on it.
std::vector<int> TextStarts(HWND list) {
  std::vector<int> starts;
  RECT client{};
  GetClientRect(list, &client);
  // The screen's pixels: the list belongs to another process.
  POINT origin{0, 0};
  ClientToScreen(list, &origin);
  OffsetRect(&client, origin.x, origin.y);
  HDC dc = GetDC(nullptr);
  const LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
  for (LRESULT i = SendMessageW(list, LB_GETTOPINDEX, 0, 0); i < count; ++i) {
    RECT row{};
    if (SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(i),
                     reinterpret_cast<LPARAM>(&row)) == LB_ERR ||
        row.bottom + origin.y > client.bottom) {
      break;
    }
    OffsetRect(&row, origin.x, origin.y);
    // Inside the focus rectangle's dotted frame: the fill, then the text.
    const COLORREF fill = GetPixel(dc, row.left + 1, (row.top + row.bottom) / 2);
    int start = -1;
    for (int x = row.left + 1; x < row.right - 1 && start < 0; ++x) {
      for (int y = row.top + 1; y < row.bottom - 1; ++y) {
        if (GetPixel(dc, x, y) != fill) {
          start = x - row.left;
          break;
        }
      }
    }
    starts.push_back(start);
  }
  ReleaseDC(nullptr, dc);
  return starts;
}

bool Exists(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The stand-in archiver placed as LHA.EXE for one test, removed again however
// the test ends. A run still held is let go first: a running program's file
// cannot be deleted.
class PlacedArchiver {
 public:
  PlacedArchiver(std::wstring path, std::wstring hold)
      : path_(std::move(path)), hold_(std::move(hold)) {
    placed_ = CopyFileW((BinDirectory() + L"\\stand_in_lha.exe").c_str(), path_.c_str(), FALSE);
    EXPECT_TRUE(placed_) << Win32Failure("cannot put LHA.EXE in place", GetLastError());
  }
  ~PlacedArchiver() {
    if (!placed_) return;
    DeleteFileW(hold_.c_str());
    EXPECT_TRUE(
        WaitFor([&] { return DeleteFileW(path_.c_str()) != FALSE; }, std::chrono::seconds(60)))
        << "LHA.EXE stays at " << Narrow(path_);
  }
  PlacedArchiver(const PlacedArchiver&) = delete;
  PlacedArchiver& operator=(const PlacedArchiver&) = delete;
  bool placed() const { return placed_; }

 private:
  std::wstring path_;
  std::wstring hold_;
  bool placed_ = false;
};

// Sets an environment variable for one test and puts the old value back.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const wchar_t* name, const std::wstring& value) : name_(name) {
    wchar_t old[32767];
    const DWORD size = GetEnvironmentVariableW(name, old, 32767);
    if (size > 0 && size < 32767) old_ = std::wstring(old, size);
    SetEnvironmentVariableW(name, value.c_str());
  }
  ~ScopedEnvironment() { SetEnvironmentVariableW(name_, old_ ? old_->c_str() : nullptr); }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
  const std::optional<std::wstring>& old() const { return old_; }

 private:
  const wchar_t* name_;
  std::optional<std::wstring> old_;
};

// The running processes that `parent` started from a file named `exe_name`.
int ChildProcessesNamed(DWORD parent, const std::wstring& exe_name) {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return -1;
  int count = 0;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot, &entry); more;
       more = Process32NextW(snapshot, &entry)) {
    if (entry.th32ParentProcessID == parent && Upper(entry.szExeFile) == Upper(exe_name)) ++count;
  }
  CloseHandle(snapshot);
  return count;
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

  // Puts the target in its box, checks "Include VBX Files", clicks Archive and
  // gives the name.
  void StartArchive(Tovik& tovik, HWND window, const std::wstring& target) {
    SendMessageW(GetDlgItem(window, kTargetPathId), WM_SETTEXT, 0,
                 reinterpret_cast<LPARAM>(target.c_str()));
    ASSERT_TRUE(ClickOn(GetDlgItem(window, kIncludeVbxId)));
    ASSERT_TRUE(ClickOn(GetDlgItem(window, kArchiveId)));
    HWND input = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (input = InputBoxOf(tovik)) != nullptr; }))
        << "no input box for the archive's name";
    SetDlgItemTextW(input, kInputEditId, L"TIMER");
    PostMessageW(input, WM_COMMAND, IDOK, 0);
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
  // Each open folder stands one step further right than the one above it;
  // SUB, the project folder's subfolder, one step beyond that.
  std::vector<int> starts;
  EXPECT_TRUE(WaitFor([&] {
    starts = TextStarts(target_dir);
    return starts.size() >= 3 && std::find(starts.begin(), starts.end(), -1) == starts.end();
  })) << "no text drawn in the rows of the folder list";
  for (std::size_t i = 1; i < starts.size(); ++i) {
    EXPECT_GT(starts[i], starts[i - 1]) << "row " << i << " is not indented below row " << i - 1;
  }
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
  const std::wstring work = NewTempFolder(L"lha");
  const std::wstring log = work + L"\\runs.log", hold = work + L"\\hold";
  WriteFileBytes(hold, "");
  const ScopedEnvironment log_variable(L"TOVIK_LHA_LOG", log);
  const ScopedEnvironment hold_variable(L"TOVIK_LHA_HOLD", hold);
  // The stand-in, where the program looks for LHA: the system folder.
  wchar_t system[MAX_PATH];
  GetSystemDirectoryW(system, MAX_PATH);
  const PlacedArchiver lha(std::wstring(system) + L"\\LHA.EXE", hold);
  ASSERT_TRUE(lha.placed());

  const std::wstring target = NewTempFolder(L"target") + L"\\My Backup";
  ASSERT_TRUE(CreateDirectoryW(target.c_str(), nullptr));
  {
    Tovik tovik(projects_);
    HWND window = OpenWindowWithProject(tovik);
    ASSERT_NE(window, nullptr);
    StartArchive(tovik, window, target);
    if (HasFatalFailure()) return;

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
    // Every run the program had started by now exists as a process, whether
    // or not it has written its log line yet: exactly the held one.
    EXPECT_EQ(ChildProcessesNamed(tovik.process().id(), L"LHA.EXE"), 1);
    const std::string so_far = ReadFileBytes(log);
    EXPECT_EQ(std::count(so_far.begin(), so_far.end(), '\n'), 1)
        << "not only the held run: " << so_far;
    ASSERT_TRUE(DeleteFileW(hold.c_str()));

    ASSERT_TRUE(WaitFor([&] { return BackupWindowOf(tovik) == nullptr; }, std::chrono::seconds(60)))
        << "the window stays after Archive";
    EXPECT_FALSE(FindMessageBox(tovik.process().id()).has_value());
  }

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

TEST_F(BackupTest, AnArchiverFoundOnlyThroughAFolderOnThePathIsStarted) {
  wchar_t system[MAX_PATH], windows[MAX_PATH];
  GetSystemDirectoryW(system, MAX_PATH);
  GetWindowsDirectoryW(windows, MAX_PATH);
  for (const std::wstring& folder : {std::wstring(system), std::wstring(windows), BinDirectory()}) {
    ASSERT_FALSE(Exists(folder + L"\\LHA.EXE")) << "an LHA.EXE is in " << Narrow(folder);
  }
  const std::wstring tools = NewTempFolder(L"lha tools");
  const std::wstring log = tools + L"\\runs.log";
  const ScopedEnvironment log_variable(L"TOVIK_LHA_LOG", log);
  const ScopedEnvironment hold_variable(L"TOVIK_LHA_HOLD", tools + L"\\no hold");
  const PlacedArchiver lha(tools + L"\\LHA.EXE", tools + L"\\no hold");
  ASSERT_TRUE(lha.placed());
  wchar_t path[32767];
  const DWORD size = GetEnvironmentVariableW(L"PATH", path, 32767);
  const ScopedEnvironment path_variable(
      L"PATH", L".;relative;" + tools + L";" + std::wstring(path, size < 32767 ? size : 0));

  const std::wstring target = NewTempFolder(L"target");
  {
    Tovik tovik(projects_);
    HWND window = OpenWindowWithProject(tovik);
    ASSERT_NE(window, nullptr);
    StartArchive(tovik, window, target);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(WaitFor([&] { return BackupWindowOf(tovik) == nullptr; }, std::chrono::seconds(60)))
        << "the window stays after Archive";
    EXPECT_FALSE(FindMessageBox(tovik.process().id()).has_value())
        << "the archiver on the PATH was not started";
  }
  const std::vector<ArchiverRun> runs = ReadRuns(log);
  ASSERT_EQ(runs.size(), files_.size() + 2);  // every file, the custom control and "s"
  EXPECT_EQ(runs.back().args, (std::vector<std::string>{"s", Narrow(target) + "\\TIMER"}));
  EXPECT_TRUE(Exists(target + L"\\TIMER.EXE"));
}

}  // namespace
}  // namespace tovik::wine
