// Entry point of tovik.exe: the one place that joins the real platform to the
// program. It makes both, starts the program and runs the message loop until
// the closing sequence ends it.
#include "platform/win32/WinApi.h"

#include "platform/win32/Win32Platform.h"
#include "shell/App.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  // A drive with no disk in it (an empty floppy drive in the backup's lists)
  // fails its call instead of raising the system's "no disk" box.
  SetErrorMode(SetErrorMode(0) | SEM_FAILCRITICALERRORS);
  tovik::Win32Platform platform;
  tovik::App app(platform, [] { PostQuitMessage(0); });
  if (!app.Start()) return 0;
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  // Usually done already (Exit, the close command or the session's end);
  // runs the closing sequence when the loop ended in another way.
  app.Close();
  return 0;
}
