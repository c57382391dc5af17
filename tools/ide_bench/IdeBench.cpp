// ide_bench: "Save File" (Alt+F, S) through the real tovik.exe, from the click on its
// toolbar button until the stand-in IDE has run the command, against doing the same by
// hand: bringing the stand-in forward, waiting until it is in front, and sending the
// same keys with one bare SendInput until the stand-in has run the command.
//
//   ide_bench [RUNS]     default 15
//
// Before every run a window of this program is put in front, so both sides start with
// the IDE behind. Prints the medians; lines that begin with "ROW" are for
// tools/bench.sh's table. It judges nothing.
#include <windows.h>

#include <shlobj.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/windows/support/ThreadWindow.h"
#include "tools/bench_support/BenchSupport.h"

#include "tools/stand_in_ide/StandInLog.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kClipBoxId = 120;
constexpr int kSaveFileButtonId = 105;  // the sixth button; ids count from 100
constexpr auto kBound = std::chrono::milliseconds(30000);
// A bare run whose keys have not been carried out after this long is voided.
constexpr auto kBareBound = std::chrono::milliseconds(3000);
constexpr int kBareAttempts = 3;

using tovik::bench::OwnFolder;

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds bound = kBound) {
  const auto start = Clock::now();
  while (!condition()) {
    if (Clock::now() - start > bound) return false;
    Sleep(0);
  }
  return true;
}

class Program {
 public:
  Program(const std::wstring& exe, const std::wstring& arguments) {
    std::wstring command = L"\"" + exe + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (!CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        OwnFolder().c_str(), &startup, &info_)) {
      std::fprintf(stderr, "ide_bench: cannot start %ls (error %lu)\n", exe.c_str(),
                   GetLastError());
    }
  }
  ~Program() {
    if (info_.hProcess == nullptr) return;
    TerminateProcess(info_.hProcess, 0);
    WaitForSingleObject(info_.hProcess, 10000);
    CloseHandle(info_.hThread);
    CloseHandle(info_.hProcess);
  }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;
  DWORD id() const { return info_.dwProcessId; }

 private:
  PROCESS_INFORMATION info_{};
};

// Whether `window` is the active window of its thread.
bool ActiveOf(HWND window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  return GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) &&
         info.hwndActive == window;
}

HWND ToolbarOf(DWORD process_id) {
  HWND toolbar = nullptr;
  while ((toolbar = FindWindowExW(nullptr, toolbar, L"TovikForm", nullptr)) != nullptr) {
    DWORD owner = 0;
    GetWindowThreadProcessId(toolbar, &owner);
    if (owner == process_id && IsWindowVisible(toolbar) &&
        GetDlgItem(toolbar, kClipBoxId) != nullptr) {
      return toolbar;
    }
  }
  return nullptr;
}

// How many times the stand-in has run Save File, from its log.
int SaveFileCount(const std::wstring& log) {
  const auto events = tovik::standin::ReadLog(std::filesystem::path(log));
  if (!events) return 0;
  return static_cast<int>(std::count_if(events->begin(), events->end(), [](const auto& e) {
    return e.kind == "command" && e.value == "SaveFile";
  }));
}

INPUT MouseAt(POINT point, DWORD flags) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dx = MulDiv(point.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
  input.mi.dy = MulDiv(point.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
  input.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  return input;
}

POINT Centre(HWND control) {
  RECT r{};
  GetWindowRect(control, &r);
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// Puts the pointer on the control, untimed, so the click is a click and no more.
bool PointAt(HWND control) {
  INPUT move = MouseAt(Centre(control), 0);
  SendInput(1, &move, sizeof(INPUT));
  return WaitUntil([&] { return WindowFromPoint(Centre(control)) == control; });
}

void Click(HWND control) {
  const POINT centre = Centre(control);
  INPUT inputs[2] = {MouseAt(centre, MOUSEEVENTF_LEFTDOWN), MouseAt(centre, MOUSEEVENTF_LEFTUP)};
  SendInput(2, inputs, sizeof(INPUT));
}

INPUT Key(WORD vk, bool up) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = vk;
  input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
  input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  return input;
}

// A window of this program, put in front before every run. It has a thread of its
// own that keeps taking its messages, so that its giving up the foreground never
// waits for this program's main thread.
class FrontWindow {
 public:
  bool BringFront() const {
    SetForegroundWindow(window_.window());
    return WaitUntil([&] { return GetForegroundWindow() == window_.window(); });
  }

 private:
  tovik::wine::ThreadWindow window_{L"TovikIdeBenchFront", L"ide_bench", 800, 600};
};

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const int runs = argc > 1 ? std::max(1, _wtoi(argv[1])) : 15;
  tovik::bench::WriteSettingsWithoutIde();
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  const std::wstring log = std::wstring(temp) + L"ide_bench.log";
  DeleteFileW(log.c_str());
  const std::wstring title = L"Microsoft Visual Basic [design]";

  Program ide(OwnFolder() + L"\\standin_ide.exe",
              L"--log \"" + log + L"\" --title \"" + title + L"\"");
  HWND ide_window = nullptr;
  WaitUntil(
      [&] { return (ide_window = FindWindowW(L"wndclass_desked_gsk", title.c_str())) != nullptr; });
  Program tovik(OwnFolder() + L"\\tovik.exe", L"");
  HWND toolbar = nullptr;
  WaitUntil([&] { return (toolbar = ToolbarOf(tovik.id())) != nullptr; });
  if (ide_window == nullptr || toolbar == nullptr) {
    std::fprintf(stderr, "ide_bench: the stand-in IDE or tovik's toolbar did not appear\n");
    return 1;
  }
  const HWND button = GetDlgItem(toolbar, kSaveFileButtonId);
  const FrontWindow front;

  std::vector<double> tovik_ms, bare_ms;
  int lost = 0;
  for (int i = -1; i < runs; ++i) {
    // Tovik: the click on Save File until the stand-in has run it.
    if (!front.BringFront()) {
      std::fprintf(stderr, "ide_bench: this program's window did not come in front\n");
      break;
    }
    if (!PointAt(button)) {
      std::fprintf(stderr, "ide_bench: the pointer did not reach the Save File button\n");
      break;
    }
    int before = SaveFileCount(log);
    auto start = Clock::now();
    Click(button);
    if (!WaitUntil([&] { return SaveFileCount(log) > before; })) {
      std::fprintf(stderr, "ide_bench: tovik's Save File did not reach the stand-in IDE\n");
      break;
    }
    const double t = MsSince(start);
    // Untimed: tovik's command ends when the stand-in has taken its last,
    // swallowed key, which comes after the command. Its thread answers only
    // once that wait is over; until then the stand-in is still busy with tovik's
    // keys, and the bare run below would wait behind them.
    DWORD_PTR ignored = 0;
    if (!SendMessageTimeoutW(toolbar, WM_NULL, 0, 0, SMTO_NORMAL, 30000, &ignored)) {
      std::fprintf(stderr, "ide_bench: tovik did not finish its Save File\n");
      break;
    }

    // By hand: the stand-in brought forward, then the same keys in one SendInput. In
    // front means the foreground window and the active window of the stand-in's thread.
    // Keys that still went astray (Wine moves the focus a moment after the foreground)
    // void the run, which is made again.
    double b = -1;
    for (int attempt = 0; attempt < kBareAttempts && b < 0; ++attempt) {
      if (!front.BringFront()) break;
      before = SaveFileCount(log);
      start = Clock::now();
      SetForegroundWindow(ide_window);
      if (!WaitUntil([&] { return GetForegroundWindow() == ide_window && ActiveOf(ide_window); })) {
        break;
      }
      INPUT keys[6] = {Key(VK_MENU, false), Key('F', false), Key('F', true),
                       Key(VK_MENU, true),  Key('S', false), Key('S', true)};
      SendInput(6, keys, sizeof(INPUT));
      if (WaitUntil([&] { return SaveFileCount(log) > before; }, kBareBound)) {
        b = MsSince(start);
      } else {
        ++lost;
        Sleep(1000);  // untimed: what arrives late lands before the next attempt counts
      }
    }
    if (b < 0) {
      std::fprintf(stderr, "ide_bench: the bare keys did not reach the stand-in IDE\n");
      break;
    }
    if (i < 0) continue;  // the first run of each loads what a first run loads
    tovik_ms.push_back(t);
    bare_ms.push_back(b);
  }
  if (static_cast<int>(tovik_ms.size()) != runs) {
    std::fprintf(stderr, "ide_bench: stopped after %zu of %d runs\n", tovik_ms.size(), runs);
    return 1;
  }
  std::printf(
      "Save File until the IDE has run it, median of %d: tovik %.2f ms, by hand %.2f ms "
      "(%d bare runs voided)\n",
      runs, Median(tovik_ms), Median(bare_ms), lost);
  std::printf(
      "ROW\tIDE command from the click until carried out (ms)\t%.3f\tIDE forward + one "
      "bare SendInput\t%.3f\n",
      Median(tovik_ms), Median(bare_ms));
  return 0;
}
