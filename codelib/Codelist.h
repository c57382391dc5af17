// "Codelist": the descriptions of the saved code pieces. A click shows a
// piece in the grey preview pane and in Codelib's code area; a double-click
// or "&Copy" also puts it on the clipboard and hides both windows.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "codelib/CodeStore.h"
#include "platform/forms/Form.h"

namespace tovik {

class Codelib;

class Codelist final : public Form {
 public:
  Codelist(Platform& platform, Form& wait_window, const CodeLibraryState& state, Codelib& codelib);

  Control& list() const { return *list_; }
  Control& preview() const { return *preview_; }

  // Lists the descriptions of the state's entries, in index order (loads the window).
  void Fill();
  void ShowPiece();
  void CopyPiece();

 protected:
  void OnLoad() override { Centre(); }

 private:
  // The code of the first entry whose description is the selected line's
  // exactly; empty when none is; nullopt when its file cannot be read
  // (`unreadable` then names the file).
  std::optional<std::string> SelectedPiece(std::string& unreadable);
  void ReportUnreadable(const std::string& path) const;

  Form& wait_window_;
  const CodeLibraryState& state_;
  Codelib& codelib_;
  // Set while Copy piece runs: its pause lets clicks and keys through.
  bool copying_ = false;
  Control* list_ = nullptr;
  Control* preview_ = nullptr;
};

}  // namespace tovik
