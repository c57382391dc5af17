// What the Wine benchmarks and the soak share: where they run from, a fresh
// settings file for the tovik.exe they start, and putting a text on the
// clipboard as another program does.
#pragma once

#include <windows.h>

#include <shlobj.h>

#include <algorithm>
#include <string>

namespace tovik::bench {

// The folder of this program (where tovik.exe and the stand-ins are built).
inline std::wstring OwnFolder() {
  wchar_t path[MAX_PATH];
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder = path;
  return folder.substr(0, folder.find_last_of(L'\\'));
}

// Settings with no IDE to start, so tovik.exe comes up alone.
inline void WriteSettingsWithoutIde() {
  wchar_t appdata[MAX_PATH];
  SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, 0, appdata);
  const std::wstring folder = std::wstring(appdata) + L"\\Tovik";
  CreateDirectoryW(folder.c_str(), nullptr);
  HANDLE file = CreateFileW((folder + L"\\Tovik.INI").c_str(), GENERIC_WRITE, 0, nullptr,
                            CREATE_ALWAYS, 0, nullptr);
  const char text[] = "[Settings]\r\nVB Path=\r\n";
  DWORD written = 0;
  WriteFile(file, text, sizeof text - 1, &written, nullptr);
  CloseHandle(file);
}

// Replaces the clipboard's contents with the text, `owner` owning it. The
// clipboard may be held by the program under test for a moment: opening it
// is retried for about a second.
inline bool PutOnClipboard(HWND owner, const std::wstring& text) {
  bool open = false;
  for (int tries = 0; tries < 1000 && !open; ++tries) {
    open = OpenClipboard(owner) != FALSE;
    if (!open) Sleep(1);
  }
  if (!open) return false;
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
  bool done = false;
  if (memory != nullptr) {
    std::copy(text.c_str(), text.c_str() + text.size() + 1,
              static_cast<wchar_t*>(GlobalLock(memory)));
    GlobalUnlock(memory);
    done = EmptyClipboard() && SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    if (!done) GlobalFree(memory);
  }
  CloseClipboard();
  return done;
}

}  // namespace tovik::bench
