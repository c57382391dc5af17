// Drives the real tovik.exe under Wine as a user would: starts it with a
// given settings file, finds its windows, clicks its buttons with real mouse
// input, answers its message boxes, and starts the stand-in IDE beside it.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tovik::wine {

// Directory of the running test program (where tovik.exe and the peers are).
std::wstring BinDirectory();
// A new, empty folder under the temporary directory (left behind: the test
// prefix is new for every run).
std::wstring NewTempFolder(const std::wstring& name);
std::string ReadFileBytes(const std::wstring& path);
void WriteFileBytes(const std::wstring& path, const std::string& bytes);
std::string Narrow(const std::wstring& text);
std::wstring Widen(const std::string& text);

// Polls `condition` every 10 ms until it holds or the time is up.
bool WaitFor(const std::function<bool()>& condition,
             std::chrono::milliseconds timeout = std::chrono::seconds(15));

class Process {
 public:
  Process() = default;
  // Starts the program in `working_directory` (empty: the bin directory).
  Process(const std::wstring& exe, const std::wstring& arguments,
          const std::wstring& working_directory = L"");
  Process(Process&& other) noexcept;
  Process& operator=(Process&& other) noexcept;
  ~Process();

  bool started() const { return info_.hProcess != nullptr; }
  // GetLastError of the CreateProcess that failed (0 when it started).
  DWORD start_error() const { return start_error_; }
  DWORD id() const { return info_.dwProcessId; }
  bool running() const;
  // Waits until the program's user-interface thread has handled all its input and waits
  // for more (WaitForInputIdle); false on time-out.
  bool WaitIdle(std::chrono::milliseconds timeout = std::chrono::seconds(15)) const;
  // Waits for the process to end; returns its exit code, or nullopt on time-out.
  std::optional<DWORD> Wait(std::chrono::milliseconds timeout = std::chrono::seconds(15));
  void Kill();

 private:
  PROCESS_INFORMATION info_{};
  DWORD start_error_ = 0;
};

struct RunResult {
  DWORD exit_code = static_cast<DWORD>(-1);  // -1 when it could not be started or end
  std::string output;
  // When it could not be run to its end: the step that failed and its GetLastError.
  std::string failure;
  DWORD error = 0;
};
// Runs a program to its end (at most `timeout`; then it is ended) and collects its
// standard output.
RunResult RunAndCapture(const std::wstring& exe, const std::wstring& arguments,
                        std::chrono::milliseconds timeout = std::chrono::seconds(20));

// "what failed: error N (message)", for failure messages of Win32 calls.
std::string Win32Failure(const std::string& what, DWORD error);

// Top-level visible windows of a process with the given class (empty: any).
std::vector<HWND> WindowsOf(DWORD process_id, const std::wstring& window_class = L"");
std::wstring WindowTextOf(HWND hwnd);
std::wstring ClassOf(HWND hwnd);
bool IsTopmost(HWND hwnd);

// A message box shown by a process: its text and title, and a way to answer it.
struct MessageBoxWindow {
  HWND hwnd = nullptr;
  std::wstring title;
  std::wstring text;
  void Press(int button_id = IDOK) const;
};
std::optional<MessageBoxWindow> FindMessageBox(DWORD process_id);
std::optional<MessageBoxWindow> WaitForMessageBox(
    DWORD process_id, std::chrono::milliseconds timeout = std::chrono::seconds(15));

// Real mouse input at the centre of a window (SendInput), at once.
void ClickAt(HWND hwnd, bool right = false);
// The same at a point of the screen.
void ClickAtPoint(POINT point, bool right = false);
// A click as a user makes it: once the control is seen at its centre and the
// pointer has come to rest there. Fails when the pointer moves off meanwhile.
::testing::AssertionResult ClickOn(HWND hwnd, bool right = false);
// Moves the pointer to a point of the screen and waits until it rests there (it is
// moved there again when a late pointer event took it elsewhere); false when it does
// not come to rest. A press made right after a move may meet such a late event while
// the button is down: a list that holds the mouse then drags its selection to where
// the earlier input was.
bool RestPointerAt(POINT point);
// The same over the centre of a window, once the window is seen there.
::testing::AssertionResult HoverOn(HWND hwnd);
// Hovers over the window (HoverOn) until `shown` holds. Under Wine a single synthetic
// pointer move now and then reaches no window although the pointer rests on the control
// (seen right after clicks); while `shown` does not hold, the pointer is moved by a pixel
// inside the control once a second, as a hand on a mouse does. Each such extra move is
// noted on standard error.
::testing::AssertionResult HoverUntil(HWND hwnd, const std::function<bool()>& shown);
// Who would get a click at the centre of `hwnd`, where the pointer is, the foreground
// window: for failure messages.
std::string PointerReport(HWND hwnd);

// The settings file that tovik.exe uses for this Wine user.
std::wstring SettingsFilePath();
// Writes a settings file of "key=value" lines (section "Settings").
void WriteSettings(const std::vector<std::pair<std::string, std::string>>& keys);
std::string ReadSetting(const std::string& key);

class Tovik {
 public:
  // Starts tovik.exe in `working_directory` (empty: the bin directory) and
  // waits until its toolbar is visible.
  explicit Tovik(const std::wstring& working_directory = L"");
  ~Tovik();
  Process& process() { return process_; }
  HWND toolbar() const { return toolbar_; }
  // Button n (1-based) of the toolbar, and its other controls by creation order.
  HWND Button(int n) const;
  HWND Control(int id) const;
  ::testing::AssertionResult ClickButton(int n, bool right = false) const;
  // Visible top-level windows of tovik with this title (empty: any).
  std::vector<HWND> Windows(const std::wstring& title = L"") const;

 private:
  Process process_;
  HWND toolbar_ = nullptr;
};

}  // namespace tovik::wine
