#include "platform/Text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace tovik {

namespace {

bool IsContinuationByte(char ch) {
  return (static_cast<unsigned char>(ch) & 0xC0) == 0x80;
}

}  // namespace

// Counts the bytes that start a character, so nothing is decoded or validated.
std::size_t CharCount(std::string_view text) {
  std::size_t count = 0;
  for (char ch : text) {
    if (!IsContinuationByte(ch)) ++count;
  }
  return count;
}

// Gives the byte length of the first count characters, for cutting text without splitting one: for
// "aéb" and 2 it is 3. A count beyond the end gives the full size.
std::size_t BytesOfChars(std::string_view text, std::size_t count) {
  std::size_t pos = 0;
  while (pos < text.size() && count > 0) {
    ++pos;
    while (pos < text.size() && IsContinuationByte(text[pos])) ++pos;
    --count;
  }
  return pos;
}

// at must be inside text. Bytes that form no valid character give a default Utf8Char.
Utf8Char Utf8CharAt(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) return {lead, 1};
  // Continuation bytes cannot start a character, C0 and C1 could only start overlong forms, and F5
  // and above would pass U+10FFFF, so all of them get length 0.
  const std::size_t length = lead < 0xC2   ? 0
                             : lead < 0xE0 ? 2
                             : lead < 0xF0 ? 3
                             : lead < 0xF5 ? 4
                                           : 0;
  if (length == 0 || at + length > text.size()) return {};
  // Keeps the payload bits of the lead byte: mask 0x1F for length 2, 0x0F for 3 and 0x07 for 4.
  int code = lead & (0xFF >> (length + 1));
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[at + k]);
    if ((next & 0xC0) != 0x80) return {};
    code = (code << 6) | (next & 0x3F);
  }
  // Overlong forms, surrogates and values beyond Unicode are not characters.
  constexpr int kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {};
  return {code, length};
}

// U+00E9 becomes C3 A9. Surrogates and values above U+10FFFF give an empty string, and so do
// negative ones, which turn into huge unsigned numbers.
std::string Utf8Of(int code_point) {
  const auto cp = static_cast<unsigned>(code_point);
  std::string out;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    if (cp >= 0xD800 && cp <= 0xDFFF) return out;
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp <= 0x10FFFF) {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

std::string TwoDigits(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", value);
  return text;
}

// Adds one unit in the last place of a text of decimal digits.
void IncrementDigits(std::string& digits) {
  for (std::size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return;
    }
    digits[i] = '0';
  }
  digits.insert(digits.begin(), '1');
}

// The power of ten of the first significant digit of a number text such as
// "-0.0012e-5" (which gives -8); only its sign is used.
long long DecimalOrder(const std::string& number) {
  long long order = 0;
  long long exponent = 0;
  bool point = false, significant = false, negative_exponent = false;
  std::size_t i = 0;
  for (; i < number.size() && number[i] != 'e'; ++i) {
    const char c = number[i];
    if (c == '.') {
      point = true;
    } else if (IsDigit(c)) {
      if (!significant && c != '0') {
        significant = true;
        if (point) --order;
      } else if (significant && !point) {
        ++order;
      } else if (!significant && point) {
        --order;
      }
    }
  }
  // The first ++i steps over the "e"; without an exponent i is already at the end and the loop
  // does not run.
  for (++i; i < number.size(); ++i) {
    if (number[i] == '-') negative_exponent = true;
    // Digits stop being added once the exponent reaches 1000000, so a very long exponent cannot
    // overflow.
    if (IsDigit(number[i]) && exponent < 1000000) exponent = exponent * 10 + (number[i] - '0');
  }
  return order + (negative_exponent ? -exponent : exponent);
}

}  // namespace

// Collects a cleaned copy of the leading number and converts that. Blanks are skipped even between
// digits, and the first character that does not fit ends the number: "1 234" is 1234, "1.2.3" is
// 1.2, "1D3" is 1000 and "abc" is 0.
double Val(const std::string& text) {
  std::string number;
  std::size_t i = 0;
  const auto skip_blanks = [&] {
    while (i < text.size() && IsBlank(text[i])) ++i;
  };
  skip_blanks();
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) number += text[i++];
  bool digits = false, point = false;
  for (skip_blanks(); i < text.size(); skip_blanks()) {
    const char c = text[i];
    if (IsDigit(c)) {
      number += c;
      digits = true;
    } else if (c == '.' && !point) {
      number += c;
      point = true;
    } else {
      break;
    }
    ++i;
  }
  if (!digits) return 0;
  // An exponent counts only when digits follow it.
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
    std::size_t j = i + 1;
    std::string exponent = "e";
    while (j < text.size() && IsBlank(text[j])) ++j;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) exponent += text[j++];
    bool exponent_digits = false;
    for (; j < text.size(); ++j) {
      if (IsDigit(text[j])) {
        exponent += text[j];
        exponent_digits = true;
      } else if (!IsBlank(text[j])) {
        break;
      }
    }
    if (exponent_digits) number += exponent;
  }
  const char* first = number.data();
  // std::from_chars accepts a leading minus but not a plus.
  if (*first == '+') ++first;
  double value = 0;
  const auto result = std::from_chars(first, number.data() + number.size(), value);
  // from_chars leaves value untouched when out of range and does not say in which direction, so
  // the sign of the decimal order decides.
  if (result.ec == std::errc::result_out_of_range) {
    // Too small ("1e-400") reads as zero, too large ("1e999") as infinity.
    const double limit = DecimalOrder(number) < 0 ? 0.0 : HUGE_VAL;
    return number[0] == '-' ? -limit : limit;
  }
  return value;
}

// The first run of "0", "#" and "." in the pattern is the picture; the text around it is kept.
// With "$0.00", -1234.567 gives "-$1234.57". A pattern without a picture, or a value that is not
// finite, returns the pattern itself.
std::string FormatNumber(double value, const std::string& pattern) {
  const std::size_t begin = pattern.find_first_of("0#.");
  if (begin == std::string::npos || !std::isfinite(value)) return pattern;
  std::size_t end = pattern.find_first_not_of("0#.", begin);
  if (end == std::string::npos) end = pattern.size();
  const std::string prefix = pattern.substr(0, begin);
  const std::string picture = pattern.substr(begin, end - begin);
  const std::string suffix = pattern.substr(end);

  const std::size_t point = picture.find('.');
  const std::string int_picture = picture.substr(0, point);
  const std::string frac_picture = point == std::string::npos ? "" : picture.substr(point + 1);
  std::size_t min_int = 0;
  for (char c : int_picture) min_int += c == '0';
  std::size_t max_frac = 0, min_frac = 0;
  for (char c : frac_picture) {
    if (c == '0' || c == '#') ++max_frac;
    // The last "0" sets the minimum, so "0.0#" needs one decimal and "0.#0" needs two.
    if (c == '0') min_frac = max_frac;
  }

  // The shortest decimal form that reads back as the same number.
  char buffer[400];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed);
  const std::string decimal(buffer, result.ptr);
  const std::size_t dot = decimal.find('.');
  std::string int_digits = decimal.substr(0, dot);
  std::string frac_digits = dot == std::string::npos ? "" : decimal.substr(dot + 1);
  // Rounds half up on the decimal digits, so 1.005 with "0.00" gives 1.01 although its binary
  // value lies slightly below. Joining both parts lets a carry cross the point: 9.99 with "0.0"
  // turns "99" into "100", which splits into "10" and "0".
  if (frac_digits.size() > max_frac) {
    const bool round_up = frac_digits[max_frac] >= '5';
    frac_digits.resize(max_frac);
    if (round_up) {
      std::string all = int_digits + frac_digits;
      IncrementDigits(all);
      int_digits = all.substr(0, all.size() - max_frac);
      frac_digits = all.substr(all.size() - max_frac);
    }
  }
  frac_digits.resize(std::max(frac_digits.size(), max_frac), '0');
  while (frac_digits.size() > min_frac && frac_digits.back() == '0') frac_digits.pop_back();

  // Tested after rounding, so that -0.001 with "0.00" prints "0.00" without a minus sign.
  const bool zero = int_digits.find_first_not_of('0') == std::string::npos &&
                    frac_digits.find_first_not_of('0') == std::string::npos;
  const std::size_t first_nonzero = int_digits.find_first_not_of('0');
  // Leading zeros go first and only the picture's "0"s bring them back: 0.5 is ".5" with "#.##"
  // and "0.5" with "0.##".
  int_digits = first_nonzero == std::string::npos ? "" : int_digits.substr(first_nonzero);
  if (int_digits.size() < min_int) int_digits.insert(0, min_int - int_digits.size(), '0');

  std::string text = prefix + int_digits;
  if (!frac_digits.empty()) text += "." + frac_digits;
  text += suffix;
  if (value < 0 && !zero) text.insert(0, "-");
  return text;
}

namespace {

// Appends `text` with ASCII and Latin-1 letters turned to one case. Every change
// keeps the byte length, so the text is copied and then changed where it lies,
// reading only bytes not yet changed.
void AppendCaseMapped(std::string& out, std::string_view text, bool upper) {
  const std::size_t base = out.size();
  out.append(text);
  char* const bytes = out.data() + base;
  const std::size_t size = text.size();
  // Latin-1 small letters a0..be (but b7, the division sign) pair with capitals 80..9e
  // (but 97, the multiplication sign), two bytes each after C3; y with diaeresis
  // (C3 BF) pairs with its capital C5 B8.
  for (std::size_t i = 0; i < size; ++i) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c < 0x80) {
      if (upper && c >= 'a' && c <= 'z') bytes[i] = static_cast<char>(c - 32);
      if (!upper && c >= 'A' && c <= 'Z') bytes[i] = static_cast<char>(c + 32);
      continue;
    }
    const unsigned char next = i + 1 < size ? static_cast<unsigned char>(bytes[i + 1]) : 0;
    const unsigned char first = upper ? 0xA0 : 0x80;
    if (c == 0xC3 && next >= first && next <= first + 0x1E && next != first + 0x17) {
      bytes[i + 1] = static_cast<char>(upper ? next - 0x20 : next + 0x20);
      ++i;
    } else if (upper && c == 0xC3 && next == 0xBF) {
      bytes[i] = '\xC5';
      bytes[i + 1] = '\xB8';
      ++i;
    } else if (!upper && c == 0xC5 && next == 0xB8) {
      bytes[i] = '\xC3';
      bytes[i + 1] = '\xBF';
      ++i;
    }
  }
}

}  // namespace

void AppendUpperCase(std::string& out, std::string_view text) {
  AppendCaseMapped(out, text, true);
}

std::string UpperCase(const std::string& text) {
  std::string out;
  AppendUpperCase(out, text);
  return out;
}

// The same mapping as UpperCase, on a code point instead of UTF-8 bytes.
int UpperCaseChar(int code_point) {
  if (code_point >= 'a' && code_point <= 'z') return code_point - 32;
  if (code_point >= 0xE0 && code_point <= 0xFE && code_point != 0xF7) return code_point - 0x20;
  if (code_point == 0xFF) return 0x178;  // ÿ -> Ÿ
  return code_point;
}

void AppendLowerCase(std::string& out, std::string_view text) {
  AppendCaseMapped(out, text, false);
}

std::string LowerCase(const std::string& text) {
  std::string out;
  AppendLowerCase(out, text);
  return out;
}

// Month first: 5 March 2024 is "03-05-2024".
std::string FormatDate(const DateTime& date) {
  char year[16];
  std::snprintf(year, sizeof year, "%04d", date.year);
  return TwoDigits(date.month) + "-" + TwoDigits(date.day) + "-" + year;
}

std::string FormatTime(const DateTime& time) {
  return TwoDigits(time.hour) + ":" + TwoDigits(time.minute);
}

// A final line break adds no empty line, but blank lines inside are kept: "a\n\nb\n" gives "a", ""
// and "b", and empty text gives no lines. A "\r" is dropped only directly before a "\n".
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    std::size_t line_end = end;
    if (line_end > start && text[line_end - 1] == '\r') --line_end;
    lines.push_back(text.substr(start, line_end - start));
    start = end + 1;
  }
  return lines;
}

// Strips only spaces and tabs; line breaks at the ends stay.
std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// Text that fits as a whole is returned unchanged; otherwise each character that does not fit, and
// each invalid sequence, becomes "?".
std::string CodePageText(Platform& platform, const std::string& text) {
  if (platform.FitsCodePage(text)) return text;
  std::string stored;
  stored.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const Utf8Char next = Utf8CharAt(text, i);
    const std::string character = text.substr(i, next.length);
    // The loop advances only by this length, so even the result for an invalid byte must have a
    // length above zero.
    i += next.length;
    const bool fits =
        next.code_point >= 0 && (next.length == 1 || platform.FitsCodePage(character));
    stored += fits ? character : "?";
  }
  return stored;
}

}  // namespace tovik
