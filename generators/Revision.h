// "Revision History Tool": shows the project's revision history file, adds
// an entry to it, prints it and copies it as comment lines. The window is
// destroyed by "Save" and "Cancel"; each showing loads it afresh.
#pragma once

#include <functional>
#include <string>

#include "generators/GeneratorForm.h"
#include "platform/SettingsFile.h"

namespace tovik {

class Revision : public GeneratorForm {
 public:
  Revision(Platform& platform, const SettingsFile& settings);

  // Where "Revision.Hst" lives: the folder that `folder` returns when the
  // window loads (without a trailing backslash). An empty result means the
  // folder that was current when this object was created (start-up). Unset,
  // the current folder at load is used. The path is fixed at load and used
  // by Save, Copy and messages, so a folder change while the window is open
  // cannot send the history to another project.
  void SetHistoryFolder(std::function<std::string()> folder) {
    history_folder_ = std::move(folder);
  }
  // The folder of a file's full path ("d:\vb\a.mak" gives "d:\vb"); "" without a backslash.
  static std::string FolderOf(const std::string& path);
  // The history file's full path fixed by the last load ("" before any).
  const std::string& history_path() const { return history_path_; }

 protected:
  void OnLoad() override;
  void OnCloseCommand() override { Unload(); }

 private:
  void SaveClick();
  void CopyClick();
  void PrintClick();
  // Tells the user of a failure; the window stays up.
  void Report(const std::string& text) const;
  Control& Named(const std::string& name) const { return *Find(name); }

  const SettingsFile& settings_;
  std::function<std::string()> history_folder_;
  std::string startup_folder_;
  std::string history_path_;
  // False when Load could not read the history file: Text2 then does not
  // hold the history, and saving over an existing file would lose it.
  bool history_loaded_ = false;
};

}  // namespace tovik
