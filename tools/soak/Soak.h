// The soak of a running tovik.exe: clipboard captures, pauses and resumes of
// its clock, and openings of every window its toolbar shows, each driven from
// this process and each waited for; and the process's counts of handles, GDI
// and USER objects and its working set, to show that none of them grows.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <vector>

namespace tovik::soak {

// Wine 8 answers 0 to GetProcessHandleCount and GetGuiResources, so the
// counts are taken where the system keeps them: the system's handle list,
// the process's GDI handle table (read from its memory), and its windows.
// What the two calls report is kept beside them.
struct Counts {
  long handles = -1;           // entries of the system's handle list that the process owns
  long gdi_objects = -1;       // used entries of its GDI handle table, stock objects left out
  long windows = -1;           // its windows: top-level, child and message-only, hidden ones too
  SIZE_T working_set = 0;      // bytes
  DWORD reported_handles = 0;  // GetProcessHandleCount
  DWORD reported_gdi = 0;      // GetGuiResources(GR_GDIOBJECTS)
  DWORD reported_user = 0;     // GetGuiResources(GR_USEROBJECTS)
};

// The toolbar buttons (1-based) whose click shows a window with no design
// environment running: the open-file dialog, the project-as-text and VBX
// lists, the configuration, reports, code library, backup, form sizer,
// message box, remark header and revision windows, the clipboard viewer and
// the exit dialog.
const std::vector<int>& WindowButtons();

// A window shown only from another one: the toolbar button that shows the
// outer window and the caption of the button in it that shows this one.
struct NestedWindow {
  int button;
  const wchar_t* caption;
  const char* what;
};
// The report viewer (a general report), the code list, the API constants and
// declarations browsers, the two form-size windows and the message box
// editor's preview.
const std::vector<NestedWindow>& NestedWindows();

// What the nested windows need to show something: a code piece in the code
// library of `data_folder` (the log file's folder) and small constants and
// declarations files in `program_folder` (the "Tovik Directory" setting).
bool WriteNestedWindowFiles(const std::wstring& data_folder, const std::wstring& program_folder);

class Soak {
 public:
  // `toolbar` is the toolbar of tovik running as `process_id`, with a project
  // open (so the pause button is enabled); `elsewhere` a window of another
  // program (the design environment).
  Soak(DWORD process_id, HWND toolbar, HWND elsewhere);
  ~Soak();
  Soak(const Soak&) = delete;
  Soak& operator=(const Soak&) = delete;

  // Empty when the process could be opened for its counts, else why not.
  const std::string& error() const { return error_; }
  Counts Measure() const;

  // Each runs its rounds and returns an empty string, or the step that failed.
  // A capture: a new text put on the clipboard by this process, until the
  // clip box lists one entry more. Tovik takes no copy made while its toolbar
  // is the active window (a window of its own that closes leaves it active),
  // so `elsewhere` is brought to the front first when it is.
  std::string Capture(int rounds);
  // A pause and a resume: a click on the pause button, until the clock's
  // state shows it paused, and another, until it runs again.
  std::string PauseAndResume(int rounds);
  // A round opens the window of every button in WindowButtons() and closes
  // it (and any message box it brought) again. Each opening must show the
  // same windows as the first opening of that button (so a message box shown
  // in place of the window fails the soak once the first round is right).
  std::string OpenEveryWindow(int rounds);
  // What the first opening of each button showed: the captions and classes
  // of its windows.
  const std::map<int, std::string>& shown_by_button() const { return shown_by_button_; }
  // A round opens each of NestedWindows() as a user does, a click on the
  // toolbar button and one on the outer window's button, and closes all again.
  std::string OpenNestedWindows(int rounds);
  // The same for one of them, `rounds` times.
  std::string OpenNestedWindow(const NestedWindow& nested, int rounds);

 private:
  bool AwayFromTovik() const;
  bool Click(int button) const;
  std::vector<HWND> OtherWindows() const;
  std::string CloseOthers();
  std::string ClockState() const;

  DWORD process_id_;
  HWND toolbar_;
  HWND elsewhere_;
  HANDLE process_ = nullptr;
  HWND copier_ = nullptr;  // owns what this process puts on the clipboard
  int serial_ = 0;
  std::map<int, std::string> shown_by_button_;
  std::string error_;
};

}  // namespace tovik::soak
