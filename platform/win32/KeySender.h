// Delivers parsed key events to the foreground window with SendInput and,
// when asked, waits until the receiving window has processed them.
#pragma once

#include <string>
#include <vector>

#include "platform/SendKeys.h"
#include "platform/win32/UniqueHandle.h"

namespace tovik {

class KeySender {
 public:
  // How long a confirmed send waits for the receiver, at most: the base time
  // plus a little per key.
  static constexpr DWORD kConfirmBaseMs = 5000;
  static constexpr DWORD kConfirmPerEventMs = 10;

  // hook_dll: the path of the hook library; empty means TOVIKKEY.DLL in the
  // directory of the running program.
  explicit KeySender(std::wstring hook_dll = {}) : hook_dll_path_(std::move(hook_dll)) {}

  // Sends the events to whatever window has the keyboard focus.
  //
  // With wait, the send is confirmed through TOVIKKEY.DLL (loaded from the
  // directory of the running program): its keyboard hook is put on the
  // thread of the foreground window and a last VK_F24 key is sent that the
  // hook swallows and answers with an event, so the call returns right after
  // the receiver has taken every earlier key from its queue. It also returns
  // when the receiving program ends. When the receiver does not answer
  // within the time limit the call returns false (the keys were sent and may
  // still be processed later).
  //
  // When the hook cannot be put on the receiver (no foreground window, no
  // DLL, a 32-bit receiver, a receiver of higher privilege), the keys are sent
  // one at a time, each followed by two WM_NULL round trips to the foreground
  // window (at most a second each). That is a best effort: it keeps pace with
  // a receiver without open menus but cannot see keys taken by a menu loop.
  //
  // When the foreground window belongs to the calling thread, messages are
  // pumped while waiting, since that thread is the one that must take the keys.
  //
  // Returns false when SendInput refused the input (Shift, Ctrl and Alt are
  // then sent up, so none is left held) or the confirmation timed out.
  bool Send(const std::vector<KeyEvent>& events, bool wait);

 private:
  bool SendAll(const std::vector<KeyEvent>& events);
  bool SendConfirmed(const std::vector<KeyEvent>& events, HWND target);
  bool SendPaced(const std::vector<KeyEvent>& events, HWND target);
  HMODULE HookDll();

  std::wstring hook_dll_path_;
  UniqueModule hook_dll_;
  bool hook_dll_tried_ = false;
};

}  // namespace tovik
