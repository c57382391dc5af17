#include "platform/win32/KeySender.h"

#include <string>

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

void PumpMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

std::wstring ProgramDirectory() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return L".";
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  const std::size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? L"." : path.substr(0, slash);
}

}  // namespace

HMODULE KeySender::HookDll() {
  if (!hook_dll_tried_) {
    hook_dll_tried_ = true;
    const std::wstring path =
        hook_dll_path_.empty() ? ProgramDirectory() + L"\\" + keysync::kDllName : hook_dll_path_;
    hook_dll_.reset(LoadLibraryW(path.c_str()));
  }
  return hook_dll_.get();
}

bool KeySender::Send(const std::vector<KeyEvent>& events, bool wait) {
  if (!wait) return SendAll(events);
  HWND target = GetForegroundWindow();
  if (target == nullptr) return SendPaced(events, nullptr);
  return SendConfirmed(events, target);
}

bool KeySender::SendAll(const std::vector<KeyEvent>& events) {
  std::vector<INPUT> inputs;
  inputs.reserve(events.size());
  for (const KeyEvent& event : events) inputs.push_back(ToInput(event));
  if (SendInputs(inputs)) return true;
  ReleaseModifiers();
  return false;
}

bool KeySender::SendConfirmed(const std::vector<KeyEvent>& events, HWND target) {
  DWORD process_id = 0;
  const DWORD thread_id = GetWindowThreadProcessId(target, &process_id);
  const HMODULE dll = HookDll();
  const auto hook_proc = dll ? reinterpret_cast<HOOKPROC>(reinterpret_cast<void*>(
                                   GetProcAddress(dll, keysync::kHookProcName)))
                             : nullptr;
  UniqueHandle process(
      OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process_id));
  BOOL wow64 = FALSE;
  if (hook_proc == nullptr || thread_id == 0 || !process ||
      !IsWow64Process(process.get(), &wow64) || wow64) {
    return SendPaced(events, target);
  }

  const std::wstring event_name = keysync::KeySyncEventName(thread_id);
  UniqueHandle processed(CreateEventW(nullptr, FALSE, FALSE, event_name.c_str()));
  if (!processed) return SendPaced(events, target);
  ResetEvent(processed.get());  // it may be left over from an earlier send that timed out

  struct HookRemover {
    void operator()(HHOOK hook) const { UnhookWindowsHookEx(hook); }
  };
  std::unique_ptr<std::remove_pointer_t<HHOOK>, HookRemover> hook(
      SetWindowsHookExW(WH_KEYBOARD, hook_proc, dll, thread_id));
  if (!hook) return SendPaced(events, target);

  std::vector<KeyEvent> with_sentinel = events;
  with_sentinel.push_back({keysync::kSentinelKey, true, false});
  with_sentinel.push_back({keysync::kSentinelKey, false, false});
  if (!SendAll(with_sentinel)) return false;

  const bool own_thread = thread_id == GetCurrentThreadId();
  const HANDLE handles[] = {processed.get(), process.get()};
  const ULONGLONG deadline =
      GetTickCount64() + kConfirmBaseMs + kConfirmPerEventMs * static_cast<DWORD>(events.size());
  for (;;) {
    const ULONGLONG now = GetTickCount64();
    if (now >= deadline) return false;
    const DWORD left = static_cast<DWORD>(deadline - now);
    const DWORD result = own_thread
                             ? MsgWaitForMultipleObjects(2, handles, FALSE, left, QS_ALLINPUT)
                             : WaitForMultipleObjects(2, handles, FALSE, left);
    if (result == WAIT_OBJECT_0 || result == WAIT_OBJECT_0 + 1) return true;
    if (result == WAIT_OBJECT_0 + 2 && own_thread) {
      PumpMessages();
      continue;
    }
    return false;  // timed out or failed
  }
}

bool KeySender::SendPaced(const std::vector<KeyEvent>& events, HWND target) {
  const bool own_thread =
      target != nullptr && GetWindowThreadProcessId(target, nullptr) == GetCurrentThreadId();
  for (const KeyEvent& event : events) {
    if (!SendAll({event})) return false;
    if (own_thread) {
      PumpMessages();
    } else if (target != nullptr) {
      for (int round = 0; round < 2; ++round) {
        DWORD_PTR ignored = 0;
        SendMessageTimeoutW(target, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 1000, &ignored);
      }
    }
  }
  return true;
}

}  // namespace tovik
