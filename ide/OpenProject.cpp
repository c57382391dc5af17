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

  // The dialog gives the activation back to the toolbar; the keys are for the
  // IDE. Keys that were sent count as delivered even when the IDE is still
  // busy with them (a large project loading): it has the new project, so the
  // title and the clock follow it. Keys that were never typed stop here, and
  // the path, name, title and clock stay those of the project the IDE has.
  if (!SendToIde(platform_, ide, "%FO" + EscapeSendKeys(*chosen) + "\r")) return;

  project_path_ = *chosen;
  project_name_ = ProjectFileName(project_path_);
  if (set_toolbar_title_) set_toolbar_title_(ProjectTitle(project_name_));
  clock_.StartClock(project_name_);
}

}  // namespace tovik
