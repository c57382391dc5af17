// capture_bench: times the real tovik.exe capturing clipboard changes made by another
// process (this one), with the history at several sizes, and measures what a history of
// large texts costs in memory.
//
//   capture_bench [SIZE...]     default sizes 10 1000 10000
//
// Starts tovik.exe (beside this program) with empty settings, copies texts until the
// clip box holds SIZE - 1 entries, then times 20 further captures, each from the copy
// until the clip box lists the new entry (CB_GETCOUNT), and prints the median, the
// fastest and the slowest. A size whose filling takes longer than ten minutes is
// reported as not reached. Then it starts tovik.exe afresh, copies 10,000 texts of
// 24 KB and prints how much the process's private memory grew against the texts' size.
// Lines that begin with "ROW" are for tools/bench.sh's table. It judges nothing.
#include <windows.h>

#include <psapi.h>
#include <shlobj.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/bench_support/BenchSupport.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kClipBoxId = 120;
constexpr int kTimedCaptures = 20;
constexpr auto kFillBudget = std::chrono::minutes(10);
constexpr int kLargeTexts = 10000;
constexpr std::size_t kLargeChars = 24576;

using tovik::bench::OwnFolder;

// A window of this process owns what it puts on the clipboard.
class Copier {
 public:
  Copier()
      : window_(CreateWindowExW(0, L"STATIC", L"capture_bench", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                nullptr, GetModuleHandleW(nullptr), nullptr)) {}
  ~Copier() { DestroyWindow(window_); }

  bool Copy(const std::wstring& text) { return tovik::bench::PutOnClipboard(window_, text); }

 private:
  HWND window_;
};

int Count(HWND clip_box) {
  DWORD_PTR count = 0;
  if (!SendMessageTimeoutW(clip_box, CB_GETCOUNT, 0, 0, SMTO_NORMAL, 60000, &count)) return -1;
  return static_cast<int>(count);
}

// Copies a text and waits until the clip box holds one entry more; the time that took,
// or a negative time when the entry did not come within a minute.
double CaptureMs(Copier& copier, HWND clip_box, const std::wstring& text) {
  const int before = Count(clip_box);
  const auto start = Clock::now();
  if (!copier.Copy(text)) return -1;
  while (Count(clip_box) <= before) {
    if (Clock::now() - start > std::chrono::minutes(1)) return -1;
    Sleep(0);
  }
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double CaptureMs(Copier& copier, HWND clip_box, int serial) {
  return CaptureMs(copier, clip_box, L"capture " + std::to_wstring(serial) + L"\r\nsecond line");
}

// A started tovik.exe and its clip box (null when it did not appear).
struct Tovik {
  PROCESS_INFORMATION process{};
  HWND clip_box = nullptr;

  Tovik() {
    const std::wstring exe = OwnFolder() + L"\\tovik.exe";
    std::wstring command = L"\"" + exe + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (!CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        OwnFolder().c_str(), &startup, &process)) {
      std::fprintf(stderr, "capture_bench: cannot start tovik.exe (error %lu)\n", GetLastError());
      return;
    }
    for (int tries = 0; tries < 3000 && clip_box == nullptr; ++tries) {
      HWND toolbar = nullptr;
      while ((toolbar = FindWindowExW(nullptr, toolbar, L"TovikForm", nullptr)) != nullptr) {
        DWORD owner = 0;
        GetWindowThreadProcessId(toolbar, &owner);
        if (owner == process.dwProcessId && IsWindowVisible(toolbar) &&
            GetDlgItem(toolbar, kClipBoxId) != nullptr) {
          clip_box = GetDlgItem(toolbar, kClipBoxId);
          break;
        }
      }
      if (clip_box == nullptr) Sleep(10);
    }
    if (clip_box == nullptr)
      std::fprintf(stderr, "capture_bench: tovik's clip box did not appear\n");
  }
  ~Tovik() {
    if (process.hProcess == nullptr) return;
    TerminateProcess(process.hProcess, 0);
    WaitForSingleObject(process.hProcess, 10000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  Tovik(const Tovik&) = delete;
  Tovik& operator=(const Tovik&) = delete;

  // The process's committed private bytes, or 0 when they cannot be read.
  double PrivateBytes() const {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(process.hProcess, &counters, sizeof counters)) {
      return 0;
    }
    // Wine fills PagefileUsage (the committed private memory) for another process, and
    // leaves PrivateUsage 0.
    return static_cast<double>(counters.PagefileUsage);
  }
};

// Fills a fresh tovik.exe with large texts and prints its memory growth against
// the texts' size; false when a capture did not arrive.
bool MeasureLargeHistory(Copier& copier) {
  Tovik tovik;
  if (tovik.clip_box == nullptr) return false;
  // One capture first, so that what the first capture sets up is not counted.
  if (CaptureMs(copier, tovik.clip_box, 0) < 0) return false;
  const double before = tovik.PrivateBytes();
  for (int i = 0; i < kLargeTexts; ++i) {
    std::wstring text = L"large " + std::to_wstring(i) + L"\r\n";
    text.resize(kLargeChars, L'x');
    if (CaptureMs(copier, tovik.clip_box, text) < 0) return false;
  }
  const double grown = tovik.PrivateBytes() - before;
  const double payload = static_cast<double>(kLargeTexts) * kLargeChars;
  std::printf(
      "history of %d texts of %zu characters: private memory grew by %.1f MB, "
      "the texts are %.1f MB\n",
      kLargeTexts, kLargeChars, grown / 1e6, payload / 1e6);
  std::printf("ROW\tmemory of 10,000 texts of 24 KB (MB)\t%.1f\tthe payload's size\t%.1f\n",
              grown / 1e6, payload / 1e6);
  std::fflush(stdout);
  return true;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  std::vector<int> sizes;
  for (int i = 1; i < argc; ++i) sizes.push_back(_wtoi(argv[i]));
  if (sizes.empty()) sizes = {10, 1000, 10000};
  std::sort(sizes.begin(), sizes.end());

  tovik::bench::WriteSettingsWithoutIde();
  int status = 0;
  Copier copier;
  {
    Tovik tovik;
    if (tovik.clip_box == nullptr) return 1;
    const HWND clip_box = tovik.clip_box;
    int serial = 0;
    double at_ten = 0;
    std::printf("%10s %14s %10s %10s\n", "entries", "median ms", "min ms", "max ms");
    for (int size : sizes) {
      const auto fill_start = Clock::now();
      bool reached = true;
      while (Count(clip_box) < size - 1) {
        if (CaptureMs(copier, clip_box, ++serial) < 0 || Clock::now() - fill_start > kFillBudget) {
          reached = false;
          break;
        }
      }
      if (!reached) {
        std::printf("%10d not reached: %d entries after %.0f s\n", size, Count(clip_box),
                    std::chrono::duration<double>(Clock::now() - fill_start).count());
        std::fflush(stdout);
        break;
      }
      std::vector<double> times;
      for (int i = 0; i < kTimedCaptures; ++i) {
        const double ms = CaptureMs(copier, clip_box, ++serial);
        if (ms < 0) break;
        times.push_back(ms);
      }
      if (times.size() != kTimedCaptures) {
        std::printf("%10d a capture did not arrive within a minute\n", size);
        status = 1;
        break;
      }
      std::sort(times.begin(), times.end());
      const double median = times[times.size() / 2];
      if (at_ten == 0) at_ten = median;
      std::printf("%10d %14.2f %10.2f %10.2f\n", size, median, times.front(), times.back());
      std::printf(
          "ROW\tclipboard capture, %d entries (ms)\t%.3f\tone capture at %d entries\t%.3f\n", size,
          median, sizes.front(), at_ten);
      std::fflush(stdout);
    }
  }
  if (status == 0 && !MeasureLargeHistory(copier)) {
    std::printf("the history of large texts could not be filled\n");
    status = 1;
  }
  return status;
}
