// The project clock: decides when time is logged and shows its state.
//
//   state    event                  actions                          next
//   Idle     StartClock             OpenEntry, running display       Running
//   Running  TogglePause            stopped display, CloseEntry      Paused
//   Paused   TogglePause            running display, OpenEntry       Running
//   Running  StopClock              CloseEntry                       Running
//   Idle or Paused  StopClock       nothing                          same
//   any      StopForExit            StopClock, unwritten entries     (exit)
//   any      StopForSessionEnd      StopClock, unwritten entries     (exit)
//   Running or Paused  StartClock   OpenEntry (new project), display Running
#pragma once

#include <string>

#include "timetrack/ClockControl.h"
#include "timetrack/ClockDisplay.h"
#include "timetrack/TimeLog.h"

namespace tovik {

enum class ClockState { kIdle, kRunning, kPaused };

class ProjectClock final : public ClockControl {
 public:
  static constexpr const char* kRunningText = "Clock is Running";
  static constexpr const char* kStoppedText = "Clock is Stopped";
  static constexpr const char* kPauseCaption = "Pause Clock";
  static constexpr const char* kUnpauseCaption = "Unpause";
  // The pause button's help (message box, OK only, title "Tovik").
  static constexpr const char* kHelpText =
      "Use this button to Pause or Unpause the clock. This button is not enabled if you have "
      "not used Tovik to open a project.";

  ProjectClock(TimeLog& log, ClockDisplay& display) : log_(log), display_(display) {}

  // The display at program start: pause button disabled with the stopped
  // picture, SSCommand4 disabled with "Unpause".
  void ShowInitialState();

  // Opens an entry for the project (even when that fails, the clock then
  // shows running: nothing is written until a later open succeeds).
  void StartClock(const std::string& project_name) override;
  void StopClock() override;
  // At program exit: closes a running entry like StopClock, then tries once
  // more to write entries that an earlier write could not (a pause whose
  // write failed, or this close); when that fails too, shows the lines that
  // were not written and the file they were meant for, in a window from
  // which they can be copied, and returns once the user has closed it.
  void StopForExit();
  // At the end of the Windows session, which ends the process while a window
  // waits: as StopForExit, but never shows anything. Lines that still cannot
  // be written are added to the recovery file (RecoveryFilePath), which the
  // next start shows.
  void StopForSessionEnd();
  // The pause button's click: pauses a running clock, resumes a paused one.
  void TogglePause();

  // The status text shown while the mouse is over the pause button.
  std::string StatusText() const {
    return state_ == ClockState::kRunning ? kRunningText : kStoppedText;
  }

  ClockState state() const { return state_; }
  const std::string& project_name() const { return project_name_; }

 private:
  TimeLog& log_;
  ClockDisplay& display_;
  ClockState state_ = ClockState::kIdle;
  std::string project_name_;
};

}  // namespace tovik
