// Another program that uses the clipboard (clip_peer.exe, beside the test).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/win32/WinApi.h"
#include "tests/windows/support/TovikDriver.h"

namespace tovik::cliptest {

// Runs clip_peer with `arguments` and collects what it writes to standard output.
inline wine::RunResult RunClipPeer(const std::wstring& arguments) {
  wine::RunResult result =
      wine::RunAndCapture(wine::BinDirectory() + L"\\clip_peer.exe", arguments);
  if (result.exit_code == static_cast<DWORD>(-1)) ADD_FAILURE() << "cannot start clip_peer";
  return result;
}

// Puts a UTF-8 text on the clipboard from another process.
inline void CopyInAnotherProgram(const std::string& text) {
  wchar_t dir[MAX_PATH];
  GetTempPathW(MAX_PATH, dir);
  const std::wstring path = std::wstring(dir) + L"tovik_clip_text.txt";
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  CloseHandle(file);
  ASSERT_EQ(RunClipPeer(L"setfile \"" + path + L"\"").exit_code, 0u);
}

}  // namespace tovik::cliptest
