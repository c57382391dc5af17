/*
 * Drives another process through its toolbar window and counts the system resources that process
 * holds. The scenario methods post clicks or fill the clipboard, poll with WaitFor until the other
 * process shows the expected state, and return an empty string or a text naming the failed step.
 * Windows brought up by a click are found with OtherWindows and shut with CloseOthers, so the next
 * opening starts with none shown. Measure works apart from this, reading the system's handle list,
 * the process's memory and the window tree. The constructor acquires what both need, so error()
 * has to be checked first.
 */
#include "tools/soak/Soak.h"

#include <psapi.h>
#include <winternl.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "tools/bench_support/BenchSupport.h"

namespace tovik::soak {

namespace {

using Clock = std::chrono::steady_clock;

// Generous: a loaded two-core machine under Wine is slow, and nothing here
// waits for time, only for a state.
constexpr auto kStepTimeout = std::chrono::seconds(30);
constexpr int kClipBoxId = 120;
constexpr int kClockStateId = 122;  // the toolbar's hidden button naming the clock's state
// A toolbar position, not a control id like the two above: Click adds 99, so 2 reaches control
// 101.
constexpr int kPauseButton = 2;

// Tests the condition before looking at the clock, so a state already reached costs no sleep. The
// condition may run many times and must bear repetition. The deadline is checked only between
// runs, so a condition that blocks, such as one that calls TextOf, can stretch the wait past the
// timeout.
template <typename Condition>
bool WaitFor(Condition condition) {
  const auto end = Clock::now() + kStepTimeout;
  while (!condition()) {
    if (Clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

std::wstring ClassOf(HWND hwnd) {
  wchar_t name[64] = {};
  GetClassNameW(hwnd, name, 64);
  return name;
}

// Puts '?' for each code unit outside ASCII. That is enough for messages and for comparison with
// ASCII text, but captions that differ only in other letters come out equal.
std::string Narrow(const std::wstring& text) {
  std::string out;
  for (wchar_t c : text) out += c < 128 ? static_cast<char>(c) : '?';
  return out;
}

// Sends WM_GETTEXT itself because GetWindowTextW does not fetch the text of a control in another
// process. The 30000 ms limit keeps a hung window from blocking the run for good. An empty result
// means either no text or no answer, and text past 255 characters is cut.
std::wstring TextOf(HWND hwnd) {
  wchar_t text[256] = {};
  DWORD_PTR copied = 0;
  if (!SendMessageTimeoutW(hwnd, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text), SMTO_NORMAL,
                           30000, &copied)) {
    return L"";
  }
  return text;
}

// Returns -1 when no answer comes. In Capture's wait that is never greater than the earlier count,
// so a failed poll reads as "not listed yet".
int ClipBoxCount(HWND clip_box) {
  DWORD_PTR count = 0;
  if (!SendMessageTimeoutW(clip_box, CB_GETCOUNT, 0, 0, SMTO_NORMAL, 30000, &count)) return -1;
  return static_cast<int>(count);
}

using bench::PutOnClipboard;

struct Finding {
  DWORD process_id;
  HWND toolbar;
  std::vector<HWND> found;
};

// EnumWindows goes from the top of the Z order down, so `found` holds the frontmost window first;
// CloseOthers and OpenNestedWindow rely on that when they take front(). Hidden windows are left
// out.
BOOL CALLBACK CollectOther(HWND hwnd, LPARAM data) {
  auto* finding = reinterpret_cast<Finding*>(data);
  DWORD owner = 0;
  GetWindowThreadProcessId(hwnd, &owner);
  if (owner == finding->process_id && hwnd != finding->toolbar && IsWindowVisible(hwnd)) {
    finding->found.push_back(hwnd);
  }
  return TRUE;
}

// SystemExtendedHandleInformation's layout.
constexpr auto kSystemExtendedHandleInformation = static_cast<SYSTEM_INFORMATION_CLASS>(64);
// The system fills these in, so field order and widths must stay as they are. In a 64-bit build an
// entry takes 40 bytes: three of 8, one of 4, two of 2 and two of 4.
struct HandleEntry {
  PVOID object;
  ULONG_PTR process_id;
  ULONG_PTR handle;
  ULONG granted_access;
  USHORT back_trace_index;
  USHORT type_index;
  ULONG attributes;
  ULONG reserved;
};
// Header of a variable-length block: `entries` is declared with one element but runs on for
// `count` elements in the buffer behind it.
struct HandleList {
  ULONG_PTR count;
  ULONG_PTR reserved;
  HandleEntry entries[1];
};

// Takes a snapshot of the handles of the whole system and counts those of one process, so the
// buffer must hold everyone's. It starts at 1 MiB, room for about 26,000 entries in a 64-bit
// build, and doubles while the call reports a length mismatch, up to 256 MiB. Any other failure,
// or a mismatch at that size, gives -1.
long HandlesOf(DWORD process_id) {
  std::vector<char> buffer(1 << 20);
  for (;;) {
    ULONG needed = 0;
    const NTSTATUS status =
        NtQuerySystemInformation(kSystemExtendedHandleInformation, buffer.data(),
                                 static_cast<ULONG>(buffer.size()), &needed);
    if (status == static_cast<NTSTATUS>(0xC0000004L) && buffer.size() < (256u << 20)) {
      buffer.resize(buffer.size() * 2);  // too small
      continue;
    }
    if (status != 0) return -1;
    break;
  }
  const auto* list = reinterpret_cast<const HandleList*>(buffer.data());
  long count = 0;
  for (ULONG_PTR i = 0; i < list->count; ++i) count += list->entries[i].process_id == process_id;
  return count;
}

// An entry of the GDI handle table that the process environment block points to.
struct GdiEntry {
  // The fixed-width fields make an entry 24 bytes, which is the stride at which the copied table
  // is read.
  UINT64 object;
  ULONG owner;
  USHORT unique;  // bit 7: a stock object
  UCHAR type;     // 0: unused
  UCHAR flags;
  UINT64 user_pointer;
};
constexpr std::size_t kGdiEntries = 0x10000;
constexpr std::size_t kPebGdiTable = 0xF8;  // GdiSharedHandleTable in a 64-bit PEB

// Follows two pointers in the other process: the query gives the address of its environment block,
// the first read takes the table's address from that block, and the second copies all 65,536
// entries, about 1.5 MiB. The handle needs both query and memory-read rights, as the constructor
// requests. A failed step or a null table gives -1, never a partial count.
long GdiObjectsOf(HANDLE process) {
  PROCESS_BASIC_INFORMATION basic{};
  ULONG length = 0;
  if (NtQueryInformationProcess(process, ProcessBasicInformation, &basic, sizeof basic, &length) !=
      0) {
    return -1;
  }
  UINT64 table = 0;
  SIZE_T read = 0;
  if (!ReadProcessMemory(
          process,
          static_cast<const char*>(static_cast<void*>(basic.PebBaseAddress)) + kPebGdiTable, &table,
          sizeof table, &read) ||
      table == 0) {
    return -1;
  }
  std::vector<GdiEntry> entries(kGdiEntries);
  if (!ReadProcessMemory(process, reinterpret_cast<const void*>(table), entries.data(),
                         entries.size() * sizeof(GdiEntry), &read)) {
    return -1;
  }
  long count = 0;
  // Each test adds 0 or 1. With a nonzero type, a `unique` of 0x0005 is counted, while 0x0085 has
  // bit 7 set and is skipped.
  for (const GdiEntry& entry : entries) count += entry.type != 0 && (entry.unique & 0x80) == 0;
  return count;
}

struct WindowCount {
  DWORD process_id;
  long count = 0;
};

// The owner is checked for every window, since a child can belong to another process than its
// parent. Returning TRUE keeps the enumeration going.
BOOL CALLBACK CountChild(HWND hwnd, LPARAM data) {
  auto* windows = reinterpret_cast<WindowCount*>(data);
  DWORD owner = 0;
  GetWindowThreadProcessId(hwnd, &owner);
  windows->count += owner == windows->process_id;
  return TRUE;
}

// EnumChildWindows walks every descendant, so one call per top-level window.
BOOL CALLBACK CountTopLevel(HWND hwnd, LPARAM data) {
  CountChild(hwnd, data);
  EnumChildWindows(hwnd, CountChild, data);
  return TRUE;
}

long WindowsOf(DWORD process_id) {
  WindowCount windows{process_id};
  EnumWindows(CountTopLevel, reinterpret_cast<LPARAM>(&windows));
  // EnumWindows does not report message-only windows, so they are walked here as children of
  // HWND_MESSAGE, each search resuming after the window found last.
  for (HWND hwnd = FindWindowExW(HWND_MESSAGE, nullptr, nullptr, nullptr); hwnd != nullptr;
       hwnd = FindWindowExW(HWND_MESSAGE, hwnd, nullptr, nullptr)) {
    CountTopLevel(hwnd, reinterpret_cast<LPARAM>(&windows));
  }
  return windows.count;
}

}  // namespace

const std::vector<int>& WindowButtons() {
  static const std::vector<int> buttons = {1, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 20};
  return buttons;
}

// Button 12 appears three times because its one window leads to three others. Captions are
// compared whole, so the full stops in "API Const." and "API Dec." matter.
const std::vector<NestedWindow>& NestedWindows() {
  static const std::vector<NestedWindow> windows = {
      {11, L"General Report", "the report viewer"},
      {12, L"Retrieve", "the code list"},
      {12, L"API Const.", "the API constants browser"},
      {12, L"API Dec.", "the API declarations browser"},
      {14, L"640 x 480", "the 640 x 480 form"},
      {14, L"800 x 600", "the 800 x 600 form"},
      {15, L"Show", "the message box preview"},
  };
  return windows;
}

// Both folders must exist already, since CreateFileW makes none. Existing files are replaced. The
// writes are chained with &&, so the first failure stops the rest and leaves the earlier files in
// place. The list in Codelog.Lst names 00000002.DAT, so the two must be changed together.
bool WriteNestedWindowFiles(const std::wstring& data_folder, const std::wstring& program_folder) {
  const auto write = [](const std::wstring& path, const std::string& bytes) {
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    // A short write counts as a failure too, and the handle is closed in either case.
    const bool done =
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
        written == bytes.size();
    CloseHandle(file);
    return done;
  };
  const std::string declarations =
      "Declare Function GetFocus Lib \"User\" () As Integer\r\n"
      "Declare Sub Yield Lib \"User\" ()\r\n";
  return write(data_folder + L"\\Codelog.Lst", "\"00000002.DAT\",\"Soak piece\"\r\n") &&
         write(data_folder + L"\\00000002.DAT", "Sub Soak ()\r\nEnd Sub\r\n") &&
         write(program_folder + L"\\Const.dat",
               "''Soak\r\nGlobal Const SOAK_ONE = &H1\r\nGlobal Const SOAK_TWO = 2\r\n") &&
         write(program_folder + L"\\decs.Dat", declarations) &&
         write(program_folder + L"\\ApiDecs.Txt", declarations);
}

// Failures are left in error_ rather than thrown. If the process cannot be opened, the constructor
// returns early and copier_ stays null, which the destructor allows for.
Soak::Soak(DWORD process_id, HWND toolbar, HWND elsewhere)
    : process_id_(process_id), toolbar_(toolbar), elsewhere_(elsewhere) {
  process_ = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, process_id);
  if (process_ == nullptr) {
    error_ = "OpenProcess failed: error " + std::to_string(GetLastError());
    return;
  }
  // A message-only window is never shown and needs no window class of its own. It belongs to the
  // thread that creates it, and only that thread can destroy it, so a Soak must be constructed and
  // destroyed on the same thread.
  copier_ = CreateWindowExW(0, L"STATIC", L"soak", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
  if (copier_ == nullptr) error_ = "no window to own the clipboard";
}

Soak::~Soak() {
  if (copier_ != nullptr) DestroyWindow(copier_);
  if (process_ != nullptr) CloseHandle(process_);
}

// The figures are read one after another, not at a single instant. One that cannot be taken keeps
// its default from Counts: -1 marks a failed handle or GDI count, while the working set stays 0.
Counts Soak::Measure() const {
  Counts counts;
  counts.handles = HandlesOf(process_id_);
  counts.gdi_objects = GdiObjectsOf(process_);
  counts.windows = WindowsOf(process_id_);
  GetProcessHandleCount(process_, &counts.reported_handles);
  counts.reported_gdi = GetGuiResources(process_, GR_GDIOBJECTS);
  counts.reported_user = GetGuiResources(process_, GR_USEROBJECTS);
  PROCESS_MEMORY_COUNTERS memory{};
  memory.cb = sizeof memory;
  if (GetProcessMemoryInfo(process_, &memory, sizeof memory)) {
    counts.working_set = memory.WorkingSetSize;
  }
  return counts;
}

std::string Soak::Capture(int rounds) {
  const HWND clip_box = GetDlgItem(toolbar_, kClipBoxId);
  if (clip_box == nullptr) return "the toolbar has no clip box";
  for (int i = 0; i < rounds; ++i) {
    if (!AwayFromTovik()) return "capture " + std::to_string(i) + ": tovik stays active";
    // Must be read before the copy is made. Read afterwards, it could already include the new
    // entry, and the wait for a larger count would run to its timeout.
    const int before = ClipBoxCount(clip_box);
    // Unique to this run: the history takes no text it holds already, and the
    // clipboard may still hold a text of an earlier run.
    const std::wstring text = L"soak " + std::to_wstring(GetCurrentProcessId()) + L"." +
                              std::to_wstring(GetTickCount64()) + L" capture " +
                              std::to_wstring(++serial_) + L"\r\nSub Soak()\r\nEnd Sub";
    if (!PutOnClipboard(copier_, text)) return "capture " + std::to_string(i) + ": no copy";
    if (!WaitFor([&] { return ClipBoxCount(clip_box) > before; })) {
      return "capture " + std::to_string(i) + ": the clip box did not list it (" +
             std::to_string(before) + " entries before, " + std::to_string(ClipBoxCount(clip_box)) +
             " now)";
    }
  }
  return "";
}

// Asks for the active window of the toolbar's own thread. Only the toolbar itself being active
// calls for a switch. The activation change happens in another process and may lag behind
// SetForegroundWindow, hence the wait.
bool Soak::AwayFromTovik() const {
  const auto active = [&] {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(GetWindowThreadProcessId(toolbar_, nullptr), &info);
    return info.hwndActive;
  };
  if (active() != toolbar_) return true;
  SetForegroundWindow(elsewhere_);
  return WaitFor([&] { return active() != toolbar_; });
}

// The text names the action a click would take, not the present condition: "Pause Clock" means the
// clock is running, "Unpause" that it is paused.
std::string Soak::ClockState() const {
  return Narrow(TextOf(GetDlgItem(toolbar_, kClockStateId)));
}

// True means only that both messages were queued, not that the click has been handled, so callers
// wait for its effect.
bool Soak::Click(int button) const {
  // The picture buttons act on a press and release inside them, as a user's
  // click gives; posted, they do not depend on where the pointer is.
  const HWND hwnd = GetDlgItem(toolbar_, 99 + button);
  if (hwnd == nullptr) return false;
  return PostMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4)) &&
         PostMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
}

// Needs a running clock and leaves it running after each full round. Waiting for the new state
// after each click keeps the toggles in step; a failure between the two clicks can leave the clock
// paused.
std::string Soak::PauseAndResume(int rounds) {
  const std::string running = ClockState();
  if (running != "Pause Clock") return "the clock does not run (its state is \"" + running + "\")";
  for (int i = 0; i < rounds; ++i) {
    for (const char* state : {"Unpause", "Pause Clock"}) {
      if (!Click(kPauseButton)) return "pause " + std::to_string(i) + ": no click";
      if (!WaitFor([&] { return ClockState() == state; })) {
        return "pause " + std::to_string(i) + ": the clock did not show \"" + state + "\"";
      }
    }
  }
  return "";
}

std::vector<HWND> Soak::OtherWindows() const {
  Finding finding{process_id_, toolbar_, {}};
  EnumWindows(CollectOther, reinterpret_cast<LPARAM>(&finding));
  return finding.found;
}

// Closes the other windows, the one in front first: a dialog (the open-file
// dialog, a message box) by its Cancel, a window of the program as its
// title bar's close box does.
std::string Soak::CloseOthers() {
  for (int attempt = 0; attempt < 8; ++attempt) {
    // The list is taken afresh on each pass because closing one window may take others with it or
    // bring up a new one.
    const std::vector<HWND> others = OtherWindows();
    if (others.empty()) return "";
    const HWND front = others.front();
    // #32770 is the system's window class for dialog boxes, message boxes included.
    if (ClassOf(front) == L"#32770") {
      PostMessageW(front, WM_COMMAND, IDCANCEL, 0);
    } else {
      PostMessageW(front, WM_CLOSE, 0, 0);
    }
    // Hiding is accepted as well as destruction, in line with OtherWindows, which ignores hidden
    // windows.
    if (!WaitFor([&] { return !IsWindow(front) || !IsWindowVisible(front); })) {
      return "the window \"" + Narrow(TextOf(front)) + "\" (" + Narrow(ClassOf(front)) +
             ") did not close";
    }
  }
  return "windows stayed open: \"" + Narrow(TextOf(OtherWindows().front())) + "\"";
}

namespace {

// A child of a window (at any depth) whose text is `caption`.
struct CaptionSearch {
  const wchar_t* caption;
  HWND found = nullptr;
};

// Returning FALSE ends the enumeration at the first match, so `found` stays null only when no
// descendant has the caption. Each descendant tested costs one message to the other process.
BOOL CALLBACK FindCaption(HWND hwnd, LPARAM data) {
  auto* search = reinterpret_cast<CaptionSearch*>(data);
  if (TextOf(hwnd) != search->caption) return TRUE;
  search->found = hwnd;
  return FALSE;
}

}  // namespace

std::string Soak::OpenNestedWindows(int rounds) {
  for (int i = 0; i < rounds; ++i) {
    for (const NestedWindow& nested : NestedWindows()) {
      // One opening per call makes a round visit every nested window in turn. The inner counter
      // therefore stays at 0, and a failure reads like "round 3, opening 0 of the code list: ...".
      if (std::string failed = OpenNestedWindow(nested, 1); !failed.empty()) {
        return "round " + std::to_string(i) + ", " + failed;
      }
    }
  }
  return "";
}

std::string Soak::OpenNestedWindow(const NestedWindow& nested, int rounds) {
  if (std::string left = CloseOthers(); !left.empty()) return "before the openings: " + left;
  for (int i = 0; i < rounds; ++i) {
    const std::string step = "opening " + std::to_string(i) + " of " + nested.what + ": ";
    if (!Click(nested.button)) return step + "no click on button " + std::to_string(nested.button);
    HWND outer = nullptr;
    if (!WaitFor([&] {
          const std::vector<HWND> others = OtherWindows();
          // Other windows were closed beforehand, so whatever shows now came from this click; the
          // frontmost is taken as the outer window.
          outer = others.empty() ? nullptr : others.front();
          return outer != nullptr;
        })) {
      return step + "the window of button " + std::to_string(nested.button) + " did not come";
    }
    CaptionSearch search{nested.caption};
    // The window may still be filling itself in when it first shows.
    if (!WaitFor([&] {
          EnumChildWindows(outer, FindCaption, reinterpret_cast<LPARAM>(&search));
          return search.found != nullptr && IsWindowVisible(search.found) &&
                 IsWindowEnabled(search.found);
        })) {
      return step + "\"" + Narrow(TextOf(outer)) + "\" has no \"" + Narrow(nested.caption) +
             "\" button";
    }
    // Taken before the click, so that the inner window can be told apart by its handle. Taken
    // later, it might already contain that window, and the search below would find nothing new.
    const std::vector<HWND> shown = OtherWindows();
    RECT area{};
    GetClientRect(search.found, &area);
    // The client area starts at 0,0, so half of right and bottom is its centre: an 80 by 24 button
    // is clicked at 40,12.
    const LPARAM middle = MAKELPARAM(area.right / 2, area.bottom / 2);
    if (!PostMessageW(search.found, WM_LBUTTONDOWN, MK_LBUTTON, middle) ||
        !PostMessageW(search.found, WM_LBUTTONUP, 0, middle)) {
      return step + "no click on \"" + Narrow(nested.caption) + "\"";
    }
    // The inner window is one that was not shown before the click.
    if (!WaitFor([&] {
          for (HWND hwnd : OtherWindows()) {
            if (std::find(shown.begin(), shown.end(), hwnd) == shown.end()) return true;
          }
          return false;
        })) {
      return step + "no window came from \"" + Narrow(nested.caption) + "\"";
    }
    DWORD_PTR unused = 0;
    // WM_NULL has no effect of its own; a reply shows that the toolbar's thread is handling
    // messages again before the windows are closed.
    if (!SendMessageTimeoutW(toolbar_, WM_NULL, 0, 0, SMTO_NORMAL, 30000, &unused)) {
      return step + "tovik does not answer";
    }
    if (std::string left = CloseOthers(); !left.empty()) return step + left;
  }
  return "";
}

std::string Soak::OpenEveryWindow(int rounds) {
  if (std::string left = CloseOthers(); !left.empty()) return "before the openings: " + left;
  for (int i = 0; i < rounds; ++i) {
    for (int button : WindowButtons()) {
      const std::string step =
          "opening " + std::to_string(i) + " of button " + std::to_string(button) + ": ";
      if (!Click(button)) return step + "no click";
      if (!WaitFor([&] { return !OtherWindows().empty(); })) return step + "no window came";
      // Once tovik's thread answers, the click's handler has shown all it shows
      // before it waits for the user (a window may bring a message box).
      DWORD_PTR unused = 0;
      if (!SendMessageTimeoutW(toolbar_, WM_NULL, 0, 0, SMTO_NORMAL, 30000, &unused)) {
        return step + "tovik does not answer";
      }
      std::vector<std::string> windows;
      for (HWND hwnd : OtherWindows()) {
        windows.push_back("\"" + Narrow(TextOf(hwnd)) + "\" (" + Narrow(ClassOf(hwnd)) + ")");
      }
      // Sorting makes the text independent of the Z order, so the same windows stacked differently
      // at a later opening still compare equal.
      std::sort(windows.begin(), windows.end());
      std::string shown;
      for (const std::string& window : windows) shown += (shown.empty() ? "" : ", ") + window;
      // emplace leaves an existing entry alone, so the first opening of a button sets the text
      // that later ones are held to. The map outlives the call: a single warm-up round also fixes
      // what a following longer run must show.
      const auto [first, added] = shown_by_button_.emplace(button, shown);
      if (!added && first->second != shown) {
        return step + shown + " came in place of " + first->second;
      }
      if (std::string left = CloseOthers(); !left.empty()) return step + left;
    }
  }
  return "";
}

}  // namespace tovik::soak
