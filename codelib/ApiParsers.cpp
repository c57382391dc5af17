#include "codelib/ApiParsers.h"

#include <cstddef>

#include "platform/Text.h"

namespace tovik {

namespace {

// Every TAB becomes a blank, so the column rules see blanks only.
std::string BlanksForTabs(std::string line) {
  for (char& c : line) {
    if (c == '\t') c = ' ';
  }
  return line;
}

// The first `count` bytes upper-cased, a to z only.
std::string UpperPrefix(const std::string& line, std::size_t count) {
  std::string prefix = line.substr(0, count);
  for (char& c : prefix) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return prefix;
}

std::string WithoutTrailingBlanks(std::string text) {
  const std::size_t end = text.find_last_not_of(' ');
  text.erase(end == std::string::npos ? 0 : end + 1);
  return text;
}

std::string WithoutLeadingBlanks(const std::string& text) {
  const std::size_t start = text.find_first_not_of(' ');
  return start == std::string::npos ? std::string() : text.substr(start);
}

constexpr std::size_t kConstKeywordLength = 12;  // "GLOBAL CONST"

void TakeConstantLine(std::string line, ApiLines& out) {
  const std::size_t apostrophe = line.find('\'');
  if (apostrophe != std::string::npos) line.erase(apostrophe);
  const std::size_t equals = line.find('=');
  if (equals != std::string::npos) line[equals] = '\t';
  out.lines.push_back(WithoutTrailingBlanks(line.substr(kConstKeywordLength)));
}

// The name that starts at character `name_start` (0-based) and ends before
// the blank of the first " Lib" at or after it; none without such a keyword.
void TakeDeclaredName(const std::string& line, std::size_t name_start, ApiLines& out) {
  const std::size_t start = BytesOfChars(line, name_start);
  if (start >= line.size()) return;
  const std::size_t lib = line.find(" Lib", start);
  if (lib == std::string::npos || lib == start) return;
  out.lines.push_back(line.substr(start, lib - start));
}

}  // namespace

void LoadConstants(const std::string& text, ApiLines& out) {
  for (const std::string& raw : SplitLines(text)) {
    const std::string line = BlanksForTabs(raw);
    if (UpperPrefix(line, kConstKeywordLength) == "GLOBAL CONST") {
      TakeConstantLine(line, out);
    } else if (line.compare(0, 2, "''") == 0) {
      out.sections.push_back(WithoutLeadingBlanks(line.substr(2)));
      out.section_starts.push_back(static_cast<int>(out.lines.size()));
    }
  }
}

void LoadDeclarations(const std::string& text, ApiLines& out) {
  for (const std::string& raw : SplitLines(text)) {
    const std::string line = BlanksForTabs(raw);
    if (UpperPrefix(line, 7) != "DECLARE") continue;
    // Both tests run: a line holding both texts gives two names.
    if (line.find("Declare Sub") != std::string::npos) TakeDeclaredName(line, 12, out);
    if (line.find("Declare Function") != std::string::npos) TakeDeclaredName(line, 17, out);
  }
}

}  // namespace tovik
