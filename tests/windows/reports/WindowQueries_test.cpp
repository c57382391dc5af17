// What the Notepad statement asks of the real platform while it waits: a
// window's class, whether a process still has a window, and whether the
// program is quitting.
#include <windows.h>

#include <gtest/gtest.h>

#include "platform/win32/Win32Platform.h"

namespace tovik {
namespace {

WindowHandle Handle(HWND window) {
  return reinterpret_cast<WindowHandle>(window);
}

// A top-level window of this process, of a class of its own.
class OwnWindow {
 public:
  // The second object in a test finds the class already registered: RegisterClassW fails then, and
  // CreateWindowW uses the earlier registration, so its result is not looked at. Callers check
  // get() for null instead.
  explicit OwnWindow(bool visible) {
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = DefWindowProcW;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.lpszClassName = L"TovikTestQueriedWindow";
    RegisterClassW(&window_class);
    window_ = CreateWindowW(L"TovikTestQueriedWindow", L"Queried",
                            WS_OVERLAPPEDWINDOW | (visible ? WS_VISIBLE : 0), 0, 0, 200, 100,
                            nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  }
  ~OwnWindow() {
    if (window_) DestroyWindow(window_);
  }
  OwnWindow(const OwnWindow&) = delete;
  OwnWindow& operator=(const OwnWindow&) = delete;
  HWND get() const { return window_; }
  // Clearing the handle keeps the destructor from destroying it again, when Windows might have
  // given the same value to another window.
  void Destroy() {
    DestroyWindow(window_);
    window_ = nullptr;
  }

 private:
  HWND window_ = nullptr;
};

TEST(WindowQueriesTest, AWindowsClassAndWhetherAProcessHasAVisibleWindow) {
  Win32Platform platform;
  const ProcessId self = GetCurrentProcessId();
  {
    // The block ends this window before the visible one is made, so each answer below rests on a
    // single window of this class.
    OwnWindow hidden(false);
    ASSERT_NE(hidden.get(), nullptr);
    EXPECT_EQ(platform.ClassOfWindow(Handle(hidden.get())), "TovikTestQueriedWindow");
    EXPECT_FALSE(platform.ProcessHasWindow(self)) << "a hidden window does not count";
  }
  OwnWindow shown(true);
  ASSERT_NE(shown.get(), nullptr);
  EXPECT_TRUE(platform.ProcessHasWindow(self));
  // Copied first because Destroy() nulls the member; the class query needs the stale handle
  // itself, not 0, which is a separate case below.
  const HWND gone = shown.get();
  shown.Destroy();
  EXPECT_FALSE(platform.ProcessHasWindow(self));
  EXPECT_EQ(platform.ClassOfWindow(Handle(gone)), "") << "no such window any more";
  EXPECT_EQ(platform.ClassOfWindow(0), "");
}

TEST(WindowQueriesTest, APauseSaysWhenTheProgramIsQuittingAndLeavesTheQuitForTheMainLoop) {
  Win32Platform platform;
  EXPECT_TRUE(platform.Pause(10));
  // The quit is posted to the calling thread, so Pause has to run on this same thread to notice
  // it.
  PostQuitMessage(3);
  EXPECT_FALSE(platform.Pause(5000)) << "the quit ends the pause";
  EXPECT_FALSE(platform.Pause(10)) << "and every later one";
  MSG message;
  // Finds WM_QUIT still queued after two pauses, with its exit code 3 intact, and removes it so
  // that it does not reach a later test on this thread.
  ASSERT_TRUE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(message.wParam, 3u);
}

}  // namespace
}  // namespace tovik
