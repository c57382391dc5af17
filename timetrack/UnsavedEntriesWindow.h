// Shown when the program ends with time entries that could not be written:
// names the log file and holds the entries' exact log lines, ready to copy.
#pragma once

#include <string>

#include "platform/forms/Form.h"

namespace tovik {

class UnsavedEntriesWindow final : public Form {
 public:
  // `log_path` is the file the entries were meant for; `lines` their log
  // lines, each ended by CR LF.
  UnsavedEntriesWindow(Platform& platform, const std::string& log_path, const std::string& lines);

  Control& Note() const { return *note_; }
  Control& Lines() const { return *lines_; }
  Control& CloseButton() const { return *close_; }

 protected:
  void OnLoad() override { Centre(); }

 private:
  Control* note_;
  Control* lines_;
  Control* close_;
};

}  // namespace tovik
