// Entry point of tovik.exe: the one place that joins the real platform to the
// program. It makes both, starts the program and runs the message loop until
// the closing sequence ends it.
#include "platform/win32/WinApi.h"

#include "platform/win32/Win32Platform.h"
#include "shell/App.h"

namespace {

// Posted to this thread once the toolbar is shown: the rest of start-up runs
// as the first message the loop takes. Posted messages come before input, so
// no click reaches the toolbar before start-up is complete.
constexpr UINT kCompleteStartMessage = WM_APP + 1;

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
  if (!PostThreadMessageW(GetCurrentThreadId(), kCompleteStartMessage, 0, 0)) {
    app.CompleteStart();
  }
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (msg.hwnd == nullptr && msg.message == kCompleteStartMessage) {
      app.CompleteStart();
      continue;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  // Usually done already (Exit, the close command or the session's end);
  // runs the closing sequence when the loop ended in another way.
  app.Close();
  return 0;
}
