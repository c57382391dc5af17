// A top-level window on a thread of its own that keeps taking its messages, so
// that it can take or give up the foreground whatever the thread that made it
// is doing. With a box in front, the window is disabled behind a box it owns,
// which takes the foreground, as while a program shows a modal message box.
#pragma once

#include <windows.h>

#include <atomic>
#include <string>
#include <thread>

namespace tovik::wine {

class ThreadWindow {
 public:
  ThreadWindow(std::wstring class_name, std::wstring title, int left, int top,
               bool box_in_front = false) {
    thread_ = std::thread([this, class_name = std::move(class_name), title = std::move(title),
                           left, top, box_in_front] {
      WNDCLASSW window_class{};
      window_class.lpfnWndProc = DefWindowProcW;
      window_class.hInstance = GetModuleHandleW(nullptr);
      window_class.lpszClassName = class_name.c_str();
      RegisterClassW(&window_class);
      const HWND window = CreateWindowExW(0, class_name.c_str(), title.c_str(),
                                          WS_OVERLAPPEDWINDOW | WS_VISIBLE, left, top, 300, 200,
                                          nullptr, nullptr, window_class.hInstance, nullptr);
      if (window != nullptr && box_in_front) {
        const HWND box = CreateWindowExW(0, class_name.c_str(), L"box",
                                         WS_POPUP | WS_CAPTION | WS_VISIBLE, left + 50, top + 40,
                                         200, 120, window, nullptr, window_class.hInstance, nullptr);
        EnableWindow(window, FALSE);
        SetForegroundWindow(box);
        box_.store(box);
      }
      window_.store(window);
      made_.store(true);
      if (window == nullptr) return;
      MSG message;
      while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
    });
    while (!made_.load()) Sleep(1);
  }
  ~ThreadWindow() {
    if (window_.load() != nullptr) PostMessageW(window_.load(), WM_QUIT, 0, 0);
    thread_.join();
  }
  ThreadWindow(const ThreadWindow&) = delete;
  ThreadWindow& operator=(const ThreadWindow&) = delete;

  // Null when the window could not be made.
  HWND window() const { return window_.load(); }
  // The box in front of it; null without one.
  HWND box() const { return box_.load(); }

 private:
  std::atomic<HWND> window_{nullptr};
  std::atomic<HWND> box_{nullptr};
  std::atomic<bool> made_{false};
  std::thread thread_;
};

}  // namespace tovik::wine
