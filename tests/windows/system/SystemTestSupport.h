// What the tests of the program's system operations share: folders, copies of
// the built programs, and waiting for a dialog of this process.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <thread>

#include "tests/windows/support/TovikDriver.h"

namespace tovik::test {

// Copies a file of the bin folder; true when done.
inline bool CopyFromBin(const std::wstring& name, const std::wstring& to) {
  return CopyFileW((wine::BinDirectory() + L"\\" + name).c_str(), to.c_str(), FALSE) != 0;
}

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
