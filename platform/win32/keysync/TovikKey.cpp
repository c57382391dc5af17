// TOVIKKEY.DLL: the keyboard hook that tells a sender of keys when the
// receiving thread has processed them (see KeySyncProtocol.h). It runs inside
// the receiving program, so it keeps no state and does as little as possible.
#include <windows.h>

#include "platform/win32/keysync/KeySyncProtocol.h"

extern "C" __declspec(dllexport) LRESULT CALLBACK
    KeySyncHookProc(int code, WPARAM key, LPARAM flags) {
  if (code >= 0 && key == tovik::keysync::kSentinelKey) {
    // Bit 31 is set for a key going up. The release is the last event sent,
    // so it signals, when it is the sentinel of the send being waited for
    // (its scan code); nothing of a sentinel ever reaches the window. The
    // event's handle was put into this process by the sender, which also
    // closes it; the hook only signals it.
    if ((static_cast<unsigned long long>(flags) & 0x80000000ull) != 0) {
      const std::wstring name = tovik::keysync::KeySyncChannelName(GetCurrentThreadId());
      HANDLE event = nullptr;
      if (HANDLE mapping = OpenFileMappingW(FILE_MAP_READ, FALSE, name.c_str())) {
        if (const auto* channel = static_cast<const tovik::keysync::Channel*>(
                MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, sizeof(tovik::keysync::Channel)))) {
          if (channel->magic == tovik::keysync::Channel::kMagic &&
              channel->awaited == tovik::keysync::ScanCodeOf(flags)) {
            event = tovik::keysync::HandleFromValue(channel->event_in_receiver);
          }
          UnmapViewOfFile(channel);
        }
        CloseHandle(mapping);
      }
      // The channel is closed first: once signalled, the sender may close its
      // own and make it anew, and a name still held here would stop it.
      if (event != nullptr) SetEvent(event);
    }
    return 1;  // the sentinel never reaches the window
  }
  return CallNextHookEx(nullptr, code, key, flags);
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) DisableThreadLibraryCalls(instance);
  return TRUE;
}
