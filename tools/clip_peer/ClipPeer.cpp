// clip_peer: another process that uses the clipboard, for tests.
//
//   clip_peer set TEXT              puts TEXT on the clipboard
//   clip_peer setfile PATH          puts the UTF-8 text of the file PATH on the clipboard
//   clip_peer get                   writes the clipboard's text to stdout as UTF-8
//   clip_peer viewer LOG SECONDS [EVENT]
//                                   joins the clipboard-viewer chain as a plain viewer
//                                   for SECONDS, or until the named event EVENT
//                                   (default "clip_peer_viewer_quit") is set; appends
//                                   one line to LOG for each chain message:
//                                     ready <own hwnd> <next hwnd>
//                                     draw
//                                     change <leaving hwnd> <following hwnd>
//                                     done
//                                   (handles in hexadecimal)
//
// Exit codes: 0 done, 1 failure, 2 bad arguments, 3 (get) no text on the clipboard.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

constexpr int kFailed = 1;
constexpr int kUsage = 2;
constexpr int kNoText = 3;

std::string ToUtf8(const std::wstring& text) {
  // The conversion call fails for a length of zero, so an empty text is answered here.
  if (text.empty()) return {};
  // The first call only measures, the second fills. With the length given explicitly, no
  // terminator is counted or written into the result.
  int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                 nullptr, nullptr);
  std::string result(size, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), size,
                      nullptr, nullptr);
  return result;
}

std::wstring FromUtf8(const std::string& text) {
  if (text.empty()) return {};
  int size =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring result(size, L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), size);
  return result;
}

// Another process may hold the clipboard for a moment: retry for about two seconds.
class OpenedClipboard {
 public:
  // When every try fails the object still exists, so callers must check open() before they touch
  // the clipboard.
  explicit OpenedClipboard(HWND owner) {
    for (int tries = 0; tries < 200 && !open_; ++tries) {
      open_ = OpenClipboard(owner) != FALSE;
      if (!open_) Sleep(10);
    }
  }
  ~OpenedClipboard() {
    // Closes only what this object opened.
    if (open_) CloseClipboard();
  }
  OpenedClipboard(const OpenedClipboard&) = delete;
  OpenedClipboard& operator=(const OpenedClipboard&) = delete;
  bool open() const { return open_; }

 private:
  bool open_ = false;
};

// SetClipboardData needs an owner window after EmptyClipboard.
class OwnerWindow {
 public:
  // STATIC is a class the system provides, so none has to be registered. HWND_MESSAGE makes a
  // message-only window, which is never shown.
  OwnerWindow()
      : window_(CreateWindowExW(0, L"STATIC", L"clip_peer", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                GetModuleHandleW(nullptr), nullptr)) {}
  ~OwnerWindow() {
    if (window_ != nullptr) DestroyWindow(window_);
  }
  OwnerWindow(const OwnerWindow&) = delete;
  OwnerWindow& operator=(const OwnerWindow&) = delete;
  HWND get() const { return window_; }

 private:
  HWND window_;
};

int SetText(const std::wstring& text) {
  // The owner is declared before the clipboard and so destroyed after it: the clipboard is closed
  // while its owner window still exists.
  OwnerWindow owner;
  OpenedClipboard clipboard(owner.get());
  if (!clipboard.open()) {
    std::fprintf(stderr, "clip_peer: cannot open the clipboard\n");
    return kFailed;
  }
  // CF_UNICODETEXT needs movable memory and a terminating null, hence the one extra character.
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
  if (memory == nullptr) return kFailed;
  void* data = GlobalLock(memory);
  std::wmemcpy(static_cast<wchar_t*>(data), text.c_str(), text.size() + 1);
  GlobalUnlock(memory);
  // EmptyClipboard makes the window the owner, so it must come before SetClipboardData. Once that
  // succeeds the system owns the memory and it must not be freed here; after a failure it is still
  // ours.
  if (!EmptyClipboard() || SetClipboardData(CF_UNICODETEXT, memory) == nullptr) {
    GlobalFree(memory);
    std::fprintf(stderr, "clip_peer: cannot set the clipboard\n");
    return kFailed;
  }
  return 0;
}

int SetFile(const std::wstring& path) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    std::fprintf(stderr, "clip_peer: cannot open %s\n", ToUtf8(path).c_str());
    return kFailed;
  }
  // All bytes are collected before decoding, because a UTF-8 character may be split between two
  // reads of the buffer.
  std::string bytes;
  char buffer[65536];
  DWORD got = 0;
  while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
  CloseHandle(file);
  return SetText(FromUtf8(bytes));
}

int Get() {
  // Reading needs no owner window.
  OpenedClipboard clipboard(nullptr);
  if (!clipboard.open()) {
    std::fprintf(stderr, "clip_peer: cannot open the clipboard\n");
    return kFailed;
  }
  // The handle belongs to the clipboard: it is not freed here, and the text is copied out before
  // the clipboard is closed.
  HANDLE memory = GetClipboardData(CF_UNICODETEXT);
  if (memory == nullptr) return kNoText;
  const auto* data = static_cast<const wchar_t*>(GlobalLock(memory));
  if (data == nullptr) return kNoText;
  // The block can be larger than its text, so the length stops at the first null, and at the
  // block's end if there is none. For "abc" in a block of 16 bytes the limit is 8 characters and
  // the length 3.
  std::string text =
      ToUtf8(std::wstring(data, wcsnlen(data, GlobalSize(memory) / sizeof(wchar_t))));
  GlobalUnlock(memory);
  DWORD written = 0;
  // Written as raw bytes, so line ends reach stdout unchanged.
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text.data(), static_cast<DWORD>(text.size()), &written,
            nullptr);
  return 0;
}

// A plain clipboard viewer that logs each chain message and forwards it correctly.
class Viewer {
 public:
  // Append access puts each line at the end of the file and keeps what earlier runs logged. The
  // sharing mode lets another process read the log while the viewer runs.
  explicit Viewer(const std::wstring& log_path)
      : log_(CreateFileW(log_path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                         nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr)) {}
  ~Viewer() {
    if (window_ != nullptr) {
      // The window leaves the chain before it is destroyed; otherwise the chain would still point
      // at a dead window. The log is closed last, as the window procedure may write to it until
      // then.
      ChangeClipboardChain(window_, next_);
      DestroyWindow(window_);
    }
    if (log_ != INVALID_HANDLE_VALUE) {
      Log("done");
      CloseHandle(log_);
    }
  }
  // The window keeps a pointer to this object, so it must not be copied.
  Viewer(const Viewer&) = delete;
  Viewer& operator=(const Viewer&) = delete;

  // Creates the window and enters the chain; false when the log or the window could not be made.
  // The destructor undoes whatever was reached.
  bool Join() {
    if (log_ == INVALID_HANDLE_VALUE) return false;
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = &Viewer::Procedure;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.lpszClassName = L"clip_peer_viewer";
    RegisterClassW(&window_class);
    window_ = CreateWindowExW(0, L"clip_peer_viewer", L"clip_peer viewer", WS_OVERLAPPED, 0, 0, 10,
                              10, nullptr, nullptr, GetModuleHandleW(nullptr), this);
    if (window_ == nullptr) return false;
    // SetClipboardViewer sends the new window a draw notice before it returns. The flag keeps that
    // notice out of the log, and as next_ is still null it is not forwarded either.
    joining_ = true;
    next_ = SetClipboardViewer(window_);
    joining_ = false;
    // Logged only once the window is in the chain, so a test can wait for this line before it
    // changes the clipboard.
    Log("ready " + Hex(window_) + " " + Hex(next_));
    return true;
  }

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    // Stores the object that Join passed to CreateWindowExW. Messages that arrive before this one
    // find no object and get the default handling.
    if (message == WM_NCCREATE) {
      auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
      SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<Viewer*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self != nullptr) {
      switch (message) {
        case WM_DRAWCLIPBOARD:
          // The notice sent while joining is not a change.
          if (!self->joining_) self->Log("draw");
          // Each viewer must pass the notice on, or those after it in the chain never hear of the
          // change.
          if (self->next_ != nullptr) SendMessageW(self->next_, message, wparam, lparam);
          return 0;
        case WM_CHANGECBCHAIN:
          self->Log("change " + Hex(reinterpret_cast<HWND>(wparam)) + " " +
                    Hex(reinterpret_cast<HWND>(lparam)));
          // wparam is the window that leaves, lparam the one after it. If the chain is this, B, C
          // and B leaves, next_ becomes C and the message stops here; if C leaves, it is passed on
          // to B, which has to relink.
          if (reinterpret_cast<HWND>(wparam) == self->next_) {
            self->next_ = reinterpret_cast<HWND>(lparam);
          } else if (self->next_ != nullptr) {
            SendMessageW(self->next_, message, wparam, lparam);
          }
          return 0;
      }
    }
    return DefWindowProcW(window, message, wparam, lparam);
  }

  static std::string Hex(HWND window) {
    char text[32];
    // No prefix and no leading zeros; a null handle, as at the end of the chain, is logged as 0.
    std::snprintf(text, sizeof text, "%llx",
                  static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(window)));
    return text;
  }

  void Log(const std::string& line) {
    std::string text = line + "\r\n";
    DWORD written = 0;
    WriteFile(log_, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  }

  HANDLE log_;
  HWND window_ = nullptr;
  HWND next_ = nullptr;
  bool joining_ = false;
};

int RunViewer(const std::wstring& log_path, double seconds, const std::wstring& event_name) {
  // The event is manual-reset and starts unset. If another process has already created one by that
  // name, this opens it in its present state, so an event already set ends the run at the first
  // wait.
  HANDLE quit = CreateEventW(nullptr, TRUE, FALSE, event_name.c_str());
  if (quit == nullptr) return kFailed;
  int status = 0;
  {
    // The inner block ends the viewer's life, and writes its "done" line, before the function
    // returns.
    Viewer viewer(log_path);
    if (!viewer.Join()) {
      status = kFailed;
    } else {
      // Seconds become milliseconds, with fractions kept: 1.5 gives 1500.
      ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(seconds * 1000);
      for (;;) {
        ULONGLONG now = GetTickCount64();
        if (now >= end) break;
        // Waits for the event, a message or the end of the time left, whichever comes first. The
        // time left is worked out anew each round, so messages do not prolong the run.
        DWORD woke =
            MsgWaitForMultipleObjects(1, &quit, FALSE, static_cast<DWORD>(end - now), QS_ALLINPUT);
        if (woke == WAIT_OBJECT_0) break;
        MSG message;
        // Chain messages are sent, not posted: PeekMessageW hands them to the window procedure
        // itself while it looks for posted ones. Without this loop the programs sending them would
        // be kept waiting.
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
          TranslateMessage(&message);
          DispatchMessageW(&message);
        }
      }
    }
  }
  CloseHandle(quit);
  return status;
}

int Usage() {
  std::fprintf(stderr,
               "usage: clip_peer set TEXT | setfile PATH | get | viewer LOG SECONDS [EVENT]\n");
  return kUsage;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  // Leaves out the program name, so args[0] is the command.
  std::vector<std::wstring> args(argv + 1, argv + argc);
  if (args.empty()) return Usage();
  const std::wstring& command = args[0];
  if (command == L"set" && args.size() == 2) return SetText(args[1]);
  if (command == L"setfile" && args.size() == 2) return SetFile(args[1]);
  if (command == L"get" && args.size() == 1) return Get();
  if (command == L"viewer" && (args.size() == 3 || args.size() == 4)) {
    wchar_t* end = nullptr;
    double seconds = std::wcstod(args[2].c_str(), &end);
    // wcstod leaves `end` at the start when it finds no number.
    if (end == args[2].c_str() || seconds < 0) return Usage();
    return RunViewer(args[1], seconds, args.size() == 4 ? args[3] : L"clip_peer_viewer_quit");
  }
  return Usage();
}
