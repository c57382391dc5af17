#include "ide/OpenProject.h"

#include "ide/IdeCommands.h"
#include "platform/SendKeys.h"

namespace tovik {

std::string ProjectFileName(const std::string& path) {
  const std::size_t slash = path.rfind('\\');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ProjectTitle(const std::string& project_name) {
  return "Tovik   (" + project_name + ")";
}

void OpenProject::Run() {
  const WindowHandle ide = FindIde(platform_);
  if (ide == 0) {
    IdeNotRunningMessage(platform_);
    return;
  }
  ActivateIde(platform_, ide);
  if (!project_path_.empty()) clock_.StopClock();

  const std::optional<std::string> chosen = platform_.OpenFileDialog(kFilter);
  if (!chosen || chosen->empty()) return;
  project_path_ = *chosen;

  // The dialog gives the activation back to the toolbar; the keys are for the IDE.
  ActivateIde(platform_, ide);
  if (!platform_.SendKeys("%FO" + EscapeSendKeys(project_path_) + "\r", /*wait=*/true)) return;

  project_name_ = ProjectFileName(project_path_);
  if (set_toolbar_title_) set_toolbar_title_(ProjectTitle(project_name_));
  clock_.StartClock(project_name_);
}

}  // namespace tovik
