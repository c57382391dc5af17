// "Revision History Tool": shows the project's revision history file, adds
// an entry to it, prints it and copies it as comment lines. The window is
// destroyed by "Save" and "Cancel"; each showing loads it afresh.
#pragma once

#include "generators/GeneratorForm.h"
#include "platform/SettingsFile.h"

namespace tovik {

class Revision : public GeneratorForm {
 public:
  Revision(Platform& platform, const SettingsFile& settings);

 protected:
  void OnLoad() override;
  void OnCloseCommand() override { Unload(); }

 private:
  void SaveClick();
  void CopyClick();
  void PrintClick();
  // Tells the user of a failure; the window stays up.
  void Report(const std::string& text) const;
  // The history file's full path, for messages.
  std::string HistoryPathForUser() const;
  Control& Named(const std::string& name) const { return *Find(name); }

  const SettingsFile& settings_;
  // False when Load could not read the history file: Text2 then does not
  // hold the history, and saving over an existing file would lose it.
  bool history_loaded_ = false;
};

}  // namespace tovik
