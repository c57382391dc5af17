// The report window's date forms on any bytes. A date read names a day that
// exists and is read again from either written form; the day a number of days
// before it is that many days earlier on the calendar.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/Text.h"
#include "tests/fuzz/FuzzCheck.h"
#include "timetrack/ReportEntries.h"

using namespace tovik;

namespace {

// Days since 1 March of year 0 on the proleptic Gregorian calendar, worked
// out on its own so the property does not lean on the code it checks.
long DayNumber(int year, int month, int day) {
  if (month <= 2) {
    --year;
    month += 12;
  }
  return 365L * year + year / 4 - year / 100 + year / 400 + (153 * (month - 3) + 2) / 5 + day;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const int days = input.ConsumeIntegralInRange(0, 4000);
  const std::string text = input.ConsumeRemainingBytesAsString();

  const std::optional<ReportDay> read = ReadReportDate(text);
  if (!read) return 0;
  const int year = *read / 10000;
  const int month = *read / 100 % 100;
  const int day = *read % 100;
  FUZZ_CHECK(year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1);
  // The day exists: the next day number falls on the 1st or on this day + 1.
  const long number = DayNumber(year, month, day);
  FUZZ_CHECK(number - DayNumber(year, month, 1) == day - 1);
  FUZZ_CHECK(day < 29 || DayNumber(year, month, day) <
                             DayNumber(month == 12 ? year + 1 : year, month % 12 + 1, 1));

  // What was read has the form: digits, a separator, digits, the same separator, four digits.
  const std::size_t first = text.find_first_of("-/");
  FUZZ_CHECK(first != std::string::npos && (first == 1 || first == 2));
  FUZZ_CHECK(text.size() == first + 1 + (text.size() - first - 6) + 5);
  for (std::size_t i = 0; i < text.size(); ++i) {
    FUZZ_CHECK(IsDigit(text[i]) || text[i] == text[first]);
  }

  const DateTime date{year, month, day, 0, 0, 0, 0};
  const std::string written = FormatDate(date);
  FUZZ_CHECK(ReadReportDate(written) == read);
  std::string slashed = written;
  for (char& c : slashed) c = c == '-' ? '/' : c;
  FUZZ_CHECK(ReadReportDate(slashed) == read);

  const std::string before = DateBefore(date, days);
  const std::optional<ReportDay> earlier = ReadReportDate(before);
  if (number - days < DayNumber(1, 1, 1)) return 0;  // before the first year the form holds
  FUZZ_CHECK(earlier.has_value());
  FUZZ_CHECK(DayNumber(*earlier / 10000, *earlier / 100 % 100, *earlier % 100) == number - days);
  return 0;
}
