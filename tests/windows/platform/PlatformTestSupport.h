// Helpers of the Win32 platform tests: folders, child processes and the
// stand-in design environment.
#pragma once

#include <windows.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "platform/win32/UniqueHandle.h"
#include "platform/win32/WinText.h"
#include "tests/windows/support/TovikDriver.h"
#include "tools/stand_in_ide/StandInLog.h"

namespace tovik::test {

// Gives the platform tests scratch folders, polling and child programs found next to the running
// test executable. StandInIde starts its program with a log file in a fresh folder, and that log
// is how the program reports back: the constructor polls it for a "ready" event and takes the
// window handle from that event's value. Events() reads the same log again on each call, so tests
// can compare it before and after an action. The process handle answers whether the program still
// runs and lets the destructor end it.
inline std::wstring BinDirectory() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  return std::filesystem::path(path).parent_path().wstring();
}

// A new empty folder under the temporary directory.
inline std::filesystem::path NewFolder(const std::string& name) {
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  // For example, "standin" in process 1234 at tick 5000 gives tovik-standin-1234-5000.
  std::filesystem::path folder =
      std::filesystem::path(temp) /
      (L"tovik-" + Widen(name) + L"-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
       std::to_wstring(GetTickCount64()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

inline std::string ToUtf8(const std::filesystem::path& path) {
  return Narrow(path.wstring());
}

inline bool WaitFor(const std::function<bool()>& condition,
                    std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // The condition is tested before the clock, so it runs at least once even with a zero timeout,
  // and once more after a sleep that crosses the deadline.
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

using wine::RunResult;

// Runs a program of the bin folder to its end and collects its standard output.
inline RunResult RunAndCapture(const std::wstring& exe, const std::wstring& arguments) {
  return wine::RunAndCapture(BinDirectory() + L"\\" + exe, arguments);
}

// The stand-in design environment, started with its own log and ended again.
class StandInIde {
 public:
  explicit StandInIde(const std::wstring& title = L"") : log_(NewFolder("standin") / L"ide.log") {
    std::wstring line =
        L"\"" + BinDirectory() + L"\\standin_ide.exe\" --log \"" + log_.wstring() + L"\"";
    if (!title.empty()) line += L" --title \"" + title + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // CreateProcessW may write to its command line, so it gets the string's own mutable buffer.
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
      ADD_FAILURE() << wine::Win32Failure("cannot start standin_ide.exe", GetLastError());
      // process_ stays empty and window_ stays 0, so running() is false and the destructor does
      // nothing.
      return;
    }
    process_.reset(process.hProcess);
    CloseHandle(process.hThread);
    // An early exit also ends the wait, so a failed start does not use up the full 20 seconds.
    WaitFor([&] { return !standin::OfKind(Events(), "ready").empty() || !running(); });
    const auto ready = standin::OfKind(Events(), "ready");
    // The value is read as hexadecimal: "1A2B" becomes 6699.
    if (!ready.empty()) window_ = std::stoull(ready[0].value, nullptr, 16);
  }

  ~StandInIde() {
    if (!process_ || !running()) return;
    PostMessageW(reinterpret_cast<HWND>(window_), WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process_.get(), 5000) != WAIT_OBJECT_0) {
      TerminateProcess(process_.get(), 1);
      // TerminateProcess only starts the termination, so wait again for the process to be gone.
      WaitForSingleObject(process_.get(), 5000);
    }
  }
  StandInIde(const StandInIde&) = delete;
  StandInIde& operator=(const StandInIde&) = delete;

  // 0 when the stand-in did not come up.
  std::uintptr_t window() const { return window_; }
  bool running() const {
    // A zero timeout only polls: WAIT_TIMEOUT means the process has not ended.
    return process_ && WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT;
  }
  bool WaitForExit(DWORD ms) const {
    return process_ && WaitForSingleObject(process_.get(), ms) == WAIT_OBJECT_0;
  }
  std::vector<standin::Event> Events() const {
    // A log that yields no value counts as no events, so polling can begin before the first entry.
    return standin::ReadLog(log_).value_or(std::vector<standin::Event>{});
  }

 private:
  std::filesystem::path log_;
  UniqueHandle process_;
  std::uintptr_t window_ = 0;
};

}  // namespace tovik::test
