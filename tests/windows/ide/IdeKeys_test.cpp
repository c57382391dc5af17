// Keys typed into the design environment by the real tovik.exe under Wine:
// never into another window when the IDE cannot be brought forward, counted
// as delivered when the IDE is slow to process them, and a path that arrives
// exactly as chosen whatever the keyboard's lock state.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "ide/IdeCommands.h"
#include "tests/windows/support/StandIn.h"
#include "tests/windows/support/TovikDriver.h"
#include "tests/windows/support/TovikWindows.h"

namespace tovik::wine {
namespace {

// The keys the stand-in took from its queue, and the menu commands it ran.
std::vector<standin::Event> KeysAndCommands(const StandIn& ide) {
  std::vector<standin::Event> found;
  for (const auto& e : ide.Events()) {
    if (e.kind == "down" || e.kind == "up" || e.kind == "char" || e.kind == "command") {
      found.push_back(e);
    }
  }
  return found;
}

// A window of the test that holds the foreground: whenever another program
// than the one it lets through (tovik, whose windows the test clicks) takes
// it, or nobody has it, it takes it back at once. It counts every key that
// reaches it.
class ForegroundHolder {
 public:
  ForegroundHolder() {
    thread_ = std::thread([this] { Run(); });
    WaitFor([&] { return window_.load() != nullptr; });
  }
  ~ForegroundHolder() {
    if (HWND window = window_.load()) PostMessageW(window, WM_CLOSE, 0, 0);
    thread_.join();
  }
  ForegroundHolder(const ForegroundHolder&) = delete;
  ForegroundHolder& operator=(const ForegroundHolder&) = delete;

  HWND window() const { return window_.load(); }
  int keys() const { return keys_.load(); }
  void LetThrough(DWORD process_id) { let_through_ = process_id; }

 private:
  static constexpr UINT kReclaim = WM_APP + 1;
  static constexpr UINT_PTR kTimer = 1;

  void Run() {
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = WindowProc;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.lpszClassName = L"TovikTestForegroundHolder";
    RegisterClassW(&window_class);
    HWND window =
        CreateWindowExW(0, window_class.lpszClassName, L"Holder", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                        900, 700, 240, 120, nullptr, nullptr, window_class.hInstance, nullptr);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetForegroundWindow(window);
    SetTimer(window, kTimer, 10, nullptr);
    window_ = window;
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }

  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* self = reinterpret_cast<ForegroundHolder*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
      case WM_KEYDOWN:
      case WM_SYSKEYDOWN:
      case WM_CHAR:
      case WM_SYSCHAR:
        if (self != nullptr) ++self->keys_;
        return 0;
      case WM_ACTIVATE:
        if (LOWORD(wparam) == WA_INACTIVE) PostMessageW(window, kReclaim, 0, 0);
        break;
      case kReclaim:
      case WM_TIMER: {
        const HWND foreground = GetForegroundWindow();
        DWORD process_id = 0;
        if (foreground != nullptr) GetWindowThreadProcessId(foreground, &process_id);
        if (foreground != window && (self == nullptr || process_id != self->let_through_)) {
          SetForegroundWindow(window);
        }
        return 0;
      }
      case WM_DESTROY:
        KillTimer(window, kTimer);
        PostQuitMessage(0);
        return 0;
      default:
        break;
    }
    return DefWindowProcW(window, message, wparam, lparam);
  }

  std::thread thread_;
  std::atomic<HWND> window_{nullptr};
  std::atomic<int> keys_{0};
  std::atomic<DWORD> let_through_{0};
};

// Caps Lock pressed once, and pressed again when the test ends, whatever happens.
class CapsLockOn {
 public:
  CapsLockOn() { Press(); }
  ~CapsLockOn() { Press(); }
  CapsLockOn(const CapsLockOn&) = delete;
  CapsLockOn& operator=(const CapsLockOn&) = delete;

 private:
  static void Press() {
    INPUT inputs[2] = {};
    for (INPUT& input : inputs) {
      input.type = INPUT_KEYBOARD;
      input.ki.wVk = VK_CAPITAL;
      input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(VK_CAPITAL, MAPVK_VK_TO_VSC));
    }
    inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, inputs, sizeof(INPUT));
  }
};

using IdeKeysWineTest = LoggedProjectsTest;

TEST_F(IdeKeysWineTest, NoKeysAreTypedWhenTheIdeCannotBeBroughtForward) {
  const std::wstring ledger = MakeProject(L"Ledger.MAK");
  StandIn ide(StandIn::kDesignTitle, L"--refuse-activation");
  ASSERT_NE(ide.window(), nullptr);
  ForegroundHolder holder;
  ASSERT_NE(holder.window(), nullptr);
  ASSERT_TRUE(WaitFor([&] { return GetForegroundWindow() == holder.window(); }));
  Tovik tovik;
  ASSERT_NE(tovik.toolbar(), nullptr);
  holder.LetThrough(tovik.process().id());

  const auto expect_told_and_nothing_typed = [&] {
    const auto box = WaitForMessageBox(tovik.process().id());
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(Narrow(box->text), kIdeNotInFrontText);
    EXPECT_EQ(box->title, L"Tovik");
    box->Press();
    ASSERT_TRUE(WaitFor([&] { return !FindMessageBox(tovik.process().id()); }));
    RoundTrip(tovik);
    EXPECT_TRUE(KeysAndCommands(ide).empty()) << ide.Raw();
    EXPECT_EQ(holder.keys(), 0) << "keys went to the window in front";
  };
  {
    SCOPED_TRACE("Open Project");
    ASSERT_TRUE(OpenThroughTheToolbar(tovik, ledger));
    expect_told_and_nothing_typed();
    // The project was not taken: no title, no clock.
    EXPECT_EQ(WindowTextOf(tovik.toolbar()), L"Tovik");
    EXPECT_FALSE(IsWindowEnabled(tovik.Button(kPauseButton)));
  }
  {
    SCOPED_TRACE("Save File");
    ClickAt(tovik.Button(kSaveFileButton));
    expect_told_and_nothing_typed();
  }
  {
    // Tovik still closes; the IDE, which got no keys, keeps running.
    SCOPED_TRACE("Close Tovik AND Visual Basic");
    ClickAt(tovik.Button(kExitButton));
    HWND dialog = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (dialog = ExitDialogOf(tovik)) != nullptr; }));
    ASSERT_TRUE(ClickOn(GetDlgItem(dialog, kCloseBothId)));
    expect_told_and_nothing_typed();
    const bool closed = tovik.process().Wait().has_value();
    std::string windows;
    for (HWND hwnd : WindowsOf(tovik.process().id())) {
      windows += " \"" + Narrow(WindowTextOf(hwnd)) + "\" (" + Narrow(ClassOf(hwnd)) + ")";
      if (HWND text = GetDlgItem(hwnd, 0xFFFF)) windows += " " + Narrow(WindowTextOf(text));
    }
    EXPECT_TRUE(closed) << "tovik did not close; its windows:" << windows;
    EXPECT_TRUE(IsWindow(ide.window()));
  }
}

TEST_F(IdeKeysWineTest, ASlowIdeStillGetsTheTitleAndTheClockOfTheChosenProject) {
  const std::wstring name = L"Big.MAK";
  const std::wstring big = MakeProject(name);
  // It takes 10 s over the Enter, longer than tovik waits for the keys.
  StandIn ide(StandIn::kDesignTitle, L"--open-delay-ms 10000");
  ASSERT_NE(ide.window(), nullptr);
  Tovik tovik;
  ASSERT_NE(tovik.toolbar(), nullptr);

  ASSERT_TRUE(OpenThroughTheToolbar(tovik, big));
  ASSERT_TRUE(WaitFor([&] { return WindowTextOf(tovik.toolbar()) == TitleFor(name); },
                      std::chrono::seconds(40)))
      << Narrow(WindowTextOf(tovik.toolbar()));
  ASSERT_TRUE(WaitFor([&] { return IsWindowEnabled(tovik.Button(kPauseButton)); }));

  // The clock runs for the new project: a pause logs the stretch under its name.
  ASSERT_TRUE(tovik.ClickButton(kPauseButton));
  ASSERT_TRUE(WaitFor([&] { return ReadFileBytes(log_path_).find("\r\n") != std::string::npos; }))
      << "tovik says: "
      << Narrow(FindMessageBox(tovik.process().id()).value_or(MessageBoxWindow{}).text);
  const std::string log = ReadFileBytes(log_path_);
  EXPECT_EQ(log.rfind("\"" + Narrow(name) + "\",", 0), 0u) << log;
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;

  // And the IDE did get the project, late.
  ASSERT_TRUE(WaitFor([&] { return !ide.Values("open").empty(); }, std::chrono::seconds(40)))
      << ide.Raw();
  EXPECT_EQ(ide.Values("open"), std::vector<std::string>{Narrow(big)});
}

TEST_F(IdeKeysWineTest, CapsLockLeavesThePathExact) {
  const std::wstring ledger = MakeProject(L"ledger-v2.mak");
  StandIn ide;
  ASSERT_NE(ide.window(), nullptr);
  SetForegroundWindow(ide.window());
  ASSERT_TRUE(WaitFor([&] { return GetForegroundWindow() == ide.window(); }));
  CapsLockOn caps_lock;
  // The stand-in has taken the lock key from its queue.
  ASSERT_TRUE(WaitFor([&] {
    for (const auto& e : ide.Events()) {
      if (e.kind == "up" && e.value == "14") return true;
    }
    return false;
  })) << ide.Raw();
  Tovik tovik;
  ASSERT_NE(tovik.toolbar(), nullptr);

  ASSERT_TRUE(OpenThroughTheToolbar(tovik, ledger));
  ASSERT_TRUE(WaitFor([&] { return !ide.Values("open").empty(); })) << ide.Raw();
  EXPECT_EQ(ide.Values("command"), std::vector<std::string>{"OpenProject"}) << ide.Raw();
  EXPECT_EQ(ide.Values("open"), std::vector<std::string>{Narrow(ledger)}) << ide.Raw();
  EXPECT_NE(Narrow(ledger).find_first_of("abcdefghijklmnopqrstuvwxyz"), std::string::npos);
  EXPECT_TRUE(WaitFor([&] { return WindowTextOf(tovik.toolbar()) == TitleFor(L"ledger-v2.mak"); }));
}

}  // namespace
}  // namespace tovik::wine
