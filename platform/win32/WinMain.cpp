// Entry point of tovik.exe: the real platform, the program, the message loop.
#include "platform/win32/WinApi.h"

#include "platform/win32/Win32Platform.h"
#include "shell/App.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  tovik::Win32Platform platform;
  tovik::App app(platform, [] { PostQuitMessage(0); });
  if (!app.Start()) return 0;
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  app.Close();
  return 0;
}
