// tovik.exe loads its DLLs from its own folder only: a BELVANE.DLL in the
// current directory is never taken for the missing one beside the program.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cwctype>
#include <string>
#include <vector>

#include "tests/windows/support/Modules.h"
#include "tests/windows/support/TovikDriver.h"
#include "tests/windows/system/SystemTestSupport.h"

namespace tovik {
namespace {

// The program's own folder, made of copies of tovik.exe and TOVIKKEY.DLL,
// and a current directory of its own for it.
class DllSearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    wine::WriteSettings({{"VB Path", ""}});  // no IDE started beside it
    ASSERT_TRUE(test::CopyFromBin(L"tovik.exe", app_ + L"\\tovik.exe"));
    ASSERT_TRUE(test::CopyFromBin(L"TOVIKKEY.DLL", app_ + L"\\TOVIKKEY.DLL"));
  }
  // Starts the copy with `work_` as its current directory and waits until it
  // shows its toolbar or a message box.
  wine::Process Start() {
    wine::Process tovik(app_ + L"\\tovik.exe", L"", work_);
    wine::WaitFor([&] {
      return !wine::WindowsOf(tovik.id(), L"TovikForm").empty() ||
             wine::FindMessageBox(tovik.id()).has_value();
    });
    return tovik;
  }

  std::wstring app_ = wine::NewTempFolder(L"app");
  std::wstring work_ = wine::NewTempFolder(L"work");
};

TEST_F(DllSearchTest, APlantedBelvaneInTheCurrentDirectoryIsNotLoaded) {
  ASSERT_TRUE(test::CopyFromBin(L"BELVANE.DLL", work_ + L"\\BELVANE.DLL"));
  wine::Process tovik = Start();
  ASSERT_TRUE(tovik.started());
  const std::optional<wine::MessageBoxWindow> box = wine::FindMessageBox(tovik.id());
  ASSERT_TRUE(box.has_value()) << "the copy in the current directory was taken";
  EXPECT_NE(box->text.find(L"BELVANE.DLL could not be loaded"), std::wstring::npos);
  EXPECT_FALSE(test::HasModuleNamed(test::ModulesOf(tovik.id()), L"belvane.dll"));
  box->Press();
}

TEST_F(DllSearchTest, TheDllsBesideTheProgramAreLoadedFromThere) {
  ASSERT_TRUE(test::CopyFromBin(L"BELVANE.DLL", app_ + L"\\BELVANE.DLL"));
  wine::Process tovik = Start();
  ASSERT_TRUE(tovik.started());
  // The message about a missing DLL would come before the toolbar is shown.
  ASSERT_FALSE(wine::WindowsOf(tovik.id(), L"TovikForm").empty());
  EXPECT_FALSE(wine::FindMessageBox(tovik.id()).has_value());
  const std::vector<std::wstring> modules = test::ModulesOf(tovik.id());
  std::wstring beside = app_ + L"\\belvane.dll";
  for (wchar_t& c : beside) c = static_cast<wchar_t>(std::towlower(c));
  EXPECT_NE(std::find(modules.begin(), modules.end(), beside), modules.end());
}

}  // namespace
}  // namespace tovik
