/*
 * Turns picked list lines back into source text: constants are rebuilt from the lines themselves,
 * while declarations are looked up by name in the file's text.
 */
#include "codelib/ApiCopy.h"

#include "platform/Text.h"

namespace tovik {

std::string ConstantCopyText(const std::vector<std::string>& chosen) {
  std::string text;
  // Taken by value because the TAB is replaced in place. The line's own leading blank separates it
  // from the keyword.
  for (std::string line : chosen) {
    const std::size_t tab = line.find('\t');
    if (tab != std::string::npos) line[tab] = '=';
    text += "Global Const" + line + "\r\n";
  }
  return text;
}

std::string DeclarationCopyText(const std::string& file_text,
                                const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& line : SplitLines(file_text)) {
    for (const std::string& name : names) {
      if (line.find(name) != std::string::npos) text += line + "\r\n";
    }
  }
  return text;
}

}  // namespace tovik
