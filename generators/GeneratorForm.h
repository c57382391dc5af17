// The layout shared by the three generator windows: a title box
// (`TitleEdit`), a multi-line message box (`MessageEdit`) and, in two of
// them, a programmer box (`Text1`), with the keys that accept a box and move
// on: Return in `TitleEdit`, Ctrl+Return in `MessageEdit`, Return in `Text1`.
#pragma once

#include <string>

#include "platform/forms/Form.h"

namespace tovik {

class GeneratorForm : public Form {
 public:
  // The message last accepted by Ctrl+Return (or by the window's own commands).
  const std::string& accepted_message() const { return accepted_message_; }

 protected:
  GeneratorForm(Platform& platform, std::string name);

  // Wires the shared keys to the boxes; `programmer` may be null.
  void WireEntryKeys(Control& title_edit, Control& message_edit, Control* programmer);
  // The title box's text at a Return, before it is checked.
  virtual void TitleEntered(const std::string& title) { (void)title; }
  void SetAcceptedMessage(std::string message) { accepted_message_ = std::move(message); }

 private:
  void TitleKeyPress(int& key_ascii);
  void MessageKeyDown(int key_code, int shift_state);
  void MessageKeyPress(int& key_ascii);
  void ProgrammerKeyPress(int& key_ascii);

  Control* title_edit_ = nullptr;
  Control* message_edit_ = nullptr;
  std::string accepted_message_;
  // Ctrl+Return was pressed and its character is still to come.
  bool ctrl_return_pending_ = false;
};

}  // namespace tovik
