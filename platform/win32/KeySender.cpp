#include "platform/win32/KeySender.h"

#include <memory>
#include <string>
#include <type_traits>

#include "platform/win32/ProgramFolder.h"
#include "platform/win32/keysync/KeySyncProtocol.h"

namespace tovik {

namespace {

bool IsExtendedKey(WORD key) {
  switch (key) {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
    case VK_INSERT:
    case VK_DELETE:
    case VK_DIVIDE:
    case VK_NUMLOCK:
    case VK_SNAPSHOT:
    case VK_CANCEL:
      return true;
    default:
      return false;
  }
}

INPUT ToInput(const KeyEvent& event) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  if (event.unicode) {
    input.ki.wScan = event.code;
    input.ki.dwFlags = KEYEVENTF_UNICODE;
  } else {
    input.ki.wVk = event.code;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(event.code, MAPVK_VK_TO_VSC));
    if (IsExtendedKey(event.code)) input.ki.dwFlags = KEYEVENTF_EXTENDEDKEY;
  }
  if (!event.down) input.ki.dwFlags |= KEYEVENTF_KEYUP;
  return input;
}

bool SendInputs(std::vector<INPUT>& inputs) {
  if (inputs.empty()) return true;
  const UINT sent = SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
  return sent == inputs.size();
}

// After a refused or partial SendInput no modifier may stay held.
void ReleaseModifiers() {
  std::vector<INPUT> ups;
  for (WORD key : {VK_SHIFT, VK_CONTROL, VK_MENU}) ups.push_back(ToInput({key, false, false}));
  SendInputs(ups);
}

// Types the inputs only if `target` is the foreground window right now: the
// system gives input to whatever window is in front.
bool SendWhileInFront(std::vector<INPUT>& inputs, HWND target) {
  if (GetForegroundWindow() != target) return false;
  if (SendInputs(inputs)) return true;
  ReleaseModifiers();
  return false;
}

void PumpMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

}  // namespace

HMODULE KeySender::HookDll() {
  if (!hook_dll_tried_) {
    hook_dll_tried_ = true;
    // Only the program's own copy: with no folder to find it in, sends go
    // without the hook rather than loading a TOVIKKEY.DLL from elsewhere.
    const std::wstring folder = ProgramFolder();
    const std::wstring path = !hook_dll_path_.empty() ? hook_dll_path_
                              : folder.empty()        ? std::wstring()
                                                      : folder + L"\\" + keysync::kDllName;
    if (!path.empty()) hook_dll_.reset(LoadLibraryW(path.c_str()));
  }
  return hook_dll_.get();
}

KeySender::Result KeySender::Send(const std::vector<KeyEvent>& events, bool wait, HWND target) {
  if (target == nullptr || !IsWindow(target)) return Result::kNotSent;
  if (wait) return SendConfirmed(events, target);
  std::vector<INPUT> inputs;
  inputs.reserve(events.size());
  for (const KeyEvent& event : events) inputs.push_back(ToInput(event));
  return SendWhileInFront(inputs, target) ? Result::kSent : Result::kNotSent;
}

KeySender::Result KeySender::SendConfirmed(const std::vector<KeyEvent>& events, HWND target) {
  DWORD process_id = 0;
  const DWORD thread_id = GetWindowThreadProcessId(target, &process_id);
  const HMODULE dll = HookDll();
  const auto hook_proc = dll ? reinterpret_cast<HOOKPROC>(reinterpret_cast<void*>(
                                   GetProcAddress(dll, keysync::kHookProcName)))
                             : nullptr;
  UniqueHandle process(OpenProcess(
      SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_DUP_HANDLE, FALSE, process_id));
  BOOL wow64 = FALSE;
  if (hook_proc == nullptr || thread_id == 0 || !process ||
      !IsWow64Process(process.get(), &wow64) || wow64) {
    return SendPaced(events, target);
  }

  // An unnamed event: nobody else can create it first or signal it. The hook
  // in the receiver gets a copy that can only be signalled.
  UniqueHandle processed(CreateEventW(nullptr, FALSE, FALSE, nullptr));
  if (!processed) return SendPaced(events, target);
  HANDLE in_receiver = nullptr;
  if (!DuplicateHandle(GetCurrentProcess(), processed.get(), process.get(), &in_receiver,
                       EVENT_MODIFY_STATE, FALSE, 0)) {
    return SendPaced(events, target);
  }
  struct ReceiverHandleCloser {
    HANDLE process;
    HANDLE handle;
    ~ReceiverHandleCloser() {
      DuplicateHandle(process, handle, nullptr, nullptr, 0, FALSE, DUPLICATE_CLOSE_SOURCE);
    }
  } close_in_receiver{process.get(), in_receiver};

  // The channel that tells the hook the copy's value. A name that exists
  // already was made by someone else: it is not used.
  const std::wstring channel_name = keysync::KeySyncChannelName(thread_id);
  HANDLE created = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                      sizeof(keysync::Channel), channel_name.c_str());
  const bool existed = GetLastError() == ERROR_ALREADY_EXISTS;
  UniqueHandle channel(created);
  if (!channel || existed) {
    channel.reset();
    return SendPaced(events, target);
  }
  if (void* view = MapViewOfFile(channel.get(), FILE_MAP_WRITE, 0, 0, sizeof(keysync::Channel))) {
    *static_cast<keysync::Channel*>(view) = {keysync::Channel::kMagic,
                                             keysync::ValueOfHandle(in_receiver)};
    UnmapViewOfFile(view);
  } else {
    return SendPaced(events, target);
  }

  // Removed before the channel and the receiver's copy of the event are closed.
  struct HookRemover {
    void operator()(HHOOK hook) const { UnhookWindowsHookEx(hook); }
  };
  std::unique_ptr<std::remove_pointer_t<HHOOK>, HookRemover> hook(
      SetWindowsHookExW(WH_KEYBOARD, hook_proc, dll, thread_id));
  if (!hook) return SendPaced(events, target);

  std::vector<INPUT> inputs;
  inputs.reserve(events.size() + 2);
  for (const KeyEvent& event : events) inputs.push_back(ToInput(event));
  inputs.push_back(ToInput({keysync::kSentinelKey, true, false}));
  inputs.push_back(ToInput({keysync::kSentinelKey, false, false}));
  if (!SendWhileInFront(inputs, target)) return Result::kNotSent;

  const bool own_thread = thread_id == GetCurrentThreadId();
  const HANDLE handles[] = {processed.get(), process.get()};
  const ULONGLONG deadline =
      GetTickCount64() + kConfirmBaseMs + kConfirmPerEventMs * static_cast<DWORD>(events.size());
  for (;;) {
    const ULONGLONG now = GetTickCount64();
    if (now >= deadline) return Result::kUnconfirmed;
    const DWORD left = static_cast<DWORD>(deadline - now);
    const DWORD result = own_thread
                             ? MsgWaitForMultipleObjects(2, handles, FALSE, left, QS_ALLINPUT)
                             : WaitForMultipleObjects(2, handles, FALSE, left);
    if (result == WAIT_OBJECT_0 || result == WAIT_OBJECT_0 + 1) return Result::kSent;
    if (result == WAIT_OBJECT_0 + 2 && own_thread) {
      PumpMessages();
      continue;
    }
    return Result::kUnconfirmed;  // timed out or failed: the keys are on their way
  }
}

KeySender::Result KeySender::SendPaced(const std::vector<KeyEvent>& events, HWND target) {
  const DWORD target_thread = GetWindowThreadProcessId(target, nullptr);
  const bool own_thread = target_thread == GetCurrentThreadId();
  bool first = true;
  for (const KeyEvent& event : events) {
    // The first key needs the target itself in front; later ones may go to a
    // menu or dialog that the target's thread opened for the earlier keys.
    const HWND foreground = GetForegroundWindow();
    const bool in_front = first
                              ? foreground == target
                              : foreground != nullptr &&
                                    GetWindowThreadProcessId(foreground, nullptr) == target_thread;
    std::vector<INPUT> input = {ToInput(event)};
    if (!in_front || !SendInputs(input)) {
      ReleaseModifiers();
      return Result::kNotSent;
    }
    first = false;
    if (own_thread) {
      PumpMessages();
    } else {
      for (int round = 0; round < 2; ++round) {
        DWORD_PTR ignored = 0;
        SendMessageTimeoutW(target, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 1000, &ignored);
      }
    }
  }
  // A round trip can come back before the receiver has taken the key from
  // its queue (sent messages go first): the pace is kept, nothing is confirmed.
  return Result::kUnconfirmed;
}

}  // namespace tovik
