// The one interface through which Tovik reaches the operating system.
//
// Portable code (every subsystem, the form model, the tests) talks only to
// this class. Win32Platform implements it with the real Windows calls,
// FakePlatform records and scripts it for native tests.
//
// Conventions shared by every implementation:
// - Texts are UTF-8. Paths are Windows paths ("c:\tovik\tovik.log").
// - Text files are read and written in the system's ANSI code page; the
//   conversion happens inside the platform, so callers see UTF-8 only.
// - Places and sizes given to or returned by the platform are in twips.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/FormRegistry.h"

namespace tovik {

// Handle of a top-level window; 0 means "no window".
using WindowHandle = std::uintptr_t;

// Identifies a started program; 0 means none.
using ProcessId = std::uint32_t;

// Windows message-box style values.
namespace mb {
constexpr int kOk = 0;
constexpr int kOkCancel = 1;
constexpr int kAbortRetryIgnore = 2;
constexpr int kYesNoCancel = 3;
constexpr int kYesNo = 4;
constexpr int kRetryCancel = 5;
constexpr int kIconStop = 16;
constexpr int kIconQuestion = 32;
constexpr int kIconExclamation = 48;
constexpr int kIconInformation = 64;
constexpr int kDefaultButton2 = 256;
constexpr int kDefaultButton3 = 512;
constexpr int kSystemModal = 4096;
}  // namespace mb

// Message-box answer codes.
namespace answer {
constexpr int kOk = 1;
constexpr int kCancel = 2;
constexpr int kAbort = 3;
constexpr int kRetry = 4;
constexpr int kIgnore = 5;
constexpr int kYes = 6;
constexpr int kNo = 7;
}  // namespace answer

enum class MousePointer { kDefault, kHourglass };

// Window state of a started program.
enum class ShowState { kHidden, kNormal, kMinimized, kMaximized, kNormalNoFocus, kMinimizedNoFocus };

struct DateTime {
  int year = 0;
  int month = 0;   // 1..12
  int day = 0;     // 1..31
  int hour = 0;    // 0..23
  int minute = 0;  // 0..59
  int second = 0;  // 0..59
  int weekday = 0; // Sunday 1 .. Saturday 7
};

// Separators of the user's locale, for texts formatted "with the system's separators".
struct LocaleSeparators {
  std::string date = "/";
  std::string time = ":";
};

struct Size {
  int width = 0;
  int height = 0;
};

// An area of the screen in twips (left and top may be negative on a
// monitor left of or above the primary one).
struct ScreenArea {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

// What the clipboard held when the history read it.
enum class ClipboardStatus {
  kText,        // `text` holds it
  kNoText,      // no text on the clipboard
  kUnreadable,  // another program keeps it open, or reading it failed
  kTooLarge,    // more characters than asked for; the text was not converted
  kPrivate,     // marked by its owner (a password manager) as not for clipboard monitors
};

struct ClipboardRead {
  ClipboardStatus status = ClipboardStatus::kNoText;
  std::string text;
};

// --- Binary files ---
// A file opened for binary reading or writing, closed when destroyed. After
// a call that failed, error() is the platform's error number of that failure
// (on Windows the GetLastError value: 2 file not found, 5 access denied, ...).
class BinaryFile {
 public:
  virtual ~BinaryFile() = default;
  // Reads up to `size` bytes at the current position into `data`; `read` is
  // how many arrived (0 at the end of the file). False on failure.
  virtual bool Read(char* data, std::size_t size, std::size_t& read) = 0;
  // Writes all `size` bytes at the current position; false on failure.
  virtual bool Write(const char* data, std::size_t size) = 0;
  // The file's length in bytes; nullopt on failure.
  virtual std::optional<std::uint64_t> Length() = 0;
  // Closes the file, writing out what is buffered; false when that failed.
  // Later calls fail.
  virtual bool Close() = 0;
  virtual int error() const = 0;
};

// The result of opening a binary file: the file, or null and the error number.
struct BinaryOpen {
  std::unique_ptr<BinaryFile> file;
  int error = 0;
};

class Form;

// The platform side of one form: a real window (Win32) or a recorder (fake).
// The form model tells its host about every change; the host never decides
// anything on its own.
class FormHost {
 public:
  virtual ~FormHost() = default;
  virtual WindowHandle Handle() const = 0;
  // The form's visibility, title, place or a control's state changed.
  virtual void Sync() = 0;
  // Runs a nested message loop until the form is hidden (Win32); the fake returns at once.
  virtual void RunModal() = 0;
  virtual void Destroy() = 0;
};

class Platform {
 public:
  virtual ~Platform() = default;

  // --- Windows -------------------------------------------------------------
  // A top-level window with exactly this class and title, or 0.
  virtual WindowHandle FindWindow(const std::string& window_class, const std::string& title) = 0;
  virtual WindowHandle GetActiveWindow() = 0;
  virtual void SetActiveWindow(WindowHandle window) = 0;
  // SetWindowPos(window, HWND_TOPMOST or HWND_NOTOPMOST, 0, 0, 0, 0,
  // SWP_NOACTIVATE | SWP_SHOWWINDOW): z-order changed, shown, not moved or activated.
  virtual void SetTopmost(WindowHandle window, bool topmost) = 0;
  // Types a send-keys text ("%FS", "{Tab}", "~") into the active window;
  // literal characters arrive as typed (Unicode input), whatever the state of
  // Caps Lock or the keyboard layout. With wait, returns once the receiving
  // window has processed every key, or when the wait's bound ran out (the
  // keys were typed all the same). Returns false when the keys were not all
  // typed: the text could not be parsed, the system refused the input, or
  // another window came to the front before (or, when the keys go one at a
  // time, while) they were sent; modifiers are never left held.
  virtual bool SendKeys(const std::string& keys, bool wait) = 0;
  // The same, for keys meant for one window: nothing is typed unless that
  // window is the foreground window right up to the moment the keys go.
  virtual bool SendKeysTo(WindowHandle window, const std::string& keys, bool wait) = 0;
  // Screen size in twips.
  virtual Size ScreenSize() = 0;
  // The work areas (screen without the taskbar) of the attached monitors in
  // twips, the primary monitor first. Never empty.
  virtual std::vector<ScreenArea> MonitorWorkAreas() = 0;
  // Creates the host of a form; called when the form is first loaded.
  virtual std::unique_ptr<FormHost> CreateFormHost(Form& form) = 0;
  // Lets pending window messages run (used while waiting for a started program).
  virtual void DoEvents() = 0;

  // --- Settings file -------------------------------------------------------
  // One key of one section. Returns at most `size - 1` characters of the
  // value, like GetPrivateProfileString with a buffer of `size` characters.
  virtual std::string GetProfileString(const std::string& section, const std::string& key,
                                       const std::string& default_value, const std::string& file,
                                       int size = 255) = 0;
  // Returns false when the write failed.
  virtual bool WriteProfileString(const std::string& section, const std::string& key,
                                  const std::string& value, const std::string& file) = 0;

  // --- System --------------------------------------------------------------
  // The Windows system directory (without a trailing backslash).
  virtual std::string SystemDirectory() = 0;
  // The Windows directory (without a trailing backslash).
  virtual std::string WindowsDirectory() = 0;
  // The per-user application data folder (%APPDATA%, without a trailing backslash).
  virtual std::string UserDataDirectory() = 0;
  // True when another copy of the program already runs.
  virtual bool AnotherInstanceRunning() = 0;
  // Starts a program without waiting; returns false when it could not be started.
  // The command line is a program's path (blanks allowed, no quotes needed),
  // or a program and its arguments ("NotePad.exe", "LHA a x.lzh f.frm"). A
  // full path must name an existing file as written; a bare name is looked
  // for in the program's own folder, the system folder, the Windows folder
  // and the full-path entries of the system's search path, in that order,
  // never in the current directory.
  virtual bool StartProgram(const std::string& command_line, ShowState state) = 0;
  // Starts a program exactly as StartProgram does and returns its process
  // id; 0 when it could not be started.
  virtual ProcessId StartProcess(const std::string& command_line, ShowState state) = 0;
  // Waits until the process has ended, letting window messages run meanwhile
  // so the program's windows stay painted and responsive, and returns its
  // exit code. Each start is waited on (or released) once: nullopt for an id
  // that names no such process, and when the program is quitting before the
  // process has ended.
  virtual std::optional<std::uint32_t> WaitForProcess(ProcessId process) = 0;
  // Lets go of a started process that will not be waited on; it runs on.
  virtual void ReleaseProcess(ProcessId process) = 0;
  // The foreground window (the one that receives the keyboard), 0 for none.
  virtual WindowHandle ForegroundWindow() = 0;
  // The process that owns a top-level window; 0 when there is no such window.
  virtual ProcessId WindowProcess(WindowHandle window) = 0;
  // Lets window messages run for about the given number of milliseconds.
  // False once the program is quitting: whoever waits should stop then.
  virtual bool Pause(int milliseconds) = 0;
  // --- Windows of other programs ---
  // The window class of a top-level window; "" when there is no such window.
  virtual std::string ClassOfWindow(WindowHandle window) = 0;
  // True while the process owns a visible top-level window (false once it
  // has ended).
  virtual bool ProcessHasWindow(ProcessId process) = 0;
  virtual void Beep() = 0;
  virtual MousePointer GetMousePointer() = 0;
  virtual void SetMousePointer(MousePointer pointer) = 0;

  // --- Clipboard -----------------------------------------------------------
  // The clipboard's text; "" when it holds no text; nullopt when it cannot be
  // read (another program keeps it open even after a few brief retries).
  virtual std::optional<std::string> GetClipboardText() = 0;
  // The clipboard as the history sees it: a text of more than `max_chars`
  // characters (code points) is reported as kTooLarge without being
  // converted, and content that its owner marked with the standard formats
  // "ExcludeClipboardContentFromMonitorProcessing" or
  // "CanIncludeInClipboardHistory" (a DWORD 0) is kPrivate, its text unread.
  virtual ClipboardRead ReadClipboardForHistory(std::size_t max_chars) = 0;
  // Replaces the clipboard's contents with the text; false on failure.
  virtual bool SetClipboardText(const std::string& text) = 0;
  // The clipboard-viewer hook in BELVANE.DLL: REGCLIPVIEWER(window, mode).
  // mode -1 registers, 0 unregisters. Loads the DLL on first use; returns
  // nullopt when the DLL or its export cannot be loaded.
  virtual std::optional<std::intptr_t> RegClipViewer(WindowHandle window, int mode) = 0;

  // --- Printer (the default printer) ---------------------------------------
  // Prints text at the current place; with end_line the next print starts a new line.
  virtual void PrintText(const std::string& text, bool end_line) = 0;
  // Moves the print position to the given column (1-based, in average character widths).
  virtual void PrintTab(int column) = 0;
  // Ends the document and releases the printout; false when printing failed.
  virtual bool EndDoc() = 0;
  // Discards the document being printed: nothing of it reaches the printer,
  // and the next print starts a new document.
  virtual void AbortDoc() = 0;

  // --- Dialogs -------------------------------------------------------------
  // Message box with Windows style values; returns the answer code (answer::).
  virtual int MessageBox(const std::string& text, int style, const std::string& title) = 0;
  // Typed text, empty when cancelled.
  virtual std::string InputBox(const std::string& prompt, const std::string& title,
                               const std::string& default_text) = 0;
  // Open-file dialog. filter is "description|pattern[|description|pattern...]".
  // Returns the chosen full path, or nullopt when cancelled.
  virtual std::optional<std::string> OpenFileDialog(const std::string& filter) = 0;

  // --- Date and time -------------------------------------------------------
  virtual DateTime Now() = 0;
  virtual LocaleSeparators Separators() = 0;

  // --- Files and directories -------------------------------------------------
  // True when every character of the text survives the ANSI code page that
  // text files are stored in (no best-fit replacement, no default character).
  virtual bool FitsCodePage(const std::string& text) = 0;
  // Whole text file in UTF-8 (CR LF kept as is); nullopt when it cannot be read.
  virtual std::optional<std::string> ReadTextFile(const std::string& path) = 0;
  // Creates or truncates the file and writes the text; false on any failure
  // (the file may then hold part of the text).
  virtual bool WriteTextFile(const std::string& path, const std::string& text) = 0;
  // Moves `from` over `to`, replacing it; false on failure.
  virtual bool ReplaceFile(const std::string& from, const std::string& to) = 0;
  virtual bool DeleteFile(const std::string& path) = 0;
  virtual bool FileExists(const std::string& path) = 0;
  virtual bool DirectoryExists(const std::string& path) = 0;
  virtual bool CopyFile(const std::string& from, const std::string& to) = 0;
  virtual bool CreateDirectory(const std::string& path) = 0;
  // Names (not paths) of the files in dir matching a pattern such as "*.mak".
  virtual std::vector<std::string> ListFiles(const std::string& dir, const std::string& pattern) = 0;
  // Names of the subdirectories of dir.
  virtual std::vector<std::string> ListDirectories(const std::string& dir) = 0;
  // Drive letters, lower case, such as "c:".
  virtual std::vector<std::string> ListDrives() = 0;
  virtual std::string CurrentDirectory() = 0;
  virtual bool SetCurrentDirectory(const std::string& path) = 0;

  // --- Binary files ---
  // Opens an existing file for reading, from its start.
  virtual BinaryOpen OpenBinaryRead(const std::string& path) = 0;
  // Creates the file, or empties an existing one, for writing from its start.
  virtual BinaryOpen OpenBinaryWrite(const std::string& path) = 0;
  // True when both paths name the same existing file, however each is spelt.
  virtual bool SameFile(const std::string& a, const std::string& b) = 0;

  // --- Text files read into a kept buffer ---
  // As ReadTextFile, into `text`, reusing its capacity: a large file read
  // again and again costs no fresh memory. False (and `text` empty) when
  // ReadTextFile would give nullopt.
  virtual bool ReadTextFileInto(const std::string& path, std::string& text) = 0;
  // The bytes a part of ReadTextFileInParts usually holds: small enough to
  // stay in the processor's cache while it is read.
  static constexpr std::size_t kTextPartSize = 256 * 1024;
  // As ReadTextFile, handing the text to `take` a part at a time, in order,
  // each of `part_size` bytes at most before code page conversion and cut
  // anywhere (a line may run on into the next part), in `buffer`,
  // whose memory is kept from one read to the next. `take` is also given the
  // file's size in bytes as a hint of what is to come, and stops the read by
  // returning false. False when ReadTextFile would give nullopt, or when
  // reading failed after some parts had been taken (the caller then drops
  // what it took).
  virtual bool ReadTextFileInParts(
      const std::string& path, std::string& buffer, std::size_t part_size,
      const std::function<bool(std::string_view part, std::uint64_t file_size)>& take) = 0;

  // --- Program state shared by every form --------------------------------------
  // The forms whose windows exist now (see FormRegistry).
  FormRegistry& forms() { return forms_; }

 private:
  FormRegistry forms_;
};

}  // namespace tovik
