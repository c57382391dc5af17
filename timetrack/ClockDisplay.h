// What the project clock shows on the main toolbar; the toolbar implements it.
#pragma once

#include <string>

namespace tovik {

class ClockDisplay {
 public:
  virtual ~ClockDisplay() = default;
  // The pause button: its picture (TOVIK_PICTURE_CLOCK_STOPPED or
  // TOVIK_PICTURE_CLOCK_RUNNING) and whether it takes clicks.
  virtual void ShowPauseButton(int picture, bool enabled) = 0;
  // The toolbar's status panel caption.
  virtual void ShowStatus(const std::string& text) = 0;
  // SSCommand4, the toolbar's hidden button that records the clock's state.
  virtual void ShowClockCommand(const std::string& caption, bool enabled) = 0;
};

}  // namespace tovik
