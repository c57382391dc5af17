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
#include "timetrack/ReportEntries.h"
#include "timetrack/TimeLogFile.h"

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
    // In parts of the usual size and of a size the caller chose.
    for (const std::size_t part_size : {Platform::kTextPartSize, std::size_t{100000}}) {
      SCOPED_TRACE(part_size);
      std::string parts;
      std::string part_buffer;
      std::size_t part_count = 0;
      const bool read = platform.ReadTextFileInParts(
          path, part_buffer, part_size, [&](std::string_view part, std::uint64_t size) {
            EXPECT_EQ(size, c.bytes ? c.bytes->size() : 0);
            if (ascii) {
              EXPECT_LE(part.size(), part_size);
            }
            parts.append(part);
            ++part_count;
            return true;
          });
      EXPECT_EQ(read, whole.has_value());
      EXPECT_EQ(parts, whole.value_or(""));
      if (c.bytes && c.bytes->size() > part_size) {
        EXPECT_GT(part_count, 1u);
      }
    }
  }
}

// Under a code page of two-byte characters (932, which ctest sets through
// LC_ALL for suites named so), a part's end can cut a character in two: the
// parts must still give the text converted whole, and the reports the
// entries of that text.
TEST(TimeLogReadInCodePage932, PartsThatCutACharacterGiveTheWholeConvertedText) {
  ASSERT_EQ(GetACP(), 932u) << "run with LC_ALL=ja_JP.UTF-8";
  Win32Platform platform;
  const std::wstring folder = wine::NewTempFolder(L"logread932");
  const std::string line = "\"LEDGER.MAK\",\"03-14-1995\",\"09:05\",\"11:47\",\"02:42\"\r\n";
  // "\x82\xA0" is one character (U+3042) in code page 932.
  const std::string named = "\"\x82\xA0.MAK\",\"03-15-1995\",\"09:05\",\"11:47\",\"02:42\"\r\n";
  std::string large;
  while (large.size() < 3 * Platform::kTextPartSize) large += line;
  // Lines up to one whose name is as long as puts the next line's character
  // across the first part's end.
  constexpr std::size_t kCut = Platform::kTextPartSize;
  std::string cut;
  while (cut.size() + 2 * line.size() < kCut) cut += line;
  const std::string rest_of_line = line.substr(std::string("\"LEDGER").size());
  cut += "\"" + std::string(kCut - 2 - cut.size() - 1 - rest_of_line.size(), 'X') + rest_of_line;
  cut += named + large;
  ASSERT_EQ(cut.substr(kCut - 1, 2), "\x82\xA0");
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"a character across the first part's end", cut},
      {"a character in the first part", named + large},
      {"a character in the last part", large + named},
      {"a lead byte ending the file", large + "\x82"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::wstring file = folder + L"\\log" + std::to_wstring(&c - cases) + L".log";
    wine::WriteFileBytes(file, c.bytes);
    const std::string path = Narrow(file);
    const std::optional<std::string> whole = platform.ReadTextFile(path);
    ASSERT_TRUE(whole.has_value());
    std::string parts;
    std::string buffer;
    ASSERT_TRUE(platform.ReadTextFileInParts(path, buffer, Platform::kTextPartSize,
                                             [&](std::string_view part, std::uint64_t) {
                                               parts.append(part);
                                               return true;
                                             }));
    EXPECT_EQ(parts, *whole);
    const TimeLogContents contents = ParseTimeLog(*whole);
    // On one thread, in parts of the usual size, which the first case cuts a
    // character across; and each part shared out among threads.
    for (const ReportWork work : {ReportWork{1}, ReportWork{3, 4096}}) {
      SCOPED_TRACE(work.threads);
      ReportEntries read;
      ASSERT_EQ(ReadReportEntriesInto(platform, path, read, work), contents.ok());
      ASSERT_EQ(read.size(), contents.entries.size());
      for (std::size_t i = 0; i < read.size(); ++i) {
        ASSERT_EQ(read.entry(i), contents.entries[i]) << i;
      }
    }
    if (c.bytes.find(named) != std::string::npos) {
      EXPECT_NE(whole->find("\"\xE3\x81\x82.MAK\""), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace tovik
