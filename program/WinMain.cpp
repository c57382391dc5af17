// Entry point of tovik.exe: the one place that joins the real platform to the
// program. It makes both, starts the program and runs the message loop until
// the closing sequence ends it.
#include "platform/win32/Win32Platform.h"
#include "platform/win32/WinApi.h"
#include "shell/App.h"

namespace {

// Posted once the toolbar is shown: the rest of start-up runs as the first
// message taken. Posted messages come before input, so no click reaches the
// toolbar before start-up is complete. It goes to a window of its own, not to
// the thread: a dialog's loop (a message box raised by a capture that a sent
// message started) would take a thread message and drop it.
constexpr UINT kCompleteStartMessage = WM_APP + 1;

LRESULT CALLBACK StartWindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == kCompleteStartMessage) {
    if (auto* app = reinterpret_cast<tovik::App*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA))) {
      app->CompleteStart();
    }
    return 0;
  }
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

// A message-only window that completes the start of `app` when the message reaches it.
HWND MakeStartWindow(tovik::App& app) {
  WNDCLASSW window_class{};
  window_class.lpfnWndProc = StartWindowProc;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.lpszClassName = L"TovikStart";
  if (!RegisterClassW(&window_class)) return nullptr;
  HWND hwnd = CreateWindowExW(0, window_class.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE,
                              nullptr, window_class.hInstance, nullptr);
  if (hwnd != nullptr) SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&app));
  return hwnd;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  // A drive with no disk in it (an empty floppy drive in the backup's lists)
  // fails its call instead of raising the system's "no disk" box.
  SetErrorMode(SetErrorMode(0) | SEM_FAILCRITICALERRORS);
  tovik::Win32Platform platform;
  tovik::App app(platform, [] { PostQuitMessage(0); });
  if (!app.ShowToolbar()) return 0;
  // The toolbar paints now, before the rest of start-up keeps the thread busy.
  RedrawWindow(reinterpret_cast<HWND>(app.toolbar().handle()), nullptr, nullptr,
               RDW_UPDATENOW | RDW_ALLCHILDREN);
  HWND start_window = MakeStartWindow(app);
  if (start_window == nullptr || !PostMessageW(start_window, kCompleteStartMessage, 0, 0)) {
    app.CompleteStart();
  }
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  // Usually done already (Exit, the close command or the session's end);
  // runs the closing sequence when the loop ended in another way.
  app.Close();
  if (start_window != nullptr) DestroyWindow(start_window);
  return 0;
}
