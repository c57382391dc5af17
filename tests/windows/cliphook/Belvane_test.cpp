// BELVANE.DLL in the real clipboard-viewer chain: real windows, the real clipboard,
// changes made by another process (clip_peer).
#include "cliphook/Belvane.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr WPARAM kChangeKey = 127;
constexpr UINT kPing = WM_APP + 1;
constexpr LRESULT kPingAnswer = 42;
constexpr UINT kFlush = WM_APP + 2;
constexpr DWORD kArrivalTimeoutMs = 5000;

std::wstring BinPath(const std::wstring& name) {
  wchar_t path[MAX_PATH];
  DWORD size = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring dir(path, size);
  return dir.substr(0, dir.find_last_of(L"\\/") + 1) + name;
}

// Dispatches messages (including those sent from other threads and processes) until
// `done` holds or `timeout_ms` passes; returns whether `done` held. `done` may watch
// things that send no message (a process, a file), so it is checked every few ms.
bool PumpUntil(const std::function<bool()>& done, DWORD timeout_ms) {
  ULONGLONG end = GetTickCount64() + timeout_ms;
  for (;;) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    if (done()) return true;
    ULONGLONG now = GetTickCount64();
    if (now >= end) return false;
    DWORD slice = static_cast<DWORD>(end - now < 5 ? end - now : 5);
    MsgWaitForMultipleObjects(0, nullptr, FALSE, slice, QS_ALLINPUT);
  }
}

// Runs clip_peer with `arguments`, dispatching messages while it runs; its exit code.
DWORD RunClipPeer(const std::wstring& arguments) {
  std::wstring program = BinPath(L"clip_peer.exe");
  std::wstring command = L"\"" + program + L"\" " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    ADD_FAILURE() << "cannot start clip_peer: error " << GetLastError();
    return static_cast<DWORD>(-1);
  }
  PumpUntil([&] { return WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0; }, 20000);
  DWORD code = static_cast<DWORD>(-1);
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return code;
}

struct Event {
  int order;  // place among all events of a test
  UINT message;
  WPARAM wparam;
  LPARAM lparam;
};

// A top-level window that records what its own procedure receives. As a plain viewer
// (Join) it also keeps the chain the way a well-behaved clipboard viewer does.
class TestWindow {
 public:
  explicit TestWindow(int& clock) : clock_(clock) {
    static const bool registered = [] {
      WNDCLASSW window_class{};
      window_class.lpfnWndProc = &TestWindow::OwnProcedure;
      window_class.hInstance = GetModuleHandleW(nullptr);
      window_class.lpszClassName = L"BelvaneTestWindow";
      return RegisterClassW(&window_class) != 0;
    }();
    EXPECT_TRUE(registered);
    window_ = CreateWindowExW(0, L"BelvaneTestWindow", L"test window", WS_OVERLAPPED, 0, 0, 50, 50,
                              nullptr, nullptr, GetModuleHandleW(nullptr), this);
    EXPECT_NE(window_, nullptr);
  }
  ~TestWindow() {
    Leave();
    DestroyWindow(window_);
  }
  TestWindow(const TestWindow&) = delete;
  TestWindow& operator=(const TestWindow&) = delete;

  HWND hwnd() const { return window_; }
  HWND next() const { return next_; }

  void Join() {
    joining_ = true;
    next_ = SetClipboardViewer(window_);
    joining_ = false;
    joined_ = true;
  }
  void Leave() {
    if (joined_) ChangeClipboardChain(window_, next_);
    joined_ = false;
  }

  int Count(UINT message) const {
    int count = 0;
    for (const Event& event : events_) count += event.message == message;
    return count;
  }
  int ChangeKeys() const {
    int count = 0;
    for (const Event& event : events_) {
      count += event.message == WM_KEYDOWN && event.wparam == kChangeKey;
    }
    return count;
  }
  std::vector<Event> Events(UINT message) const {
    std::vector<Event> found;
    for (const Event& event : events_) {
      if (event.message == message) found.push_back(event);
    }
    return found;
  }
  void Forget() { events_.clear(); }
  // Posts a message to the window and dispatches everything until it arrives: by then
  // everything sent to this thread before it, and everything posted before it, has been
  // handled (sent messages come before posted ones, and posted ones in order).
  bool Flush() {
    flushed_ = false;
    PostMessageW(window_, kFlush, 0, 0);
    return PumpUntil([&] { return flushed_; }, kArrivalTimeoutMs);
  }

  static LRESULT CALLBACK OwnProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCCREATE) {
      auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
      SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<TestWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr) return DefWindowProcW(window, message, wparam, lparam);
    switch (message) {
      case WM_KEYDOWN:
      case WM_DRAWCLIPBOARD:
      case WM_CHANGECBCHAIN:
        // The notice SetClipboardViewer sends while joining is no change.
        if (!self->joining_) self->events_.push_back({self->clock_++, message, wparam, lparam});
        break;
      case kPing:
        return kPingAnswer;
      case kFlush:
        self->flushed_ = true;
        return 0;
    }
    if (self->joined_) {
      if (message == WM_DRAWCLIPBOARD) {
        if (self->next_ != nullptr) SendMessageW(self->next_, message, wparam, lparam);
        return 0;
      }
      if (message == WM_CHANGECBCHAIN) {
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

 private:
  int& clock_;
  HWND window_ = nullptr;
  HWND next_ = nullptr;
  bool joining_ = false;
  bool joined_ = false;
  bool flushed_ = false;
  std::vector<Event> events_;
};

// clip_peer as a viewer in another process, with its log.
class PeerViewer {
 public:
  PeerViewer()
      : log_path_(TempPath(L"log")),
        event_name_(L"belvane_test_quit_" + std::to_wstring(GetCurrentProcessId())),
        quit_(CreateEventW(nullptr, TRUE, FALSE, event_name_.c_str())) {
    std::wstring program = BinPath(L"clip_peer.exe");
    std::wstring command = L"\"" + program + L"\" viewer \"" + log_path_ + L"\" 120 " + event_name_;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    started_ = CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                              nullptr, &startup, &process_) != FALSE;
    EXPECT_TRUE(started_) << "cannot start clip_peer viewer: error " << GetLastError();
    EXPECT_TRUE(PumpUntil([&] { return Lines(L"ready") == 1; }, kArrivalTimeoutMs))
        << "clip_peer viewer did not join the chain";
  }
  ~PeerViewer() {
    if (started_) {
      SetEvent(quit_);
      PumpUntil([&] { return WaitForSingleObject(process_.hProcess, 0) == WAIT_OBJECT_0; },
                kArrivalTimeoutMs);
      CloseHandle(process_.hThread);
      CloseHandle(process_.hProcess);
    }
    CloseHandle(quit_);
    DeleteFileW(log_path_.c_str());
  }
  PeerViewer(const PeerViewer&) = delete;
  PeerViewer& operator=(const PeerViewer&) = delete;

  // Lines of the log that start with `word`.
  int Lines(const std::wstring& word) const {
    HANDLE file = CreateFileW(log_path_.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 0;
    std::string text;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0)
      text.append(buffer, got);
    CloseHandle(file);
    std::string wanted(word.begin(), word.end());
    int count = 0;
    size_t start = 0;
    while (start < text.size()) {
      size_t end = text.find("\r\n", start);
      if (end == std::string::npos) end = text.size();
      std::string line = text.substr(start, end - start);
      count += line == wanted || line.rfind(wanted + " ", 0) == 0;
      start = end + 2;
    }
    return count;
  }

 private:
  static std::wstring TempPath(const wchar_t* extension) {
    wchar_t dir[MAX_PATH];
    GetTempPathW(MAX_PATH, dir);
    return std::wstring(dir) + L"belvane_test_" + std::to_wstring(GetCurrentProcessId()) + L"." +
           extension;
  }

  std::wstring log_path_;
  std::wstring event_name_;
  HANDLE quit_;
  PROCESS_INFORMATION process_{};
  bool started_ = false;
};

// The library loaded by name, as the program loads it.
class BelvaneTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(GetClipboardViewer(), nullptr) << "a viewer from elsewhere is in the chain";
    library_ = LoadLibraryW(L"BELVANE.DLL");
    ASSERT_NE(library_, nullptr) << "error " << GetLastError();
    reg_clip_viewer_ = Lookup<RegClipViewerProc>("REGCLIPVIEWER");
    cc_ = Lookup<WNDPROC>("CC");
    wep_ = Lookup<WepProc>("WEP");
    ASSERT_NE(reg_clip_viewer_, nullptr);
    ASSERT_NE(cc_, nullptr);
    ASSERT_NE(wep_, nullptr);
  }

  void TearDown() override {
    // Leave the chain and give the window its procedure back before anything goes.
    if (registered_ != nullptr) RegClipViewer(registered_->hwnd(), 0);
    windows_.clear();
    if (library_ != nullptr) FreeLibrary(library_);
  }

  template <typename Function>
  Function Lookup(const char* name) const {
    // Through a plain function pointer type: FARPROC's own signature is meaningless.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(library_, name)));
  }

  TestWindow& NewWindow() {
    windows_.push_back(std::make_unique<TestWindow>(clock_));
    return *windows_.back();
  }
  TestWindow& NewViewer() {
    TestWindow& window = NewWindow();
    window.Join();
    return window;
  }
  TestWindow& NewRegistered() {
    TestWindow& window = NewWindow();
    registered_result_ = RegClipViewer(window.hwnd(), -1);
    registered_ = &window;
    registration_notices_ = window.Count(WM_DRAWCLIPBOARD);
    registration_keys_ = window.ChangeKeys();
    window.Forget();
    return window;
  }

  LONG_PTR RegClipViewer(HWND window, int mode) {
    LONG_PTR result = reg_clip_viewer_(window, mode);
    if (mode == 0 && registered_ != nullptr && window == registered_->hwnd()) registered_ = nullptr;
    return result;
  }

  // Another process changes the clipboard; waits until `arrived` holds.
  void ChangeClipboard(const std::wstring& text, const std::function<bool()>& arrived) {
    ASSERT_EQ(RunClipPeer(L"set \"" + text + L"\""), 0u);
    EXPECT_TRUE(PumpUntil(arrived, kArrivalTimeoutMs)) << "the change did not arrive";
  }

  // One more change, a marker: once clip_peer has made it, its notice is queued for this
  // thread behind anything still to come for earlier changes, and once a message posted
  // after it is dispatched, all of that has been handled. Counts taken then are final for
  // the earlier changes; each window's count includes the marker's notice.
  void ChangeMarker() {
    ASSERT_EQ(RunClipPeer(L"set \"marker\""), 0u);
    ASSERT_TRUE(NewWindow().Flush()) << "a posted message did not come back";
  }

  static LONG_PTR OwnProcedure() { return reinterpret_cast<LONG_PTR>(&TestWindow::OwnProcedure); }
  LONG_PTR CcAddress() const { return reinterpret_cast<LONG_PTR>(cc_); }
  static LONG_PTR ProcedureOf(const TestWindow& window) {
    return GetWindowLongPtrW(window.hwnd(), GWLP_WNDPROC);
  }

  HMODULE library_ = nullptr;
  RegClipViewerProc reg_clip_viewer_ = nullptr;
  WNDPROC cc_ = nullptr;
  WepProc wep_ = nullptr;
  int clock_ = 0;
  std::vector<std::unique_ptr<TestWindow>> windows_;
  TestWindow* registered_ = nullptr;
  LONG_PTR registered_result_ = 0;
  // What the registered window's own procedure got while it was being registered.
  int registration_notices_ = 0;
  int registration_keys_ = 0;
};

TEST_F(BelvaneTest, OrdinalsNameTheSameFunctionsAndWepReturnsOne) {
  const struct {
    const char* name;
    WORD ordinal;
  } exports[] = {{"REGCLIPVIEWER", 1}, {"CC", 2}, {"WEP", 3}};
  for (const auto& entry : exports) {
    FARPROC by_name = GetProcAddress(library_, entry.name);
    FARPROC by_ordinal = GetProcAddress(library_, MAKEINTRESOURCEA(entry.ordinal));
    EXPECT_NE(by_name, nullptr) << entry.name;
    EXPECT_EQ(by_name, by_ordinal) << entry.name;
  }
  EXPECT_EQ(wep_(0), 1);
  EXPECT_EQ(wep_(1), 1);
}

TEST_F(BelvaneTest, ChangeReachesRegisteredWindowOnceThenTheViewersAfterIt) {
  PeerViewer peer;                   // first in the chain, in another process
  TestWindow& before = NewViewer();  // then a viewer in this process
  TestWindow& target = NewRegistered();
  TestWindow& after = NewViewer();  // the head: after -> target -> before -> peer

  EXPECT_EQ(registered_result_, OwnProcedure());
  EXPECT_EQ(ProcedureOf(target), CcAddress());
  // The chain's notice while joining reaches the window's own procedure, not CC.
  EXPECT_EQ(registration_notices_, 1);
  EXPECT_EQ(registration_keys_, 0);

  for (int change = 1; change <= 2; ++change) {
    ChangeClipboard(L"text " + std::to_wstring(change),
                    [&] { return peer.Lines(L"draw") == change; });
    EXPECT_EQ(target.ChangeKeys(), change);
    EXPECT_EQ(after.Count(WM_DRAWCLIPBOARD), change);
    EXPECT_EQ(before.Count(WM_DRAWCLIPBOARD), change);
  }
  // Two changes and the marker, each once everywhere.
  ChangeMarker();
  EXPECT_EQ(target.ChangeKeys(), 3);
  EXPECT_EQ(after.Count(WM_DRAWCLIPBOARD), 3);
  EXPECT_EQ(before.Count(WM_DRAWCLIPBOARD), 3);
  EXPECT_TRUE(PumpUntil([&] { return peer.Lines(L"draw") >= 3; }, kArrivalTimeoutMs));
  EXPECT_EQ(peer.Lines(L"draw"), 3);
  EXPECT_EQ(target.Count(WM_DRAWCLIPBOARD), 0) << "CC keeps the chain message to itself";
  for (const Event& key : target.Events(WM_KEYDOWN)) EXPECT_EQ(key.lparam, 0);

  // The window's key handling is over before the next viewer hears of the change.
  std::vector<Event> keys = target.Events(WM_KEYDOWN);
  std::vector<Event> passed_on = before.Events(WM_DRAWCLIPBOARD);
  ASSERT_EQ(keys.size(), passed_on.size());
  for (size_t i = 0; i < keys.size(); ++i) EXPECT_LT(keys[i].order, passed_on[i].order);
}

class BelvaneLeavingTest : public BelvaneTest {
 protected:
  // after -> target -> next -> last
  void BuildChain() {
    last_ = &NewViewer();
    next_ = &NewViewer();
    target_ = &NewRegistered();
    after_ = &NewViewer();
    ASSERT_EQ(next_->next(), last_->hwnd());
  }
  TestWindow* last_ = nullptr;
  TestWindow* next_ = nullptr;
  TestWindow* target_ = nullptr;
  TestWindow* after_ = nullptr;
};

TEST_F(BelvaneLeavingTest, NextViewerLeavingIsReplacedByTheOneAfterIt) {
  BuildChain();
  next_->Leave();
  EXPECT_EQ(after_->Count(WM_CHANGECBCHAIN), 1);
  EXPECT_EQ(target_->Count(WM_CHANGECBCHAIN), 0) << "CC keeps the chain message to itself";
  EXPECT_EQ(last_->Count(WM_CHANGECBCHAIN), 0) << "nothing is passed on";

  ChangeClipboard(L"after leaving", [&] { return last_->Count(WM_DRAWCLIPBOARD) == 1; });
  ChangeMarker();
  EXPECT_EQ(target_->ChangeKeys(), 2);
  EXPECT_EQ(last_->Count(WM_DRAWCLIPBOARD), 2);
  EXPECT_EQ(next_->Count(WM_DRAWCLIPBOARD), 0);
}

TEST_F(BelvaneLeavingTest, OtherWindowLeavingIsPassedOnUnchanged) {
  BuildChain();
  HWND follower = last_->next();
  last_->Leave();
  std::vector<Event> notices = next_->Events(WM_CHANGECBCHAIN);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(reinterpret_cast<HWND>(notices[0].wparam), last_->hwnd());
  EXPECT_EQ(reinterpret_cast<HWND>(notices[0].lparam), follower);

  ChangeClipboard(L"after another left", [&] { return next_->Count(WM_DRAWCLIPBOARD) == 1; });
  ChangeMarker();
  EXPECT_EQ(target_->ChangeKeys(), 2);
  EXPECT_EQ(next_->Count(WM_DRAWCLIPBOARD), 2);
  EXPECT_EQ(last_->Count(WM_DRAWCLIPBOARD), 0);
}

TEST_F(BelvaneTest, LoneViewerGetsOneKeyPerChange) {
  TestWindow& target = NewRegistered();
  for (int change = 1; change <= 2; ++change) {
    ChangeClipboard(L"alone " + std::to_wstring(change),
                    [&] { return target.ChangeKeys() == change; });
  }
  ChangeMarker();
  EXPECT_EQ(target.ChangeKeys(), 3);
}

TEST_F(BelvaneTest, WindowRegisteredTwiceNeverGetsAForwardedMessage) {
  TestWindow& before = NewViewer();
  TestWindow& target = NewRegistered();
  EXPECT_EQ(RegClipViewer(target.hwnd(), -1), OwnProcedure());
  EXPECT_EQ(ProcedureOf(target), CcAddress());
  // Joining again made the window its own next viewer.
  target.Forget();
  before.Forget();

  ChangeClipboard(L"twice", [&] { return target.ChangeKeys() >= 1; });
  ChangeMarker();
  EXPECT_EQ(target.ChangeKeys(), 2);
  EXPECT_EQ(target.Count(WM_DRAWCLIPBOARD), 0);
  EXPECT_EQ(before.Count(WM_DRAWCLIPBOARD), 0) << "the chain now ends at the window";
  // Messages other than the chain's still reach the window's own procedure.
  EXPECT_EQ(SendMessageW(target.hwnd(), kPing, 0, 0), kPingAnswer);

  EXPECT_EQ(RegClipViewer(target.hwnd(), 0), CcAddress());
  EXPECT_EQ(ProcedureOf(target), OwnProcedure());
}

TEST_F(BelvaneTest, ModeOneReturnsLastResultAndChangesNothingElse) {
  TestWindow& before = NewViewer();
  TestWindow& target = NewRegistered();
  EXPECT_EQ(RegClipViewer(target.hwnd(), 1), OwnProcedure());
  EXPECT_EQ(SendMessageW(target.hwnd(), kPing, 0, 0), kPingAnswer);
  EXPECT_EQ(RegClipViewer(target.hwnd(), 1), kPingAnswer);
  EXPECT_EQ(RegClipViewer(target.hwnd(), 7), kPingAnswer);

  EXPECT_EQ(ProcedureOf(target), CcAddress());
  ChangeClipboard(L"mode one", [&] { return before.Count(WM_DRAWCLIPBOARD) == 1; });
  ChangeMarker();
  EXPECT_EQ(target.ChangeKeys(), 2);
  EXPECT_EQ(RegClipViewer(target.hwnd(), 1), 0) << "CC answers the change notice with 0";
}

TEST_F(BelvaneTest, AfterUnregisteringOwnProcedureGetsMessagesAndNoMoreKeys) {
  TestWindow& before = NewViewer();
  TestWindow& target = NewRegistered();
  EXPECT_EQ(RegClipViewer(target.hwnd(), 0), CcAddress());
  EXPECT_EQ(ProcedureOf(target), OwnProcedure());
  EXPECT_EQ(GetClipboardViewer(), before.hwnd());

  ChangeClipboard(L"gone", [&] { return before.Count(WM_DRAWCLIPBOARD) == 1; });
  ChangeMarker();
  EXPECT_EQ(before.Count(WM_DRAWCLIPBOARD), 2);
  EXPECT_EQ(target.ChangeKeys(), 0);
  EXPECT_EQ(target.Count(WM_DRAWCLIPBOARD), 0);
  EXPECT_EQ(SendMessageW(target.hwnd(), kPing, 0, 0), kPingAnswer);
}

TEST_F(BelvaneTest, UnregisteringWithoutRegisteringLeavesTheWindowWorking) {
  TestWindow& window = NewWindow();
  RegClipViewer(window.hwnd(), 0);
  EXPECT_EQ(ProcedureOf(window), OwnProcedure());
  EXPECT_EQ(SendMessageW(window.hwnd(), kPing, 0, 0), kPingAnswer);
}

}  // namespace
