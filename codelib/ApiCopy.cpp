#include "codelib/ApiCopy.h"

#include "platform/Text.h"

namespace tovik {

std::string ConstantCopyText(const ItemList& chosen) {
  constexpr std::string_view kKeyword = "Global Const";
  std::string text;
  text.reserve(chosen.bytes().size() + chosen.size() * (kKeyword.size() + 2));
  for (std::string_view line : chosen) {
    text += kKeyword;
    const std::size_t at = text.size();
    text += line;
    const std::size_t tab = line.find('\t');
    if (tab != std::string_view::npos) text[at + tab] = '=';
    text += "\r\n";
  }
  return text;
}

std::string DeclarationCopyText(const std::string& file_text, const ItemList& names) {
  std::string text;
  for (const std::string& line : SplitLines(file_text)) {
    for (std::string_view name : names) {
      if (line.find(name) != std::string::npos) text += line + "\r\n";
    }
  }
  return text;
}

}  // namespace tovik
