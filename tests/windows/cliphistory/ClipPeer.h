// Another program that uses the clipboard (clip_peer.exe, beside the test).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/win32/WinApi.h"

namespace tovik::cliptest {

// Starts clip_peer.exe from the directory of the running test binary and hands back its exit code
// and captured output. A text to be copied first goes into a temporary file, whose path is then
// passed to that same launcher. Both calls block until the peer's output ends, and failures are
// reported through GoogleTest.
inline std::wstring BinPath(const std::wstring& name) {
  wchar_t path[MAX_PATH];
  DWORD size = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring dir(path, size);
  return dir.substr(0, dir.find_last_of(L"\\/") + 1) + name;
}

struct PeerResult {
  // Stays at 0xFFFFFFFF when the pipe or the process cannot be created, so a failed start never
  // passes for exit code 0.
  DWORD exit_code = static_cast<DWORD>(-1);
  std::string output;
};

// Runs clip_peer with `arguments` and collects what it writes to standard output.
inline PeerResult RunClipPeer(const std::wstring& arguments) {
  PeerResult result;
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE read_end = nullptr;
  HANDLE write_end = nullptr;
  if (!CreatePipe(&read_end, &write_end, &inherit, 0)) return result;
  // The child must inherit only the write end.
  SetHandleInformation(read_end, HANDLE_FLAG_INHERIT, 0);
  std::wstring program = BinPath(L"clip_peer.exe");
  std::wstring command = L"\"" + program + L"\" " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = write_end;
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  PROCESS_INFORMATION process{};
  const bool started = CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, TRUE, 0,
                                      nullptr, nullptr, &startup, &process);
  // While this copy stays open, the read loop below would never see the end of the pipe.
  CloseHandle(write_end);
  if (!started) {
    ADD_FAILURE() << "cannot start clip_peer: error " << GetLastError();
    CloseHandle(read_end);
    return result;
  }
  char buffer[4096];
  DWORD got = 0;
  // Drained before the wait, because a peer blocked on a full pipe could not exit.
  while (ReadFile(read_end, buffer, sizeof buffer, &got, nullptr) && got > 0) {
    result.output.append(buffer, got);
  }
  WaitForSingleObject(process.hProcess, 20000);
  GetExitCodeProcess(process.hProcess, &result.exit_code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  CloseHandle(read_end);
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
  // Opened with share mode 0, so the peer can read the file only after this.
  CloseHandle(file);
  ASSERT_EQ(RunClipPeer(L"setfile \"" + path + L"\"").exit_code, 0u);
}

}  // namespace tovik::cliptest
