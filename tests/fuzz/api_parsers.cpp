// The constants and declarations loaders on any bytes. What they offer comes
// from the lines that carry the keyword and nothing else; loading two files
// one after the other gives what loading their joined text gives; an offered
// constant holds no remark and at most the one TAB made of its "=", and a
// declared name is a part of its line that ends before " Lib".
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "codelib/ApiParsers.h"
#include "platform/Text.h"
#include "tests/fuzz/FuzzCheck.h"

using namespace tovik;

namespace {

bool operator==(const ApiLines& a, const ApiLines& b) {
  return a.lines == b.lines && a.sections == b.sections && a.section_starts == b.section_starts;
}

bool StartsWithNoCase(const std::string& line, const std::string& upper_word) {
  if (line.size() < upper_word.size()) return false;
  for (std::size_t i = 0; i < upper_word.size(); ++i) {
    char c = line[i] == '\t' ? ' ' : line[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != upper_word[i]) return false;
  }
  return true;
}

void CheckConstants(const std::string& first, const std::string& second) {
  ApiLines apart;
  LoadConstants(first, apart);
  const std::size_t after_first = apart.lines.size();
  LoadConstants(second, apart);
  ApiLines joined;
  LoadConstants(first + "\r\n" + second, joined);
  FUZZ_CHECK(apart == joined);

  std::size_t constants = 0;
  for (const std::string& line : SplitLines(first))
    constants += StartsWithNoCase(line, "GLOBAL CONST");
  FUZZ_CHECK(after_first == constants);

  FUZZ_CHECK(joined.sections.size() == joined.section_starts.size());
  FUZZ_CHECK(std::is_sorted(joined.section_starts.begin(), joined.section_starts.end()));
  for (int start : joined.section_starts) {
    FUZZ_CHECK(start >= 0 && static_cast<std::size_t>(start) <= joined.lines.size());
  }
  for (std::string_view line : joined.lines) {
    FUZZ_CHECK(line.find('\'') == std::string_view::npos);
    FUZZ_CHECK(std::count(line.begin(), line.end(), '\t') <= 1);
    FUZZ_CHECK(line.empty() || line.back() != ' ');
    FUZZ_CHECK(line.find('\n') == std::string_view::npos);
  }
}

void CheckDeclarations(const std::string& first, const std::string& second) {
  ApiLines apart;
  LoadDeclarations(first, apart);
  LoadDeclarations(second, apart);
  ApiLines joined;
  LoadDeclarations(first + "\r\n" + second, joined);
  FUZZ_CHECK(apart == joined);
  FUZZ_CHECK(joined.sections.empty() && joined.section_starts.empty());

  // Each name comes from a line that begins with the keyword, two at most per line.
  std::vector<std::string> lines = SplitLines(first + "\r\n" + second);
  std::size_t declaring = 0;
  for (std::string& line : lines) {
    std::replace(line.begin(), line.end(), '\t', ' ');
    declaring += StartsWithNoCase(line, "DECLARE");
  }
  FUZZ_CHECK(joined.lines.size() <= 2 * declaring);
  std::size_t line_at = 0;
  for (std::string_view name : joined.lines) {
    FUZZ_CHECK(!name.empty());
    FUZZ_CHECK(name.find(" Lib") == std::string_view::npos);
    // In file order: the name is in this declaring line or a later one, before its " Lib".
    bool found = false;
    for (; line_at < lines.size() && !found; ++line_at) {
      const std::string& line = lines[line_at];
      if (!StartsWithNoCase(line, "DECLARE")) continue;
      const std::size_t at = line.find(std::string(name) + " Lib");
      found = at != std::string::npos;
      if (found) break;
    }
    FUZZ_CHECK(found);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const std::string first = input.ConsumeRandomLengthString(4096);
  const std::string second = input.ConsumeRemainingBytesAsString();
  CheckConstants(first, second);
  CheckDeclarations(first, second);
  return 0;
}
