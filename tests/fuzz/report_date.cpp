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
  // The day exists: it comes before the first day of the next month.
  const long number = DayNumber(year, month, day);
  FUZZ_CHECK(number < DayNumber(month == 12 ? year + 1 : year, month % 12 + 1, 1));

  // What was read has the form: one or two digits, a separator, one or two
  // digits, the same separator, four digits, and nothing else.
  const std::size_t first = text.find_first_of("-/");
  FUZZ_CHECK(first == 1 || first == 2);
  const std::size_t second = text.find(text[first], first + 1);
  FUZZ_CHECK(second == first + 2 || second == first + 3);
  FUZZ_CHECK(text.size() == second + 5);
  for (std::size_t i = 0; i < text.size(); ++i) {
    FUZZ_CHECK(i == first || i == second || IsDigit(text[i]));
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
