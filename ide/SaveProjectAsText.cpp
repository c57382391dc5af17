#include "ide/SaveProjectAsText.h"

#include <vector>

#include "ide/IdeCommands.h"
#include "platform/Text.h"

namespace tovik {

std::string SaveProjectAsText::TextDirectory() const {
  std::string dir = program_directory_ ? program_directory_() : std::string();
  while (!dir.empty() && dir.back() == '\\') dir.pop_back();
  return dir + "\\toviktmp\\";
}

void SaveProjectAsText::Run() {
  const WindowHandle ide = FindIde(platform_);
  if (ide == 0) {
    IdeNotRunningMessage(platform_);
    return;
  }
  ActivateIde(platform_, ide);
  GatherVariables();
  if (!variables_.empty()) variables_.Show();
  platform_.MessageBox(kSavedText, mb::kOk, "Tovik");
}

void SaveProjectAsText::GatherVariables() {
  std::string dir = TextDirectory();
  dir.pop_back();
  if (file_list_.file_pattern() != kFilePattern) file_list_.SetFilePattern(kFilePattern);
  file_list_.SetFilePath(dir);
  const std::vector<std::string> names = file_list_.items().ToStrings();
  for (const std::string& name : names) {
    const std::optional<std::string> text = platform_.ReadTextFile(dir + "\\" + name);
    if (!text) return;
    variables_.Append(name);
    for (const std::string& line : SplitLines(*text)) {
      if (std::optional<std::string> entry = GlobalVariableEntry(line)) variables_.Append(*entry);
    }
  }
}

}  // namespace tovik
