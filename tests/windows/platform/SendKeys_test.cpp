// Keys sent through the real platform into the stand-in design environment.
#include "platform/SendKeys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/win32/Win32Platform.h"
#include "platform/win32/keysync/KeySyncProtocol.h"
#include "tests/windows/platform/PlatformTestSupport.h"
#include "tests/windows/support/StandIn.h"
#include "tests/windows/support/ThreadWindow.h"

namespace tovik {
namespace {

using standin::Event;
using standin::OfKind;
using standin::TypedText;

constexpr char kIdeClass[] = "wndclass_desked_gsk";
constexpr char kIdeTitle[] = "Microsoft Visual Basic [design]";

// The events after the last menu command (what was typed into the window itself).
std::vector<Event> AfterLastCommand(const std::vector<Event>& events) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < events.size(); ++i) {
    if (events[i].kind == "command") start = i + 1;
  }
  return {events.begin() + static_cast<std::ptrdiff_t>(start), events.end()};
}

std::vector<std::string> Commands(const std::vector<Event>& events) {
  std::vector<std::string> names;
  for (const Event& event : OfKind(events, "command")) names.push_back(event.value);
  return names;
}

class SendKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(ide_.window(), 0u) << "the stand-in did not start";
    platform_.SetActiveWindow(ide_.window());
    ASSERT_EQ(platform_.GetActiveWindow(), ide_.window());
  }

  // Sends with wait and returns the events the stand-in logged for them,
  // read at once, with no pause.
  std::vector<Event> SendAndRead(const std::string& keys) {
    const std::size_t before = ide_.Events().size();
    EXPECT_TRUE(platform_.SendKeys(keys, /*wait=*/true)) << keys;
    const std::vector<Event> events = ide_.Events();
    return {events.begin() + static_cast<std::ptrdiff_t>(std::min(before, events.size())),
            events.end()};
  }

  test::StandInIde ide_;
  Win32Platform platform_;
};

TEST_F(SendKeysTest, WaitReturnsOnlyOnceEveryKeyIsProcessed) {
  const std::string text = "Proj_1: a+b=(c) {d} [e] 50%~!?.";  // 31 characters
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const std::vector<Event> events = SendAndRead("%Fv%RS" + EscapeSendKeys(text));
    EXPECT_EQ(Commands(events), (std::vector<std::string>{"SaveProject", "Start"}));
    EXPECT_EQ(TypedText(AfterLastCommand(events)), text);
    // The first key reached the window with Alt held; the marker key never did.
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(OfKind(events, "char").front(), (Event{"char", "F", true}));
    for (const Event& event : events) EXPECT_NE(event.value, "87") << "marker key leaked";
  }
}

TEST_F(SendKeysTest, KeysReachTheDialogsOfTheMenu) {
  struct Case {
    const char* menu_keys;
    const char* command;
    const char* accepted;
    const char* enter;
  };
  const Case cases[] = {
      {"%FO", "OpenProject", "open", "\r"},
      {"%FD", "AddFile", "add", "~"},
  };
  const std::string path = "C:\\My Projects\\{x} (1)\\a+b^c%.mak";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.menu_keys);
    const std::vector<Event> events =
        SendAndRead(std::string(c.menu_keys) + EscapeSendKeys(path) + c.enter);
    EXPECT_EQ(Commands(events), std::vector<std::string>{c.command});
    const std::vector<Event> accepted = OfKind(events, c.accepted);
    ASSERT_EQ(accepted.size(), 1u);
    EXPECT_EQ(accepted[0].value, path);
  }
}

TEST_F(SendKeysTest, NonAsciiCharactersArrive) {
  const std::string text =
      "Ren\xC3\xA9"
      "e \xE2\x82\xAC";
  EXPECT_EQ(TypedText(SendAndRead(EscapeSendKeys(text))), text);
}

TEST_F(SendKeysTest, MalformedTextSendsNothing) {
  const std::size_t before = ide_.Events().size();
  EXPECT_FALSE(platform_.SendKeys("ab{Tab", true));
  EXPECT_FALSE(platform_.SendKeys("{Nonsense}", true));
  // A later, good send shows nothing of the bad ones arrived before it.
  const std::vector<Event> events = SendAndRead("z");
  EXPECT_EQ(ide_.Events().size() - before, events.size());
  EXPECT_EQ(TypedText(events), "z");
}

TEST_F(SendKeysTest, WaitEndsWhenTheReceiverExits) {
  const auto started = std::chrono::steady_clock::now();
  EXPECT_TRUE(platform_.SendKeys("%FX", true));
  const auto took = std::chrono::steady_clock::now() - started;
  EXPECT_TRUE(ide_.WaitForExit(0)) << "SendKeys returned before the stand-in ended";
  EXPECT_LT(took, std::chrono::milliseconds(KeySender::kConfirmBaseMs));
  const std::vector<Event> events = ide_.Events();
  EXPECT_EQ(Commands(events), std::vector<std::string>{"Exit"});
  EXPECT_EQ(events.back().kind, "exit");
}

TEST(SendKeysOwnWindowTest, KeysToAWindowOfTheSendingThreadDoNotDeadlock) {
  Win32Platform platform;
  HWND edit = CreateWindowExW(0, L"EDIT", L"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 300, 80,
                              nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(edit, nullptr);
  platform.SetActiveWindow(reinterpret_cast<WindowHandle>(edit));
  SetFocus(edit);
  EXPECT_TRUE(platform.SendKeys("ab+c{Left}{BS}", true));
  wchar_t text[32] = {};
  GetWindowTextW(edit, text, 32);
  EXPECT_STREQ(text, L"aC");
  DestroyWindow(edit);
}

TEST(FindWindowTest, MatchesClassAndTitleExactly) {
  Win32Platform platform;
  test::StandInIde other_mode(L"Microsoft Visual Basic [run]");
  test::StandInIde other_case(L"microsoft visual basic [design]");
  ASSERT_NE(other_mode.window(), 0u);
  ASSERT_NE(other_case.window(), 0u);
  EXPECT_EQ(platform.FindWindow(kIdeClass, kIdeTitle), 0u);
  test::StandInIde ide;
  ASSERT_NE(ide.window(), 0u);
  EXPECT_EQ(platform.FindWindow(kIdeClass, kIdeTitle), ide.window());
  EXPECT_EQ(platform.FindWindow("wndclass_desked", kIdeTitle), 0u);
}

// The IDE behind a window of another thread, which has the foreground: brought
// forward, it is in front and active on its own thread when the call returns,
// keys typed at once reach it whole (Alt included), and it ends up above the
// window that covered it.
TEST(SetActiveWindowTest, AnIdeBehindAnotherThreadsWindowComesOnTopAndTakesKeysAtOnce) {
  test::StandInIde ide;
  ASSERT_NE(ide.window(), 0u);
  const HWND ide_window = reinterpret_cast<HWND>(ide.window());
  const wine::ThreadWindow cover(L"TovikTestCover", L"cover", 150, 150);
  ASSERT_NE(cover.window(), nullptr);
  const POINT inside{300, 250};  // in both windows
  const auto on_top = [&](HWND window) {
    return GetAncestor(WindowFromPoint(inside), GA_ROOT) == window;
  };
  Win32Platform platform;
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    SetForegroundWindow(cover.window());
    ASSERT_TRUE(test::WaitFor(
        [&] { return GetForegroundWindow() == cover.window() && on_top(cover.window()); }));
    const std::size_t before = ide.Events().size();

    platform.SetActiveWindow(ide.window());
    ASSERT_EQ(platform.GetActiveWindow(), ide.window());
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetGUIThreadInfo(GetWindowThreadProcessId(ide_window, nullptr), &info));
    EXPECT_EQ(info.hwndActive, ide_window);
    EXPECT_TRUE(platform.SendKeysTo(ide.window(), "%FS", /*wait=*/true));

    const std::vector<Event> all = ide.Events();
    const std::vector<Event> events(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
    EXPECT_EQ(Commands(events), std::vector<std::string>{"SaveFile"});
    const std::vector<Event> chars = OfKind(events, "char");
    ASSERT_FALSE(chars.empty());
    EXPECT_EQ(chars.front(), (Event{"char", "F", true}));
    EXPECT_TRUE(test::WaitFor([&] { return on_top(ide_window); }, std::chrono::seconds(2)))
        << "the IDE stayed behind the window that covered it";
  }
}

// Keys must not go to a program that is showing a box: a window whose own
// box is in front is not made the active one over it; the call gives up
// within its bound and the caller finds the box in front.
TEST(SetActiveWindowTest, AWindowWhoseOwnBoxIsInFrontIsNotMadeActiveOverIt) {
  const wine::ThreadWindow window(L"TovikTestBoxOwner", L"owner", 100, 100,
                                  /*box_in_front=*/true);
  ASSERT_NE(window.box(), nullptr);
  ASSERT_TRUE(test::WaitFor([&] { return GetForegroundWindow() == window.box(); }));
  Win32Platform platform;
  const auto start = std::chrono::steady_clock::now();
  platform.SetActiveWindow(reinterpret_cast<WindowHandle>(window.window()));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
  EXPECT_EQ(GetForegroundWindow(), window.box());
  EXPECT_NE(platform.GetActiveWindow(), reinterpret_cast<WindowHandle>(window.window()));
}

}  // namespace
}  // namespace tovik

namespace tovik {
namespace {

TEST(KeySenderFallbackTest, WithoutTheHookKeysStillArriveUnconfirmed) {
  test::StandInIde ide;
  ASSERT_NE(ide.window(), 0u);
  Win32Platform platform;
  platform.SetActiveWindow(ide.window());
  KeySender sender(L"Z:\\no\\such\\hook.dll");
  const std::string text = "Paced: no hook, no menus 1-2-3.";
  const auto events = ParseSendKeys(text);
  ASSERT_TRUE(events.has_value());
  // Sent, but without the hook nothing confirms that the receiver has them.
  ASSERT_EQ(sender.Send(*events, /*wait=*/true, reinterpret_cast<HWND>(ide.window())),
            KeySender::Result::kUnconfirmed);
  EXPECT_TRUE(test::WaitFor([&] { return standin::TypedText(ide.Events()) == text; }))
      << standin::TypedText(ide.Events());
}

}  // namespace
}  // namespace tovik

namespace tovik {
namespace {

// A window of this thread that records what is typed into it.
class OwnEdit {
 public:
  OwnEdit()
      : edit_(CreateWindowExW(0, L"EDIT", L"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 60, 60, 300, 80,
                              nullptr, nullptr, GetModuleHandleW(nullptr), nullptr)) {}
  ~OwnEdit() { DestroyWindow(edit_); }
  OwnEdit(const OwnEdit&) = delete;
  OwnEdit& operator=(const OwnEdit&) = delete;
  HWND hwnd() const { return edit_; }
  std::wstring Text() const {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    wchar_t text[64] = {};
    GetWindowTextW(edit_, text, 64);
    return text;
  }

 private:
  HWND edit_;
};

TEST(KeySenderTargetTest, NothingIsTypedWhileAnotherWindowIsInFront) {
  test::StandInIde ide;
  ASSERT_NE(ide.window(), 0u);
  const HWND target = reinterpret_cast<HWND>(ide.window());
  OwnEdit other;
  Win32Platform platform;
  platform.SetActiveWindow(reinterpret_cast<WindowHandle>(other.hwnd()));
  SetFocus(other.hwnd());
  ASSERT_EQ(GetForegroundWindow(), other.hwnd());
  const auto events = ParseSendKeys("%FOabc~");
  ASSERT_TRUE(events.has_value());

  struct Case {
    const char* what;
    const wchar_t* hook_dll;  // empty: TOVIKKEY.DLL
    bool wait;
  };
  const Case cases[] = {
      {"confirmed through the hook", L"", true},
      {"paced, without the hook", L"Z:\\no\\such\\hook.dll", true},
      {"without waiting", L"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KeySender sender{std::wstring(c.hook_dll)};
    EXPECT_EQ(sender.Send(*events, c.wait, target), KeySender::Result::kNotSent);
  }
  // Had anything been typed, the window in front would have it by now, or
  // the stand-in would have logged it on taking it from its queue.
  EXPECT_EQ(other.Text(), L"");
  const auto typed = ide.Events();
  EXPECT_TRUE(standin::OfKind(typed, "down").empty() && standin::OfKind(typed, "char").empty());
}

// Another process that knows the receiving thread tries to make a send look
// finished: it makes the object the send would use under a predictable name
// first and signals it. Whenever the sender says the keys were processed,
// the receiver must really have processed them.
TEST(KeySenderTargetTest, AnotherProcessCannotMakeASendLookFinished) {
  enum class Squat { kNothing, kSignalledEvent, kChannel };
  const std::pair<const char*, Squat> cases[] = {
      {"nothing made first", Squat::kNothing},
      {"an event made first and kept signalled", Squat::kSignalledEvent},
      {"the hook's channel made first", Squat::kChannel},
  };
  const std::string path = "C:\\slow\\big project.mak";
  const auto events = ParseSendKeys("%FO" + EscapeSendKeys(path) + "~");
  ASSERT_TRUE(events.has_value());
  for (const auto& [what, squat] : cases) {
    SCOPED_TRACE(what);
    // It stays busy after the Enter for longer than the sender waits.
    wine::StandIn ide(wine::StandIn::kDesignTitle, L"--open-delay-ms 8000");
    ASSERT_NE(ide.window(), nullptr);
    const std::wstring name =
        keysync::KeySyncChannelName(GetWindowThreadProcessId(ide.window(), nullptr));
    UniqueHandle squatted;
    std::atomic<bool> stop{false};
    std::thread signaller;
    if (squat == Squat::kSignalledEvent) {
      squatted.reset(CreateEventW(nullptr, TRUE, TRUE, name.c_str()));
      ASSERT_TRUE(squatted);
      signaller = std::thread([&] {
        while (!stop) {
          SetEvent(squatted.get());
          Sleep(1);
        }
      });
    } else if (squat == Squat::kChannel) {
      squatted.reset(CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                        sizeof(keysync::Channel), name.c_str()));
      ASSERT_TRUE(squatted);
    }
    Win32Platform platform;
    platform.SetActiveWindow(reinterpret_cast<WindowHandle>(ide.window()));
    ASSERT_EQ(GetForegroundWindow(), ide.window());

    KeySender sender;
    const KeySender::Result result = sender.Send(*events, /*wait=*/true, ide.window());
    const std::vector<std::string> opened_at_return = ide.Values("open");
    stop = true;
    if (signaller.joinable()) signaller.join();

    EXPECT_NE(result, KeySender::Result::kNotSent);
    if (result == KeySender::Result::kSent) {
      EXPECT_EQ(opened_at_return, std::vector<std::string>{path})
          << "the send said the keys were processed before the receiver had them";
    }
    if (squat != Squat::kChannel) {
      // The hook confirmed them: they arrived, exactly.
      EXPECT_TRUE(
          wine::WaitFor([&] { return !ide.Values("open").empty(); }, std::chrono::seconds(30)));
      EXPECT_EQ(ide.Values("open"), std::vector<std::string>{path}) << ide.Raw();
    } else {
      // Without the channel the keys go one at a time, unconfirmed: they reach
      // the receiver, but on a loaded machine its menu may open after the next
      // key has passed it, so only their arrival is certain.
      EXPECT_EQ(result, KeySender::Result::kUnconfirmed);
      EXPECT_TRUE(wine::WaitFor([&] { return ide.Raw().find("down 0D") != std::string::npos; },
                                std::chrono::seconds(30)))
          << ide.Raw();
    }
  }
}

}  // namespace
}  // namespace tovik

namespace tovik {
namespace {

// One sender keeps its hook on a receiving thread from one send to the next.
// Each case checks that a send it confirms was really processed at return.
class KeySenderKeptHookTest : public ::testing::Test {
 protected:
  static std::vector<KeyEvent> Keys(const std::string& text) {
    const auto events = ParseSendKeys(text);
    EXPECT_TRUE(events.has_value()) << text;
    return events.value_or(std::vector<KeyEvent>{});
  }

  static void BringForward(HWND window) {
    Win32Platform platform;
    platform.SetActiveWindow(reinterpret_cast<WindowHandle>(window));
    ASSERT_EQ(GetForegroundWindow(), window);
    // Wine sets the modifiers to what the X server has down when the X focus
    // event of an activation reaches the window (KeymapNotify), so an Alt
    // sent before a late one arrives is let go in the middle of "%F" (seen
    // once on a loaded machine right after the stand-in's own start). The
    // activation's X events are let in and taken first.
    Sleep(100);
    for (int round = 0; round < 2; ++round) {
      DWORD_PTR ignored = 0;
      SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &ignored);
    }
  }

  KeySender sender_;
};

TEST_F(KeySenderKeptHookTest, EverySendToTheSameWindowIsConfirmedExactly) {
  // It stays busy for a while after each Enter, so an early return shows.
  wine::StandIn ide(wine::StandIn::kDesignTitle, L"--open-delay-ms 1500");
  ASSERT_NE(ide.window(), nullptr);
  BringForward(ide.window());
  std::vector<std::string> paths;
  for (const char* path : {"C:\\one.mak", "C:\\two.mak", "C:\\three.mak"}) {
    SCOPED_TRACE(path);
    paths.push_back(path);
    ASSERT_EQ(sender_.Send(Keys("%FO" + EscapeSendKeys(path) + "~"), true, ide.window()),
              KeySender::Result::kSent);
    EXPECT_EQ(ide.Values("open"), paths) << ide.Raw();
  }
}

// A send that ran out of time leaves its sentinel in the receiver's queue;
// taken late, it must not end the wait of the next send, queued behind it.
TEST_F(KeySenderKeptHookTest, ALateSentinelDoesNotConfirmTheNextSend) {
  // Busy for longer than the sender waits.
  wine::StandIn ide(wine::StandIn::kDesignTitle, L"--open-delay-ms 8000");
  ASSERT_NE(ide.window(), nullptr);
  BringForward(ide.window());
  ASSERT_EQ(sender_.Send(Keys("%FOC:\\slow.mak~"), true, ide.window()),
            KeySender::Result::kUnconfirmed);
  ASSERT_TRUE(ide.Values("open").empty()) << "the stand-in was not busy any more";
  const KeySender::Result result = sender_.Send(Keys("%FS"), true, ide.window());
  const std::vector<std::string> commands_at_return = ide.Values("command");
  ASSERT_EQ(result, KeySender::Result::kSent);
  EXPECT_EQ(commands_at_return, (std::vector<std::string>{"OpenProject", "SaveFile"})) << ide.Raw();
}

TEST_F(KeySenderKeptHookTest, ANewReceiverIsHookedAnew) {
  {
    wine::StandIn first;
    ASSERT_NE(first.window(), nullptr);
    BringForward(first.window());
    ASSERT_EQ(sender_.Send(Keys("abc"), true, first.window()), KeySender::Result::kSent);
    // The wait ends with the receiver's end; the hook went with its thread.
    ASSERT_EQ(sender_.Send(Keys("%FX"), true, first.window()), KeySender::Result::kSent);
  }
  wine::StandIn second(wine::StandIn::kDesignTitle, L"--open-delay-ms 1500");
  ASSERT_NE(second.window(), nullptr);
  BringForward(second.window());
  ASSERT_EQ(sender_.Send(Keys("%FOC:\\next.mak~"), true, second.window()),
            KeySender::Result::kSent);
  EXPECT_EQ(second.Values("open"), std::vector<std::string>{"C:\\next.mak"}) << second.Raw();
}

// While a sender lives its hook swallows every sentinel key; once it is
// destroyed the key reaches the window again, so the hook is gone.
TEST_F(KeySenderKeptHookTest, TheHookGoesWithTheSender) {
  wine::StandIn ide;
  ASSERT_NE(ide.window(), nullptr);
  BringForward(ide.window());
  // A bare sentinel, then a marker key that the stand-in logs after it.
  const auto sentinel_then = [&](WORD marker) {
    INPUT inputs[4] = {};
    const WORD keys[4] = {keysync::kSentinelKey, keysync::kSentinelKey, marker, marker};
    for (int i = 0; i < 4; ++i) {
      inputs[i].type = INPUT_KEYBOARD;
      inputs[i].ki.wVk = keys[i];
      inputs[i].ki.dwFlags = i % 2 == 1 ? KEYEVENTF_KEYUP : 0;
    }
    ASSERT_EQ(SendInput(4, inputs, sizeof(INPUT)), 4u);
    char hex[8];
    std::snprintf(hex, sizeof hex, "%02X", marker);
    ASSERT_TRUE(wine::WaitFor([&] {
      const auto downs = ide.Values("down");
      return std::find(downs.begin(), downs.end(), hex) != downs.end();
    })) << ide.Raw();
  };
  const auto sentinels_seen = [&] {
    const auto downs = ide.Values("down");
    return std::count(downs.begin(), downs.end(), "87");
  };
  {
    KeySender sender;
    ASSERT_EQ(sender.Send(Keys("x"), true, ide.window()), KeySender::Result::kSent);
    sentinel_then('Q');
    EXPECT_EQ(sentinels_seen(), 0) << ide.Raw();
  }
  sentinel_then('W');
  EXPECT_EQ(sentinels_seen(), 1) << ide.Raw();
}

}  // namespace
}  // namespace tovik
