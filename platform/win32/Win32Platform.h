// The real platform: every operation of Platform done with the wide Win32 API.
#pragma once

// <windows.h> without its colliding macros must come before Platform.h (see WinApi.h).
// clang-format off
#include "platform/win32/WinApi.h"
// clang-format on

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/win32/KeySender.h"
#include "platform/win32/PrintJob.h"
#include "platform/win32/UniqueHandle.h"

namespace tovik {

class Win32Platform final : public Platform {
 public:
  // Restricts the DLL search of the whole process to the program's folder
  // and the system folder (never the current directory or PATH).
  Win32Platform();
  ~Win32Platform() override;
  Win32Platform(const Win32Platform&) = delete;
  Win32Platform& operator=(const Win32Platform&) = delete;

  // Windows. The "active window" of this interface is the foreground window,
  // the one that gets the keyboard, whichever program it belongs to.
  WindowHandle FindWindow(const std::string& window_class, const std::string& title) override;
  WindowHandle GetActiveWindow() override;
  // Brings the window to the foreground (restoring it when minimized). Windows
  // lets only the foreground program change the foreground, so this thread
  // attaches to the input of the current foreground thread for the call. The
  // change is checked and tried again for up to two seconds (running this
  // thread's pending messages when the window is its own), until the window
  // is in front and its own thread has taken the activation.
  void SetActiveWindow(WindowHandle window) override;
  void SetTopmost(WindowHandle window, bool topmost) override;
  // Parsed with ParseSendKeys using the current keyboard layout; delivered by
  // KeySender (see there for how wait is confirmed and what a timeout does).
  bool SendKeys(const std::string& keys, bool wait) override;
  bool SendKeysTo(WindowHandle window, const std::string& keys, bool wait) override;
  Size ScreenSize() override;
  std::vector<ScreenArea> MonitorWorkAreas() override;
  std::unique_ptr<FormHost> CreateFormHost(Form& form) override;
  void DoEvents() override;

  // A profile file that is written is kept in UTF-16 (a file that starts
  // with a byte-order mark), where the profile functions keep every
  // character: a new file is made so, and an ANSI file is converted once,
  // when a text to be written does not fit its code page.
  std::string GetProfileString(const std::string& section, const std::string& key,
                               const std::string& default_value, const std::string& file,
                               int size = 255) override;
  bool WriteProfileString(const std::string& section, const std::string& key,
                          const std::string& value, const std::string& file) override;

  std::string SystemDirectory() override;
  std::string WindowsDirectory() override;
  std::string UserDataDirectory() override;
  // A named mutex, made at the first call and kept for the life of the platform.
  bool AnotherInstanceRunning() override;
  // The program is found as ResolveProgram (Files.h) says, with the folders
  // of ProgramSearchFolders (Files.h) as the places for bare names, and
  // started by its full file name, so Windows never guesses where a path
  // with blanks ends or looks in the current directory.
  bool StartProgram(const std::string& command_line, ShowState state) override;
  // Started the same way; the process handle is kept until the process is waited on.
  ProcessId StartProcess(const std::string& command_line, ShowState state) override;
  // Runs the thread's messages while it waits; also returns when the program
  // is quitting (a WM_QUIT came), leaving the quit for the main loop.
  std::optional<std::uint32_t> WaitForProcess(ProcessId process) override;
  void ReleaseProcess(ProcessId process) override;
  WindowHandle ForegroundWindow() override;
  ProcessId WindowProcess(WindowHandle window) override;
  bool Pause(int milliseconds) override;
  std::string ClassOfWindow(WindowHandle window) override;
  bool ProcessHasWindow(ProcessId process) override;
  void Beep() override;
  MousePointer GetMousePointer() override;
  void SetMousePointer(MousePointer pointer) override;

  // The clipboard is opened with a message-only window of the platform as
  // its owner. It may be held open by another program for a moment, so
  // opening it is retried for about 200 ms.
  std::optional<std::string> GetClipboardText() override;
  ClipboardRead ReadClipboardForHistory(std::size_t max_chars) override;
  bool SetClipboardText(const std::string& text) override;
  // BELVANE.DLL is loaded by its full path in the program's own folder.
  std::optional<std::intptr_t> RegClipViewer(WindowHandle window, int mode) override;

  void PrintText(const std::string& text, bool end_line) override;
  void PrintTab(int column) override;
  // False when printing failed or there is no default printer; true when
  // nothing was printed since the last EndDoc.
  bool EndDoc() override;
  void AbortDoc() override;

  // The message box, the input box and the open-file dialog are owned by
  // this thread's active window, else by its topmost visible window (or the
  // popup last active in it); without such a window they have no owner. They
  // never take another program's window as owner.
  int MessageBox(const std::string& text, int style, const std::string& title) override;
  std::string InputBox(const std::string& prompt, const std::string& title,
                       const std::string& default_text) override;
  std::optional<std::string> OpenFileDialog(const std::string& filter) override;

  DateTime Now() override;
  LocaleSeparators Separators() override;

  // Files are read and written in the ANSI code page. A text holding a
  // character that the code page lacks is not written at all (false, and the
  // file is not touched), never written with replacements.
  bool FitsCodePage(const std::string& text) override;
  std::optional<std::string> ReadTextFile(const std::string& path) override;
  bool WriteTextFile(const std::string& path, const std::string& text) override;
  bool ReplaceFile(const std::string& from, const std::string& to) override;
  bool DeleteFile(const std::string& path) override;
  bool FileExists(const std::string& path) override;
  bool DirectoryExists(const std::string& path) override;
  // Overwrites an existing `to`.
  bool CopyFile(const std::string& from, const std::string& to) override;
  // False when the path already exists.
  bool CreateDirectory(const std::string& path) override;
  // Sorted without regard to case.
  std::vector<std::string> ListFiles(const std::string& dir, const std::string& pattern) override;
  std::vector<std::string> ListDirectories(const std::string& dir) override;
  std::vector<std::string> ListDrives() override;
  std::string CurrentDirectory() override;
  bool SetCurrentDirectory(const std::string& path) override;

  // --- Binary files ---
  BinaryOpen OpenBinaryRead(const std::string& path) override;
  BinaryOpen OpenBinaryWrite(const std::string& path) override;
  // Compares the volume and the file index of both files.
  bool SameFile(const std::string& a, const std::string& b) override;

  // --- Text files read into a kept buffer ---
  // The bytes go straight into `text`; only a file with a byte above 0x7F is
  // converted from the code page (into fresh memory), as ReadTextFile does.
  bool ReadTextFileInto(const std::string& path, std::string& text) override;
  bool ReadTextFileInParts(
      const std::string& path, std::string& buffer, std::size_t part_size,
      const std::function<bool(std::string_view, std::uint64_t)>& take) override;

  // --- Files held open by another process ---
  // WriteTextFile's open and ReplaceFile's move are tried again while another
  // process holds the file open (a virus scanner or a backup program does so
  // for a moment), or had it open until right after the refusal, for up to
  // `wait` (one second unless set), before they count as failed. `on_busy` runs after each attempt that found
  // the file held, before the next one (tests use it to let go of the file).
  void SetBusyFileWait(std::chrono::milliseconds wait, std::function<void()> on_busy = {}) {
    busy_file_wait_ = wait;
    on_busy_file_ = std::move(on_busy);
  }

 private:
  // --- Files held open by another process ---
  // Runs `attempt` until it succeeds, fails for another reason than a file
  // held open by someone else, or busy_file_wait_ has passed. GetLastError()
  // afterwards is that of the last attempt. A move over a held file fails
  // with "access denied", as one over a read-only file does: with `target`
  // given, that error counts as held when someone else has the target open
  // without letting it be deleted, or when the target can be opened for
  // deletion again (a hold that ended right after the refusal).
  bool RetryWhileHeld(const std::function<bool()>& attempt, const std::wstring* target = nullptr);
  std::chrono::milliseconds busy_file_wait_{1000};
  std::function<void()> on_busy_file_;
  // --- Profile files written whole ---
  // Makes sure that a profile file about to be written keeps `text` (see the
  // definition); false when the file had to be converted and could not be.
  bool PrepareProfileFile(const std::wstring& path, const std::string& text);
  // Writes the key into a copy of the file and moves the copy over it once
  // the copy is checked to hold every key (see the definition).
  bool WriteProfileWhole(const std::wstring& path, const std::wstring& section,
                         const std::wstring& key, const std::wstring& value);

  using RegClipViewerProc = LONG_PTR(WINAPI*)(HWND window, int mode);

  KeySender key_sender_;
  UniqueHandle instance_mutex_;
  std::optional<bool> another_instance_;
  UniqueModule clip_hook_dll_;
  RegClipViewerProc reg_clip_viewer_ = nullptr;
  bool clip_hook_tried_ = false;
  // The window that opens the clipboard and owns the texts put there, made
  // at the first use. Under Wine another program that reads or replaces such
  // a text waits (up to 5 s) until this thread runs its messages.
  HWND ClipboardWindow();

  // Starts the program; the process handle, or null when it could not be started.
  UniqueHandle Launch(const std::string& command_line, ShowState state, DWORD* process_id);
  // Runs the thread's messages until the handle is signalled or `milliseconds`
  // have passed (INFINITE: no bound); false when a WM_QUIT cut the wait short.
  bool PumpUntil(HANDLE handle, DWORD milliseconds);

  std::map<ProcessId, UniqueHandle> processes_;
  UniqueWindow clipboard_window_;
  std::unique_ptr<PrintJob> print_job_;
  bool print_failed_ = false;
  MousePointer pointer_ = MousePointer::kDefault;
};

}  // namespace tovik
