// "Remark Header Tool" of the real tovik.exe: the comment typed with the
// keyboard, and the header that "Copy to Clipboard" leaves for another program.
#include <gtest/gtest.h>

#include <regex>

#include "GeneratorWindows.h"

namespace tovik::wine {
namespace {

// Control ids: 100 + the place in the window's creation order.
constexpr int kProgrammer = 101;
constexpr int kDate = 103;
constexpr int kComment = 105;
constexpr int kClear = 106;
constexpr int kCopy = 107;

// Seconds since 1601 of a local date and time.
long long Seconds(const SYSTEMTIME& time) {
  // SystemTimeToFileTime refuses an impossible date such as month 13, and the -1 returned then
  // lies before any real start time, so the range check in IsDateLineBetween fails.
  FILETIME file{};
  if (!SystemTimeToFileTime(&time, &file)) return -1;
  // A FILETIME counts units of 100 ns, so dividing by 10,000,000 gives whole seconds and drops the
  // milliseconds.
  return static_cast<long long>((static_cast<unsigned long long>(file.dwHighDateTime) << 32) |
                                file.dwLowDateTime) /
         10000000;
}

// The separator is put into a regular expression, so its special characters are escaped: "."
// becomes "\." and matches only a dot, while "/" stays as it is.
std::string Separator(LCTYPE which) {
  wchar_t text[8] = {};
  GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, which, text, 8);
  return std::regex_replace(Narrow(text), std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)");
}

// Checks that the date line holds "MM/DD/YY h:nn:ss a" (or "p"), with the
// system's separators, for a moment from `earliest` to `latest`.
::testing::AssertionResult IsDateLineBetween(const std::string& line, const SYSTEMTIME& earliest,
                                             const SYSTEMTIME& latest) {
  const std::string d = Separator(LOCALE_SDATE);
  const std::string t = Separator(LOCALE_STIME);
  // The hour has no leading zero: "9:05:07 a" matches, "09:05:07 a" and "13:05:07 p" do not.
  const std::regex pattern("'\\*  Date      :  (\\d\\d)" + d + "(\\d\\d)" + d + "(\\d\\d) " +
                           "([1-9]|1[0-2])" + t + "([0-5]\\d)" + t + "([0-5]\\d) ([ap])");
  std::smatch match;
  if (!std::regex_match(line, match, pattern)) {
    return ::testing::AssertionFailure() << "not a date line: \"" << line << "\"";
  }
  SYSTEMTIME shown{};
  // The pattern let only digits into these groups, so stoi cannot throw here.
  shown.wMonth = static_cast<WORD>(std::stoi(match[1]));
  shown.wDay = static_cast<WORD>(std::stoi(match[2]));
  // Two-digit years: the century is the clock's.
  shown.wYear = static_cast<WORD>(earliest.wYear / 100 * 100 + std::stoi(match[3]));
  // The remainder turns hour 12 into 0 before the afternoon's 12 is added: "12 a" gives 0, "12 p"
  // gives 12 and "3 p" gives 15.
  shown.wHour = static_cast<WORD>(std::stoi(match[4]) % 12 + (match[7] == "p" ? 12 : 0));
  shown.wMinute = static_cast<WORD>(std::stoi(match[5]));
  shown.wSecond = static_cast<WORD>(std::stoi(match[6]));
  const long long at = Seconds(shown);
  // Both ends count as inside, since the line shows whole seconds and may fall in the same second
  // as either bound.
  if (at < Seconds(earliest) || at > Seconds(latest)) {
    return ::testing::AssertionFailure() << "\"" << line << "\" is not the time of the showing";
  }
  return ::testing::AssertionSuccess();
}

// Splits at CR LF. Blank lines inside the text stay as empty strings, so an index is the line's
// place in the text; a CR LF at the end adds no further line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

struct Comment {
  const wchar_t* typed;
  const char* block_golden;  // the comment lines, when not the example's own
};

// One session: the second showing keeps the programmer and the date of the first.
TEST(RemarkHeaderToolWineTest, CopyToClipboardLeavesTheHeaderWithTheDateOfTheShowing) {
  const std::string example = Golden("remark_header_example.txt");
  ASSERT_FALSE(example.empty()) << "golden text missing";
  const std::string date_line = Lines(example)[2];
  const Comment comments[] = {
      {L"Adds the report printing routine.", nullptr},
      {L"This routine reads the time log file and builds the weekly report for the selected "
       L"project and date range, then prints it.",
       "comment_wrap_122.txt"},
  };
  // Written before the program starts, because the first showing must already have the
  // programmer's name.
  WriteSettings({{"VB Path", ""}, {"Xpos", "0"}, {"Ypos", "0"}, {"Programmer", "J. Smith"}});
  Tovik tovik;
  ASSERT_NE(tovik.toolbar(), nullptr);
  SYSTEMTIME earliest{};
  GetLocalTime(&earliest);
  earliest.wMilliseconds = 0;
  SYSTEMTIME latest{};
  for (const Comment& comment : comments) {
    SCOPED_TRACE(Narrow(comment.typed));
    ASSERT_TRUE(ClickOn(tovik.Button(kRemarkHeaderButton)));
    HWND tool = WaitForWindow(tovik.process().id(), L"Remark Header Tool");
    ASSERT_NE(tool, nullptr);
    // Taken in the first round only, with year 0 meaning not yet set. The second showing is held
    // to the same bounds, so a date renewed there fails once the clock has passed this second.
    if (latest.wYear == 0) GetLocalTime(&latest);
    ASSERT_TRUE(HasCaption(tool, kClear, L"Clear"));
    ASSERT_TRUE(HasCaption(tool, kCopy, L"Copy to Clipboard"));
    EXPECT_EQ(WindowTextOf(GetDlgItem(tool, kProgrammer)), L"J. Smith");

    HWND box = GetDlgItem(tool, kComment);
    // TypeInto refuses a box that holds text, so the comment of an earlier showing has to go
    // first.
    ASSERT_TRUE(ClickOn(GetDlgItem(tool, kClear)));
    ASSERT_TRUE(WaitFor([&] { return WindowTextOf(box).empty(); }));
    ASSERT_TRUE(TypeInto(box, comment.typed));
    // Read before the copy, to compare the clipboard with what the box showed at the click.
    const std::wstring date = WindowTextOf(GetDlgItem(tool, kDate));
    ASSERT_TRUE(ClickOn(GetDlgItem(tool, kCopy)));
    ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(tool); }));
    auto message = FindMessageBox(tovik.process().id());
    ASSERT_FALSE(message.has_value()) << Narrow(message->text);

    const std::string header = ClipboardOfAnotherProgram();
    const std::vector<std::string> lines = Lines(header);
    ASSERT_GE(lines.size(), 3u) << header;
    EXPECT_EQ(lines[2], "'*  Date      :  " + Narrow(date)) << "the box's date, unchanged";
    EXPECT_TRUE(IsDateLineBetween(lines[2], earliest, latest));
    std::string expected = example;
    // The golden text has a fixed date, so the line just checked takes its place and the final
    // comparison covers the rest of the header.
    expected.replace(expected.find(date_line), date_line.size(), lines[2]);
    if (comment.block_golden) {
      const std::string block = Golden(comment.block_golden);
      ASSERT_FALSE(block.empty()) << "golden text missing";
      // The example's comment is its sixth line. The CR LF after it is not part of the replaced
      // text and so ends the block's last line.
      const std::string one_line = Lines(example)[5];
      expected.replace(expected.find(one_line), one_line.size(), block);
    }
    EXPECT_EQ(header, expected);
  }
}

}  // namespace
}  // namespace tovik::wine
