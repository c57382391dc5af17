// Shows the hourglass for as long as a long command runs.
#pragma once

#include "platform/Platform.h"

namespace tovik {

// Remembers the mouse pointer, shows the hourglass, and puts the remembered
// pointer back when it goes out of scope, whichever way the command ends.
class BusyPointer {
 public:
  explicit BusyPointer(Platform& platform)
      : platform_(platform), saved_(platform.GetMousePointer()) {
    platform_.SetMousePointer(MousePointer::kHourglass);
  }
  ~BusyPointer() { platform_.SetMousePointer(saved_); }
  BusyPointer(const BusyPointer&) = delete;
  BusyPointer& operator=(const BusyPointer&) = delete;

 private:
  Platform& platform_;
  MousePointer saved_;
};

}  // namespace tovik
