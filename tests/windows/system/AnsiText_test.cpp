// A text that the ANSI code page cannot hold is never written in part or
// with replaced characters: the write fails and the old file stays.
#include <gtest/gtest.h>

#include <string>

#include "platform/Files.h"
#include "platform/win32/Win32Platform.h"
#include "platform/win32/WinText.h"
#include "tests/windows/support/TovikDriver.h"

namespace tovik {
namespace {

TEST(AnsiTextTest, ATextOutsideTheCodePageFailsAndLeavesTheFileAsItWas) {
  if (GetACP() != 1252) GTEST_SKIP() << "needs the Western code page, this is " << GetACP();
  Win32Platform platform;
  const std::wstring file = wine::NewTempFolder(L"ansi") + L"\\tovik.log";
  const std::string path = Narrow(file);
  const std::string old_content = "\"Project\",\"12-24-2026\",\"09:00\",\"10:00\",\"01:00\"\r\n";
  wine::WriteFileBytes(file, old_content);
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"full-width quote",
       "a\xEF\xBC\x82"
       "b"},  // would best-fit to a plain quote
      {"check mark", "\xE2\x9C\x93"},
      {"not UTF-8", "\xFF\xFE"},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(platform.FitsCodePage(c.text)) << c.name;
    EXPECT_FALSE(platform.WriteTextFile(path, c.text)) << c.name;
    EXPECT_EQ(wine::ReadFileBytes(file), old_content) << c.name;
    EXPECT_FALSE(SaveFileWhole(platform, path, c.text)) << c.name;
    EXPECT_EQ(wine::ReadFileBytes(file), old_content) << c.name;
    EXPECT_FALSE(platform.FileExists(SaveTemporaryPath(path))) << c.name;
  }
  EXPECT_TRUE(platform.FitsCodePage("a\"b"));
  EXPECT_TRUE(platform.WriteTextFile(path, "a\"b"));
  EXPECT_EQ(wine::ReadFileBytes(file), "a\"b");
}

}  // namespace
}  // namespace tovik
