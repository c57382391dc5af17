// The package as a user meets it, in a Wine prefix where nothing was installed before
// (fresh_prefix.sh makes one for this program alone): the installer runs silently, tovik.exe
// starts from its own folder through the Start-menu entry, the API browser offers what the
// generated files hold, and the uninstaller takes away what it installed and nothing else.
#include <windows.h>

#include <gtest/gtest.h>
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/windows/support/TovikDriver.h"

namespace tovik::wine {
namespace {

constexpr wchar_t kInstallDir[] = L"C:\\Tovik";
constexpr wchar_t kUninstallKey[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tovik";
const std::vector<std::wstring> kInstalledFiles = {L"tovik.exe",  L"BELVANE.DLL",  L"TOVIKKEY.DLL",
                                                   L"Const.dat",  L"decs.Dat",     L"ApiDecs.Txt",
                                                   L"ReadMe.txt", L"Uninstall.exe"};
constexpr int kCodeLibraryButton = 12;
constexpr wchar_t kNotRunning[] = L"Visual Basic is not running";

// What each toolbar button does on a first run, with no design environment to drive: its
// commands say so; the other buttons open their windows (message nullptr). Not here: the
// clock's button, shown only while a project is open, and printing the clipboard, which needs
// a printer (the printing tests have one).
struct FirstRunCase {
  int button;
  const wchar_t* message;
};
constexpr FirstRunCase kFirstRun[] = {
    {1, kNotRunning}, {3, kNotRunning}, {4, kNotRunning}, {5, kNotRunning}, {6, kNotRunning},
    {7, kNotRunning}, {8, kNotRunning}, {9, kNotRunning}, {10, nullptr},    {11, nullptr},
    {12, nullptr},    {13, nullptr},    {14, nullptr},    {15, nullptr},    {16, nullptr},
    {17, nullptr},    {18, nullptr},    {20, nullptr},
};

std::wstring Installed(const std::wstring& name) {
  return std::wstring(kInstallDir) + L"\\" + name;
}

bool Exists(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The names in a folder, for failure messages.
std::string Listing(const std::wstring& folder) {
  std::string names;
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return "(no folder)";
  do {
    if (found.cFileName[0] != L'.') names += " " + Narrow(found.cFileName);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return names;
}

bool SamePath(const std::wstring& a, const std::wstring& b) {
  return CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_EQUAL;
}

std::wstring StartMenuFolder() {
  wchar_t programs[MAX_PATH] = {};
  SHGetFolderPathW(nullptr, CSIDL_PROGRAMS, nullptr, 0, programs);
  return std::wstring(programs) + L"\\Tovik";
}

bool UninstallEntryExists() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kUninstallKey, 0, KEY_READ, &key) != ERROR_SUCCESS) {
    return false;
  }
  RegCloseKey(key);
  return true;
}

struct Shortcut {
  std::wstring target;
  std::wstring working_directory;
};

// The target and working folder of a shortcut file, read through the shell's own link object.
std::optional<Shortcut> ReadShortcut(const std::wstring& path) {
  IShellLinkW* link = nullptr;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                              reinterpret_cast<void**>(&link)))) {
    return std::nullopt;
  }
  std::optional<Shortcut> result;
  IPersistFile* file = nullptr;
  if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
    if (SUCCEEDED(file->Load(path.c_str(), STGM_READ))) {
      wchar_t target[MAX_PATH] = {}, folder[MAX_PATH] = {};
      link->GetPath(target, MAX_PATH, nullptr, SLGP_RAWPATH);
      link->GetWorkingDirectory(folder, MAX_PATH);
      result = Shortcut{target, folder};
    }
    file->Release();
  }
  link->Release();
  return result;
}

// --- Another process's windows --------------------------------------------------------

std::vector<HWND> Children(HWND parent, const std::wstring& window_class) {
  struct Search {
    std::wstring window_class;
    std::vector<HWND> found;
  } search{window_class, {}};
  EnumChildWindows(
      parent,
      [](HWND hwnd, LPARAM param) {
        auto* s = reinterpret_cast<Search*>(param);
        if (CompareStringOrdinal(ClassOf(hwnd).c_str(), -1, s->window_class.c_str(), -1, TRUE) ==
            CSTR_EQUAL) {
          s->found.push_back(hwnd);
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  // Top to bottom, as the window shows them.
  std::sort(search.found.begin(), search.found.end(), [](HWND a, HWND b) {
    RECT ra{}, rb{};
    GetWindowRect(a, &ra);
    GetWindowRect(b, &rb);
    return ra.top < rb.top;
  });
  return search.found;
}

HWND ButtonOf(HWND window, const std::wstring& caption) {
  for (HWND button : Children(window, L"Button")) {
    if (WindowTextOf(button) == caption) return button;
  }
  return nullptr;
}

// A visible window of the process holding a button with this caption.
HWND WindowWithButton(DWORD process_id, const std::wstring& caption) {
  for (HWND hwnd : WindowsOf(process_id)) {
    if (ButtonOf(hwnd, caption)) return hwnd;
  }
  return nullptr;
}

std::vector<std::wstring> ListItems(HWND list) {
  std::vector<std::wstring> items;
  const LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    std::wstring text(static_cast<std::size_t>(SendMessageW(list, LB_GETTEXTLEN, i, 0)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()))));
    items.push_back(text);
  }
  return items;
}

std::vector<std::wstring> ComboItems(HWND combo) {
  std::vector<std::wstring> items;
  const LRESULT count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    std::wstring text(static_cast<std::size_t>(SendMessageW(combo, CB_GETLBTEXTLEN, i, 0)) + 1,
                      L'\0');
    text.resize(static_cast<std::size_t>(
        SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text.data()))));
    items.push_back(text);
  }
  return items;
}

// Clicks a list's item as a user does: scrolled to the top, then clicked at its middle.
::testing::AssertionResult ClickItem(HWND list, int index) {
  SendMessageW(list, LB_SETTOPINDEX, index, 0);
  RECT item{};
  if (SendMessageW(list, LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&item)) == LB_ERR) {
    return ::testing::AssertionFailure() << "no item " << index;
  }
  POINT middle{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
  ClientToScreen(list, &middle);
  ClickAtPoint(middle);
  if (!WaitFor([&] { return SendMessageW(list, LB_GETSEL, index, 0) > 0; })) {
    return ::testing::AssertionFailure() << "item " << index << " was not selected";
  }
  return ::testing::AssertionSuccess();
}

std::wstring ClipboardText() {
  std::wstring text;
  if (!OpenClipboard(nullptr)) return text;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
      text = chars;
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

// The toolbar: the window of the process with all twenty picture buttons (ids 100 to 119).
HWND ToolbarOf(DWORD process_id) {
  for (HWND hwnd : WindowsOf(process_id, L"TovikForm")) {
    if (GetDlgItem(hwnd, 100) && GetDlgItem(hwnd, 119)) return hwnd;
  }
  return nullptr;
}

std::wstring ImageOf(const Process& process) {
  HANDLE handle = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process.id());
  if (!handle) return L"";
  wchar_t path[MAX_PATH] = {};
  DWORD size = MAX_PATH;
  QueryFullProcessImageNameW(handle, 0, path, &size);
  CloseHandle(handle);
  return path;
}

// Opens the API browser from the code library window in the mode its button names and waits
// until its source list is filled.
HWND OpenApiBrowser(DWORD process_id, HWND codelib, const std::wstring& button) {
  HWND open = ButtonOf(codelib, button);
  if (!open) {
    ADD_FAILURE() << "the code library window has no button " << Narrow(button);
    return nullptr;
  }
  EXPECT_TRUE(ClickOn(open)) << Narrow(button);
  HWND browser = nullptr;
  const bool filled = WaitFor([&] {
    browser = WindowWithButton(process_id, L"Remove");
    if (!browser) return false;
    const std::vector<HWND> lists = Children(browser, L"ListBox");
    return !lists.empty() && SendMessageW(lists[0], LB_GETCOUNT, 0, 0) > 0;
  });
  if (!filled) {
    const std::optional<MessageBoxWindow> box = FindMessageBox(process_id);
    ADD_FAILURE() << Narrow(button) << " showed no filled browser"
                  << (box ? ": message \"" + Narrow(box->text) + "\"" : std::string());
    return nullptr;
  }
  return browser;
}

// A folder and everything in it.
void RemoveTree(const std::wstring& folder) {
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = found.cFileName;
      if (name == L"." || name == L"..") continue;
      const std::wstring path = folder + L"\\" + name;
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveTree(path);
      } else {
        DeleteFileW(path.c_str());
      }
    } while (FindNextFileW(search, &found));
    FindClose(search);
  }
  if (!RemoveDirectoryW(folder.c_str())) DeleteFileW(folder.c_str());  // a file by that name
}

std::wstring SettingsFolder() {
  const std::wstring file = SettingsFilePath();
  return file.substr(0, file.rfind(L'\\'));
}

// Where an older Tovik kept its settings.
std::wstring WindowsFolderSettings() {
  wchar_t windows[MAX_PATH] = {};
  GetWindowsDirectoryW(windows, MAX_PATH);
  return std::wstring(windows) + L"\\Tovik.INI";
}

constexpr wchar_t kOtherFolder[] = L"C:\\Tools\\Tovik Elsewhere";

RunResult Install(const std::wstring& arguments) {
  return RunAndCapture(Widen(TOVIK_PACKAGE_DIR) + L"\\tovik-setup.exe", arguments,
                       std::chrono::seconds(120));
}

// Runs a folder's uninstaller and waits for its last step, which drops the uninstall entry.
::testing::AssertionResult Uninstall(const std::wstring& folder) {
  Process uninstall(folder + L"\\Uninstall.exe", L"/S");
  if (!uninstall.started()) {
    return ::testing::AssertionFailure()
           << Win32Failure("start Uninstall.exe", uninstall.start_error());
  }
  if (!WaitFor([] { return !UninstallEntryExists(); }, std::chrono::seconds(60))) {
    return ::testing::AssertionFailure() << "the uninstaller did not finish";
  }
  return ::testing::AssertionSuccess();
}

// Each case starts from a machine Tovik never was on, whatever the one before it left: no
// program folder, no settings folder, no older settings, no uninstall entry.
class InstallTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    ASSERT_FALSE(Exists(kInstallDir)) << "the prefix is not fresh:" << Listing(kInstallDir);
    ASSERT_FALSE(Exists(SettingsFolder())) << "the settings folder is there already";
    ASSERT_FALSE(Exists(WindowsFolderSettings()));
    ASSERT_FALSE(UninstallEntryExists());
  }
  void TearDown() override {
    RemoveTree(kInstallDir);
    RemoveTree(L"C:\\Tools");
    RemoveTree(SettingsFolder());
    RemoveTree(StartMenuFolder());
    DeleteFileW(WindowsFolderSettings().c_str());
    RegDeleteTreeW(HKEY_CURRENT_USER, kUninstallKey);
    CoUninitialize();
  }
};

TEST_F(InstallTest, InstallsRunsFromItsFolderAndUninstallsKeepingTheUsersFiles) {
  ASSERT_FALSE(Exists(Installed(L"tovik.exe"))) << "the prefix is not fresh";

  // --- Silent install ---
  const std::wstring setup = Widen(TOVIK_PACKAGE_DIR) + L"\\tovik-setup.exe";
  const RunResult install = RunAndCapture(setup, L"/S", std::chrono::seconds(120));
  ASSERT_EQ(install.exit_code, 0u) << install.failure << " " << install.output;
  for (const std::wstring& name : kInstalledFiles) {
    EXPECT_TRUE(Exists(Installed(name))) << Narrow(name);
  }
  // The reference files are the ones this build generated.
  for (const wchar_t* name : {L"Const.dat", L"decs.Dat", L"ApiDecs.Txt"}) {
    EXPECT_EQ(ReadFileBytes(Installed(name)), ReadFileBytes(Widen(TOVIK_BIN_DIR) + L"\\" + name))
        << Narrow(name);
  }
  EXPECT_TRUE(UninstallEntryExists());
  // The time log's default folder holds an empty log, so "Time Reports" opens at once.
  EXPECT_TRUE(Exists(Installed(L"tovik.log")));
  EXPECT_EQ(ReadFileBytes(Installed(L"tovik.log")), "");

  // --- The Start-menu entry starts the installed program in its folder ---
  const std::optional<Shortcut> shortcut = ReadShortcut(StartMenuFolder() + L"\\Tovik.lnk");
  ASSERT_TRUE(shortcut.has_value()) << "no Start-menu entry in " << Narrow(StartMenuFolder());
  EXPECT_TRUE(SamePath(shortcut->target, Installed(L"tovik.exe"))) << Narrow(shortcut->target);
  EXPECT_TRUE(SamePath(shortcut->working_directory, kInstallDir))
      << Narrow(shortcut->working_directory);

  {
    SetCursorPos(1200, 1000);  // away from where the toolbar appears
    Process tovik(shortcut->target, L"", shortcut->working_directory);
    ASSERT_TRUE(tovik.started()) << Win32Failure("start tovik.exe", tovik.start_error());
    HWND toolbar = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (toolbar = ToolbarOf(tovik.id())) != nullptr; }))
        << "the installed tovik.exe showed no toolbar";
    EXPECT_TRUE(SamePath(ImageOf(tovik), Installed(L"tovik.exe"))) << Narrow(ImageOf(tovik));

    // --- Every button works on the first run; none tells of a missing file ---
    for (const FirstRunCase& c : kFirstRun) {
      SCOPED_TRACE("button " + std::to_string(c.button));
      const std::vector<HWND> before = WindowsOf(tovik.id());
      ASSERT_TRUE(ClickOn(GetDlgItem(toolbar, 100 + c.button - 1)));
      std::optional<MessageBoxWindow> box;
      HWND opened = nullptr;
      ASSERT_TRUE(WaitFor([&] {
        if ((box = FindMessageBox(tovik.id()))) return true;
        // Tovik's own windows; its message boxes are dialogs found above.
        for (HWND hwnd : WindowsOf(tovik.id(), L"TovikForm")) {
          if (std::find(before.begin(), before.end(), hwnd) == before.end()) opened = hwnd;
        }
        return opened != nullptr;
      })) << "nothing came of the click";
      if (box) {
        EXPECT_EQ(Narrow(box->text), Narrow(c.message ? c.message : L"(no message)"));
        box->Press(IDOK);
        ASSERT_TRUE(WaitFor([&] { return !IsWindow(box->hwnd); }));
      } else {
        if (c.message) ADD_FAILURE() << "a window opened, not the message " << Narrow(c.message);
        PostMessageW(opened, WM_CLOSE, 0, 0);
        ASSERT_TRUE(WaitFor([&] { return !IsWindow(opened) || !IsWindowVisible(opened); }))
            << "the window did not close";
        EXPECT_FALSE(FindMessageBox(tovik.id()).has_value());
      }
    }

    // --- The API browser: the constants of winuser.h ---
    ASSERT_TRUE(ClickOn(GetDlgItem(toolbar, 100 + kCodeLibraryButton - 1)));
    HWND codelib = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (codelib = WindowWithButton(tovik.id(), L"API Const.")); }))
        << "Code Library showed no window";
    HWND browser = OpenApiBrowser(tovik.id(), codelib, L"API Const.");
    ASSERT_NE(browser, nullptr);
    const std::vector<HWND> combos = Children(browser, L"ComboBox");
    ASSERT_FALSE(combos.empty());
    const std::vector<std::wstring> sections = ComboItems(combos[0]);
    EXPECT_NE(std::find(sections.begin(), sections.end(), L"winuser.h"), sections.end());
    const std::vector<std::wstring> constants = ListItems(Children(browser, L"ListBox")[0]);
    EXPECT_NE(std::find(constants.begin(), constants.end(), L" WM_KEYDOWN \t &H100"),
              constants.end());
    EXPECT_GT(constants.size(), 1000u);
    ASSERT_TRUE(ClickOn(ButtonOf(browser, L"Cancel")));
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(browser); }));

    // --- The API browser: FindWindow's declaration copied ---
    ASSERT_TRUE(WaitFor([&] { return (codelib = WindowWithButton(tovik.id(), L"API Dec.")); }));
    browser = OpenApiBrowser(tovik.id(), codelib, L"API Dec.");
    ASSERT_NE(browser, nullptr);
    const std::vector<HWND> lists = Children(browser, L"ListBox");
    ASSERT_EQ(lists.size(), 2u);
    const std::vector<std::wstring> names = ListItems(lists[0]);
    const auto find_window = std::find(names.begin(), names.end(), L"FindWindow");
    ASSERT_NE(find_window, names.end());
    ASSERT_TRUE(ClickItem(lists[0], static_cast<int>(find_window - names.begin())));
    ASSERT_TRUE(ClickOn(ButtonOf(browser, L"Add")));
    ASSERT_TRUE(
        WaitFor([&] { return ListItems(lists[1]) == std::vector<std::wstring>{L"FindWindow"}; }));
    ASSERT_TRUE(ClickOn(ButtonOf(browser, L"Copy")));
    const std::wstring declaration =
        L"Declare Function FindWindow Lib \"user32\" Alias \"FindWindowA\" (ByVal lpClassName "
        L"As String, ByVal lpWindowName As String) As Long\r\n";
    EXPECT_TRUE(WaitFor([&] { return ClipboardText().find(declaration) == 0; }))
        << Narrow(ClipboardText());
    EXPECT_TRUE(WaitFor([&] { return !IsWindow(browser); }));
    EXPECT_FALSE(FindMessageBox(tovik.id()).has_value());

    tovik.Kill();  // ends it and waits for its end, so none of its files is in use
  }

  // --- The user's files, beside the program and in the settings folder ---
  const std::map<std::wstring, std::string> users_files = {
      {Installed(L"tovik.log"), "\"Proj.MAK\",\"01-02-2026\",\"09:00\",\"10:00\",\"01:00\"\r\n"},
      {Installed(L"Codelog.Lst"), "\"00000002.DAT\",\"A piece\"\r\n"},
      {Installed(L"00000002.DAT"), "Dim x As Integer\r\n"},
      {Installed(L"Revision.Hst"), "01-02-2026 Ann Lee\r\n"},
  };
  for (const auto& [path, bytes] : users_files) WriteFileBytes(path, bytes);
  WriteSettings({{"Programmer", "Ann Lee"}});
  const std::string settings = ReadFileBytes(SettingsFilePath());

  // --- Silent uninstall: it copies itself away and runs on; its last step drops its entry ---
  Process uninstall(Installed(L"Uninstall.exe"), L"/S");
  ASSERT_TRUE(uninstall.started()) << Win32Failure("start Uninstall.exe", uninstall.start_error());
  ASSERT_TRUE(WaitFor([] { return !UninstallEntryExists(); }, std::chrono::seconds(60)))
      << "the uninstaller did not finish";
  for (const std::wstring& name : kInstalledFiles) {
    EXPECT_FALSE(Exists(Installed(name))) << Narrow(name);
  }
  EXPECT_FALSE(Exists(StartMenuFolder())) << "the Start-menu entry stayed";
  for (const auto& [path, bytes] : users_files) {
    EXPECT_EQ(ReadFileBytes(path), bytes) << Narrow(path);
  }
  EXPECT_EQ(ReadFileBytes(SettingsFilePath()), settings);

  for (const auto& [path, bytes] : users_files) DeleteFileW(path.c_str());
  RemoveDirectoryW(kInstallDir);
  DeleteFileW(SettingsFilePath().c_str());
}

// Installed into another folder on a machine with no settings yet: the settings folder is made
// and the settings, begun in UTF-16 as the program begins them, tell the program where its files
// and its time log are, so the API browser finds the reference files there.
TEST_F(InstallTest, AnotherFolderIsWrittenIntoTheSettings) {
  const std::wstring folder = kOtherFolder;
  const RunResult install = Install(L"/S /D=" + folder);
  ASSERT_EQ(install.exit_code, 0u) << install.failure << " " << install.output;
  EXPECT_FALSE(Exists(kInstallDir));
  EXPECT_TRUE(Exists(folder + L"\\Const.dat"));
  EXPECT_EQ(ReadSetting("Tovik Directory"), Narrow(folder));
  EXPECT_EQ(ReadSetting("Log File"), Narrow(folder) + "\\tovik.log");
  EXPECT_EQ(ReadFileBytes(SettingsFilePath()).rfind("\xFF\xFE", 0), 0u) << "not UTF-16";
  EXPECT_TRUE(Exists(folder + L"\\tovik.log"));

  {
    SetCursorPos(1200, 1000);
    Process tovik(folder + L"\\tovik.exe", L"", folder);
    HWND toolbar = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (toolbar = ToolbarOf(tovik.id())) != nullptr; }));
    ASSERT_TRUE(ClickOn(GetDlgItem(toolbar, 100 + kCodeLibraryButton - 1)));
    HWND codelib = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (codelib = WindowWithButton(tovik.id(), L"API Const.")); }));
    EXPECT_NE(OpenApiBrowser(tovik.id(), codelib, L"API Const."), nullptr);
    tovik.Kill();
  }

  ASSERT_TRUE(Uninstall(folder));
  EXPECT_FALSE(Exists(folder));
}

// Settings that cannot be written fail a silent install with its error code, not quietly.
TEST_F(InstallTest, SettingsThatCannotBeWrittenFailTheInstall) {
  WriteFileBytes(SettingsFolder(), "a file where the settings folder belongs");
  const RunResult install = Install(std::wstring(L"/S /D=") + kOtherFolder);
  EXPECT_EQ(install.exit_code, 2u) << install.failure << " " << install.output;
}

// An older Tovik's settings in the Windows folder are carried over before the installer writes
// its own, as the program would carry them over: the user's log file stays where it was.
TEST_F(InstallTest, OlderSettingsInTheWindowsFolderAreCarriedOver) {
  WriteFileBytes(WindowsFolderSettings(),
                 "[Settings]\r\nProgrammer=Old Hand\r\nLog File=D:\\Old\\tovik.log\r\n");
  const std::wstring folder = kOtherFolder;
  const RunResult install = Install(L"/S /D=" + folder);
  ASSERT_EQ(install.exit_code, 0u) << install.failure << " " << install.output;
  EXPECT_EQ(ReadSetting("Programmer"), "Old Hand");
  EXPECT_EQ(ReadSetting("Log File"), "D:\\Old\\tovik.log");
  EXPECT_EQ(ReadSetting("Tovik Directory"), Narrow(folder));
  EXPECT_FALSE(Exists(folder + L"\\tovik.log")) << "the user's log is elsewhere";
  ASSERT_TRUE(Uninstall(folder));
}

// A later install goes where the last one went; one into the default folder then points the
// settings back at it.
TEST_F(InstallTest, ALaterInstallFollowsTheLastOneAndTheSettingsFollowTheProgram) {
  const std::wstring folder = kOtherFolder;
  RunResult install = Install(L"/S /D=" + folder);
  ASSERT_EQ(install.exit_code, 0u) << install.failure << " " << install.output;
  ASSERT_TRUE(DeleteFileW((folder + L"\\Const.dat").c_str()));

  install = Install(L"/S");
  ASSERT_EQ(install.exit_code, 0u) << install.failure << " " << install.output;
  EXPECT_FALSE(Exists(kInstallDir));
  EXPECT_TRUE(Exists(folder + L"\\Const.dat")) << "the second install went elsewhere";

  install = Install(std::wstring(L"/S /D=") + kInstallDir);
  ASSERT_EQ(install.exit_code, 0u) << install.failure << " " << install.output;
  EXPECT_TRUE(Exists(Installed(L"Const.dat")));
  EXPECT_EQ(ReadSetting("Tovik Directory"), Narrow(kInstallDir));

  // The one uninstall entry is the last install's; the other folder is TearDown's to remove.
  ASSERT_TRUE(Uninstall(kInstallDir));
  EXPECT_FALSE(Exists(kInstallDir));
}

// Nothing of the user's yet: the uninstaller leaves nothing behind, not even the empty time log
// the installer made, nor the folder.
TEST_F(InstallTest, UninstallingAnUnusedInstallLeavesNothing) {
  ASSERT_FALSE(Exists(kInstallDir)) << "the prefix is not fresh:" << Listing(kInstallDir);
  const RunResult install = RunAndCapture(Widen(TOVIK_PACKAGE_DIR) + L"\\tovik-setup.exe", L"/S",
                                          std::chrono::seconds(120));
  ASSERT_EQ(install.exit_code, 0u) << install.failure << " " << install.output;
  ASSERT_TRUE(Exists(Installed(L"tovik.log")));

  Process uninstall(Installed(L"Uninstall.exe"), L"/S");
  ASSERT_TRUE(uninstall.started()) << Win32Failure("start Uninstall.exe", uninstall.start_error());
  ASSERT_TRUE(WaitFor([] { return !UninstallEntryExists(); }, std::chrono::seconds(60)))
      << "the uninstaller did not finish";
  EXPECT_FALSE(Exists(kInstallDir)) << Listing(kInstallDir);
  EXPECT_FALSE(Exists(StartMenuFolder()));
}

}  // namespace
}  // namespace tovik::wine
