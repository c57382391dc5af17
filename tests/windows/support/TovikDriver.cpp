/*
 * Starts programs for the tests, drives their windows from outside with real mouse input, and
 * reads back their windows, files and output. A Tovik object starts the program through Process
 * and polls with WaitFor until the toolbar is there; a click then goes from ClickOn through
 * HoverOn and RestPointerAt to ClickAt, which hands the events to SendInput. The mouse pointer
 * belongs to the whole desktop, so the steps that use it check where it really is before and after
 * they act. Waiting is done by polling a condition against a deadline, and what went wrong comes
 * back as a test failure, an AssertionResult with a PointerReport, or an empty optional.
 */
#include "tests/windows/support/TovikDriver.h"

#include <shlobj.h>

#include <cstdio>
#include <thread>

namespace tovik::wine {

std::string Narrow(const std::wstring& text) {
  if (text.empty()) return {};
  // The first call only measures. As the length is given explicitly, the size counts no
  // terminating null: L"é" is one wchar_t and gives size 2. Empty text has returned above because
  // the API treats a length of 0 as an error.
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size,
                      nullptr, nullptr);
  return out;
}

std::wstring Widen(const std::string& text) {
  if (text.empty()) return {};
  const int size =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring out(static_cast<size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size);
  return out;
}

std::wstring BinDirectory() {
  wchar_t path[MAX_PATH];
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring dir = path;
  // The folder comes without a trailing backslash, so callers add their own before a file name.
  return dir.substr(0, dir.find_last_of(L'\\'));
}

std::wstring NewTempFolder(const std::wstring& name) {
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  // Process ids come round again in later runs: take the first name that is new.
  static int counter = 0;
  for (;;) {
    // The counter is shared by all names: in process 40, a first call with "ide" tries
    // tovik-ide-40-1 and a following one with "peer" tries tovik-peer-40-2.
    const std::wstring folder = std::wstring(temp) + L"tovik-" + name + L"-" +
                                std::to_wstring(GetCurrentProcessId()) + L"-" +
                                std::to_wstring(++counter);
    // Creating the folder is itself the test for a new name, so no other process can take it
    // between a check and the creation.
    if (CreateDirectoryW(folder.c_str(), nullptr)) return folder;
    const DWORD error = GetLastError();
    // Only a taken name is worth another try; any other error could come back for every name and
    // keep the loop going for ever. The path is still returned then, with the test marked as
    // failed.
    if (error != ERROR_ALREADY_EXISTS) {
      ADD_FAILURE() << Win32Failure("cannot create " + Narrow(folder), error);
      return folder;
    }
  }
}

std::string ReadFileBytes(const std::wstring& path) {
  // Sharing for writing lets a log be read while its writer still has it open. A file that cannot
  // be opened gives the same empty string as an empty file, so callers cannot tell the two apart.
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  std::string bytes;
  char buffer[4096];
  DWORD read = 0;
  while (ReadFile(file, buffer, sizeof(buffer), &read, nullptr) && read > 0) {
    bytes.append(buffer, read);
  }
  CloseHandle(file);
  return bytes;
}

void WriteFileBytes(const std::wstring& path, const std::string& bytes) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    ADD_FAILURE() << Win32Failure("cannot create " + Narrow(path), GetLastError());
    return;
  }
  DWORD written = 0;
  // A write that stores fewer bytes than asked counts as a failure too.
  if (!WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
      written != bytes.size()) {
    ADD_FAILURE() << Win32Failure("cannot write " + Narrow(path), GetLastError());
  }
  CloseHandle(file);
}

bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  // The condition runs on this thread, so a slow one can overrun the timeout. It is called again
  // and again and must bear that.
  while (std::chrono::steady_clock::now() < end) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // One last look after the deadline catches what came true during the last sleep, and with a
  // timeout of 0 it is the only look.
  return condition();
}

Process::Process(const std::wstring& exe, const std::wstring& arguments,
                 const std::wstring& working_directory) {
  // CreateProcessW may write into the command line, so it needs a string of its own. The quotes
  // keep a path with spaces together as the first argument.
  std::wstring command = L"\"" + exe + L"\"";
  if (!arguments.empty()) command += L" " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  const std::wstring folder = working_directory.empty() ? BinDirectory() : working_directory;
  if (!CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      folder.c_str(), &startup, &info_)) {
    // The error is taken before another call can change it. The cleared info_ leaves a null
    // process handle, which running, WaitIdle, Wait and Kill take to mean that there is no
    // process.
    start_error_ = GetLastError();
    info_ = {};
    return;
  }
  // Let the new program reach its message loop before anyone talks to it.
  WaitForInputIdle(info_.hProcess, 10000);
}

Process::Process(Process&& other) noexcept : info_(other.info_) {
  // The source gives up its handles; otherwise its destructor would kill the program that now
  // belongs to this object.
  other.info_ = {};
}

Process& Process::operator=(Process&& other) noexcept {
  if (this != &other) {
    // A program this object already holds is ended before the new one is taken over. Without the
    // check for self-assignment, this would end the very program to be kept.
    Kill();
    info_ = other.info_;
    other.info_ = {};
  }
  return *this;
}

Process::~Process() {
  Kill();
}

bool Process::running() const {
  // The process handle is signalled once the program has ended, so a wait of 0 ms that times out
  // means it still runs.
  return info_.hProcess && WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT;
}

bool Process::WaitIdle(std::chrono::milliseconds timeout) const {
  return info_.hProcess &&
         WaitForInputIdle(info_.hProcess, static_cast<DWORD>(timeout.count())) == 0;
}

std::optional<DWORD> Process::Wait(std::chrono::milliseconds timeout) {
  // The result is empty both when there is no process and when it still runs after the timeout.
  // The handles stay open either way, so Wait can be called again.
  if (!info_.hProcess) return std::nullopt;
  if (WaitForSingleObject(info_.hProcess, static_cast<DWORD>(timeout.count())) != WAIT_OBJECT_0) {
    return std::nullopt;
  }
  DWORD code = 0;
  GetExitCodeProcess(info_.hProcess, &code);
  return code;
}

void Process::Kill() {
  if (!info_.hProcess) return;
  // A program that has already ended is only cleaned up. TerminateProcess returns before the
  // process is gone, hence the wait, so that its windows and open files do not linger into the
  // next step.
  if (running()) {
    TerminateProcess(info_.hProcess, 1);
    WaitForSingleObject(info_.hProcess, 10000);
  }
  CloseHandle(info_.hProcess);
  CloseHandle(info_.hThread);
  // Clearing the handles makes a second Kill do nothing, as when the destructor follows an
  // explicit call.
  info_ = {};
}

std::string Win32Failure(const std::string& what, DWORD error) {
  wchar_t* text = nullptr;
  // With ALLOCATE_BUFFER the function stores a pointer to its own buffer, hence the cast and the
  // LocalFree below. IGNORE_INSERTS is needed because some system messages have placeholders and
  // no arguments are given for them.
  FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string message = text ? Narrow(text) : "";
  if (text) LocalFree(text);
  // System messages end in a line break, which would split the failure text before its closing
  // bracket.
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) {
    message.pop_back();
  }
  return what + ": error " + std::to_string(error) + " (" + message + ")";
}

RunResult RunAndCapture(const std::wstring& exe, const std::wstring& arguments,
                        std::chrono::milliseconds timeout) {
  RunResult result;
  const auto failed = [&](const std::string& what) {
    result.error = GetLastError();
    result.failure = Win32Failure(what, result.error);
  };
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE read_end = nullptr;
  HANDLE write_end = nullptr;
  if (!CreatePipe(&read_end, &write_end, &inherit, 0)) {
    failed("CreatePipe");
    return result;
  }
  // Both ends were created inheritable, but only the write end is meant for the child.
  SetHandleInformation(read_end, HANDLE_FLAG_INHERIT, 0);
  // The child's other standard handles: the null device, so that nothing of this
  // process's (which may be closed or not inheritable) is handed on.
  HANDLE null_device =
      CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  &inherit, OPEN_EXISTING, 0, nullptr);
  std::wstring command = L"\"" + exe + L"\" " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = write_end;
  // Without the null device, error output goes into the same pipe and so ends up in the captured
  // output.
  startup.hStdError = null_device != INVALID_HANDLE_VALUE ? null_device : write_end;
  startup.hStdInput = null_device != INVALID_HANDLE_VALUE ? null_device : nullptr;
  PROCESS_INFORMATION process{};
  // Handle inheritance must be on here, or the standard handles set in startup would not reach the
  // child.
  const bool started = CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, TRUE, 0,
                                      nullptr, nullptr, &startup, &process);
  if (!started) failed("CreateProcess " + Narrow(exe));
  // This process's copy of the write end must go before the reading starts. While it is open the
  // pipe never counts as closed, and the failing peek that ends the loop below would not come.
  CloseHandle(write_end);
  if (null_device != INVALID_HANDLE_VALUE) CloseHandle(null_device);
  if (started) {
    // Reads what is there without blocking, so that a program that never ends cannot
    // hold the test past its time.
    const auto end = std::chrono::steady_clock::now() + timeout;
    bool ended = false;
    for (;;) {
      DWORD available = 0;
      if (!PeekNamedPipe(read_end, nullptr, 0, nullptr, &available, nullptr)) break;  // closed
      if (available > 0) {
        std::string buffer(available, '\0');
        DWORD got = 0;
        if (!ReadFile(read_end, buffer.data(), available, &got, nullptr)) break;
        result.output.append(buffer.data(), got);
        continue;
      }
      // The end is acted on only after a look that found the pipe empty, so output written just
      // before the program ended is still read.
      if (ended) break;
      if (std::chrono::steady_clock::now() > end) break;
      // Once it has ended, one more look collects what it wrote last.
      ended = WaitForSingleObject(process.hProcess, 10) == WAIT_OBJECT_0;
    }
    // The pipe closes when the program ends (or closes its output): give it the rest.
    const DWORD grace = std::chrono::steady_clock::now() > end ? 0 : 5000;
    // Within the time, the program gets up to 5 s to end after closing its output; past the
    // deadline it gets none. One that still runs is terminated, and the output read so far is
    // returned along with the failure.
    if (WaitForSingleObject(process.hProcess, grace) == WAIT_OBJECT_0) {
      GetExitCodeProcess(process.hProcess, &result.exit_code);
    } else {
      TerminateProcess(process.hProcess, 1);
      WaitForSingleObject(process.hProcess, 5000);
      result.failure =
          Narrow(exe) + " did not end within " + std::to_string(timeout.count()) + " ms";
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  CloseHandle(read_end);
  return result;
}

std::vector<HWND> WindowsOf(DWORD process_id, const std::wstring& window_class) {
  struct Search {
    DWORD process_id;
    std::wstring window_class;
    std::vector<HWND> found;
  } search{process_id, window_class, {}};
  // EnumWindows takes a plain function, so the lambda captures nothing and gets its search through
  // the LPARAM. It visits top-level windows only, and an empty class name matches every class.
  EnumWindows(
      [](HWND hwnd, LPARAM p) -> BOOL {
        auto* s = reinterpret_cast<Search*>(p);
        DWORD owner = 0;
        GetWindowThreadProcessId(hwnd, &owner);
        if (owner == s->process_id && IsWindowVisible(hwnd) &&
            (s->window_class.empty() || ClassOf(hwnd) == s->window_class)) {
          s->found.push_back(hwnd);
        }
        // TRUE asks for the next window; FALSE would end the search at this one.
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::wstring WindowTextOf(HWND hwnd) {
  wchar_t text[4096] = {};
  // WM_GETTEXT is sent because GetWindowText does not fetch the text of a control in another
  // process. A window that does not answer within 5 s gives an empty text, and a text over 4095
  // characters is cut.
  SendMessageTimeoutW(hwnd, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG,
                      5000, nullptr);
  return text;
}

std::wstring ClassOf(HWND hwnd) {
  wchar_t name[256] = {};
  GetClassNameW(hwnd, name, 256);
  return name;
}

bool IsTopmost(HWND hwnd) {
  return (GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}

void MessageBoxWindow::Press(int button_id) const {
  // This is the notification a dialog gets from its own button, so neither pointer nor foreground
  // is needed. It is posted, not sent: the box may still be open on return, and callers must wait
  // for the effect.
  PostMessageW(hwnd, WM_COMMAND, MAKEWPARAM(button_id, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(hwnd, button_id)));
}

std::optional<MessageBoxWindow> FindMessageBox(DWORD process_id) {
  // #32770 is the class of all standard dialogs, so a file dialog matches as well as a message
  // box. The first match is returned, with an empty text when it has no such static control.
  for (HWND hwnd : WindowsOf(process_id, L"#32770")) {
    MessageBoxWindow box;
    box.hwnd = hwnd;
    box.title = WindowTextOf(hwnd);
    // The message text is the static control with id 0xFFFF.
    HWND text = GetDlgItem(hwnd, 0xFFFF);
    if (text) box.text = WindowTextOf(text);
    return box;
  }
  return std::nullopt;
}

std::optional<MessageBoxWindow> WaitForMessageBox(DWORD process_id,
                                                  std::chrono::milliseconds timeout) {
  std::optional<MessageBoxWindow> box;
  // The assignment inside the condition keeps the box of the last look, which is empty if the time
  // ran out.
  WaitFor([&] { return (box = FindMessageBox(process_id)).has_value(); }, timeout);
  return box;
}

namespace {

// Mouse input at the centre of the window, in SendInput's absolute units.
// Every event carries the place: under Wine a press without one now and then
// lands where the pointer was before the move.
INPUT MouseAtPoint(POINT point, DWORD flags) {
  const int x = point.x;
  const int y = point.y;
  INPUT input = {};
  input.type = INPUT_MOUSE;
  // Absolute input runs from 0 to 65535 across the primary screen. On a screen 1280 wide, x = 640
  // becomes 32793 and the last column, 1279, becomes 65535; dividing by the width itself would
  // miss that edge.
  input.mi.dx = MulDiv(x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
  input.mi.dy = MulDiv(y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
  input.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  return input;
}

}  // namespace

void ClickAt(HWND hwnd, bool right) {
  RECT r;
  GetWindowRect(hwnd, &r);
  ClickAtPoint({(r.left + r.right) / 2, (r.top + r.bottom) / 2}, right);
}

void ClickAtPoint(POINT point, bool right) {
  INPUT inputs[3] = {
      MouseAtPoint(point, 0),
      MouseAtPoint(point, right ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN),
      MouseAtPoint(point, right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP),
  };
  // The three events go in by one call, so no other input can come between the move, the press and
  // the release.
  SendInput(3, inputs, sizeof(INPUT));
}

bool RestPointerAt(POINT point) {
  const auto pointer_there = [&] {
    POINT at{};
    GetCursorPos(&at);
    return at.x == point.x && at.y == point.y;
  };
  const auto move = [&] {
    INPUT input = MouseAtPoint(point, 0);
    SendInput(1, &input, sizeof(INPUT));
  };
  move();
  // Pointer events of earlier input may still come in after the move (under Wine the X
  // server reports its warps late) and put the pointer back: move it again then.
  auto since = std::chrono::steady_clock::now();
  auto moved = since;
  return WaitFor(
      [&] {
        const auto now = std::chrono::steady_clock::now();
        if (!pointer_there()) {
          // Any look that finds the pointer elsewhere starts the quiet time anew. If it is away at
          // 250 ms, it is moved again, since more than 200 ms have passed, and the answer can be
          // true only after 350 ms with the pointer in place at every look from then on.
          since = now;
          if (now - moved > std::chrono::milliseconds(200)) {
            move();
            moved = now;
          }
        }
        return now - since > std::chrono::milliseconds(100);
      },
      std::chrono::seconds(10));
}

::testing::AssertionResult HoverOn(HWND hwnd) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  const POINT centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  // The control itself must be the window at its centre: if another window covers it, the click
  // would go there. The centre is measured once, before the wait.
  if (!WaitFor([&] { return IsWindowVisible(hwnd) && WindowFromPoint(centre) == hwnd; },
               std::chrono::seconds(5))) {
    return ::testing::AssertionFailure()
           << "control " << GetDlgCtrlID(hwnd) << " is not seen: " << PointerReport(hwnd);
  }
  if (!RestPointerAt(centre)) {
    return ::testing::AssertionFailure()
           << "the pointer does not stay on " << GetDlgCtrlID(hwnd) << ": " << PointerReport(hwnd);
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult HoverUntil(HWND hwnd, const std::function<bool()>& shown) {
  ::testing::AssertionResult hovered = HoverOn(hwnd);
  if (!hovered) return hovered;
  RECT r{};
  GetWindowRect(hwnd, &r);
  const POINT centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  auto last_move = std::chrono::steady_clock::now();
  int extra_moves = 0;
  const bool done = WaitFor([&] {
    if (shown()) return true;
    const auto now = std::chrono::steady_clock::now();
    // Each second without success brings one more small move, since a program may show its
    // reaction only on a fresh mouse move.
    if (now - last_move > std::chrono::seconds(1)) {
      ++extra_moves;
      // The target alternates by one pixel, x + 1, x, x + 1 and so on, so that each move really
      // changes the position and the pointer stays near the centre.
      INPUT move = MouseAtPoint({centre.x + (extra_moves % 2), centre.y}, 0);
      SendInput(1, &move, sizeof(INPUT));
      last_move = now;
    }
    return false;
  });
  if (extra_moves > 0) {
    // This is only a note: the test can still pass, but its output shows that the first hover was
    // not enough.
    std::fprintf(stderr, "note: control %d needed %d extra pointer moves (%s)\n",
                 GetDlgCtrlID(hwnd), extra_moves, done ? "then it showed" : "in vain");
  }
  if (!done) return ::testing::AssertionFailure() << PointerReport(hwnd);
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult ClickOn(HWND hwnd, bool right) {
  DWORD_PTR ignored = 0;
  // WM_NULL does nothing in the window, but the call returns only when its thread takes messages
  // again or the 5 s are over. A program still busy with earlier work is thus waited for before
  // the pointer moves.
  SendMessageTimeoutW(GetAncestor(hwnd, GA_ROOT), WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &ignored);
  ::testing::AssertionResult hovered = HoverOn(hwnd);
  if (!hovered) return hovered;
  // The place is taken before the click: a click on a Cancel or Save may
  // destroy the control before this thread looks again.
  RECT r{};
  GetWindowRect(hwnd, &r);
  const int id = GetDlgCtrlID(hwnd);
  ClickAt(hwnd, right);
  POINT at{};
  GetCursorPos(&at);
  // Success means that the pointer was still in place after the click was sent, not that the
  // program has acted on it. The comparison uses the saved rectangle because the control may be
  // gone by now.
  if (at.x != (r.left + r.right) / 2 || at.y != (r.top + r.bottom) / 2) {
    return ::testing::AssertionFailure()
           << "the pointer left control " << id << " during the click: "
           << (IsWindow(hwnd) ? PointerReport(hwnd) : "the control is gone");
  }
  return ::testing::AssertionSuccess();
}

std::string PointerReport(HWND hwnd) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  const POINT centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  // The window actually found at the centre is reported, which names whatever covers the control.
  HWND under = WindowFromPoint(centre);
  HWND top = under ? GetAncestor(under, GA_ROOT) : nullptr;
  POINT pointer{};
  GetCursorPos(&pointer);
  std::string capture = "none";
  GUITHREADINFO gui{};
  gui.cbSize = sizeof gui;
  // GetCapture knows only the calling thread's capture, so the capture in another program is asked
  // for through the thread that owns the window.
  if (GetGUIThreadInfo(GetWindowThreadProcessId(hwnd, nullptr), &gui) && gui.hwndCapture) {
    capture =
        Narrow(ClassOf(gui.hwndCapture)) + " " + std::to_string(GetDlgCtrlID(gui.hwndCapture));
  }
  return "centre (" + std::to_string(centre.x) + "," + std::to_string(centre.y) + ") is in \"" +
         Narrow(WindowTextOf(top)) + "\" (" + Narrow(ClassOf(top)) + "), control " +
         std::to_string(under ? GetDlgCtrlID(under) : 0) + "; pointer at (" +
         std::to_string(pointer.x) + "," + std::to_string(pointer.y) + "); foreground \"" +
         Narrow(WindowTextOf(GetForegroundWindow())) + "\"; mouse captured by " + capture;
}

std::wstring SettingsFilePath() {
  wchar_t appdata[MAX_PATH];
  SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, 0, appdata);
  return std::wstring(appdata) + L"\\Tovik\\Tovik.INI";
}

void WriteSettings(const std::vector<std::pair<std::string, std::string>>& keys) {
  wchar_t appdata[MAX_PATH];
  SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, 0, appdata);
  // The result is not looked at, as the folder usually exists already; if it could not be made,
  // WriteFileBytes below reports the failure.
  CreateDirectoryW((std::wstring(appdata) + L"\\Tovik").c_str(), nullptr);
  // The whole file is replaced, so settings not in the list are gone afterwards. The list {{"VB
  // Path", ""}} gives the section line followed by "VB Path=".
  std::string text = "[Settings]\r\n";
  for (const auto& [key, value] : keys) text += key + "=" + value + "\r\n";
  WriteFileBytes(SettingsFilePath(), text);
}

std::string ReadSetting(const std::string& key) {
  wchar_t value[512] = {};
  // The default text tells a missing key, or a missing file, from a key with an empty value, which
  // returns "".
  GetPrivateProfileStringW(L"Settings", Widen(key).c_str(), L"<absent>", value, 512,
                           SettingsFilePath().c_str());
  return Narrow(value);
}

// The pointer is parked away from where the toolbar appears, so no button
// sees the mouse before the test moves it.
Tovik::Tovik(const std::wstring& working_directory)
    : process_((SetCursorPos(1200, 1000), BinDirectory() + L"\\tovik.exe"), L"",
               working_directory) {
  // The program is already running when this body begins, which is why the pointer is parked
  // inside the initializer of process_, before the start.
  if (!process_.started()) {
    ADD_FAILURE() << Win32Failure("cannot start tovik.exe", process_.start_error());
    return;
  }
  // A toolbar that does not appear in time is not reported here; tests check toolbar() for null
  // before they use it.
  WaitFor([&] {
    for (HWND hwnd : WindowsOf(process_.id(), L"TovikForm")) {
      // The toolbar is the window with all twenty picture buttons (ids 100 to
      // 119); other windows of the program also start at id 100.
      if (WindowTextOf(hwnd).rfind(L"Tovik", 0) == 0 && GetDlgItem(hwnd, 100) &&
          GetDlgItem(hwnd, 119)) {
        toolbar_ = hwnd;
        return true;
      }
    }
    return false;
  });
}

Tovik::~Tovik() {
  // The program is ended by force and gets no chance to save or log anything. A test that needs
  // its regular end must bring that about first.
  process_.Kill();
}

HWND Tovik::Button(int n) const {
  // Buttons are counted from 1: Button(1) has the id 100 and Button(20) the id 119.
  return GetDlgItem(toolbar_, 100 + n - 1);
}
HWND Tovik::Control(int id) const {
  return GetDlgItem(toolbar_, id);
}
::testing::AssertionResult Tovik::ClickButton(int n, bool right) const {
  return ClickOn(Button(n), right);
}

std::vector<HWND> Tovik::Windows(const std::wstring& title) const {
  std::vector<HWND> found;
  for (HWND hwnd : WindowsOf(process_.id())) {
    // An empty title takes all of the program's visible top-level windows; otherwise the title
    // must match exactly.
    if (title.empty() || WindowTextOf(hwnd) == title) found.push_back(hwnd);
  }
  return found;
}

}  // namespace tovik::wine
