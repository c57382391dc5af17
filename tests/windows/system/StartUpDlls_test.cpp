// tovik.exe shows its toolbar without loading the open-file dialog's and the
// printer's DLLs: they load at their first call (delay-load import libraries).
#include <windows.h>

#include <gtest/gtest.h>
#include <tlhelp32.h>

#include <cwctype>
#include <string>
#include <vector>

#include "tests/windows/support/TovikDriver.h"

namespace tovik {
namespace {

// File names of the modules loaded in a process, lower case.
std::vector<std::wstring> ModuleNamesOf(DWORD process_id) {
  std::vector<std::wstring> names;
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, process_id);
  if (snapshot == INVALID_HANDLE_VALUE) return names;
  MODULEENTRY32W entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Module32FirstW(snapshot, &entry); more; more = Module32NextW(snapshot, &entry)) {
    std::wstring name = entry.szModule;
    for (wchar_t& c : name) c = static_cast<wchar_t>(std::towlower(c));
    names.push_back(name);
  }
  CloseHandle(snapshot);
  return names;
}

bool Has(const std::vector<std::wstring>& names, const std::wstring& name) {
  for (const std::wstring& n : names) {
    if (n == name) return true;
  }
  return false;
}

TEST(StartUpDllsTest, TheStartedProgramHasNeitherTheDialogNorThePrinterDllLoaded) {
  wine::WriteSettings({{"VB Path", ""}});
  wine::Tovik tovik;
  ASSERT_NE(tovik.toolbar(), nullptr);
  const std::vector<std::wstring> modules = ModuleNamesOf(tovik.process().id());
  // The snapshot is seen to work: the clipboard hook is loaded by then.
  ASSERT_TRUE(Has(modules, L"belvane.dll"));
  EXPECT_FALSE(Has(modules, L"comdlg32.dll"));
  EXPECT_FALSE(Has(modules, L"winspool.drv"));
}

}  // namespace
}  // namespace tovik
