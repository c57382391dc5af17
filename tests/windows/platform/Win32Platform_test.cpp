// The real platform's settings, files, clipboard and dialogs under Wine.
#include "platform/win32/Win32Platform.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "platform/win32/WinText.h"
#include "tests/windows/platform/PlatformTestSupport.h"

namespace tovik {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps CR LF pairs and bytes above 7F exactly as they are on disk. A file that cannot
// be opened reads as an empty string, so a check for expected content fails rather than throws.
std::string ReadBytes(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// The stream is a temporary that closes at the end of the statement, so the bytes are on disk
// before the platform call under test runs. An existing file is truncated first.
void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

class Win32PlatformTest : public ::testing::Test {
 protected:
  Win32Platform platform_;
  fs::path folder_ = test::NewFolder("platform");
  // Joins in native path form, then converts to the UTF-8 that the platform's methods take.
  // Path("") yields the folder itself with a trailing separator, which is how the listing tests
  // name it.
  std::string Path(const std::string& name) { return test::ToUtf8(folder_ / name); }
};

TEST_F(Win32PlatformTest, ProfileStringsKeepToTheBufferSizeAndDefault) {
  const std::string ini = Path("Tovik.INI");
  const std::string long_value(300, 'x');
  ASSERT_TRUE(platform_.WriteProfileString("Settings", "Long", long_value, ini));
  ASSERT_TRUE(platform_.WriteProfileString("Settings", "Name", "Ren\xC3\xA9", ini));
  // Without a size argument the result stops at 254 of the 300 characters: the size counts a
  // terminator, so 255 leaves room for 254. In the same way 10 gives 9 characters, and 1000
  // returns the whole value.
  EXPECT_EQ(platform_.GetProfileString("Settings", "Long", "", ini), std::string(254, 'x'));
  EXPECT_EQ(platform_.GetProfileString("Settings", "Long", "", ini, 10), std::string(9, 'x'));
  EXPECT_EQ(platform_.GetProfileString("Settings", "Long", "", ini, 1000), long_value);
  // Section and key are found whatever their case, while the value comes back exactly as written,
  // with its two-byte UTF-8 letter intact.
  EXPECT_EQ(platform_.GetProfileString("settings", "NAME", "", ini), "Ren\xC3\xA9");
  EXPECT_EQ(platform_.GetProfileString("Settings", "Missing", "fallback", ini), "fallback");
  EXPECT_EQ(platform_.GetProfileString("Settings", "Name", "d", Path("none.ini")), "d");
  // A size of 0 leaves no room for anything, so neither the stored value nor the default "d" is
  // returned.
  EXPECT_EQ(platform_.GetProfileString("Settings", "Name", "d", ini, 0), "");
  // A new file is INI text in UTF-16, with CR LF line ends.
  const std::string bytes = ReadBytes(folder_ / "Tovik.INI");
  ASSERT_GE(bytes.size(), 2u);
  EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
  // Skips the two-byte order mark and reads the rest as 16-bit units, hence the halved length;
  // wchar_t has two bytes on Windows.
  const std::wstring text(reinterpret_cast<const wchar_t*>(bytes.data() + 2),
                          (bytes.size() - 2) / 2);
  EXPECT_NE(text.find(L"[Settings]\r\n"), std::wstring::npos);
}

TEST_F(Win32PlatformTest, ProfileWriteToAnUnwritablePlaceFails) {
  EXPECT_FALSE(platform_.WriteProfileString("Settings", "Key", "v", Path("missing\\Tovik.INI")));
  // A folder that already has the INI file's name makes the write fail for another reason than the
  // missing parent folder above.
  fs::create_directory(folder_ / "ini-is-a-folder.ini");
  EXPECT_FALSE(platform_.WriteProfileString("Settings", "Key", "v", Path("ini-is-a-folder.ini")));
}

// Values in quotes (typed into a settings box, or left by a hand edit) are written
// and read back as the profile functions themselves do, beside keys kept as they were.
TEST_F(Win32PlatformTest, QuotedProfileValuesAreWrittenAsTheProfileFunctionsWriteThem) {
  const std::string ansi = "[Settings]\r\nKept=\"c:\\old dir\\a.log\"\r\nSingle='x'\r\n";
  std::string utf16 = "\xFF\xFE";
  for (const char c : ansi) utf16 += std::string{c, '\0'};
  for (const std::string& start : {ansi, utf16}) {
    WriteBytes(folder_ / "ours.ini", start);
    WriteBytes(folder_ / "plain.ini", start);
    const std::wstring plain = (folder_ / "plain.ini").wstring();
    for (const std::string value : {"\"NEW.MAK\",\"x\"", "\"c:\\new dir\\b.log\"", "'y'", "\""}) {
      SCOPED_TRACE(value + (start == ansi ? " in ANSI" : " in UTF-16"));
      ASSERT_TRUE(platform_.WriteProfileString("Settings", "Value", value, Path("ours.ini")));
      ASSERT_TRUE(
          WritePrivateProfileStringW(L"Settings", L"Value", Widen(value).c_str(), plain.c_str()));
      for (const char* key : {"Value", "Kept", "Single"}) {
        wchar_t expected[256] = {};
        GetPrivateProfileStringW(L"Settings", Widen(key).c_str(), L"-", expected, 256,
                                 plain.c_str());
        EXPECT_EQ(platform_.GetProfileString("Settings", key, "-", Path("ours.ini")),
                  Narrow(expected))
            << key;
      }
    }
  }
}

TEST_F(Win32PlatformTest, TextFilesAreAnsiOnDisk) {
  // The expected bytes hold only for code page 1252, where the accented letter is the single byte
  // E9. Under another ANSI code page the same text would be stored differently.
  if (GetACP() != 1252) GTEST_SKIP() << "needs the Western code page, this is " << GetACP();
  const std::string path = Path("log.txt");
  const std::string text = "\"caf\xC3\xA9\",\"12:00\"\r\nline 2\r\n";
  ASSERT_TRUE(platform_.WriteTextFile(path, text));
  // The letter shrinks from C3 A9 in UTF-8 to E9 on disk, while the quotes and the CR LF pairs
  // pass through unchanged.
  EXPECT_EQ(ReadBytes(folder_ / "log.txt"), "\"caf\xE9\",\"12:00\"\r\nline 2\r\n");
  EXPECT_EQ(platform_.ReadTextFile(path), text);
  // Rewriting truncates.
  ASSERT_TRUE(platform_.WriteTextFile(path, "line 3"));
  EXPECT_EQ(ReadBytes(folder_ / "log.txt"), "line 3");
  // Writes the ANSI bytes directly, so that reading is checked on its own and not just as the
  // reverse of WriteTextFile.
  WriteBytes(folder_ / "old.txt", "\xE9t\xE9");
  EXPECT_EQ(platform_.ReadTextFile(Path("old.txt")), "\xC3\xA9t\xC3\xA9");
}

TEST_F(Win32PlatformTest, TextFileFailures) {
  EXPECT_EQ(platform_.ReadTextFile(Path("absent.txt")), std::nullopt);
  EXPECT_FALSE(platform_.WriteTextFile(Path("no\\such\\dir.txt"), "x"));
  EXPECT_FALSE(platform_.WriteTextFile(Path("bad.txt"), "\xFF\xFE"));  // not UTF-8
  EXPECT_TRUE(platform_.WriteTextFile(Path("empty.txt"), ""));
  // An empty file gives an empty string, whereas an absent one gives nullopt, so callers can tell
  // the two apart.
  EXPECT_EQ(platform_.ReadTextFile(Path("empty.txt")), "");
}

TEST_F(Win32PlatformTest, ReplaceFileMovesOverTheOldFile) {
  WriteBytes(folder_ / "new.tmp", "new");
  WriteBytes(folder_ / "data.lst", "old");
  ASSERT_TRUE(platform_.ReplaceFile(Path("new.tmp"), Path("data.lst")));
  EXPECT_EQ(ReadBytes(folder_ / "data.lst"), "new");
  EXPECT_FALSE(fs::exists(folder_ / "new.tmp"));
  // The source went away with the first move, so a second one must fail, and it must do so before
  // touching the target, which still holds "new".
  EXPECT_FALSE(platform_.ReplaceFile(Path("new.tmp"), Path("data.lst")));
  EXPECT_EQ(ReadBytes(folder_ / "data.lst"), "new");
  // Also when the target does not exist yet.
  WriteBytes(folder_ / "a.tmp", "a");
  EXPECT_TRUE(platform_.ReplaceFile(Path("a.tmp"), Path("fresh.lst")));
  EXPECT_EQ(ReadBytes(folder_ / "fresh.lst"), "a");
}

TEST_F(Win32PlatformTest, FilesAndDirectories) {
  WriteBytes(folder_ / "b.MAK", "");
  WriteBytes(folder_ / "a.mak", "");
  WriteBytes(folder_ / "c.frm", "");
  ASSERT_TRUE(platform_.CreateDirectory(Path("Sub2")));
  ASSERT_TRUE(platform_.CreateDirectory(Path("sub1")));
  EXPECT_FALSE(platform_.CreateDirectory(Path("sub1")));
  EXPECT_EQ(platform_.ListFiles(Path(""), "*.mak"), (std::vector<std::string>{"a.mak", "b.MAK"}));
  // A longer extension matches the pattern only through its 8.3 short name
  // (A~1.MAK): it is not listed.
  WriteBytes(folder_ / "a.makold", "");
  EXPECT_EQ(platform_.ListFiles(Path(""), "*.mak"), (std::vector<std::string>{"a.mak", "b.MAK"}));
  // Sorting by bytes would put "Sub2" first, since 'S' comes before 's'. The expected order shows
  // that names are sorted without regard to case.
  EXPECT_EQ(platform_.ListDirectories(Path("")), (std::vector<std::string>{"sub1", "Sub2"}));
  EXPECT_TRUE(platform_.FileExists(Path("c.frm")));
  EXPECT_FALSE(platform_.FileExists(Path("sub1")));
  EXPECT_TRUE(platform_.DirectoryExists(Path("sub1")));
  EXPECT_FALSE(platform_.DirectoryExists(Path("c.frm")));
  // The target exists beforehand with other content, so the copy has to overwrite it rather than
  // fail.
  WriteBytes(folder_ / "copy.frm", "older");
  WriteBytes(folder_ / "c.frm", "text");
  EXPECT_TRUE(platform_.CopyFile(Path("c.frm"), Path("copy.frm")));
  EXPECT_EQ(ReadBytes(folder_ / "copy.frm"), "text");
  EXPECT_TRUE(platform_.DeleteFile(Path("c.frm")));
  EXPECT_FALSE(platform_.DeleteFile(Path("c.frm")));
  const auto drives = platform_.ListDrives();
  EXPECT_NE(std::find(drives.begin(), drives.end(), "c:"), drives.end());
  EXPECT_TRUE(platform_.SetCurrentDirectory(Path("sub1")));
  EXPECT_EQ(fs::path(Widen(platform_.CurrentDirectory())), folder_ / "sub1");
  EXPECT_FALSE(platform_.SetCurrentDirectory(Path("none")));
}

TEST_F(Win32PlatformTest, SystemFoldersHaveNoTrailingBackslash) {
  for (const std::string& dir :
       {platform_.SystemDirectory(), platform_.WindowsDirectory(), platform_.UserDataDirectory()}) {
    EXPECT_FALSE(dir.empty());
    EXPECT_NE(dir.back(), '\\') << dir;
    EXPECT_TRUE(platform_.DirectoryExists(dir)) << dir;
  }
}

// Runs clip_peer while this thread lets its messages run: the platform's
// window owns the clipboard, and under Wine another program's read or write
// waits until the owner's thread has answered.
test::RunResult RunPeer(Win32Platform& platform, const std::wstring& arguments) {
  // The peer thread writes result before it sets done, and this thread reads result only after the
  // join, so result needs no lock. done is atomic because the loop polls it while the other thread
  // runs.
  std::atomic<bool> done{false};
  test::RunResult result;
  std::thread peer([&] {
    result = test::RunAndCapture(L"clip_peer.exe", arguments);
    done = true;
  });
  while (!done) {
    platform.DoEvents();
    Sleep(1);
  }
  peer.join();
  return result;
}

TEST(ClipboardTest, TextCrossesToAndFromAnotherProcess) {
  Win32Platform platform;
  // The literal is split after A9 because a hex escape takes in every hex digit that follows: the
  // "e" would otherwise become part of the escape. The check mark lies outside the Western code
  // page, so an ANSI-only clipboard format would lose it.
  const std::string text =
      "Ren\xC3\xA9"
      "e \xE2\x9C\x93 {x}\r\nline 2";
  ASSERT_TRUE(platform.SetClipboardText(text));
  const test::RunResult got = RunPeer(platform, L"get");
  EXPECT_EQ(got.exit_code, 0u);
  EXPECT_EQ(got.output, text);

  ASSERT_EQ(RunPeer(platform, L"set \"from the peer\"").exit_code, 0u);
  EXPECT_EQ(platform.GetClipboardText(), "from the peer");
}

TEST(SingleInstanceTest, ASecondCopyIsSeen) {
  Win32Platform first;
  // Has to be asked before the second object exists. The later call on the same object then shows
  // that its answer does not change once another instance has appeared.
  const bool first_saw_another = first.AnotherInstanceRunning();
  Win32Platform second;
  EXPECT_TRUE(second.AnotherInstanceRunning());
  EXPECT_EQ(first.AnotherInstanceRunning(), first_saw_another) << "the answer is kept";
  EXPECT_FALSE(first_saw_another);
}

// Answers the next dialog of this process titled `title` from another thread.
std::thread AnswerDialog(const std::wstring& title, std::function<void(HWND)> answer) {
  // Title and answer are captured by copy because the parameters are gone once the thread is
  // returned. What the answer itself captures by reference must outlive the thread, so callers
  // join before reading it.
  return std::thread([title, answer] {
    HWND dialog = nullptr;
    test::WaitFor([&] {
      dialog = FindWindowW(L"#32770", title.c_str());
      // A dialog can be found before it is shown; waiting for visibility gives it time to create
      // and fill its controls.
      return dialog != nullptr && IsWindowVisible(dialog);
    });
    if (dialog != nullptr) answer(dialog);
  });
}

TEST(DialogTest, InputBoxReturnsTheTextOrEmptyWhenCancelled) {
  Win32Platform platform;
  // InputBox blocks this thread until the dialog closes, so the thread that answers it has to be
  // running beforehand.
  std::thread typing = AnswerDialog(L"Archive", [](HWND dialog) {
    SetDlgItemTextW(dialog, 100, L"A:\\backup");
    // Posted rather than sent, so the answering thread does not wait while the dialog handles the
    // button and closes.
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
  });
  EXPECT_EQ(platform.InputBox("Target drive?", "Archive", "C:\\"), "A:\\backup");
  typing.join();

  std::wstring shown;
  std::thread cancelling = AnswerDialog(L"Archive", [&](HWND dialog) {
    wchar_t text[64] = {};
    GetDlgItemTextW(dialog, 100, text, 64);
    shown = text;
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
  });
  EXPECT_EQ(platform.InputBox("Target drive?", "Archive", "C:\\"), "");
  cancelling.join();
  EXPECT_EQ(shown, L"C:\\") << "the default is offered";
}

TEST(DialogTest, MessageBoxReturnsTheAnswerCode) {
  Win32Platform platform;
  std::thread answering =
      AnswerDialog(L"Question", [](HWND dialog) { PostMessageW(dialog, WM_COMMAND, IDNO, 0); });
  EXPECT_EQ(platform.MessageBox("Save?", mb::kYesNoCancel | mb::kIconQuestion, "Question"),
            answer::kNo);
  answering.join();
}

}  // namespace
}  // namespace tovik

namespace tovik {
namespace {

HWND FindChild(HWND parent, const wchar_t* window_class) {
  struct Search {
    const wchar_t* window_class;
    HWND found;
  } search{window_class, nullptr};
  // Visits nested descendants as well as direct children and stops at the first match by returning
  // FALSE. The callback cannot capture, so the class name and the result travel through the
  // LPARAM. Without a match the result stays nullptr.
  EnumChildWindows(
      parent,
      [](HWND child, LPARAM data) -> BOOL {
        auto* s = reinterpret_cast<Search*>(data);
        wchar_t name[64] = {};
        GetClassNameW(child, name, 64);
        if (lstrcmpiW(name, s->window_class) != 0) return TRUE;
        s->found = child;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

TEST_F(Win32PlatformTest, OpenFileDialogReturnsTheChosenPathOrNothing) {
  WriteBytes(folder_ / "proj.mak", "");
  // Read before the dialog opens, because browsing in a file dialog can change the current
  // directory of the process.
  const std::string current = platform_.CurrentDirectory();
  std::wstring first_filter;
  std::thread choosing = AnswerDialog(L"Open", [&](HWND dialog) {
    wchar_t text[128] = {};
    // Entry 0 should be the text before the first '|' of the filter string; the pattern after it
    // is not part of what the user sees.
    SendMessageW(GetDlgItem(dialog, 1136), CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(text));
    first_filter = text;
    const std::wstring path = (folder_ / "proj.mak").wstring();
    // Typing the full path makes the choice independent of the folder in which the dialog happens
    // to open.
    SendMessageW(FindChild(dialog, L"Edit"), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
  });
  const auto chosen = platform_.OpenFileDialog("Project Files (*.mak)|*.mak|All Files|*.*");
  choosing.join();
  EXPECT_EQ(chosen, Path("proj.mak"));
  EXPECT_EQ(first_filter, L"Project Files (*.mak)");
  EXPECT_EQ(platform_.CurrentDirectory(), current) << "the dialog left the current directory";

  std::thread cancelling =
      AnswerDialog(L"Open", [](HWND dialog) { PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0); });
  EXPECT_EQ(platform_.OpenFileDialog("Project Files (*.mak)|*.mak"), std::nullopt);
  cancelling.join();
}

TEST(WindowTest, SetTopmostChangesTheBandWithoutActivating) {
  Win32Platform platform;
  // The style lacks WS_VISIBLE, so the window starts hidden. The later visibility check therefore
  // proves that SetTopmost shows it, and the active-window check that it does so without
  // activating it.
  HWND window = CreateWindowExW(0, L"STATIC", L"band", WS_OVERLAPPEDWINDOW, 10, 10, 200, 100,
                                nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(window, nullptr);
  const auto handle = reinterpret_cast<WindowHandle>(window);
  RECT before{};
  GetWindowRect(window, &before);
  platform.SetTopmost(handle, true);
  EXPECT_TRUE(GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_NE(platform.GetActiveWindow(), handle);
  platform.SetTopmost(handle, false);
  EXPECT_FALSE(GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST);
  RECT after{};
  GetWindowRect(window, &after);
  EXPECT_TRUE(EqualRect(&before, &after)) << "moved or resized";
  DestroyWindow(window);
}

}  // namespace
}  // namespace tovik

namespace tovik {
namespace {

TEST(ClipViewerTest, TheHookOfBelvaneIsLoadedByName) {
  Win32Platform platform;
  HWND window = CreateWindowExW(0, L"STATIC", L"viewer", WS_OVERLAPPEDWINDOW, 10, 10, 200, 100,
                                nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(window, nullptr);
  const auto handle = reinterpret_cast<WindowHandle>(window);
  const LONG_PTR own_procedure = GetWindowLongPtrW(window, GWLP_WNDPROC);
  // Registering replaces the window's procedure and returns the one it replaced.
  EXPECT_EQ(platform.RegClipViewer(handle, -1), own_procedure);
  EXPECT_NE(GetWindowLongPtrW(window, GWLP_WNDPROC), own_procedure);
  // After -1 registered the window, 0 undoes it: the call must return a value, and the window must
  // have its own procedure back.
  EXPECT_TRUE(platform.RegClipViewer(handle, 0).has_value());
  EXPECT_EQ(GetWindowLongPtrW(window, GWLP_WNDPROC), own_procedure);
  DestroyWindow(window);
}

TEST(StartProgramTest, StartsWithoutWaitingAndReportsFailure) {
  Win32Platform platform;
  const fs::path log = test::NewFolder("start") / L"ide.log";
  // The program and log paths are quoted because either may contain blanks. The title passed here
  // is the one the window search below waits for.
  const std::string line = "\"" + Narrow(test::BinDirectory()) + "\\standin_ide.exe\" --log \"" +
                           test::ToUtf8(log) + "\" --title started";
  ASSERT_TRUE(platform.StartProgram(line, ShowState::kNormalNoFocus));
  WindowHandle started = 0;
  EXPECT_TRUE(test::WaitFor([&] {
    started = platform.FindWindow("wndclass_desked_gsk", "started");
    return started != 0;
  }));
  // Closes the started program so that it does not outlive the test; the guard skips this when its
  // window was not found.
  if (started != 0) PostMessageW(reinterpret_cast<HWND>(started), WM_CLOSE, 0, 0);
  EXPECT_FALSE(platform.StartProgram("Z:\\no\\such\\program.exe", ShowState::kNormal));
}

}  // namespace
}  // namespace tovik
