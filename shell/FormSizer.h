// The form sizer: a chooser and two windows of fixed screen sizes to compare
// forms against.
#pragma once

#include "platform/forms/Form.h"

namespace tovik {

// "Sizer640" / "Sizer800": a window filling a 640 x 480 or 800 x 600 screen.
class SizerWindow final : public Form {
 public:
  enum class Screen { k640x480, k800x600 };
  SizerWindow(Platform& platform, Screen screen);

  Control& Panel() const { return *panel_; }
  Control& CancelButton() const { return *cancel_; }

 protected:
  void OnLoad() override;

 private:
  Screen screen_;
  Control* panel_;
  Control* cancel_;
};

class FormSizerChooser final : public Form {
 public:
  FormSizerChooser(Platform& platform, SizerWindow& sizer640, SizerWindow& sizer800);

  Control& Button640() const { return *button640_; }
  Control& Button800() const { return *button800_; }
  Control& CancelButton() const { return *cancel_; }

 protected:
  void OnLoad() override { Centre(); }

 private:
  Control* button640_;
  Control* button800_;
  Control* cancel_;
};

// "WaitWindow": a bare title bar whose title tells what the program is busy with.
class WaitWindow final : public Form {
 public:
  explicit WaitWindow(Platform& platform);

 protected:
  void OnLoad() override { Centre(); }
};

}  // namespace tovik
