// The two clock operations that opening a project uses.
#pragma once

#include <string>

namespace tovik {

class ClockControl {
 public:
  virtual ~ClockControl() = default;
  // Opens a log entry for the project and shows the running clock.
  virtual void StartClock(const std::string& project_name) = 0;
  // Closes the running entry, if any; the state and display stay as they are.
  virtual void StopClock() = 0;
};

}  // namespace tovik
