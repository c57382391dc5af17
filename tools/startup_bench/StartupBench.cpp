// startup_bench: the real tovik.exe's start-up, from CreateProcess until its toolbar is
// visible, against notepad.exe from the same Wine prefix until its window is visible.
//
//   startup_bench [RUNS]     default 11
//
// Starts each program in turn RUNS times (after one unmeasured start of each, which
// loads what the first start of a program loads), ends it, and prints the medians.
// Lines that begin with "ROW" are for tools/bench.sh's table. It judges nothing.
#include <windows.h>

#include <shlobj.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "tools/bench_support/BenchSupport.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kClipBoxId = 120;

using tovik::bench::OwnFolder;

// A visible top-level window of `process_id` for which `wanted` holds.
bool HasVisibleWindow(DWORD process_id, const std::function<bool(HWND)>& wanted) {
  struct Search {
    DWORD process_id;
    const std::function<bool(HWND)>* wanted;
    bool found;
  } search{process_id, &wanted, false};
  EnumWindows(
      [](HWND window, LPARAM param) -> BOOL {
        auto* s = reinterpret_cast<Search*>(param);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner == s->process_id && IsWindowVisible(window) && (*s->wanted)(window)) {
          s->found = true;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Milliseconds from starting `command` until it shows a window `wanted` accepts, or
// a negative figure when none came within a minute. The program is ended again.
double StartMs(const std::wstring& exe, const std::wstring& folder,
               const std::function<bool(HWND)>& wanted) {
  std::wstring command = L"\"" + exe + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  const auto start = Clock::now();
  if (!CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      folder.c_str(), &startup, &process)) {
    std::fprintf(stderr, "startup_bench: cannot start %ls (error %lu)\n", exe.c_str(),
                 GetLastError());
    return -1;
  }
  double ms = -1;
  while (Clock::now() - start < std::chrono::minutes(1)) {
    if (HasVisibleWindow(process.dwProcessId, wanted)) {
      ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      break;
    }
    Sleep(0);
  }
  TerminateProcess(process.hProcess, 0);
  WaitForSingleObject(process.hProcess, 10000);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return ms;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const int runs = argc > 1 ? std::max(1, _wtoi(argv[1])) : 11;
  tovik::bench::WriteSettingsWithoutIde();
  const std::wstring tovik = OwnFolder() + L"\\tovik.exe";
  wchar_t system[MAX_PATH];
  GetSystemDirectoryW(system, MAX_PATH);
  const std::wstring notepad = std::wstring(system) + L"\\notepad.exe";
  const auto toolbar = [](HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return std::wstring(name) == L"TovikForm" && GetDlgItem(window, kClipBoxId) != nullptr;
  };
  const auto any = [](HWND) { return true; };

  std::vector<double> tovik_ms, notepad_ms;
  for (int i = -1; i < runs; ++i) {
    const double t = StartMs(tovik, OwnFolder(), toolbar);
    const double n = StartMs(notepad, system, any);
    if (t < 0 || n < 0) {
      std::fprintf(stderr, "startup_bench: a window did not appear within a minute\n");
      return 1;
    }
    if (i < 0) continue;
    tovik_ms.push_back(t);
    notepad_ms.push_back(n);
  }
  std::printf("start-up until visible, median of %d: tovik.exe %.1f ms, notepad.exe %.1f ms\n",
              runs, Median(tovik_ms), Median(notepad_ms));
  std::printf(
      "ROW\tstart-up under Wine until visible (ms)\t%.2f\tnotepad.exe until visible\t%.2f\n",
      Median(tovik_ms), Median(notepad_ms));
  return 0;
}
