// Delivers parsed key events to one window with SendInput, only while that
// window is the foreground window, and, when asked, waits until it has
// processed them.
#pragma once

#include <memory>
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

  enum class Result {
    kNotSent,      // nothing (more) was typed: see Send
    kUnconfirmed,  // every key was sent; it is not known that the receiver processed them
    kSent,         // every key was sent (and, with wait, confirmed processed)
  };

  // hook_dll: the path of the hook library; empty means TOVIKKEY.DLL in the
  // directory of the running program.
  explicit KeySender(std::wstring hook_dll = {});
  ~KeySender();
  KeySender(const KeySender&) = delete;
  KeySender& operator=(const KeySender&) = delete;
  KeySender(KeySender&&) noexcept;
  KeySender& operator=(KeySender&&) noexcept;

  // Sends the events to `target`, which must be the foreground window: input
  // goes to whatever window is in front, so right before SendInput the
  // foreground is checked again and, when it is another window, nothing is
  // typed (kNotSent). Keys sent one at a time stop as soon as the foreground
  // leaves the target's thread (its menus and dialogs belong to that thread).
  //
  // With wait, the send is confirmed through TOVIKKEY.DLL (loaded from the
  // directory of the running program): its keyboard hook is put on the
  // target's thread and a last VK_F24 key is sent that the hook swallows and
  // answers by signalling an unnamed event (see KeySyncProtocol.h), so the call
  // returns right after the receiver has taken every earlier key from its
  // queue. It also returns when the receiving program ends. When the receiver
  // does not answer within the time limit the result is kUnconfirmed: the keys
  // were sent and may still be processed later.
  //
  // When the hook cannot be put on the receiver (no DLL, a 32-bit receiver, a
  // receiver of higher privilege), the keys are sent one at a time, each
  // followed by two WM_NULL round trips to the target (at most a second
  // each). That keeps pace with a receiver without open menus but cannot see
  // keys taken by a menu loop, nor tell that a busy receiver has taken a key,
  // so the result is kUnconfirmed at best. So it is too when someone else has
  // made the hook's channel (see KeySyncProtocol.h) first.
  //
  // When the target belongs to the calling thread, messages are pumped while
  // waiting, since that thread is the one that must take the keys.
  //
  // What a confirmed send sets up for a receiving thread (the hook, the
  // channel, the event and its copy in the receiver) is kept for the next send
  // to that thread, as long as the thread lives; it is removed when the target
  // thread changes or ends, after a send that was not confirmed and when the
  // sender goes. While it is kept, another sender to the same thread finds the
  // channel taken and sends paced.
  //
  // kNotSent also when SendInput refused the input; Shift, Ctrl and Alt are
  // then sent up, so none is left held.
  Result Send(const std::vector<KeyEvent>& events, bool wait, HWND target);

 private:
  class Link;  // the hook and its channel on one receiving thread

  Result SendConfirmed(const std::vector<KeyEvent>& events, HWND target);
  Result SendPaced(const std::vector<KeyEvent>& events, HWND target);
  HMODULE HookDll();
  // The link to the thread, taken from an earlier send when it still holds,
  // else made anew; null when the hook cannot be used.
  std::unique_ptr<Link> TakeLink(DWORD thread_id, DWORD process_id);

  std::wstring hook_dll_path_;
  UniqueModule hook_dll_;
  bool hook_dll_tried_ = false;
  std::unique_ptr<Link> link_;  // removed before the library is freed
  WORD sentinel_number_ = 0;    // of the last confirmed send, 1 to 255
};

}  // namespace tovik
