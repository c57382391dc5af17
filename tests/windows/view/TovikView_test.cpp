// The view as a user meets it in the real tovik.exe: the keyboard in the
// configuration dialog, and the toolbar's picture buttons under the mouse.
#include <gtest/gtest.h>

#include "tests/windows/support/TovikDriver.h"
#include "tests/windows/support/TovikWindows.h"

namespace tovik::wine {
namespace {

// One key pressed and released, with Shift held around it when asked.
void PressKey(WORD vk, bool with_shift = false) {
  std::vector<INPUT> in;
  const auto key = [&](WORD code, bool up) {
    INPUT i = {};
    i.type = INPUT_KEYBOARD;
    i.ki.wVk = code;
    i.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    in.push_back(i);
  };
  if (with_shift) key(VK_SHIFT, false);
  key(vk, false);
  key(vk, true);
  if (with_shift) key(VK_SHIFT, true);
  SendInput(static_cast<UINT>(in.size()), in.data(), sizeof(INPUT));
}

// Mouse input at the centre of a window; every event carries its place.
INPUT MouseAt(HWND hwnd, DWORD flags) {
  RECT r;
  GetWindowRect(hwnd, &r);
  INPUT input = {};
  input.type = INPUT_MOUSE;
  input.mi.dx = MulDiv((r.left + r.right) / 2, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
  input.mi.dy = MulDiv((r.top + r.bottom) / 2, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
  input.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  return input;
}

class TovikViewWineTest : public ::testing::Test {
 protected:
  void SetUp() override { WriteSettings({{"VB Path", ""}}); }
};

TEST_F(TovikViewWineTest, TheConfigurationDialogAnswersShiftTabAndEnterAndIsOwnedByTheToolbar) {
  Tovik tovik;
  ASSERT_NE(tovik.toolbar(), nullptr);
  HWND config = OpenConfiguration(tovik);
  ASSERT_NE(config, nullptr);
  EXPECT_EQ(GetWindow(config, GW_OWNER), tovik.toolbar());
  EXPECT_EQ(GetWindow(tovik.toolbar(), GW_OWNER), nullptr);
  ASSERT_TRUE(WaitFor([&] { return GetForegroundWindow() == config; }));
  const auto focus_reaches = [&](int id) {
    return WaitFor([&] { return FocusOf(config) == GetDlgItem(config, id); });
  };
  ASSERT_TRUE(focus_reaches(kPathBoxId));  // the first of the tab order
  PressKey(VK_TAB, /*with_shift=*/true);   // backwards, round to the last
  EXPECT_TRUE(focus_reaches(kProgrammerBoxId));
  PressKey(VK_TAB, true);
  EXPECT_TRUE(focus_reaches(kLogBoxId));
  // The dialog's own rule comes first: Enter in a box moves to the next box.
  PressKey(VK_RETURN);
  EXPECT_TRUE(focus_reaches(kProgrammerBoxId));
  PressKey(VK_RETURN);
  EXPECT_TRUE(focus_reaches(kConfigSaveId));
  PressKey(VK_TAB);
  ASSERT_TRUE(focus_reaches(kConfigCancelId));
  // Enter on a focused button presses it.
  PressKey(VK_RETURN);
  EXPECT_TRUE(WaitFor([&] { return !IsWindowVisible(config); }));
  EXPECT_TRUE(IsWindowVisible(tovik.toolbar()));
}

// Enabled once the dialog names "Cancel" as its cancel control and its log
// box rule upper-cases letters beyond ASCII (with UpperCase) too.
TEST_F(TovikViewWineTest, EscCancelsTheConfigurationAndTheLogBoxUpperCasesEveryLetter) {
  Tovik tovik;
  ASSERT_NE(tovik.toolbar(), nullptr);
  HWND config = OpenConfiguration(tovik);
  ASSERT_NE(config, nullptr);
  ASSERT_TRUE(WaitFor([&] { return GetForegroundWindow() == config; }));
  ASSERT_TRUE(WaitFor([&] { return FocusOf(config) == GetDlgItem(config, kPathBoxId); }));
  PressKey(VK_ESCAPE);
  ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(config); }));

  ASSERT_EQ(OpenConfiguration(tovik), config);
  HWND log_box = GetDlgItem(config, kLogBoxId);
  SendMessageW(log_box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
  ASSERT_TRUE(ClickOn(log_box));
  ASSERT_TRUE(WaitFor([&] { return FocusOf(config) == log_box; }));
  TypeKeys(L"c:\\d\u00e9j\u00e0");
  EXPECT_TRUE(WaitFor([&] { return WindowTextOf(log_box) == L"C:\\D\u00c9J\u00c0"; }))
      << Narrow(WindowTextOf(log_box));
}

TEST_F(TovikViewWineTest, APressReleasedOverAnotherPictureButtonRunsNeither) {
  Tovik tovik;
  ASSERT_NE(tovik.toolbar(), nullptr);
  // Pressed on "Exit", released over "Save File" (which, without the IDE, would say so).
  INPUT drag[] = {MouseAt(tovik.Button(20), 0), MouseAt(tovik.Button(20), MOUSEEVENTF_LEFTDOWN),
                  MouseAt(tovik.Button(6), 0), MouseAt(tovik.Button(6), MOUSEEVENTF_LEFTUP)};
  SendInput(4, drag, sizeof(INPUT));
  // A whole click after it runs its command, so the drag has been handled by then.
  HWND config = OpenConfiguration(tovik);
  ASSERT_NE(config, nullptr);
  EXPECT_FALSE(FindMessageBox(tovik.process().id()).has_value());
  for (HWND w : tovik.Windows()) {
    EXPECT_TRUE(w == tovik.toolbar() || w == config) << Narrow(WindowTextOf(w));
  }
}

}  // namespace
}  // namespace tovik::wine
