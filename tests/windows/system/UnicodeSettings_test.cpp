// The settings file keeps every character typed into the configuration,
// through the real profile functions, and still reads an older ANSI file.
#include <gtest/gtest.h>

#include <string>

#include "platform/SettingsFile.h"
#include "platform/win32/Win32Platform.h"
#include "platform/win32/WinText.h"
#include "tests/windows/support/TovikDriver.h"

namespace tovik {
namespace {

// The fixture asks for a new temporary folder for each test. The tests write through SettingsFile,
// then check both the values read back and the raw bytes on disk. One starts with no file and
// expects UTF-16 from the start; the other starts from Windows-1252 bytes and expects a conversion
// once a value does not fit that code page. Values cross the settings interface as UTF-8.
const std::string kLukasz = "\xC5\x81ukasz";  // "Łukasz"
const std::string kWang = "\xE7\x8E\x8B";     // "王"
const std::string kBom = "\xFF\xFE";

class UnicodeSettingsTest : public ::testing::Test {
 protected:
  // Members are initialised in declaration order: file_ needs folder_, and path_ needs file_.
  std::wstring folder_ = wine::NewTempFolder(L"settings");
  std::wstring file_ = folder_ + L"\\Tovik.INI";
  std::string path_ = Narrow(file_);
};

TEST_F(UnicodeSettingsTest, NamesOutsideTheCodePageSurviveASaveAndARestart) {
  {
    Win32Platform platform;
    SettingsFile settings(platform, path_);
    ASSERT_TRUE(settings.Write("Programmer", kLukasz));
    ASSERT_TRUE(settings.Write("Other", kWang));
    EXPECT_EQ(settings.Read("Programmer", ""), kLukasz);
  }
  EXPECT_EQ(wine::ReadFileBytes(file_).substr(0, 2), kBom) << "a new file is UTF-16";
  // The first platform and settings objects are destroyed by now, so these values come from the
  // file.
  Win32Platform restarted;
  SettingsFile settings(restarted, path_);
  EXPECT_EQ(settings.Read("Programmer", ""), kLukasz);
  EXPECT_EQ(settings.Read("Other", ""), kWang);
  EXPECT_EQ(settings.Read("Missing", "default"), "default");
}

TEST_F(UnicodeSettingsTest, AnAnsiFileIsReadAndKeepsItsValuesWhenAUnicodeValueIsWritten) {
  // Byte E9 is é in code page 1252; another code page would decode it differently.
  if (GetACP() != 1252) GTEST_SKIP() << "needs the Western code page, this is " << GetACP();
  const std::string ansi =
      "[Settings]\r\nProgrammer=Ren\xE9\r\nXpos=1200\r\n[Other]\r\nKey=caf\xE9\r\n";
  wine::WriteFileBytes(file_, ansi);
  Win32Platform platform;
  SettingsFile settings(platform, path_);
  EXPECT_EQ(settings.Read("Programmer", ""), "Ren\xC3\xA9");
  // A value the code page holds leaves the file as it is.
  ASSERT_TRUE(settings.Write("Xpos", "1200"));
  EXPECT_EQ(wine::ReadFileBytes(file_), ansi);

  ASSERT_TRUE(settings.Write("Programmer", kWang));
  EXPECT_EQ(wine::ReadFileBytes(file_).substr(0, 2), kBom);
  EXPECT_EQ(settings.Read("Programmer", ""), kWang);
  EXPECT_EQ(settings.Read("Xpos", ""), "1200");
  // Key lies in a section SettingsFile does not read here, so this shows that the conversion
  // carried over the whole file.
  EXPECT_EQ(platform.GetProfileString("Other", "Key", "", path_), "caf\xC3\xA9");
  ASSERT_TRUE(settings.Write("Ypos", "300"));
  EXPECT_EQ(settings.Read("Ypos", ""), "300");
  EXPECT_EQ(settings.Read("Programmer", ""), kWang);
  EXPECT_FALSE(platform.FileExists(path_ + ".tovik-tmp"));
}

}  // namespace
}  // namespace tovik
