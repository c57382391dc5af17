// What the sender of keys and TOVIKKEY.DLL agree on.
//
// The sender installs KeySyncHookProc as a WH_KEYBOARD hook on the thread of
// the receiving window and sends its keys followed by VK_F24 down and up.
// When the receiving thread takes the VK_F24 release from its queue, every key
// before it has been processed; the hook swallows the key (down and up) and
// signals, at the release, the event that the sender waits on.
//
// The sentinel of each send carries a number of its own (1 to 255) as its scan
// code, and the channel names the number of the send being waited for: the
// hook signals only for that one. The sentinel of a send that ran out of time
// can be taken late, by the hook of a later send whose keys are still queued
// behind it; it must not end that send's wait.
//
// That event has no name, so no other process can create it first, open it or
// signal it: only the sender and the receiving process hold it. The sender
// duplicates its handle into the receiving process with EVENT_MODIFY_STATE
// access only, and tells the hook the duplicate's value through a small file
// mapping named by KeySyncChannelName(receiving thread). The sender creates
// that mapping when it first sends to the thread and uses the hook only when
// the name did not exist yet; a mapping someone else made first is never
// written to or trusted, and the keys are then sent without the hook,
// unconfirmed. What the channel holds can only choose which of the receiver's
// handles the hook signals, never end the sender's wait: the sender waits on
// its own unnamed event. It keeps the hook, the mapping and the duplicate
// while the receiving thread stays its target and lives, and closes them when
// the target changes or ends, after a send that was not confirmed, and when it
// goes itself.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cwchar>
#include <string>

namespace tovik::keysync {

constexpr const wchar_t* kDllName = L"TOVIKKEY.DLL";
constexpr const char* kHookProcName = "KeySyncHookProc";
constexpr WORD kSentinelKey = VK_F24;

// What the channel holds.
struct Channel {
  static constexpr std::uint32_t kMagic = 0x4B564F54;  // "TOVK"
  std::uint32_t magic;
  std::uint32_t event_in_receiver;  // kernel handle values fit in 32 bits
  std::uint32_t awaited;            // the scan code of the sentinel waited for
};

// The scan code (bits 16 to 23 of the hook's flags) of a key event.
inline std::uint32_t ScanCodeOf(LPARAM flags) {
  return static_cast<std::uint32_t>((static_cast<unsigned long long>(flags) >> 16) & 0xFF);
}

inline std::wstring KeySyncChannelName(DWORD thread_id) {
  wchar_t name[64];
  std::swprintf(name, 64, L"Local\\TovikKeySync.%lu", static_cast<unsigned long>(thread_id));
  return name;
}

inline HANDLE HandleFromValue(std::uint32_t value) {
  return reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(value));
}

inline std::uint32_t ValueOfHandle(HANDLE handle) {
  return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(handle));
}

}  // namespace tovik::keysync
