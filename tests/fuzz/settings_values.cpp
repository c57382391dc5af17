// The settings values read from hand-edited text: Val, the toolbar position,
// the money and hours pictures, and the data directory derived from the log
// file setting.
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/Text.h"
#include "shell/Settings.h"
#include "tests/fuzz/FuzzCheck.h"

using namespace tovik;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  const double value = Val(text);
  FUZZ_CHECK(!std::isnan(value));

  const int position = PositionFromText(text);
  if (value >= INT_MAX) {
    FUZZ_CHECK(position == INT_MAX);
  } else if (value <= INT_MIN) {
    FUZZ_CHECK(position == INT_MIN);
  } else {
    FUZZ_CHECK(position == static_cast<int>(value));
  }

  // The pictures the program formats with; what they print reads back as the
  // number rounded to their last digit.
  struct Picture {
    const char* pattern;
    double step;
    std::size_t skip;  // characters before the number
  };
  for (const Picture picture :
       {Picture{"0", 1, 0}, Picture{"###0.00", 0.01, 0}, Picture{"$0.00", 0.01, 1}}) {
    const std::string printed = FormatNumber(value, picture.pattern);
    if (!std::isfinite(value)) {
      FUZZ_CHECK(printed == picture.pattern);
      continue;
    }
    FUZZ_CHECK(!printed.empty());
    if (std::fabs(value) < 1e12) {
      std::string digits = printed;
      const bool negative = digits[0] == '-';
      if (negative) digits.erase(0, 1);
      FUZZ_CHECK(digits.size() > picture.skip);
      const double read = Val(digits.substr(picture.skip)) * (negative ? -1 : 1);
      // Rounding works on the shortest decimal form, which may lie a unit of
      // the last place away from the value itself.
      const double ulp = std::nextafter(std::fabs(value), INFINITY) - std::fabs(value);
      FUZZ_CHECK(std::fabs(read - value) <= picture.step / 2 + 4 * ulp + 1e-9);
    }
  }

  const std::string folder = DeriveDataDirectory(text, "C:\\Tovik");
  FUZZ_CHECK(!folder.empty() && folder.back() == '\\');
  if (folder != "C:\\Tovik\\") {
    FUZZ_CHECK(folder.size() < text.size());
    FUZZ_CHECK(text.compare(0, folder.size(), folder) == 0);
  } else if (text.compare(0, folder.size(), folder) != 0 || folder.size() >= text.size()) {
    // Fell back to the program folder: no backslash before the last character.
    FUZZ_CHECK(text.size() < 2 || text.find('\\') >= text.size() - 1);
  }
  return 0;
}
