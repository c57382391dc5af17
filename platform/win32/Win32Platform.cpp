#include "platform/win32/Win32Platform.h"

#include <commdlg.h>
#include <shlobj.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <cwctype>

#include "platform/Files.h"
#include "platform/SendKeys.h"
#include "platform/win32/FormHost.h"
#include "platform/win32/InputBoxDialog.h"
#include "platform/win32/ProgramFolder.h"
#include "platform/win32/SystemDll.h"
#include "platform/win32/WinApi.h"
#include "platform/win32/WinText.h"

namespace tovik {

namespace {

HWND ToHwnd(WindowHandle window) {
  return reinterpret_cast<HWND>(window);
}
WindowHandle ToHandle(HWND window) {
  return reinterpret_cast<WindowHandle>(window);
}

std::wstring WindowClassName(HWND window) {
  wchar_t name[257] = {};
  const int length = GetClassNameW(window, name, 257);
  return std::wstring(name, static_cast<std::size_t>(std::max(length, 0)));
}

std::wstring WindowTitle(HWND window) {
  const int length = GetWindowTextLengthW(window);
  std::wstring title(static_cast<std::size_t>(std::max(length, 0)) + 1, L'\0');
  title.resize(static_cast<std::size_t>(
      std::max(GetWindowTextW(window, title.data(), static_cast<int>(title.size())), 0)));
  return title;
}

// Calls a ...W function that fills a buffer of a given size and returns the
// length written (or the size needed when the buffer is too small).
template <typename Fill>
std::string FillString(Fill fill) {
  std::wstring buffer(MAX_PATH, L'\0');
  for (int tries = 0; tries < 8; ++tries) {
    const UINT length = fill(buffer.data(), static_cast<UINT>(buffer.size()));
    if (length == 0) return {};
    if (length < buffer.size()) {
      buffer.resize(length);
      return Narrow(buffer);
    }
    buffer.resize(static_cast<std::size_t>(length) + 1);
  }
  return {};
}

std::string WithoutTrailingBackslash(std::string path) {
  while (path.size() > 3 && (path.back() == '\\' || path.back() == '/')) path.pop_back();
  return path;
}

// Clipboard access for `owner`, retried while another program holds it open.
class ClipboardLock {
 public:
  explicit ClipboardLock(HWND owner) {
    for (int attempt = 0; attempt < 20; ++attempt) {
      if (OpenClipboard(owner)) {
        open_ = true;
        return;
      }
      Sleep(10);
    }
  }
  ~ClipboardLock() {
    if (open_) CloseClipboard();
  }
  ClipboardLock(const ClipboardLock&) = delete;
  ClipboardLock& operator=(const ClipboardLock&) = delete;
  bool open() const { return open_; }

 private:
  bool open_ = false;
};

// Keeps this thread attached to the input of another thread while it lives.
class InputAttachment {
 public:
  explicit InputAttachment(DWORD other) : me_(GetCurrentThreadId()), other_(other) {
    attached_ = other_ != 0 && other_ != me_ && AttachThreadInput(me_, other_, TRUE);
  }
  ~InputAttachment() {
    if (attached_) AttachThreadInput(me_, other_, FALSE);
  }
  InputAttachment(const InputAttachment&) = delete;
  InputAttachment& operator=(const InputAttachment&) = delete;

 private:
  DWORD me_;
  DWORD other_;
  bool attached_ = false;
};

int ShowCommand(ShowState state) {
  switch (state) {
    case ShowState::kHidden:
      return SW_HIDE;
    case ShowState::kNormal:
      return SW_SHOWNORMAL;
    case ShowState::kMinimized:
      return SW_SHOWMINIMIZED;
    case ShowState::kMaximized:
      return SW_SHOWMAXIMIZED;
    case ShowState::kNormalNoFocus:
      return SW_SHOWNOACTIVATE;
    case ShowState::kMinimizedNoFocus:
      return SW_SHOWMINNOACTIVE;
  }
  return SW_SHOWNORMAL;
}

bool LessIgnoringCase(const std::string& a, const std::string& b) {
  const std::wstring wa = Widen(a), wb = Widen(b);
  const int order = CompareStringOrdinal(wa.c_str(), static_cast<int>(wa.size()), wb.c_str(),
                                         static_cast<int>(wb.size()), TRUE);
  return order == CSTR_LESS_THAN;
}

// The names FindFirstFileW finds for a pattern, without "." and "..".
std::vector<std::string> FindNames(const std::string& dir, const std::string& pattern,
                                   bool directories) {
  std::vector<std::string> names;
  std::wstring search = Widen(dir);
  if (!search.empty() && search.back() != L'\\' && search.back() != L'/' && search.back() != L':') {
    search += L'\\';
  }
  search += Widen(pattern);
  WIN32_FIND_DATAW found{};
  const HANDLE find = FindFirstFileW(search.c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    const std::wstring name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    const bool is_directory = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (is_directory != directories) continue;
    // FindFirstFileW also matches a name by its 8.3 short form: "*.tmp" finds
    // "b.tmpl" (B~1.TMP). Only the name the user sees counts.
    const std::string narrow = Narrow(name);
    if (WildcardMatch(narrow, pattern)) names.push_back(narrow);
  } while (FindNextFileW(find, &found));
  FindClose(find);
  std::sort(names.begin(), names.end(), LessIgnoringCase);
  return names;
}

DWORD Attributes(const std::string& path) {
  return GetFileAttributesW(Widen(path).c_str());
}

// The window that the program's dialogs belong to: this thread's active
// window, else the topmost visible, enabled top-level window of this thread
// (or the popup last active in it), else none. Windows that never take the
// activation (the wait window) are passed over.
HWND DialogOwner() {
  const DWORD thread = GetCurrentThreadId();
  const auto usable = [thread](HWND window) {
    return window != nullptr && GetWindowThreadProcessId(window, nullptr) == thread &&
           IsWindowVisible(window) && IsWindowEnabled(window) &&
           (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_NOACTIVATE) == 0;
  };
  if (const HWND active = ::GetActiveWindow(); usable(active)) return active;
  struct Search {
    decltype(usable)& usable;
    HWND found = nullptr;
  } search{usable};
  // EnumWindows goes from the top of the z-order down.
  EnumWindows(
      [](HWND window, LPARAM data) -> BOOL {
        auto& s = *reinterpret_cast<Search*>(data);
        if (!s.usable(window)) return TRUE;
        s.found = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  if (search.found == nullptr) return nullptr;
  const HWND popup = GetLastActivePopup(search.found);
  return usable(popup) ? popup : search.found;
}

}  // namespace

Win32Platform::Win32Platform() {
  // DLLs loaded by this process, and the DLLs that those need, come from the
  // program's folder or the system folder only: a DLL planted in the current
  // directory or on PATH is never loaded.
  SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
  SetDllDirectoryW(L"");
}

Win32Platform::~Win32Platform() = default;

HWND Win32Platform::ClipboardWindow() {
  if (!clipboard_window_) {
    clipboard_window_.reset(CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                            GetModuleHandleW(nullptr), nullptr));
  }
  return clipboard_window_.get();
}

// --- Windows ---------------------------------------------------------------

WindowHandle Win32Platform::FindWindow(const std::string& window_class, const std::string& title) {
  // FindWindowW ignores case; the match here must be exact, so candidates
  // are checked and the search goes on past near misses.
  const std::wstring wide_class = Widen(window_class), wide_title = Widen(title);
  HWND candidate = nullptr;
  while ((candidate = FindWindowExW(nullptr, candidate, wide_class.c_str(), wide_title.c_str()))) {
    if (WindowClassName(candidate) == wide_class && WindowTitle(candidate) == wide_title) {
      return ToHandle(candidate);
    }
  }
  return 0;
}

WindowHandle Win32Platform::GetActiveWindow() {
  return ToHandle(GetForegroundWindow());
}

void Win32Platform::SetActiveWindow(WindowHandle window) {
  const HWND target = ToHwnd(window);
  if (!IsWindow(target)) return;
  if (IsIconic(target)) ShowWindow(target, SW_RESTORE);
  // Under Wine a window of this thread can become the foreground only once
  // its pending messages have run, so the change is checked and, for a short
  // while, tried again; keys sent before it would go to the old foreground.
  const DWORD target_thread = GetWindowThreadProcessId(target, nullptr);
  const bool own_thread = target_thread == GetCurrentThreadId();
  // Another program's window counts as brought forward once it is in front
  // and its own thread has taken the activation: the foreground changes at
  // once, but the receiving thread learns of it a moment later, and keys
  // sent in between can lose their Alt.
  const auto in_front = [&] {
    if (GetForegroundWindow() != target) return false;
    if (own_thread) return true;
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    return GetGUIThreadInfo(target_thread, &info) && info.hwndActive == target;
  };
  // Bounded: a window that Windows will not bring forward (or that keeps a
  // box of its own in front) is given up after two seconds, and the caller
  // finds another window in front.
  const ULONGLONG deadline = GetTickCount64() + 2000;
  // Another thread's window mostly takes the activation within a fraction of
  // a millisecond, and a Sleep(1) lasts a millisecond or more: for the first
  // few milliseconds the checks only yield the processor. Timed finer than
  // the tick count, which moves in steps of some 16 ms on Windows.
  const auto spin_until = std::chrono::steady_clock::now() + std::chrono::milliseconds(5);
  bool asked_plainly = false;
  bool refused_plainly = false;
  while (GetTickCount64() < deadline) {
    if (in_front()) return;
    const HWND foreground = GetForegroundWindow();
    const DWORD foreground_thread =
        foreground != nullptr ? GetWindowThreadProcessId(foreground, nullptr) : 0;
    // The target's thread has the foreground already: either its activation
    // is on its way, or it keeps a box of its own in front, which the target
    // must not be put over. Either way it is not asked again.
    const bool asked_already = !own_thread && foreground_thread == target_thread;
    const bool spinning = !own_thread && std::chrono::steady_clock::now() < spin_until;
    if (!asked_already && !own_thread && !asked_plainly) {
      // Another thread's window is asked first without attaching to the
      // foreground's input and without BringWindowToTop: attached, the call
      // waits until the old foreground's thread has deactivated itself, and
      // BringWindowToTop until the target's thread has activated itself.
      // Both threads do that on their own meanwhile; the raise is posted.
      asked_plainly = true;
      refused_plainly = !SetForegroundWindow(target);
      if (!refused_plainly) {
        SetWindowPos(target, HWND_TOP, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_ASYNCWINDOWPOS);
      }
      if (in_front()) return;
    } else if (!asked_already && (own_thread || refused_plainly || !spinning)) {
      // Refused, or still not done: asked attached to the foreground's
      // input, which Windows lets bring another window forward.
      {
        // Only for the call: detaching after the change would leave this
        // thread an input state of its own with no active window.
        InputAttachment attachment(foreground_thread);
        BringWindowToTop(target);
        SetForegroundWindow(target);
      }
      if (in_front()) return;
    }
    if (own_thread) {
      DoEvents();
      Sleep(10);
    } else {
      Sleep(spinning ? 0 : 1);
    }
  }
}

void Win32Platform::SetTopmost(WindowHandle window, bool topmost) {
  SetWindowPos(ToHwnd(window), topmost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
               SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE);
}

bool Win32Platform::SendKeysTo(WindowHandle window, const std::string& keys, bool wait) {
  const HWND target = ToHwnd(window);
  if (target == nullptr || GetForegroundWindow() != target) return false;
  const KeyLayout layout = [](char32_t character) -> std::optional<CharKey> {
    if (character > 0xFFFF) return std::nullopt;
    const SHORT scan = VkKeyScanW(static_cast<wchar_t>(character));
    if (scan == -1) return std::nullopt;
    const int shift_state = (scan >> 8) & 0xFF;
    // Keys that need Ctrl or Alt (AltGr) are sent as Unicode instead, so they
    // cannot trigger menus or shortcuts.
    if ((shift_state & ~1) != 0) return std::nullopt;
    return CharKey{static_cast<std::uint16_t>(scan & 0xFF), (shift_state & 1) != 0};
  };
  const std::optional<std::vector<KeyEvent>> events = ParseSendKeys(keys, layout);
  if (!events) return false;
  // The sender types nothing if another window has come in front by the
  // time it sends. Keys that were sent
  // count as delivered, also when the receiver is still busy with them when
  // the wait's bound runs out.
  return key_sender_.Send(*events, wait, target) != KeySender::Result::kNotSent;
}

bool Win32Platform::SendKeys(const std::string& keys, bool wait) {
  return SendKeysTo(ToHandle(GetForegroundWindow()), keys, wait);
}

Size Win32Platform::ScreenSize() {
  int dpi_x = 96, dpi_y = 96;
  if (HDC screen = GetDC(nullptr)) {
    dpi_x = GetDeviceCaps(screen, LOGPIXELSX);
    dpi_y = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
  }
  if (dpi_x <= 0) dpi_x = 96;
  if (dpi_y <= 0) dpi_y = 96;
  return {MulDiv(GetSystemMetrics(SM_CXSCREEN), 1440, dpi_x),
          MulDiv(GetSystemMetrics(SM_CYSCREEN), 1440, dpi_y)};
}

std::vector<ScreenArea> Win32Platform::MonitorWorkAreas() {
  struct Found {
    int dpi_x = 96, dpi_y = 96;
    std::vector<ScreenArea> areas;
  } found;
  if (HDC screen = GetDC(nullptr)) {
    found.dpi_x = std::max(GetDeviceCaps(screen, LOGPIXELSX), 1);
    found.dpi_y = std::max(GetDeviceCaps(screen, LOGPIXELSY), 1);
    ReleaseDC(nullptr, screen);
  }
  EnumDisplayMonitors(
      nullptr, nullptr,
      [](HMONITOR monitor, HDC, LPRECT, LPARAM data) -> BOOL {
        auto& f = *reinterpret_cast<Found*>(data);
        MONITORINFO info{};
        info.cbSize = sizeof info;
        if (!GetMonitorInfoW(monitor, &info)) return TRUE;
        const RECT& r = info.rcWork;
        const ScreenArea area{MulDiv(r.left, 1440, f.dpi_x), MulDiv(r.top, 1440, f.dpi_y),
                              MulDiv(r.right - r.left, 1440, f.dpi_x),
                              MulDiv(r.bottom - r.top, 1440, f.dpi_y)};
        if (info.dwFlags & MONITORINFOF_PRIMARY) {
          f.areas.insert(f.areas.begin(), area);
        } else {
          f.areas.push_back(area);
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  if (found.areas.empty()) {
    const Size screen = ScreenSize();
    found.areas.push_back({0, 0, screen.width, screen.height});
  }
  return found.areas;
}

std::unique_ptr<FormHost> Win32Platform::CreateFormHost(Form& form) {
  return CreateWin32FormHost(form, *this);
}

void Win32Platform::DoEvents() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(message.wParam));  // leave it for the main loop
      break;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

// --- Settings file ---------------------------------------------------------

std::string Win32Platform::GetProfileString(const std::string& section, const std::string& key,
                                            const std::string& default_value,
                                            const std::string& file, int size) {
  if (size <= 0) return {};
  std::wstring buffer(static_cast<std::size_t>(size), L'\0');
  const DWORD length = GetPrivateProfileStringW(Widen(section).c_str(), Widen(key).c_str(),
                                                Widen(default_value).c_str(), buffer.data(),
                                                static_cast<DWORD>(size), Widen(file).c_str());
  buffer.resize(std::min<std::size_t>(length, static_cast<std::size_t>(size - 1)));
  return Narrow(buffer);
}

bool Win32Platform::WriteProfileString(const std::string& section, const std::string& key,
                                       const std::string& value, const std::string& file) {
  if (!PrepareProfileFile(Widen(file), section + key + value)) return false;
  return WriteProfileWhole(Widen(file), Widen(section), Widen(key), Widen(value));
}

// --- Profile files written whole ---

namespace {

// A profile file's bytes; nullopt when it cannot be read.
std::optional<std::string> ProfileBytes(const std::wstring& path) {
  UniqueHandle file =
      AdoptHandle(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  LARGE_INTEGER size{};
  if (!file || !GetFileSizeEx(file.get(), &size)) return std::nullopt;
  // Failures of this function's own set their error, so that no earlier one
  // (a sharing violation) makes the caller wait for nothing.
  if (size.QuadPart > (16 << 20)) {
    SetLastError(ERROR_FILE_TOO_LARGE);
    return std::nullopt;
  }
  std::string bytes(static_cast<std::size_t>(size.QuadPart), '\0');
  DWORD read = 0;
  if (!bytes.empty() &&
      !ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr)) {
    return std::nullopt;
  }
  if (read != bytes.size()) {
    SetLastError(ERROR_HANDLE_EOF);
    return std::nullopt;
  }
  return bytes;
}

constexpr std::string_view kUtf16Bom = "\xFF\xFE";
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// The text of a profile file's bytes: UTF-16 or UTF-8 after its mark, else ANSI.
std::wstring ProfileTextOf(const std::string& bytes) {
  if (bytes.rfind(kUtf16Bom, 0) == 0) {
    std::wstring wide((bytes.size() - 2) / 2, L'\0');
    std::memcpy(wide.data(), bytes.data() + 2, wide.size() * sizeof(wchar_t));
    return wide;
  }
  if (bytes.rfind(kUtf8Bom, 0) == 0) return Widen(std::string_view(bytes).substr(3));
  return Widen(AnsiToUtf8(bytes));
}

// A profile file's text; nullopt when it cannot be read.
std::optional<std::wstring> ProfileText(const std::wstring& path) {
  const std::optional<std::string> bytes = ProfileBytes(path);
  if (!bytes) return std::nullopt;
  return ProfileTextOf(*bytes);
}

std::wstring TrimmedLower(std::wstring_view text) {
  while (!text.empty() && (text.front() == L' ' || text.front() == L'\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == L' ' || text.back() == L'\t' || text.back() == L'\r')) {
    text.remove_suffix(1);
  }
  std::wstring lower(text);
  for (wchar_t& c : lower) c = static_cast<wchar_t>(std::towlower(c));
  return lower;
}

// Every key of the text as "section\nkey" (letter case aside) with its value
// as written; the first of repeated keys counts, as for the profile functions.
std::map<std::wstring, std::wstring> ProfileKeys(const std::wstring& text) {
  std::map<std::wstring, std::wstring> keys;
  std::wstring section;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = std::min(text.find(L'\n', at), text.size());
    const std::wstring_view line = std::wstring_view(text).substr(at, end - at);
    at = end + 1;
    const std::wstring trimmed = TrimmedLower(line);
    if (trimmed.empty() || trimmed[0] == L';') continue;
    if (trimmed[0] == L'[') {
      section = TrimmedLower(trimmed.substr(1, trimmed.find(L']') - 1));
      continue;
    }
    const std::size_t equals = line.find(L'=');
    if (equals == std::wstring_view::npos) continue;
    std::wstring_view value = line.substr(equals + 1);
    if (!value.empty() && value.back() == L'\r') value.remove_suffix(1);
    keys.emplace(section + L"\n" + TrimmedLower(line.substr(0, equals)), std::wstring(value));
  }
  return keys;
}

}  // namespace

// Makes sure that a profile file about to be written keeps `text` (the
// section, key and value of the write): a missing file is made as an empty
// UTF-16 file, and an ANSI file whose code page lacks a character of the
// text is rewritten in UTF-16 (through a temporary file moved over it).
// False when the file had to be converted and could not be.
bool Win32Platform::PrepareProfileFile(const std::wstring& path, const std::string& text) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    // When this fails (no such folder), the profile write fails and says so.
    UniqueHandle file = AdoptHandle(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                                FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    if (file) WriteFile(file.get(), kUtf16Bom.data(), 2, &written, nullptr);
    return true;
  }
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return true;  // the write fails by itself
  if (Utf8ToAnsi(text)) return true;                       // any file keeps it
  // A file held open for a moment by another process is waited for, as by
  // the write itself (WriteProfileWhole).
  std::optional<std::string> bytes;
  RetryWhileHeld([&] { return (bytes = ProfileBytes(path)).has_value(); });
  if (!bytes) return false;
  if (bytes->rfind(kUtf16Bom, 0) == 0) return true;  // UTF-16 already
  const std::wstring wide = ProfileTextOf(*bytes);
  const std::wstring temporary = path + L".tovik-tmp";
  UniqueHandle out = AdoptHandle(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr,
                                             CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  std::string utf16(kUtf16Bom);
  utf16.append(reinterpret_cast<const char*>(wide.data()), wide.size() * sizeof(wchar_t));
  DWORD written = 0;
  const bool saved =
      out &&
      WriteFile(out.get(), utf16.data(), static_cast<DWORD>(utf16.size()), &written, nullptr) &&
      written == utf16.size() && FlushFileBuffers(out.get()) && CloseHandle(out.release()) &&
      RetryWhileHeld(
          [&] {
            return MoveFileExW(temporary.c_str(), path.c_str(),
                               MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
          },
          &path);
  if (!saved) {
    out.reset();
    DeleteFileW(temporary.c_str());
  }
  return saved;
}

// The profile functions rewrite a file in place, and under Wine a disk that
// fills up during that write cuts the file short while the write reports
// success: the keys after the cut are lost. So the key is written into a copy
// of the file; the copy replaces the file only when it holds every key of the
// file as it was, with the new one.
bool Win32Platform::WriteProfileWhole(const std::wstring& path, const std::wstring& section,
                                      const std::wstring& key, const std::wstring& value) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  // A bare name is the profile functions' own (a file of the Windows folder).
  if (path.find_first_of(L"\\/:") == std::wstring::npos || attributes == INVALID_FILE_ATTRIBUTES ||
      (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    return WritePrivateProfileStringW(section.c_str(), key.c_str(), value.c_str(), path.c_str()) !=
           0;
  }
  // --- Reliability: a file held open by another process for a moment (a virus
  // scanner does this) is waited for before it is read; held longer, the read fails.
  // A held file refuses the read with a sharing violation; no look at the
  // target is needed (that is for moves, which a hold refuses as "access denied").
  std::optional<std::wstring> before;
  RetryWhileHeld([&] { return (before = ProfileText(path)).has_value(); });
  if (!before) return false;
  const std::wstring temporary = path + L".tovik-tmp";
  const auto give_up = [&] {
    DeleteFileW(temporary.c_str());
    return false;
  };
  if (!CopyFileW(path.c_str(), temporary.c_str(), FALSE) ||
      !WritePrivateProfileStringW(section.c_str(), key.c_str(), value.c_str(), temporary.c_str())) {
    return give_up();
  }
  WritePrivateProfileStringW(nullptr, nullptr, nullptr, temporary.c_str());  // flushes the cache
  const std::optional<std::wstring> after = ProfileText(temporary);
  if (!after) return give_up();
  std::map<std::wstring, std::wstring> expected = ProfileKeys(*before);
  const std::wstring written = TrimmedLower(section) + L"\n" + TrimmedLower(key);
  std::map<std::wstring, std::wstring> found = ProfileKeys(*after);
  const auto new_value = found.find(written);
  if (new_value == found.end() || TrimmedLower(new_value->second) != TrimmedLower(value)) {
    return give_up();
  }
  // The value as stored may differ in blanks from the one given; the other keys may not.
  expected.erase(written);
  found.erase(new_value);
  if (found != expected) return give_up();
  const bool moved = RetryWhileHeld(
      [&] {
        return MoveFileExW(temporary.c_str(), path.c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
      },
      &path);
  return moved || give_up();
}

// --- System ------------------------------------------------------------------

std::string Win32Platform::SystemDirectory() {
  return WithoutTrailingBackslash(
      FillString([](wchar_t* buffer, UINT size) { return GetSystemDirectoryW(buffer, size); }));
}

std::string Win32Platform::WindowsDirectory() {
  return WithoutTrailingBackslash(
      FillString([](wchar_t* buffer, UINT size) { return GetWindowsDirectoryW(buffer, size); }));
}

std::string Win32Platform::UserDataDirectory() {
  wchar_t path[MAX_PATH] = {};
  if (FAILED(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, path)))
    return {};
  return WithoutTrailingBackslash(Narrow(path));
}

bool Win32Platform::AnotherInstanceRunning() {
  if (!another_instance_) {
    instance_mutex_.reset(CreateMutexW(nullptr, FALSE, L"Local\\TovikSingleInstance"));
    another_instance_ = instance_mutex_ && GetLastError() == ERROR_ALREADY_EXISTS;
  }
  return *another_instance_;
}

UniqueHandle Win32Platform::Launch(const std::string& command_line, ShowState state,
                                   DWORD* process_id) {
  // --- Backup ---
  // Bare names (the archiver "LHA") may also live in the Windows folder or a
  // folder on the PATH; relative PATH entries would mean the current directory.
  std::wstring path_variable(32767, L'\0');
  const DWORD path_size = GetEnvironmentVariableW(L"PATH", path_variable.data(),
                                                  static_cast<DWORD>(path_variable.size()));
  path_variable.resize(path_size < path_variable.size() ? path_size : 0);
  const std::vector<std::string> folders = ProgramSearchFolders(
      Narrow(ProgramFolder()), SystemDirectory(), WindowsDirectory(), Narrow(path_variable));
  const std::optional<ProgramLaunch> launch = ResolveProgram(
      command_line, folders, [this](const std::string& path) { return FileExists(path); });
  if (!launch) return nullptr;
  const std::wstring application = Widen(launch->application);
  std::wstring line = Widen(launch->command_line);  // CreateProcessW may write into it
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = static_cast<WORD>(ShowCommand(state));
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(application.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      nullptr, &startup, &process)) {
    return nullptr;
  }
  CloseHandle(process.hThread);
  if (process_id != nullptr) *process_id = process.dwProcessId;
  return UniqueHandle(process.hProcess);
}

bool Win32Platform::StartProgram(const std::string& command_line, ShowState state) {
  return Launch(command_line, state, nullptr) != nullptr;
}

ProcessId Win32Platform::StartProcess(const std::string& command_line, ShowState state) {
  DWORD id = 0;
  UniqueHandle process = Launch(command_line, state, &id);
  if (!process || id == 0) return 0;
  processes_[id] = std::move(process);
  return id;
}

bool Win32Platform::PumpUntil(HANDLE handle, DWORD milliseconds) {
  const ULONGLONG start = GetTickCount64();
  for (;;) {
    DWORD wait = INFINITE;
    if (milliseconds != INFINITE) {
      const ULONGLONG passed = GetTickCount64() - start;
      if (passed >= milliseconds) return true;
      wait = static_cast<DWORD>(milliseconds - passed);
    }
    const DWORD count = handle != nullptr ? 1 : 0;
    const DWORD result =
        MsgWaitForMultipleObjects(count, count != 0 ? &handle : nullptr, FALSE, wait, QS_ALLINPUT);
    if (count != 0 && result == WAIT_OBJECT_0) return true;
    if (result == WAIT_FAILED) return true;  // nothing left to wait on
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(message.wParam));  // leave it for the main loop
        return false;
      }
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
}

std::optional<std::uint32_t> Win32Platform::WaitForProcess(ProcessId process) {
  const auto found = processes_.find(process);
  if (found == processes_.end()) return std::nullopt;
  UniqueHandle handle = std::move(found->second);
  processes_.erase(found);
  if (!PumpUntil(handle.get(), INFINITE)) return std::nullopt;
  DWORD code = 0;
  if (!GetExitCodeProcess(handle.get(), &code)) return std::nullopt;
  return code;
}

void Win32Platform::ReleaseProcess(ProcessId process) {
  processes_.erase(process);
}

WindowHandle Win32Platform::ForegroundWindow() {
  return reinterpret_cast<WindowHandle>(GetForegroundWindow());
}

ProcessId Win32Platform::WindowProcess(WindowHandle window) {
  const HWND handle = ToHwnd(window);
  if (handle == nullptr || !IsWindow(handle)) return 0;
  DWORD id = 0;
  GetWindowThreadProcessId(handle, &id);
  return id;
}

bool Win32Platform::Pause(int milliseconds) {
  return PumpUntil(nullptr, static_cast<DWORD>(std::max(milliseconds, 0)));
}

std::string Win32Platform::ClassOfWindow(WindowHandle window) {
  const HWND handle = ToHwnd(window);
  if (handle == nullptr || !IsWindow(handle)) return "";
  return Narrow(WindowClassName(handle));
}

bool Win32Platform::ProcessHasWindow(ProcessId process) {
  struct Search {
    DWORD process;
    bool found;
  } search{process, false};
  EnumWindows(
      [](HWND window, LPARAM data) -> BOOL {
        auto& search = *reinterpret_cast<Search*>(data);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner != search.process || !IsWindowVisible(window)) return TRUE;
        search.found = true;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

void Win32Platform::Beep() {
  MessageBeep(MB_OK);
}

MousePointer Win32Platform::GetMousePointer() {
  return pointer_;
}

void Win32Platform::SetMousePointer(MousePointer pointer) {
  pointer_ = pointer;
  SetCursor(LoadCursorW(nullptr, pointer == MousePointer::kHourglass ? IDC_WAIT : IDC_ARROW));
}

// --- Clipboard -----------------------------------------------------------------

std::optional<std::string> Win32Platform::GetClipboardText() {
  ClipboardLock clipboard(ClipboardWindow());
  if (!clipboard.open()) return std::nullopt;
  if (!IsClipboardFormatAvailable(CF_UNICODETEXT)) return std::string();  // no text on it
  const HANDLE data = GetClipboardData(CF_UNICODETEXT);
  if (data == nullptr) return std::nullopt;
  const auto* text = static_cast<const wchar_t*>(GlobalLock(data));
  if (text == nullptr) return std::nullopt;
  // The block may be larger than the text; stop at the first NUL or its end.
  const std::size_t limit = GlobalSize(data) / sizeof(wchar_t);
  std::size_t length = 0;
  while (length < limit && text[length] != L'\0') ++length;
  std::string result = Narrow(std::wstring_view(text, length));
  GlobalUnlock(data);
  return result;
}

ClipboardRead Win32Platform::ReadClipboardForHistory(std::size_t max_chars) {
  static const UINT exclude_format =
      RegisterClipboardFormatW(L"ExcludeClipboardContentFromMonitorProcessing");
  static const UINT history_format = RegisterClipboardFormatW(L"CanIncludeInClipboardHistory");
  ClipboardLock clipboard(ClipboardWindow());
  if (!clipboard.open()) return {ClipboardStatus::kUnreadable, {}};
  if (exclude_format != 0 && IsClipboardFormatAvailable(exclude_format)) {
    return {ClipboardStatus::kPrivate, {}};
  }
  if (history_format != 0 && IsClipboardFormatAvailable(history_format)) {
    // A DWORD 0 asks clipboard histories to leave the content out.
    if (const HANDLE flag = GetClipboardData(history_format)) {
      const auto* value = static_cast<const DWORD*>(GlobalLock(flag));
      const bool excluded = value != nullptr && GlobalSize(flag) >= sizeof(DWORD) && *value == 0;
      if (value != nullptr) GlobalUnlock(flag);
      if (excluded) return {ClipboardStatus::kPrivate, {}};
    }
  }
  if (!IsClipboardFormatAvailable(CF_UNICODETEXT)) return {ClipboardStatus::kNoText, {}};
  const HANDLE data = GetClipboardData(CF_UNICODETEXT);
  if (data == nullptr) return {ClipboardStatus::kUnreadable, {}};
  const auto* text = static_cast<const wchar_t*>(GlobalLock(data));
  if (text == nullptr) return {ClipboardStatus::kUnreadable, {}};
  // Count the characters (a surrogate pair is one) before anything is converted,
  // so a huge copy elsewhere costs only this scan.
  const std::size_t limit = GlobalSize(data) / sizeof(wchar_t);
  std::size_t length = 0;
  std::size_t chars = 0;
  while (length < limit && text[length] != L'\0') {
    if (text[length] < 0xDC00 || text[length] > 0xDFFF) ++chars;
    ++length;
    if (chars > max_chars) {
      GlobalUnlock(data);
      return {ClipboardStatus::kTooLarge, {}};
    }
  }
  ClipboardRead read{ClipboardStatus::kText, Narrow(std::wstring_view(text, length))};
  GlobalUnlock(data);
  return read;
}

bool Win32Platform::SetClipboardText(const std::string& text) {
  const std::wstring wide = Widen(text);
  const std::size_t bytes = (wide.size() + 1) * sizeof(wchar_t);
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
  if (block == nullptr) return false;
  if (void* target = GlobalLock(block)) {
    std::copy_n(wide.c_str(), wide.size() + 1, static_cast<wchar_t*>(target));
    GlobalUnlock(block);
  } else {
    GlobalFree(block);
    return false;
  }
  ClipboardLock clipboard(ClipboardWindow());
  if (!clipboard.open() || !EmptyClipboard() ||
      SetClipboardData(CF_UNICODETEXT, block) == nullptr) {
    GlobalFree(block);  // still ours: the clipboard did not take it
    return false;
  }
  return true;
}

std::optional<std::intptr_t> Win32Platform::RegClipViewer(WindowHandle window, int mode) {
  if (!clip_hook_tried_) {
    clip_hook_tried_ = true;
    const std::wstring folder = ProgramFolder();
    if (!folder.empty()) {
      clip_hook_dll_.reset(
          LoadLibraryExW((folder + L"\\BELVANE.DLL").c_str(), nullptr,
                         LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32));
    }
    if (clip_hook_dll_) {
      reg_clip_viewer_ = reinterpret_cast<RegClipViewerProc>(
          reinterpret_cast<void*>(GetProcAddress(clip_hook_dll_.get(), "REGCLIPVIEWER")));
    }
  }
  if (reg_clip_viewer_ == nullptr) return std::nullopt;
  return reg_clip_viewer_(ToHwnd(window), mode);
}

// --- Printer -------------------------------------------------------------------

void Win32Platform::PrintText(const std::string& text, bool end_line) {
  if (!print_job_ && !print_failed_) {
    print_job_ = std::make_unique<PrintJob>();
    if (print_job_->failed()) {
      print_job_.reset();
      print_failed_ = true;
    }
  }
  if (print_job_) print_job_->Print(Widen(text), end_line);
}

void Win32Platform::PrintTab(int column) {
  if (!print_job_ && !print_failed_) PrintText("", false);
  if (print_job_) print_job_->Tab(column);
}

void Win32Platform::AbortDoc() {
  if (print_job_) print_job_->Abort();
  print_job_.reset();
  print_failed_ = false;
}

bool Win32Platform::EndDoc() {
  bool ok = !print_failed_;
  if (print_job_) ok = print_job_->End() && ok;
  print_job_.reset();
  print_failed_ = false;
  return ok;
}

// --- Dialogs ---------------------------------------------------------------------

int Win32Platform::MessageBox(const std::string& text, int style, const std::string& title) {
  return MessageBoxW(DialogOwner(), Widen(text).c_str(), Widen(title).c_str(),
                     static_cast<UINT>(style));
}

std::string Win32Platform::InputBox(const std::string& prompt, const std::string& title,
                                    const std::string& default_text) {
  InputBoxDialog dialog(Widen(prompt), Widen(title), Widen(default_text));
  const std::optional<std::wstring> typed = dialog.Run(DialogOwner());
  return typed ? Narrow(*typed) : std::string();
}

std::optional<std::string> Win32Platform::OpenFileDialog(const std::string& filter) {
  // "desc|pattern|desc|pattern" becomes "desc\0pattern\0desc\0pattern\0\0".
  std::wstring filters = Widen(filter);
  std::replace(filters.begin(), filters.end(), L'|', L'\0');
  filters.append(2, L'\0');
  std::wstring file(32768, L'\0');
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = DialogOwner();
  dialog.lpstrFilter = filter.empty() ? nullptr : filters.c_str();
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = static_cast<DWORD>(file.size());
  dialog.Flags =
      OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_EXPLORER | OFN_NOCHANGEDIR;
  if (!SystemDllLoaded(L"comdlg32.dll") || !GetOpenFileNameW(&dialog)) return std::nullopt;
  return Narrow(file.c_str());
}

// --- Date and time -----------------------------------------------------------------

DateTime Win32Platform::Now() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond, now.wDayOfWeek + 1};
}

LocaleSeparators Win32Platform::Separators() {
  LocaleSeparators separators;
  wchar_t buffer[8] = {};
  if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDATE, buffer, 8) > 1) {
    separators.date = Narrow(buffer);
  }
  if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_STIME, buffer, 8) > 1) {
    separators.time = Narrow(buffer);
  }
  return separators;
}

// --- Files and directories -------------------------------------------------------------

bool Win32Platform::FitsCodePage(const std::string& text) {
  return Utf8ToAnsi(text).has_value();
}

std::optional<std::string> Win32Platform::ReadTextFile(const std::string& path) {
  std::string text;
  if (!ReadTextFileInto(path, text)) return std::nullopt;
  return text;
}

// --- Text files read into a kept buffer ---

namespace {

constexpr LONGLONG kLargestTextFile = 256LL * 1024 * 1024;  // far above any file of the program

// Opens a text file for reading, as others may be reading and writing it;
// null when it cannot be opened or is beyond any file of the program.
UniqueHandle OpenTextFile(const std::string& path, std::uint64_t& size) {
  UniqueHandle file =
      AdoptHandle(CreateFileW(Widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  LARGE_INTEGER length{};
  if (!file || !GetFileSizeEx(file.get(), &length) || length.QuadPart > kLargestTextFile) {
    return UniqueHandle();
  }
  size = static_cast<std::uint64_t>(length.QuadPart);
  return file;
}

// Reads into `text` from `done` on until the end of the file: first up to
// its size, then what the file has gained since it was measured. False when
// a read fails, or when the file, with the `before` bytes read ahead of
// `text`, grows beyond any file of the program.
bool ReadToEnd(HANDLE file, std::string& text, std::size_t done, std::uint64_t before = 0) {
  while (done < text.size()) {
    DWORD read = 0;
    if (!ReadFile(file, text.data() + done, static_cast<DWORD>(text.size() - done), &read,
                  nullptr)) {
      return false;
    }
    if (read == 0) {  // the file shrank meanwhile
      text.resize(done);
      return true;
    }
    done += read;
  }
  char more[4096];
  for (;;) {
    DWORD read = 0;
    if (!ReadFile(file, more, sizeof more, &read, nullptr)) return false;
    if (read == 0) return true;
    if (before + text.size() + read > static_cast<std::uint64_t>(kLargestTextFile)) return false;
    text.append(more, read);
  }
}

// Every ANSI code page (UTF-8 too) maps the bytes below 0x80 to themselves.
bool IsAscii(std::string_view bytes) {
  return std::all_of(bytes.begin(), bytes.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

bool Win32Platform::ReadTextFileInto(const std::string& path, std::string& text) {
  std::uint64_t size = 0;
  UniqueHandle file = OpenTextFile(path, size);
  // Sized without clearing first: only bytes beyond the old size are filled
  // before the reads write over them all. The file may grow meanwhile.
  if (file) text.resize(static_cast<std::size_t>(size));
  if (!file || !ReadToEnd(file.get(), text, 0)) {
    text.clear();
    return false;
  }
  if (!IsAscii(text)) text = AnsiToUtf8(text);
  return true;
}

bool Win32Platform::ReadTextFileInParts(
    const std::string& path, std::string& buffer, std::size_t part_size,
    const std::function<bool(std::string_view, std::uint64_t)>& take) {
  std::uint64_t size = 0;
  UniqueHandle file = OpenTextFile(path, size);
  if (!file) return false;
  std::uint64_t total = 0;
  for (;;) {
    buffer.resize(std::clamp<std::size_t>(part_size, 1, std::size_t{1} << 30));
    DWORD read = 0;
    if (!ReadFile(file.get(), buffer.data(), static_cast<DWORD>(buffer.size()), &read, nullptr)) {
      return false;
    }
    if (read == 0) return true;
    total += read;
    if (total > static_cast<std::uint64_t>(kLargestTextFile)) return false;
    buffer.resize(read);
    if (!IsAscii(buffer)) {
      // The part's end may cut a character of two bytes, so the rest of the
      // file is read whole and converted at once. Every part before held
      // ASCII only, so this one begins with a whole character.
      const std::size_t done = buffer.size();
      if (size > total) buffer.resize(done + static_cast<std::size_t>(size - total));
      if (!ReadToEnd(file.get(), buffer, done, total - done)) return false;
      buffer = AnsiToUtf8(buffer);
      take(buffer, size);
      return true;
    }
    if (!take(buffer, size)) return true;
  }
}

bool Win32Platform::WriteTextFile(const std::string& path, const std::string& text) {
  const std::optional<std::string> bytes = Utf8ToAnsi(text);
  if (!bytes) return false;
  UniqueHandle file;
  RetryWhileHeld([&] {
    file = AdoptHandle(CreateFileW(Widen(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL, nullptr));
    return static_cast<bool>(file);
  });
  if (!file) return false;
  std::size_t done = 0;
  while (done < bytes->size()) {
    DWORD written = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes->size() - done, 1 << 20));
    if (!WriteFile(file.get(), bytes->data() + done, chunk, &written, nullptr) || written == 0) {
      return false;
    }
    done += written;
  }
  if (!FlushFileBuffers(file.get())) return false;
  return CloseHandle(file.release()) != 0;
}

bool Win32Platform::ReplaceFile(const std::string& from, const std::string& to) {
  const std::wstring target = Widen(to);
  return RetryWhileHeld(
      [&] {
        return MoveFileExW(Widen(from).c_str(), target.c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
      },
      &target);
}

// --- Files held open by another process ---

namespace {

// Whether a move over the file that was refused ("access denied") may get
// through when tried again: someone has the file open without letting it be
// deleted, or had it until a moment ago (the probe, made after the refusal,
// can open it for deletion now). A file that cannot be opened for deletion
// for another reason, or is read-only (Windows refuses a move over it),
// refuses every move.
bool MayBeHeld(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) return false;
  UniqueHandle probe = AdoptHandle(
      CreateFileW(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  return probe || GetLastError() == ERROR_SHARING_VIOLATION;
}

}  // namespace

bool Win32Platform::RetryWhileHeld(const std::function<bool()>& attempt,
                                   const std::wstring* target) {
  const auto deadline = std::chrono::steady_clock::now() + busy_file_wait_;
  while (true) {
    if (attempt()) return true;
    const DWORD error = GetLastError();
    const bool held = error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
                      (error == ERROR_ACCESS_DENIED && target != nullptr && MayBeHeld(*target));
    if (!held || std::chrono::steady_clock::now() >= deadline) {
      SetLastError(error);
      return false;
    }
    if (on_busy_file_) on_busy_file_();
    Sleep(20);
  }
}

bool Win32Platform::DeleteFile(const std::string& path) {
  return DeleteFileW(Widen(path).c_str()) != 0;
}

bool Win32Platform::FileExists(const std::string& path) {
  const DWORD attributes = Attributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool Win32Platform::DirectoryExists(const std::string& path) {
  const DWORD attributes = Attributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool Win32Platform::CopyFile(const std::string& from, const std::string& to) {
  return CopyFileW(Widen(from).c_str(), Widen(to).c_str(), FALSE) != 0;
}

bool Win32Platform::CreateDirectory(const std::string& path) {
  return CreateDirectoryW(Widen(path).c_str(), nullptr) != 0;
}

std::vector<std::string> Win32Platform::ListFiles(const std::string& dir,
                                                  const std::string& pattern) {
  return FindNames(dir, pattern, /*directories=*/false);
}

std::vector<std::string> Win32Platform::ListDirectories(const std::string& dir) {
  return FindNames(dir, "*", /*directories=*/true);
}

std::vector<std::string> Win32Platform::ListDrives() {
  std::vector<std::string> drives;
  const DWORD mask = GetLogicalDrives();
  for (int letter = 0; letter < 26; ++letter) {
    if (mask & (1u << letter))
      drives.push_back(std::string(1, static_cast<char>('a' + letter)) + ":");
  }
  return drives;
}

std::string Win32Platform::CurrentDirectory() {
  return FillString([](wchar_t* buffer, UINT size) { return GetCurrentDirectoryW(size, buffer); });
}

bool Win32Platform::SetCurrentDirectory(const std::string& path) {
  return SetCurrentDirectoryW(Widen(path).c_str()) != 0;
}

// --- Binary files --------------------------------------------------------------------------

namespace {

class Win32BinaryFile final : public BinaryFile {
 public:
  explicit Win32BinaryFile(UniqueHandle file) : file_(std::move(file)) {}
  bool Read(char* data, std::size_t size, std::size_t& read) override {
    read = 0;
    if (!file_) return Fail(ERROR_INVALID_HANDLE);
    while (read < size) {
      const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size - read, 1u << 30));
      DWORD got = 0;
      if (!ReadFile(file_.get(), data + read, chunk, &got, nullptr)) return Fail(GetLastError());
      if (got == 0) break;  // the end of the file
      read += got;
    }
    return true;
  }
  bool Write(const char* data, std::size_t size) override {
    if (!file_) return Fail(ERROR_INVALID_HANDLE);
    std::size_t done = 0;
    while (done < size) {
      const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size - done, 1u << 30));
      DWORD written = 0;
      if (!WriteFile(file_.get(), data + done, chunk, &written, nullptr)) {
        return Fail(GetLastError());
      }
      if (written == 0) return Fail(ERROR_WRITE_FAULT);
      done += written;
    }
    return true;
  }
  std::optional<std::uint64_t> Length() override {
    LARGE_INTEGER size{};
    if (!file_ || !GetFileSizeEx(file_.get(), &size)) {
      Fail(file_ ? GetLastError() : ERROR_INVALID_HANDLE);
      return std::nullopt;
    }
    return static_cast<std::uint64_t>(size.QuadPart);
  }
  bool Close() override {
    if (!file_) return Fail(ERROR_INVALID_HANDLE);
    return CloseHandle(file_.release()) ? true : Fail(GetLastError());
  }
  int error() const override { return error_; }

 private:
  bool Fail(DWORD error) {
    error_ = static_cast<int>(error);
    return false;
  }
  UniqueHandle file_;
  int error_ = 0;
};

BinaryOpen OpenBinary(const std::string& path, DWORD access, DWORD share, DWORD disposition) {
  UniqueHandle file = AdoptHandle(CreateFileW(Widen(path).c_str(), access, share, nullptr,
                                              disposition, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return {nullptr, static_cast<int>(GetLastError())};
  return {std::make_unique<Win32BinaryFile>(std::move(file)), 0};
}

}  // namespace

BinaryOpen Win32Platform::OpenBinaryRead(const std::string& path) {
  return OpenBinary(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
}

BinaryOpen Win32Platform::OpenBinaryWrite(const std::string& path) {
  BinaryOpen open = OpenBinary(path, GENERIC_WRITE, 0, CREATE_ALWAYS);
  // --- Backup ---
  // CREATE_ALWAYS with normal attributes is refused over a hidden or system
  // file; emptying the existing file keeps its attributes and works.
  if (!open.file && open.error == ERROR_ACCESS_DENIED) {
    const DWORD attributes = GetFileAttributesW(Widen(path).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY) &&
        (attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM))) {
      BinaryOpen emptied = OpenBinary(path, GENERIC_WRITE, 0, TRUNCATE_EXISTING);
      if (emptied.file) return emptied;
    }
  }
  return open;
}

bool Win32Platform::SameFile(const std::string& a, const std::string& b) {
  auto identify = [](const std::string& path, BY_HANDLE_FILE_INFORMATION& info) {
    UniqueHandle file =
        AdoptHandle(CreateFileW(Widen(path).c_str(), FILE_READ_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    return file && GetFileInformationByHandle(file.get(), &info);
  };
  BY_HANDLE_FILE_INFORMATION first{}, second{};
  if (!identify(a, first) || !identify(b, second)) return false;
  return first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
         first.nFileIndexHigh == second.nFileIndexHigh &&
         first.nFileIndexLow == second.nFileIndexLow;
}

}  // namespace tovik
