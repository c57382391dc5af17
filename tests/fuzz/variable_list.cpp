// The variable list's cut of a module line on any bytes. An entry comes only
// from a "Global" line without "Const" or an early remark; its name and type
// are parts of the line no longer than their limits in characters, never a
// character cut in two; and the declaration written back from the entry gives
// the same entry when its name was not cut.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "ide/VariableList.h"
#include "platform/Text.h"
#include "tests/fuzz/FuzzCheck.h"

using namespace tovik;

namespace {

// Whether `at` is where a character of the line begins (or the line's end),
// walking the line as the program's UTF-8 reader does.
bool AtCharacterStart(const std::string& line, std::size_t at) {
  std::size_t i = 0;
  while (i < at) i += Utf8CharAt(line, i).length;
  return i == at;
}

bool ValidUtf8(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    const Utf8Char c = Utf8CharAt(text, i);
    if (c.code_point < 0) return false;
    i += c.length;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string line(reinterpret_cast<const char*>(data), size);
  const std::optional<std::string> entry = GlobalVariableEntry(line);
  if (!entry) return 0;

  FUZZ_CHECK(line.find("Const") == std::string::npos);
  FUZZ_CHECK(line.substr(0, 3).find('\'') == std::string::npos);
  FUZZ_CHECK(line.find("Global") != std::string::npos);

  const std::size_t tilde = entry->find('~');
  FUZZ_CHECK(tilde != std::string::npos);
  if (entry->find('~', tilde + 1) != std::string::npos) return 0;  // a tilde in the line itself
  const std::string name = entry->substr(0, tilde);
  const std::string type = entry->substr(tilde + 1);
  FUZZ_CHECK(!name.empty() && name.back() != ' ' && name.back() != '\t');
  FUZZ_CHECK(CharCount(name) <= 120 && CharCount(type) <= 80);
  FUZZ_CHECK(line.find(name) != std::string::npos && line.find(type) != std::string::npos);
  // Module text reaches the program through the code page, so it is valid
  // UTF-8; on other bytes the character counts of the helpers differ.
  if (!ValidUtf8(line)) return 0;

  // The name starts the rest of the line after "Global" and its blanks, and
  // its cut ends between two characters.
  const std::size_t global = line.find_first_not_of(" \t");
  FUZZ_CHECK(line.compare(global, 6, "Global") == 0);
  const std::size_t rest = line.find_first_not_of(" \t", global + 6);
  FUZZ_CHECK(rest != std::string::npos && line.compare(rest, name.size(), name) == 0);
  FUZZ_CHECK(AtCharacterStart(line, rest + name.size()));
  // Nor does the type's.
  FUZZ_CHECK(ValidUtf8(name) && ValidUtf8(type));

  // Written back, an uncut name gives the same entry (a name cut at its limit
  // may end in what was the start of a longer word, such as "As" of "Ask").
  if (CharCount(name) < 120) {
    const std::string again = "Global " + name + (type.empty() ? "" : " As" + type);
    FUZZ_CHECK(GlobalVariableEntry(again) == entry);
  }
  return 0;
}
