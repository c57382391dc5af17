/*
 * Builds the stamp in one pass from the given time, separators and style, padding each field but
 * the hour.
 */
#include "generators/EntryDateTime.h"

#include <cstdio>

namespace tovik {

namespace {

// Keeps the last two digits: 1998 gives "98", 5 gives "05".
std::string TwoDigits(int value) {
  char digits[8];
  std::snprintf(digits, sizeof digits, "%02d", value % 100);
  return digits;
}

}  // namespace

std::string FormatEntryDateTime(const DateTime& when, const LocaleSeparators& separators,
                                AmPmStyle style) {
  // Hours 0 and 12 both become 12, and 13 becomes 1; after_noon tells them apart.
  const int hour12 = when.hour % 12 == 0 ? 12 : when.hour % 12;
  const bool after_noon = when.hour >= 12;
  std::string text = TwoDigits(when.month) + separators.date + TwoDigits(when.day) +
                     separators.date + TwoDigits(when.year) + " ";
  text += std::to_string(hour12) + separators.time + TwoDigits(when.minute) + separators.time +
          TwoDigits(when.second) + " ";
  text += after_noon ? "p" : "a";
  if (style == AmPmStyle::kTwoLetters) text += "m";
  return text;
}

}  // namespace tovik
