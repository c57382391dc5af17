#include "ide/IdeCommands.h"

namespace tovik {

WindowHandle FindIde(Platform& platform) {
  return platform.FindWindow(kIdeWindowClass, kIdeWindowTitle);
}

void IdeNotRunningMessage(Platform& platform) {
  platform.MessageBox("Visual Basic is not running", mb::kOk, "");
}

void ActivateIde(Platform& platform, WindowHandle ide) {
  if (platform.GetActiveWindow() != ide) platform.SetActiveWindow(ide);
}

bool SendToIde(Platform& platform, WindowHandle ide, const std::string& keys) {
  ActivateIde(platform, ide);
  // Keys go to whatever window is in front: when Windows kept another one
  // there, typing would put a path and an Enter into that program. A box of
  // the IDE's own in front ("Save changes?") is no better: the path's letters
  // would answer it. So the keys go only while the IDE's main window itself
  // is in front, checked again at the moment they are typed.
  if (platform.GetActiveWindow() != ide) {
    platform.MessageBox(kIdeNotInFrontText, mb::kOk | mb::kIconExclamation, "Tovik");
    return false;
  }
  if (platform.SendKeysTo(ide, keys, /*wait=*/true)) return true;
  if (platform.GetActiveWindow() != ide) {
    platform.MessageBox(kIdeNotInFrontText, mb::kOk | mb::kIconExclamation, "Tovik");
  }
  return false;
}

void RunIdeCommand(Platform& platform, const std::string& keys) {
  const WindowHandle ide = FindIde(platform);
  if (ide == 0) {
    IdeNotRunningMessage(platform);
    return;
  }
  SendToIde(platform, ide, keys);
}

}  // namespace tovik
