// The modules loaded in a process, for tests of what the program loads and from where.
#pragma once

#include <windows.h>

#include <tlhelp32.h>

#include <cwctype>
#include <string>
#include <vector>

namespace tovik::test {

// Full paths of the modules loaded in a process, lower case.
inline std::vector<std::wstring> ModulesOf(DWORD process_id) {
  std::vector<std::wstring> modules;
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, process_id);
  if (snapshot == INVALID_HANDLE_VALUE) return modules;
  MODULEENTRY32W entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Module32FirstW(snapshot, &entry); more; more = Module32NextW(snapshot, &entry)) {
    std::wstring path = entry.szExePath;
    for (wchar_t& c : path) c = static_cast<wchar_t>(std::towlower(c));
    modules.push_back(path);
  }
  CloseHandle(snapshot);
  return modules;
}

// True when one of the modules has the file name `name` (lower case).
inline bool HasModuleNamed(const std::vector<std::wstring>& modules, const std::wstring& name) {
  for (const std::wstring& module : modules) {
    if (module.substr(module.find_last_of(L'\\') + 1) == name) return true;
  }
  return false;
}

}  // namespace tovik::test
