// "ApiCons": the API browser. In constants mode it offers the constants of
// "Const.dat" by section and copies the picked ones as "Global Const" lines;
// in declarations mode it offers the procedure names of "decs.Dat" and copies
// the lines of "ApiDecs.Txt" that hold them. Copy and Cancel destroy the
// window; the mode is read when it loads.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "codelib/CodeStore.h"
#include "platform/forms/Form.h"

namespace tovik {

class ApiCons final : public Form {
 public:
  static constexpr const char* kConstantsMode = "Constants";
  static constexpr const char* kDeclarationsMode = "Decs";

  // `program_directory` gives the folder of the reference files (no trailing
  // backslash) when the window loads.
  ApiCons(Platform& platform, Form& wait_window, const CodeLibraryState& state,
          std::function<std::string()> program_directory);

  Control& sections() const { return *sections_; }
  Control& source() const { return *source_; }
  Control& chosen() const { return *chosen_; }
  const std::vector<int>& section_starts() const { return section_starts_; }
  bool constants_mode() const { return constants_mode_; }

  void GoToSection();
  void AddSelected();
  void RemoveSelected();
  void CopyChosen();

 protected:
  void OnLoad() override;
  void OnUnload() override;
  void OnCloseCommand() override { Unload(); }

 private:
  Control& AddButton(const std::string& name, const std::string& caption, int left, int tab_index,
                     std::function<void()> action);
  void Report(const std::string& text) const;
  // The declarations file to copy from: "ApiDecs.Txt" in the current folder,
  // else the one in the program's folder.
  std::string DeclarationsTextPath() const;

  Form& wait_window_;
  const CodeLibraryState& state_;
  std::function<std::string()> program_directory_;
  std::string directory_;
  bool constants_mode_ = true;
  std::vector<int> section_starts_;
  Control* sections_ = nullptr;
  Control* source_ = nullptr;
  Control* chosen_ = nullptr;
};

}  // namespace tovik
