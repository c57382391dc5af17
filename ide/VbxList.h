// "VBXList": the custom-control files (".VBX") of the Windows system
// directory, one of which "&Add" types into the IDE's add-file command.
#pragma once

#include <string>

#include "platform/forms/Form.h"

namespace tovik {

// The text ending in exactly one backslash, however many it ended in.
std::string WithOneTrailingBackslash(const std::string& dir);

// SystemDirectoryPath: the Windows system directory, ending in one backslash.
std::string SystemDirectoryPath(Platform& platform);

class VbxList final : public Form {
 public:
  explicit VbxList(Platform& platform);

  // The toolbar's "Add VBX File": with the IDE running, activates it and
  // shows the list over it (created on the first show, only hidden after);
  // otherwise "Visual Basic is not running" and no window.
  void ShowOverIde();

  // "&Add", a double-click on a file and Enter in the list: types "%FD", the
  // listed directory, a backslash, the chosen file's name in capitals and
  // Enter into the IDE (path and name escaped, so they arrive as listed),
  // then hides the window. With no file chosen only the directory and the
  // backslash are typed. When the IDE has gone meanwhile, "Visual Basic is
  // not running" and nothing is typed; the window is hidden all the same.
  void AddSelected();

  Control& file_list() const { return file_list_; }
  Control& add_menu() const { return add_menu_; }
  Control& cancel_menu() const { return cancel_menu_; }

 protected:
  // Stretches the list over the client area, centres the window and lists
  // the system directory.
  void OnLoad() override;

 private:
  Control& add_menu_;
  Control& cancel_menu_;
  Control& file_list_;
};

}  // namespace tovik
