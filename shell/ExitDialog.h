// "ExitDialog": close Tovik only, close Tovik and Visual Basic, or cancel.
#pragma once

#include <functional>

#include "platform/forms/Form.h"

namespace tovik {

class ExitDialog final : public Form {
 public:
  // `close_program` runs the toolbar's closing sequence and ends the program.
  ExitDialog(Platform& platform, std::function<void()> close_program);

  Control& CloseTovikOnly() const { return *close_only_; }
  Control& CloseTovikAndIde() const { return *close_both_; }
  Control& CancelButton() const { return *cancel_; }

 protected:
  void OnLoad() override { Centre(); }

 private:
  void CloseBoth();

  std::function<void()> close_program_;
  Control* close_only_;
  Control* close_both_;
  Control* cancel_;
};

}  // namespace tovik
