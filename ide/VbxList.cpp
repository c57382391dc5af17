#include "ide/VbxList.h"

#include "ide/IdeCommands.h"
#include "platform/SendKeys.h"
#include "platform/Text.h"
#include "resources/ResourceIds.h"

namespace tovik {

std::string WithOneTrailingBackslash(const std::string& dir) {
  std::string result = dir;
  while (!result.empty() && result.back() == '\\') result.pop_back();
  return result + "\\";
}

std::string SystemDirectoryPath(Platform& platform) {
  return WithOneTrailingBackslash(platform.SystemDirectory());
}

VbxList::VbxList(Platform& platform)
    : Form(platform, "VBXList"),
      add_menu_(Add("Addmenu", ControlKind::kMenu, {})),
      cancel_menu_(Add("CancelMenu", ControlKind::kMenu, {})),
      file_list_(Add("SSFile1", ControlKind::kFileList, {0, 0, 1200, 1200})) {
  SetTitle("Tovik");
  SetIcon(TOVIK_ICON_PROGRAM);
  SetPlace({0, 0, 3660, 5145});

  add_menu_.SetText("&Add");
  cancel_menu_.SetText("&Cancel");
  add_menu_.on_click = [this] { AddSelected(); };
  cancel_menu_.on_click = [this] { Hide(); };
  SetCancelControl(cancel_menu_);

  file_list_.SetFilePattern("*.vbx");
  file_list_.SetTabIndex(0);
  file_list_.on_double_click = [this] { AddSelected(); };
  // Enter in the list adds the chosen file, as "&Add" does.
  file_list_.on_key_press = [this](int& key_ascii) {
    if (key_ascii != key::kReturn) return;
    key_ascii = 0;
    AddSelected();
  };
}

void VbxList::OnLoad() {
  file_list_.SetPlace({0, 0, place().width, place().height});
  Centre();
  std::string dir = SystemDirectoryPath(platform());
  dir.pop_back();
  file_list_.SetFilePath(dir);
}

void VbxList::ShowOverIde() {
  const WindowHandle ide = FindIde(platform());
  if (ide == 0) {
    IdeNotRunningMessage(platform());
    return;
  }
  ActivateIde(platform(), ide);
  Show();
  // The IDE may take the front a moment after it was asked to (a slow or busy
  // machine): the list is brought forward again, so it is the window the user
  // types in.
  if (platform().GetActiveWindow() != handle()) platform().SetActiveWindow(handle());
}

void VbxList::AddSelected() {
  const int index = file_list_.list_index();
  const std::string name =
      index >= 0 ? UpperCase(std::string(file_list_.items()[static_cast<std::size_t>(index)])) : "";
  const WindowHandle ide = FindIde(platform());
  if (ide == 0) {
    IdeNotRunningMessage(platform());
  } else {
    const std::string path = file_list_.file_path() + "\\" + name;
    SendToIde(platform(), ide, "%FD" + EscapeSendKeys(path) + "\r");
  }
  Hide();
}

}  // namespace tovik
