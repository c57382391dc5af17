// The soak of a running tovik.exe: clipboard captures, pauses and resumes of
// its clock, and openings of every window its toolbar shows, each driven from
// this process and each waited for; and the process's counts of handles, GDI
// and USER objects and its working set, to show that none of them grows.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace tovik::soak {

struct Counts {
  DWORD handles = 0;
  DWORD gdi_objects = 0;
  DWORD user_objects = 0;
  SIZE_T working_set = 0;  // bytes
};

// The toolbar buttons (1-based) whose click shows a window with no design
// environment running: the open-file dialog, the project-as-text and VBX
// lists, the configuration, reports, code library, backup, form sizer,
// message box, remark header and revision windows, the clipboard viewer and
// the exit dialog.
const std::vector<int>& WindowButtons();

class Soak {
 public:
  // `toolbar` is the toolbar of tovik running as `process_id`, with a project
  // open (so the pause button is enabled).
  Soak(DWORD process_id, HWND toolbar);
  ~Soak();
  Soak(const Soak&) = delete;
  Soak& operator=(const Soak&) = delete;

  // Empty when the process could be opened for its counts, else why not.
  const std::string& error() const { return error_; }
  Counts Measure() const;

  // Each runs its rounds and returns an empty string, or the step that failed.
  // A capture: a new text put on the clipboard by this process, until the
  // clip box lists one entry more.
  std::string Capture(int rounds);
  // A pause and a resume: a click on the pause button, until the clock's
  // state shows it paused, and another, until it runs again.
  std::string PauseAndResume(int rounds);
  // A round opens the window of every button in WindowButtons() and closes
  // it (and any message box it brought) again.
  std::string OpenEveryWindow(int rounds);

 private:
  bool Click(int button) const;
  std::vector<HWND> OtherWindows() const;
  std::string CloseOthers();
  std::string ClockState() const;

  DWORD process_id_;
  HWND toolbar_;
  HANDLE process_ = nullptr;
  HWND copier_ = nullptr;  // owns what this process puts on the clipboard
  int serial_ = 0;
  std::string error_;
};

}  // namespace tovik::soak
