// What the sender of keys and TOVIKKEY.DLL agree on.
//
// The sender installs KeySyncHookProc as a WH_KEYBOARD hook on the thread of
// the receiving window, creates the event named by KeySyncEventName(thread)
// and sends its keys followed by VK_F24 down and up. When the receiving thread
// takes the VK_F24 release from its queue, every key before it has been
// processed; the hook swallows the key (down and up) and signals the event at
// the release.
#pragma once

#include <windows.h>

#include <cwchar>
#include <string>

namespace tovik::keysync {

constexpr const wchar_t* kDllName = L"TOVIKKEY.DLL";
constexpr const char* kHookProcName = "KeySyncHookProc";
constexpr WORD kSentinelKey = VK_F24;

inline std::wstring KeySyncEventName(DWORD thread_id) {
  wchar_t name[64];
  std::swprintf(name, 64, L"Local\\TovikKeySync.%lu", static_cast<unsigned long>(thread_id));
  return name;
}

}  // namespace tovik::keysync
