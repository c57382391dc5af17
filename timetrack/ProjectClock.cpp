#include "timetrack/ProjectClock.h"

#include "resources/ResourceIds.h"
#include "timetrack/UnsavedEntriesWindow.h"

namespace tovik {

void ProjectClock::ShowInitialState() {
  display_.ShowPauseButton(TOVIK_PICTURE_CLOCK_STOPPED, false);
  display_.ShowClockCommand(kUnpauseCaption, false);
}

void ProjectClock::StartClock(const std::string& project_name) {
  project_name_ = project_name;
  log_.OpenEntry(project_name_);
  display_.ShowClockCommand(kPauseCaption, true);
  display_.ShowPauseButton(TOVIK_PICTURE_CLOCK_RUNNING, true);
  display_.ShowStatus(kRunningText);
  state_ = ClockState::kRunning;
}

void ProjectClock::StopClock() {
  if (state_ == ClockState::kRunning) log_.CloseEntry();
}

void ProjectClock::StopForExit() {
  // The window below tells about a failed write better than a message box
  // would, so this close stays silent.
  if (state_ == ClockState::kRunning) log_.CloseEntry(false);
  if (!log_.unsaved() || log_.WriteUnsaved()) return;
  UnsavedEntriesWindow window(log_.platform(), UnsavedEntriesWindow::LogNote(log_.path()),
                              log_.UnsavedText());
  window.ShowModal();
  window.Unload();
}

void ProjectClock::StopForSessionEnd() {
  if (state_ == ClockState::kRunning) log_.CloseEntry(false);
  if (!log_.unsaved() || log_.WriteUnsaved()) return;
  // Nothing more can be done when this fails too: there is no one to tell.
  SaveToRecoveryFile(log_.platform(), log_.UnsavedText());
}

void ProjectClock::TogglePause() {
  switch (state_) {
    case ClockState::kIdle:
      return;  // the button is disabled until a project is opened
    case ClockState::kRunning:
      state_ = ClockState::kPaused;
      display_.ShowClockCommand(kUnpauseCaption, true);
      display_.ShowStatus(kStoppedText);
      display_.ShowPauseButton(TOVIK_PICTURE_CLOCK_STOPPED, true);
      log_.CloseEntry();
      return;
    case ClockState::kPaused:
      state_ = ClockState::kRunning;
      display_.ShowClockCommand(kPauseCaption, true);
      display_.ShowStatus(kRunningText);
      display_.ShowPauseButton(TOVIK_PICTURE_CLOCK_RUNNING, true);
      log_.OpenEntry(project_name_);
      return;
  }
}

}  // namespace tovik
