// Another program that uses the clipboard (clip_peer.exe, beside the test).
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "platform/win32/WinApi.h"
#include "tests/windows/support/TovikDriver.h"

namespace tovik::cliptest {

// Runs clip_peer with `arguments` and collects what it writes to standard output.
inline wine::RunResult RunClipPeer(const std::wstring& arguments) {
  using wine::Narrow;
  wine::RunResult result =
      wine::RunAndCapture(wine::BinDirectory() + L"\\clip_peer.exe", arguments);
  if (!result.failure.empty())
    ADD_FAILURE() << "clip_peer " << Narrow(arguments) << ": " << result.failure;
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

// clip_peer as a plain clipboard viewer in another process, joined for the life of the
// object; it logs one "draw" line for each clipboard change that reaches it. Joined
// before tovik.exe starts, it is the viewer after tovik in the chain: tovik handles each
// change to its end (its capture included) before it passes the change on, so the n-th
// "draw" line says that tovik is done with the n-th change. That count, not a quiet
// moment, tells that nothing more is coming for earlier changes.
class PeerViewer {
 public:
  PeerViewer()
      : log_(wine::NewTempFolder(L"peer") + L"\\viewer.log"),
        quit_name_(L"tovik_peer_viewer_quit_" + std::to_wstring(GetCurrentProcessId()) + L"_" +
                   std::to_wstring(GetTickCount64())),
        quit_(CreateEventW(nullptr, TRUE, FALSE, quit_name_.c_str())) {
    process_ = wine::Process(wine::BinDirectory() + L"\\clip_peer.exe",
                             L"viewer \"" + log_ + L"\" 600 " + quit_name_);
    if (!process_.started()) {
      ADD_FAILURE() << wine::Win32Failure("cannot start clip_peer viewer", process_.start_error());
      return;
    }
    joined_ = wine::WaitFor([&] { return Lines("ready") == 1 || !process_.running(); }) &&
              Lines("ready") == 1;
    if (!joined_) ADD_FAILURE() << "clip_peer viewer did not join the chain";
  }
  ~PeerViewer() {
    SetEvent(quit_);
    if (process_.started()) process_.Wait(std::chrono::seconds(10));
    CloseHandle(quit_);
  }
  PeerViewer(const PeerViewer&) = delete;
  PeerViewer& operator=(const PeerViewer&) = delete;

  bool joined() const { return joined_; }
  // Clipboard changes that reached the peer so far.
  int draws() const { return Lines("draw"); }
  // Waits until `count` changes have reached the peer; false (with the count so far in
  // the failure) when they do not within the time.
  ::testing::AssertionResult WaitForDraws(int count) const {
    if (wine::WaitFor([&] { return draws() >= count; })) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "the peer saw " << draws() << " clipboard changes, not " << count;
  }

 private:
  int Lines(const std::string& word) const {
    const std::string text = wine::ReadFileBytes(log_);
    int count = 0;
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t end = text.find("\r\n", start);
      if (end == std::string::npos) break;  // a line still being written
      const std::string line = text.substr(start, end - start);
      count += line == word || line.rfind(word + " ", 0) == 0;
      start = end + 2;
    }
    return count;
  }

  std::wstring log_;
  std::wstring quit_name_;
  HANDLE quit_;
  wine::Process process_;
  bool joined_ = false;
};

}  // namespace tovik::cliptest
