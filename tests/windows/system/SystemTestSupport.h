// What the tests of the program's system operations share: folders, copies of
// the built programs, and waiting for a dialog of this process.
#pragma once

#include <windows.h>

#include <tlhelp32.h>

#include <algorithm>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/windows/support/TovikDriver.h"

namespace tovik::test {

// Copies a file of the bin folder; true when done.
inline bool CopyFromBin(const std::wstring& name, const std::wstring& to) {
  return CopyFileW((wine::BinDirectory() + L"\\" + name).c_str(), to.c_str(), FALSE) != 0;
}

// Ends every process whose program file lies under `folder` when it goes:
// programs that the test had started by others (the platform, tovik.exe)
// must not outlive it.
class ProgramsEndedIn {
 public:
  explicit ProgramsEndedIn(std::wstring folder) : folder_(std::move(folder) + L"\\") {}
  ~ProgramsEndedIn() {
    for (HANDLE process : Running()) {
      TerminateProcess(process, 1);
      WaitForSingleObject(process, 10000);
      CloseHandle(process);
    }
  }
  ProgramsEndedIn(const ProgramsEndedIn&) = delete;
  ProgramsEndedIn& operator=(const ProgramsEndedIn&) = delete;

 private:
  std::vector<HANDLE> Running() const {
    std::vector<HANDLE> found;
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return found;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more;
         more = Process32NextW(snapshot, &entry)) {
      const HANDLE process =
          OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE,
                      entry.th32ProcessID);
      if (process == nullptr) continue;
      wchar_t image[MAX_PATH] = {};
      DWORD size = MAX_PATH;
      if (QueryFullProcessImageNameW(process, 0, image, &size) &&
          CompareStringOrdinal(image, static_cast<int>(std::min<std::size_t>(size, folder_.size())),
                               folder_.c_str(), static_cast<int>(folder_.size()),
                               TRUE) == CSTR_EQUAL) {
        found.push_back(process);
      } else {
        CloseHandle(process);
      }
    }
    CloseHandle(snapshot);
    return found;
  }

  std::wstring folder_;
};

// Answers the next visible dialog of this process titled `title`, from
// another thread, while this one shows it.
inline std::thread AnswerDialog(const std::wstring& title, std::function<void(HWND)> answer) {
  return std::thread([title, answer] {
    HWND dialog = nullptr;
    wine::WaitFor([&] {
      dialog = nullptr;
      for (HWND hwnd : wine::WindowsOf(GetCurrentProcessId(), L"#32770")) {
        if (wine::WindowTextOf(hwnd) == title) dialog = hwnd;
      }
      return dialog != nullptr;
    });
    if (dialog != nullptr) answer(dialog);
  });
}

}  // namespace tovik::test
