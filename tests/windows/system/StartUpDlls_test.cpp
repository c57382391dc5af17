// tovik.exe shows its toolbar without loading the open-file dialog's and the
// printer's DLLs: they load at their first call (delay-load import libraries).
#include <windows.h>

#include <gtest/gtest.h>

#include <cwctype>
#include <string>
#include <vector>

#include "tests/windows/support/Modules.h"
#include "tests/windows/support/TovikDriver.h"

namespace tovik {
namespace {

TEST(StartUpDllsTest, TheStartedProgramHasNeitherTheDialogNorThePrinterDllLoaded) {
  wine::WriteSettings({{"VB Path", ""}});
  wine::Tovik tovik;
  ASSERT_NE(tovik.toolbar(), nullptr);
  const std::vector<std::wstring> modules = test::ModulesOf(tovik.process().id());
  // The snapshot is seen to work: the clipboard hook is loaded by then.
  ASSERT_TRUE(test::HasModuleNamed(modules, L"belvane.dll"));
  EXPECT_FALSE(test::HasModuleNamed(modules, L"comdlg32.dll"));
  EXPECT_FALSE(test::HasModuleNamed(modules, L"winspool.drv"));
}

}  // namespace
}  // namespace tovik
