// "Open Project": the programmer picks a project file, the IDE is told to
// open it, the toolbar's title shows its name and the project clock runs.
#pragma once

#include <functional>
#include <string>

#include "platform/Platform.h"
#include "timetrack/ClockControl.h"

namespace tovik {

class OpenProject {
 public:
  static constexpr const char* kFilter = "*.Mak Files (*.MAK)|*.mak";

  OpenProject(Platform& platform, ClockControl& clock,
              std::function<void(const std::string&)> set_toolbar_title)
      : platform_(platform), clock_(clock), set_toolbar_title_(std::move(set_toolbar_title)) {}

  // The toolbar button's click: finds and activates the IDE, stops the clock
  // of a project opened before, asks for the project file, types "%FO", the
  // path (escaped for the send-keys notation, so it arrives as chosen) and
  // Enter into the IDE, then sets the names, the title and starts the clock.
  // Cancelling the dialog stops silently; keys that could not be typed
  // (the IDE not in front, a delivery the system refused) stop the command
  // before the names, title and clock change. Keys that were sent count as
  // delivered, also when the IDE has not finished with them in time.
  void Run();

  // ProjectPath: the full path last chosen here; empty until then.
  const std::string& project_path() const { return project_path_; }
  // ProjectName: the file-name part of ProjectPath, extension and case kept.
  const std::string& project_name() const { return project_name_; }

 private:
  Platform& platform_;
  ClockControl& clock_;
  std::function<void(const std::string&)> set_toolbar_title_;
  std::string project_path_;
  std::string project_name_;
};

// The characters after the path's last backslash (the whole path when it has none).
std::string ProjectFileName(const std::string& path);

// The toolbar's title while a project is open: "Tovik", three blanks, "(NAME.MAK)".
std::string ProjectTitle(const std::string& project_name);

}  // namespace tovik
