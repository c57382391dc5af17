// standin_ide.exe: a stand-in for the Visual Basic design environment, for tests.
//
//   standin_ide [--title TEXT] [--log PATH] [--open-delay-ms MS] [--refuse-activation]
//
// A main window of class "wndclass_desked_gsk", titled "Microsoft Visual Basic
// [design]" unless --title says otherwise, with the menu bar the program's
// keystroke commands rely on:
//   &File: &Open Project... (O), Sa&ve Project (V), A&dd File... (D), &Save File (S),
//          Save File &As... (A), Ma&ke EXE File... (k), E&xit (X)
//   &Run:  &Start (S)
// Open Project and Add File show a small modal dialog with one edit box; Enter
// accepts it. Every key the thread takes from its queue, every menu command and
// every accepted dialog text is appended to the log (default standin_ide.log
// beside the program); StandInLog.h describes the lines.
//
// For tests of what the program does when the IDE misbehaves:
//   --open-delay-ms MS    after Enter in the Open Project dialog, stays busy for
//                         MS milliseconds (taking no messages, as while loading a
//                         large project) before it logs the accepted text
//   --refuse-activation   none of its windows ever becomes the active window
//                         (a WH_CBT hook refuses every activation), so it cannot
//                         be brought to the front
#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <cwchar>
#include <optional>
#include <string>

#include "platform/win32/InputBoxDialog.h"

namespace {

constexpr wchar_t kWindowClass[] = L"wndclass_desked_gsk";
constexpr wchar_t kDefaultTitle[] = L"Microsoft Visual Basic [design]";

enum CommandId : WORD {
  kOpenProject = 101,
  kSaveProject,
  kAddFile,
  kSaveFile,
  kSaveFileAs,
  kMakeExe,
  kExit,
  kStart,
};

std::string ToUtf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string result(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), size,
                      nullptr, nullptr);
  return result;
}

// Appends lines with one WriteFile each on a handle opened for appending, so
// lines of several writers never mix or get lost.
class LogFile {
 public:
  explicit LogFile(const std::wstring& path)
      : file_(CreateFileW(path.c_str(), FILE_APPEND_DATA,
                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                          OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr)) {}
  ~LogFile() {
    if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
  }
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;

  void Write(const std::string& line) {
    if (file_ == INVALID_HANDLE_VALUE) return;
    const std::string text = line + "\r\n";
    DWORD written = 0;
    WriteFile(file_, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  }

 private:
  HANDLE file_;
};

struct Options {
  std::wstring title = kDefaultTitle;
  std::wstring log_path;
  DWORD open_delay_ms = 0;
  bool refuse_activation = false;
};

class StandInIde {
 public:
  StandInIde(HINSTANCE instance, const Options& options)
      : instance_(instance),
        title_(options.title),
        log_(options.log_path),
        open_delay_ms_(options.open_delay_ms),
        refuse_activation_(options.refuse_activation) {}

  int Run();
  void LogMessage(const MSG& message);

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  void OnCommand(WORD id);
  void AskForFile(const wchar_t* title, const char* accepted_kind, const char* dialog_name);
  std::string CharText(wchar_t unit);

  HINSTANCE instance_;
  std::wstring title_;
  LogFile log_;
  HWND window_ = nullptr;
  DWORD open_delay_ms_;
  bool refuse_activation_;
  wchar_t pending_high_surrogate_ = 0;
};

// Refuses every activation of the thread's windows.
LRESULT CALLBACK RefuseActivationHook(int code, WPARAM wparam, LPARAM lparam) {
  if (code == HCBT_ACTIVATE) return 1;
  return CallNextHookEx(nullptr, code, wparam, lparam);
}

// A WH_GETMESSAGE hook has no context of its own: it reaches the one stand-in
// of this process through this pointer, set before the hook is installed.
StandInIde* hooked_ide = nullptr;

LRESULT CALLBACK GetMessageHook(int code, WPARAM removal, LPARAM message) {
  if (code == HC_ACTION && removal == PM_REMOVE && hooked_ide != nullptr) {
    hooked_ide->LogMessage(*reinterpret_cast<const MSG*>(message));
  }
  return CallNextHookEx(nullptr, code, removal, message);
}

std::string StandInIde::CharText(wchar_t unit) {
  switch (unit) {
    case L'\r':
      return "{Enter}";
    case L'\t':
      return "{Tab}";
    case 0x1B:
      return "{Esc}";
    case L'\b':
      return "{BS}";
    case L' ':
      return "{Space}";
    default:
      break;
  }
  if (unit < 0x20 || unit == 0x7F) return "{#" + std::to_string(unit) + "}";
  if (unit >= 0xD800 && unit < 0xDC00) {
    pending_high_surrogate_ = unit;
    return {};
  }
  std::wstring character(1, unit);
  if (unit >= 0xDC00 && unit < 0xE000 && pending_high_surrogate_ != 0) {
    character.insert(character.begin(), pending_high_surrogate_);
  }
  pending_high_surrogate_ = 0;
  return ToUtf8(character);
}

void StandInIde::LogMessage(const MSG& message) {
  // Typed keys carry a repeat count and a scan code. A key message with an
  // lParam of 0 was posted by the system itself: Wine's menu bar posts an
  // Enter to open the popup that Alt and a letter selected.
  const bool key_message = message.message >= WM_KEYFIRST && message.message <= WM_KEYLAST;
  if (key_message && message.lParam == 0) return;
  const bool alt = (static_cast<unsigned long long>(message.lParam) >> 29) & 1;
  const char* kind = nullptr;
  std::string value;
  switch (message.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP: {
      const bool down = message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN;
      kind = down ? "down" : "up";
      char hex[16];
      std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned>(message.wParam));
      value = hex;
      break;
    }
    case WM_CHAR:
    case WM_SYSCHAR:
      kind = "char";
      value = CharText(static_cast<wchar_t>(message.wParam));
      if (value.empty()) return;  // first half of a surrogate pair
      break;
    default:
      return;
  }
  log_.Write(std::string(kind) + " " + value + (alt ? " alt" : ""));
}

void StandInIde::OnCommand(WORD id) {
  switch (id) {
    case kOpenProject:
      log_.Write("command OpenProject");
      AskForFile(L"Open Project", "open", "OpenProject");
      break;
    case kSaveProject:
      log_.Write("command SaveProject");
      break;
    case kAddFile:
      log_.Write("command AddFile");
      AskForFile(L"Add File", "add", "AddFile");
      break;
    case kSaveFile:
      log_.Write("command SaveFile");
      break;
    case kSaveFileAs:
      log_.Write("command SaveFileAs");
      break;
    case kMakeExe:
      log_.Write("command MakeExe");
      break;
    case kStart:
      log_.Write("command Start");
      break;
    case kExit:
      log_.Write("command Exit");
      DestroyWindow(window_);
      break;
    default:
      break;
  }
}

void StandInIde::AskForFile(const wchar_t* title, const char* accepted_kind,
                            const char* dialog_name) {
  const std::optional<std::wstring> text =
      tovik::InputBoxDialog(L"File &Name:", title, L"").Run(window_);
  if (text) {
    // A large project loads while the IDE takes no input.
    if (std::string(accepted_kind) == "open" && open_delay_ms_ > 0) Sleep(open_delay_ms_);
    log_.Write(std::string(accepted_kind) + " " + ToUtf8(*text));
  } else {
    log_.Write(std::string("cancel ") + dialog_name);
  }
}

LRESULT CALLBACK StandInIde::WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* self = reinterpret_cast<StandInIde*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  switch (message) {
    case WM_NCCREATE: {
      const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
      SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
      break;
    }
    case WM_COMMAND:
      if (self != nullptr && HIWORD(wparam) == 0 && lparam == 0) {
        self->OnCommand(LOWORD(wparam));
        return 0;
      }
      break;
    case WM_DESTROY:
      if (self != nullptr) self->log_.Write("exit");
      PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

int StandInIde::Run() {
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = WindowProc;
  window_class.hInstance = instance_;
  window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
  window_class.lpszClassName = kWindowClass;
  if (!RegisterClassExW(&window_class)) return 1;

  HMENU file = CreatePopupMenu();
  AppendMenuW(file, MF_STRING, kOpenProject, L"&Open Project...");
  AppendMenuW(file, MF_STRING, kSaveProject, L"Sa&ve Project");
  AppendMenuW(file, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(file, MF_STRING, kAddFile, L"A&dd File...");
  AppendMenuW(file, MF_STRING, kSaveFile, L"&Save File");
  AppendMenuW(file, MF_STRING, kSaveFileAs, L"Save File &As...");
  AppendMenuW(file, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(file, MF_STRING, kMakeExe, L"Ma&ke EXE File...");
  AppendMenuW(file, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(file, MF_STRING, kExit, L"E&xit");
  HMENU run = CreatePopupMenu();
  AppendMenuW(run, MF_STRING, kStart, L"&Start");
  HMENU bar = CreateMenu();
  AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), L"&File");
  AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(run), L"&Run");

  hooked_ide = this;
  HHOOK hook = SetWindowsHookExW(WH_GETMESSAGE, GetMessageHook, nullptr, GetCurrentThreadId());
  HHOOK refuse = refuse_activation_ ? SetWindowsHookExW(WH_CBT, RefuseActivationHook, nullptr,
                                                        GetCurrentThreadId())
                                    : nullptr;
  if (refuse_activation_ && refuse == nullptr) return 1;

  window_ = CreateWindowExW(0, kWindowClass, title_.c_str(), WS_OVERLAPPEDWINDOW, 100, 100, 640,
                            420, nullptr, bar, instance_, this);
  if (window_ == nullptr) return 1;
  ShowWindow(window_, SW_SHOWNORMAL);
  UpdateWindow(window_);
  SetForegroundWindow(window_);
  char ready[64];
  std::snprintf(ready, sizeof ready, "ready %llX",
                static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(window_)));
  log_.Write(ready);

  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  if (refuse != nullptr) UnhookWindowsHookEx(refuse);
  if (hook != nullptr) UnhookWindowsHookEx(hook);
  hooked_ide = nullptr;
  return 0;
}

std::wstring DefaultLogPath() {
  wchar_t path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring log(path, length);
  const std::size_t slash = log.find_last_of(L"\\/");
  log = slash == std::wstring::npos ? L"" : log.substr(0, slash + 1);
  return log + L"standin_ide.log";
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  Options options;
  options.log_path = DefaultLogPath();
  int count = 0;
  LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  bool valid = arguments != nullptr;
  for (int i = 1; valid && i < count; ++i) {
    const std::wstring option = arguments[i];
    if (option == L"--refuse-activation") {
      options.refuse_activation = true;
      continue;
    }
    if (i + 1 == count) {
      valid = false;  // an option without its value
      break;
    }
    const std::wstring value = arguments[++i];
    if (option == L"--title") {
      options.title = value;
    } else if (option == L"--log") {
      options.log_path = value;
    } else if (option == L"--open-delay-ms") {
      options.open_delay_ms = static_cast<DWORD>(std::wcstoul(value.c_str(), nullptr, 10));
    } else {
      valid = false;
    }
  }
  if (arguments != nullptr) LocalFree(arguments);
  if (!valid) return 2;
  StandInIde ide(instance, options);
  return ide.Run();
}
