// "Codelib": the code library's window. A piece of code is typed or taken
// from the clipboard and saved under a description; Retrieve lists the saved
// pieces in Codelist, and the API buttons open the API browser. Save and
// Cancel destroy the window; the next showing loads it afresh.
#pragma once

#include <functional>
#include <string>

#include "codelib/CodeStore.h"
#include "platform/forms/Form.h"

namespace tovik {

class ApiCons;
class Codelist;

class Codelib final : public Form {
 public:
  // `wait_window` shows what a long step is busy with; `data_directory`
  // gives the folder of the library (ending in a backslash) when the window loads.
  Codelib(Platform& platform, Form& wait_window, CodeLibraryState& state, Codelist& code_list,
          ApiCons& api_browser, std::function<std::string()> data_directory);

  Control& description() const { return *description_; }
  Control& code_area() const { return *code_area_; }
  // The folder the window works in, fixed when it loaded.
  const std::string& directory() const { return directory_; }

  void Save();
  void Retrieve();
  void Cut();
  void Copy();
  void Paste();
  void Print();
  void ShowApiBrowser(const std::string& mode);

 protected:
  void OnLoad() override;
  void OnCloseCommand() override { Unload(); }

 private:
  Control& AddButton(const std::string& name, const std::string& caption, Rect place, int tab_index,
                     std::function<void()> action);
  void AddMenu(Control& menu, const std::string& name, const std::string& caption,
               std::function<void()> action);
  void Report(const std::string& text) const;

  Form& wait_window_;
  CodeLibraryState& state_;
  Codelist& code_list_;
  ApiCons& api_browser_;
  std::function<std::string()> data_directory_;
  std::string directory_;
  // Set while Save runs: its pause lets clicks and keys through, and a second
  // Save then would store the same piece twice.
  bool saving_ = false;
  Control* description_ = nullptr;
  Control* code_area_ = nullptr;
};

}  // namespace tovik
