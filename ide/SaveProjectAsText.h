// The toolbar's "Save Project in Text Format": brings the IDE to the front
// and gathers the global variables of the project's modules saved as text
// (".tmp" files in the program's "toviktmp" folder) into the variable list.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "ide/VariableList.h"
#include "platform/Platform.h"
#include "platform/forms/Form.h"

namespace tovik {

class SaveProjectAsText {
 public:
  static constexpr const char* kSavedText = "Project has been saved as text.";
  static constexpr const char* kFilePattern = "*.tmp";

  // `program_directory` gives ProgramDirectory; `file_list` is the toolbar's
  // hidden file list "File1"; `variables` receives the entries.
  SaveProjectAsText(Platform& platform, std::function<std::string()> program_directory,
                    Control& file_list, VariableList& variables)
      : platform_(platform),
        program_directory_(std::move(program_directory)),
        file_list_(file_list),
        variables_(variables) {}

  // The button's click. With the IDE not running: "Visual Basic is not
  // running", nothing else. Otherwise the IDE is activated, every ".tmp" file
  // of the text directory (in sorted order) adds its name and the entries of
  // its lines (GlobalVariableEntry) to the variable list, the list is shown
  // when it holds anything, and "Project has been saved as text." ends the
  // command. A file that cannot be read ends the gathering there; what was
  // gathered before it stays. A missing text directory gathers nothing.
  void Run();

  // ProgramDirectory + "\toviktmp\".
  std::string TextDirectory() const;

 private:
  // Stops at the first file that cannot be read.
  void GatherVariables();

  Platform& platform_;
  std::function<std::string()> program_directory_;
  Control& file_list_;
  VariableList& variables_;
};

}  // namespace tovik
