// Keys sent through the real platform into the stand-in design environment.
#include "platform/SendKeys.h"

#include <gtest/gtest.h>

#include <chrono>

#include "platform/win32/Win32Platform.h"
#include "tests/windows/platform/PlatformTestSupport.h"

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

}  // namespace
}  // namespace tovik

namespace tovik {
namespace {

TEST(KeySenderFallbackTest, WithoutTheHookKeysAreSentAtTheReceiversPace) {
  test::StandInIde ide;
  ASSERT_NE(ide.window(), 0u);
  Win32Platform platform;
  platform.SetActiveWindow(ide.window());
  KeySender sender(L"Z:\\no\\such\\hook.dll");
  const std::string text = "Paced: no hook, no menus 1-2-3.";
  const auto events = ParseSendKeys(text);
  ASSERT_TRUE(events.has_value());
  ASSERT_TRUE(sender.Send(*events, /*wait=*/true));
  EXPECT_EQ(standin::TypedText(ide.Events()), text);
}

}  // namespace
}  // namespace tovik
