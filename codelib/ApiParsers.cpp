#include "codelib/ApiParsers.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "platform/Text.h"

namespace tovik {

namespace {

// Calls `each` with every line of the text, cut as SplitLines cuts them (CR
// LF or a lone LF ends a line; a line end at the very end starts no further
// line), but in place: a file of many thousand lines is not copied line by line.
template <typename Each>
void ForEachLine(std::string_view text, Each&& each) {
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      each(text.substr(start));
      return;
    }
    std::size_t line_end = end;
    if (line_end > start && text[line_end - 1] == '\r') --line_end;
    each(text.substr(start, line_end - start));
    start = end + 1;
  }
}

// The column rules see every TAB as a blank.
constexpr bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// Whether the line, its TABs taken as blanks and its letters a to z
// upper-cased, begins with `keyword` (upper case); `usual_spelling` is the
// same keyword as the files usually write it.
bool StartsWithKeyword(std::string_view line, std::string_view keyword,
                       std::string_view usual_spelling) {
  if (line.size() < keyword.size()) return false;
  // Most files spell the keyword one way: that line needs no letter-by-letter look.
  if (line.compare(0, usual_spelling.size(), usual_spelling) == 0) return true;
  for (std::size_t i = 0; i < keyword.size(); ++i) {
    char c = line[i] == '\t' ? ' ' : line[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != keyword[i]) return false;
  }
  return true;
}

constexpr std::string_view kConstKeyword = "GLOBAL CONST";

// The text after the keyword, cut before the first apostrophe, without
// trailing blanks, its TABs made blanks and its first "=" made the TAB. The
// keyword itself holds neither an apostrophe nor "=", so the line is cut and
// trimmed first and the result copied once.
std::string ConstantLine(std::string_view line) {
  std::string_view body = line.substr(kConstKeyword.size());
  body = body.substr(0, body.find('\''));
  std::size_t end = body.size();
  while (end > 0 && IsBlank(body[end - 1])) --end;
  std::string text(body.substr(0, end));
  for (std::size_t tab = text.find('\t'); tab != std::string::npos; tab = text.find('\t', tab)) {
    text[tab] = ' ';
  }
  const std::size_t equals = text.find('=');
  if (equals != std::string::npos) text[equals] = '\t';
  return text;
}

bool IsHeading(std::string_view line) {
  return line.size() >= 2 && line[0] == '\'' && line[1] == '\'';
}

// A heading's title: what follows the two apostrophes, without leading blanks.
std::string HeadingTitle(std::string_view line) {
  std::string_view title = line.substr(2);
  std::size_t start = 0;
  while (start < title.size() && IsBlank(title[start])) ++start;
  std::string text(title.substr(start));
  std::replace(text.begin(), text.end(), '\t', ' ');
  return text;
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

void LoadConstants(std::string_view text, ApiLines& out) {
  // Room for a constant on every line, so the list is made once, not moved as it grows.
  std::size_t lines = 1;
  for (const char* end = text.data();
       (end = static_cast<const char*>(std::memchr(end, '\n', text.data() + text.size() - end)));
       ++end) {
    ++lines;
  }
  out.lines.reserve(out.lines.size() + lines);
  ForEachLine(text, [&out](std::string_view line) {
    if (StartsWithKeyword(line, kConstKeyword, "Global Const")) {
      out.lines.push_back(ConstantLine(line));
    } else if (IsHeading(line)) {
      out.sections.push_back(HeadingTitle(line));
      out.section_starts.push_back(static_cast<int>(out.lines.size()));
    }
  });
}

void LoadDeclarations(std::string_view text, ApiLines& out) {
  std::string line;  // the declaring line with its TABs made blanks, reused
  ForEachLine(text, [&](std::string_view raw) {
    if (!StartsWithKeyword(raw, "DECLARE", "Declare")) return;
    line.assign(raw);
    std::replace(line.begin(), line.end(), '\t', ' ');
    // Both tests run: a line holding both texts gives two names.
    if (line.find("Declare Sub") != std::string::npos) TakeDeclaredName(line, 12, out);
    if (line.find("Declare Function") != std::string::npos) TakeDeclaredName(line, 17, out);
  });
}

}  // namespace tovik
