// The date and time stamp of remark headers and revision entries:
// "MM/DD/YY h:nn:ss" with the system's separators, then "a"/"p" or "am"/"pm".
#pragma once

#include <string>

#include "platform/Platform.h"

namespace tovik {

enum class AmPmStyle { kLetter, kTwoLetters };

std::string FormatEntryDateTime(const DateTime& when, const LocaleSeparators& separators,
                                AmPmStyle style);

}  // namespace tovik
