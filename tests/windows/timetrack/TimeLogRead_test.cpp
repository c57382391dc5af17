// The time log reads its file into a buffer it keeps, and the reports read it
// a part at a time. Both reads must give exactly what ReadTextFile gives
// (code page conversion, failures); the first must fill the buffer it was
// handed when the buffer is large enough.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "platform/win32/Win32Platform.h"
#include "platform/win32/WinText.h"
#include "tests/windows/support/TovikDriver.h"

namespace tovik {
namespace {

TEST(TimeLogReadTest, ReadingIntoAKeptBufferGivesWhatReadTextFileGives) {
  Win32Platform platform;
  const std::wstring folder = wine::NewTempFolder(L"logread");
  const std::string line = "\"LEDGER.MAK\",\"03-14-1995\",\"09:05\",\"11:47\",\"02:42\"\r\n";
  std::string large;
  for (int i = 0; i < 20000; ++i) large += line;
  const struct {
    const char* name;
    std::wstring file;
    std::optional<std::string> bytes;  // nullopt: nothing is made
    bool folder;
  } cases[] = {
      {"a log", L"\\plain.log", line + line, false},
      {"a large log", L"\\large.log", large, false},
      // Parts are cut anywhere; a code page byte comes after the first parts.
      {"code page bytes late", L"\\late.log", large + "\"CAF\xC9.MAK\"\r\n" + line, false},
      {"an empty file", L"\\empty.log", std::string(), false},
      // Bytes above 0x7F are converted from the code page, whatever it is.
      {"code page bytes", L"\\ansi.log", "\"CAF\xC9.MAK\",\"\xE9\x80\xA3\"\r\n", false},
      {"NUL and Ctrl+Z", L"\\odd.log", std::string("a\0b\x1A", 4), false},
      {"no file", L"\\missing.log", std::nullopt, false},
      {"a folder", L"\\folder.log", std::nullopt, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::wstring file = folder + c.file;
    if (c.bytes) wine::WriteFileBytes(file, *c.bytes);
    if (c.folder) {
      ASSERT_TRUE(CreateDirectoryW(file.c_str(), nullptr));
    }
    const std::string path = Narrow(file);
    const std::optional<std::string> whole = platform.ReadTextFile(path);
    std::string text(large.size() + 100, 'x');
    const char* const buffer = text.data();
    EXPECT_EQ(platform.ReadTextFileInto(path, text), whole.has_value());
    EXPECT_EQ(text, whole.value_or(""));
    const bool ascii = c.bytes && std::all_of(c.bytes->begin(), c.bytes->end(), [](char b) {
                         return static_cast<unsigned char>(b) < 0x80;
                       });
    if (ascii) {
      EXPECT_EQ(text.data(), buffer);
    }
    std::string parts;
    std::string part_buffer;
    std::size_t part_count = 0;
    const bool read = platform.ReadTextFileInParts(
        path, part_buffer, [&](std::string_view part, std::uint64_t size) {
          EXPECT_EQ(size, c.bytes ? c.bytes->size() : 0);
          parts.append(part);
          ++part_count;
          return true;
        });
    EXPECT_EQ(read, whole.has_value());
    EXPECT_EQ(parts, whole.value_or(""));
    if (c.bytes && c.bytes->size() > Platform::kTextPartSize) {
      EXPECT_GT(part_count, 1u);
    }
  }
}

}  // namespace
}  // namespace tovik
