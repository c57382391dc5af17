#include "platform/win32/KeySender.h"

#include <memory>
#include <string>
#include <utility>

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

// The hook on one receiving thread, the unnamed event it signals, that
// event's copy in the receiver and the channel that names the copy and the
// send being waited for (see KeySyncProtocol.h).
class KeySender::Link {
 public:
  Link(DWORD thread_id, UniqueHandle thread, UniqueHandle process)
      : thread_id_(thread_id), thread_(std::move(thread)), process_(std::move(process)) {}
  // The hook goes first, before the channel and the receiver's copy of the
  // event are closed.
  ~Link() {
    if (hook_ != nullptr) UnhookWindowsHookEx(hook_);
    if (view_ != nullptr) UnmapViewOfFile(view_);
    channel_.reset();
    if (in_receiver_ != nullptr) {
      DuplicateHandle(process_.get(), in_receiver_, nullptr, nullptr, 0, FALSE,
                      DUPLICATE_CLOSE_SOURCE);
    }
  }
  Link(const Link&) = delete;
  Link& operator=(const Link&) = delete;

  // False when any part cannot be made, or the channel's name was taken.
  bool Open(HOOKPROC hook_proc, HMODULE dll) {
    // Nobody else can create an unnamed event first or signal it. The hook in
    // the receiver gets a copy that can only be signalled.
    processed_.reset(CreateEventW(nullptr, FALSE, FALSE, nullptr));
    if (!processed_ || !DuplicateHandle(GetCurrentProcess(), processed_.get(), process_.get(),
                                        &in_receiver_, EVENT_MODIFY_STATE, FALSE, 0)) {
      in_receiver_ = nullptr;
      return false;
    }
    // A name that exists already was made by someone else: it is not used.
    HANDLE created = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                        sizeof(keysync::Channel),
                                        keysync::KeySyncChannelName(thread_id_).c_str());
    const bool existed = GetLastError() == ERROR_ALREADY_EXISTS;
    channel_.reset(created);
    if (!channel_ || existed) {
      channel_.reset();
      return false;
    }
    view_ = static_cast<keysync::Channel*>(
        MapViewOfFile(channel_.get(), FILE_MAP_WRITE, 0, 0, sizeof(keysync::Channel)));
    if (view_ == nullptr) return false;
    *view_ = {keysync::Channel::kMagic, keysync::ValueOfHandle(in_receiver_), 0};
    hook_ = SetWindowsHookExW(WH_KEYBOARD, hook_proc, dll, thread_id_);
    return hook_ != nullptr;
  }

  // Whether this is the link to that thread and the thread still runs (the
  // handle held keeps its id from being given to another thread).
  bool Holds(DWORD thread_id) const {
    return thread_id == thread_id_ && WaitForSingleObject(thread_.get(), 0) == WAIT_TIMEOUT;
  }

  // Tells the hook the number of the sentinel to wait for.
  void Await(WORD number) {
    view_->awaited = number;
    ResetEvent(processed_.get());
  }

  HANDLE processed() const { return processed_.get(); }
  HANDLE process() const { return process_.get(); }

 private:
  DWORD thread_id_;
  UniqueHandle thread_;
  UniqueHandle process_;
  UniqueHandle processed_;
  HANDLE in_receiver_ = nullptr;
  UniqueHandle channel_;
  keysync::Channel* view_ = nullptr;
  HHOOK hook_ = nullptr;
};

KeySender::KeySender(std::wstring hook_dll) : hook_dll_path_(std::move(hook_dll)) {}
KeySender::~KeySender() = default;
KeySender::KeySender(KeySender&&) noexcept = default;
KeySender& KeySender::operator=(KeySender&&) noexcept = default;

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

std::unique_ptr<KeySender::Link> KeySender::TakeLink(DWORD thread_id, DWORD process_id) {
  if (link_ && link_->Holds(thread_id)) return std::move(link_);
  link_.reset();
  const HMODULE dll = HookDll();
  const auto hook_proc = dll ? reinterpret_cast<HOOKPROC>(reinterpret_cast<void*>(
                                   GetProcAddress(dll, keysync::kHookProcName)))
                             : nullptr;
  if (hook_proc == nullptr || thread_id == 0) return nullptr;
  UniqueHandle process(OpenProcess(
      SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_DUP_HANDLE, FALSE, process_id));
  UniqueHandle thread(OpenThread(SYNCHRONIZE, FALSE, thread_id));
  BOOL wow64 = FALSE;
  if (!process || !thread || !IsWow64Process(process.get(), &wow64) || wow64) return nullptr;
  auto link = std::make_unique<Link>(thread_id, std::move(thread), std::move(process));
  if (!link->Open(hook_proc, dll)) return nullptr;
  return link;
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
  // The send holds the link while it runs: a send made by a message pumped
  // meanwhile makes its own. Afterwards it is kept unless that one kept its own.
  std::unique_ptr<Link> link = TakeLink(thread_id, process_id);
  if (link == nullptr) return SendPaced(events, target);
  struct Keeper {
    std::unique_ptr<Link>& kept;
    std::unique_ptr<Link>& held;
    ~Keeper() {
      if (!kept) kept = std::move(held);
    }
  } keeper{link_, link};

  std::vector<INPUT> inputs;
  inputs.reserve(events.size() + 2);
  for (const KeyEvent& event : events) inputs.push_back(ToInput(event));
  // Numbered by the sender, not the link: a link made anew after a send ran
  // out of time must not wait for that send's number.
  sentinel_number_ = static_cast<WORD>(sentinel_number_ % 255 + 1);
  const WORD number = sentinel_number_;
  link->Await(number);
  for (const bool down : {true, false}) {
    INPUT sentinel{};
    sentinel.type = INPUT_KEYBOARD;
    sentinel.ki.wVk = keysync::kSentinelKey;
    sentinel.ki.wScan = number;
    sentinel.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    inputs.push_back(sentinel);
  }
  if (!SendWhileInFront(inputs, target)) return Result::kNotSent;

  const bool own_thread = thread_id == GetCurrentThreadId();
  const HANDLE handles[] = {link->processed(), link->process()};
  const ULONGLONG deadline =
      GetTickCount64() + kConfirmBaseMs + kConfirmPerEventMs * static_cast<DWORD>(events.size());
  for (;;) {
    const ULONGLONG now = GetTickCount64();
    if (now >= deadline) {
      // The receiver is busy or hung: it keeps no hook of this program until
      // the next send (under Wine, one left on a busy thread disturbed the
      // program's later clicks).
      link.reset();
      return Result::kUnconfirmed;
    }
    const DWORD left = static_cast<DWORD>(deadline - now);
    const DWORD result = own_thread
                             ? MsgWaitForMultipleObjects(2, handles, FALSE, left, QS_ALLINPUT)
                             : WaitForMultipleObjects(2, handles, FALSE, left);
    if (result == WAIT_OBJECT_0 || result == WAIT_OBJECT_0 + 1) return Result::kSent;
    if (result == WAIT_OBJECT_0 + 2 && own_thread) {
      PumpMessages();
      continue;
    }
    // Failed: the keys are on their way.
    link.reset();
    return Result::kUnconfirmed;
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
