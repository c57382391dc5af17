// TOVIKKEY.DLL: the keyboard hook that tells a sender of keys when the
// receiving thread has processed them (see KeySyncProtocol.h). It runs inside
// the receiving program, so it keeps no state and does as little as possible.
#include <windows.h>

#include "platform/win32/keysync/KeySyncProtocol.h"

extern "C" __declspec(dllexport) LRESULT CALLBACK
    KeySyncHookProc(int code, WPARAM key, LPARAM flags) {
  if (code >= 0 && key == tovik::keysync::kSentinelKey) {
    // Bit 31 is set for a key going up. The release is the last event sent,
    // so it signals: the sender removes the hook then, and nothing of the
    // sentinel is left to reach the window.
    if ((static_cast<unsigned long long>(flags) & 0x80000000ull) != 0) {
      const std::wstring name = tovik::keysync::KeySyncEventName(GetCurrentThreadId());
      if (HANDLE event = OpenEventW(EVENT_MODIFY_STATE, FALSE, name.c_str())) {
        SetEvent(event);
        CloseHandle(event);
      }
    }
    return 1;  // the sentinel never reaches the window
  }
  return CallNextHookEx(nullptr, code, key, flags);
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) DisableThreadLibraryCalls(instance);
  return TRUE;
}
