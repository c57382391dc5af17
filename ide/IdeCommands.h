// Finding the Visual Basic design environment and typing menu commands into it.
#pragma once

#include <string>

#include "platform/Platform.h"

namespace tovik {

constexpr const char* kIdeWindowClass = "wndclass_desked_gsk";
constexpr const char* kIdeWindowTitle = "Microsoft Visual Basic [design]";

// Keystroke texts of the toolbar's five plain commands and of the exit command.
constexpr const char* kSaveFileKeys = "%FS";
constexpr const char* kSaveFileAsKeys = "%FA";
constexpr const char* kSaveProjectKeys = "%FV";
constexpr const char* kSaveAndRunKeys = "%Fv%RS";
constexpr const char* kMakeExecutableKeys = "%Fk";
constexpr const char* kExitIdeKeys = "%FX";

// Shown when the IDE could not be made the foreground window, so that keys
// meant for it would have gone to another program.
constexpr const char* kIdeNotInFrontText =
    "Tovik could not bring Visual Basic to the front, so no keys were typed. Click Visual "
    "Basic's window and try again.";

// The IDE's main window (exact class and title), or 0.
WindowHandle FindIde(Platform& platform);

// "Visual Basic is not running": OK only, no icon, empty title.
void IdeNotRunningMessage(Platform& platform);

// Makes `ide` the active window unless it already is.
void ActivateIde(Platform& platform, WindowHandle ide);

// Activates `ide` and, once it is confirmed to be the active (foreground)
// window, types the keystroke text and waits until it is processed. When the
// IDE could not be brought forward nothing is typed and the user is told so
// (kIdeNotInFrontText). True when the keys were sent, also when the IDE was
// still busy with them when the wait's bound ran out; false when nothing was
// typed (not in front, or the platform could not deliver them).
bool SendToIde(Platform& platform, WindowHandle ide, const std::string& keys);

// Finds the IDE and sends it the keys, or tells the user it is not running.
void RunIdeCommand(Platform& platform, const std::string& keys);

}  // namespace tovik
