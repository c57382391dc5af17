// What the tests that drive tovik.exe share beyond the driver: the ids of its
// controls, the steps through its own dialogs, and a fixture with a time log
// and a folder of projects of the test's own.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "tests/windows/support/TovikDriver.h"

namespace tovik::wine {

// Toolbar buttons (1-based, as Tovik::Button counts them).
constexpr int kOpenProjectButton = 1;
constexpr int kPauseButton = 2;
constexpr int kSaveFileButton = 6;
constexpr int kConfigureButton = 10;
constexpr int kMsgBoxEditorButton = 15;
constexpr int kRemarkHeaderButton = 16;
constexpr int kRevisionButton = 17;
constexpr int kExitButton = 20;
// Other toolbar controls (ids in creation order from 100).
constexpr int kStatusPanelId = 121;
constexpr int kClockStateId = 122;  // the hidden "SSCommand4"
// The exit dialog's "Close Tovik Only" and "Close Tovik AND Visual Basic" buttons.
constexpr int kCloseOnlyId = 101;
constexpr int kCloseBothId = 103;
// The configuration dialog's boxes, its "Always on top" box, Cancel and Save.
constexpr int kPathBoxId = 102;
constexpr int kRateBoxId = 105;
constexpr int kLogBoxId = 107;
constexpr int kProgrammerBoxId = 109;
constexpr int kAlwaysOnTopId = 112;
constexpr int kConfigCancelId = 113;
constexpr int kConfigSaveId = 114;
// The "Revision History Tool" window's controls: 100 + the place in its creation order.
constexpr int kRevisionHistoryId = 101;
constexpr int kRevisionCopyId = 102;
constexpr int kRevisionPrintId = 103;
constexpr int kRevisionProgrammerId = 105;
constexpr int kRevisionDateId = 107;
constexpr int kRevisionChangesId = 109;
constexpr int kRevisionSaveId = 111;
constexpr int kRevisionCancelId = 112;
// The open-file dialog's file-name box.
constexpr int kFileNameBoxId = 1148;

// The toolbar's title while the project of this file name is open.
std::wstring TitleFor(const std::wstring& name);

// Waits until tovik's thread has handled everything sent to it so far.
void RoundTrip(Tovik& tovik);

// Another window of tovik titled "Tovik" that holds both controls, or nullptr.
HWND WindowWith(Tovik& tovik, int first_id, int second_id);
// The exit dialog, or nullptr.
HWND ExitDialogOf(Tovik& tovik);
// The configuration dialog, or nullptr.
HWND ConfigDialogOf(Tovik& tovik);
// Clicks the toolbar's button `button` as a user does and waits until
// `find` finds the window it shows (nullptr, with a failure that names the
// step and `what` is missing, when either did not work).
HWND ClickButtonFor(Tovik& tovik, int button, const std::function<HWND()>& find,
                    const std::string& what);
// Clicks "Configure" and waits for the configuration dialog (as ClickButtonFor).
HWND OpenConfiguration(Tovik& tovik);
// The open-file dialog shown by tovik (a dialog holding the file-name box), or nullptr.
HWND FileDialogOf(Tovik& tovik);

// Clicks "Open Project" and waits for the file dialog (as ClickButtonFor).
HWND ClickOpenProject(Tovik& tovik);
// Puts the path into the file dialog's file-name box and presses Open; success
// once the dialog has gone.
::testing::AssertionResult ChooseFile(HWND dialog, const std::wstring& path);
// Presses the file dialog's Cancel; true once the dialog has gone.
bool CancelFileDialog(HWND dialog);

// How the toolbar's button is clicked: at once (ClickAt), or as a user does
// once the pointer rests on it (ClickOn).
enum class Click { kAtOnce, kAtRest };
// Clicks "Open Project", chooses the path in tovik's file dialog and presses
// Open; success once the dialog has gone.
::testing::AssertionResult OpenThroughTheToolbar(Tovik& tovik, const std::wstring& path,
                                                 Click click = Click::kAtOnce);

// The control that has the keyboard focus in the window's thread (the window
// may be another process's).
HWND FocusOf(HWND window);
// Real keyboard input: every character as a Unicode key, "\n" as the Return key.
void TypeKeys(const std::wstring& keys);
// One key of the real keyboard going down or up, for SendInput.
INPUT KeyInput(WORD vk, bool up);
// Presses `key` with the modifier keys held (none: a plain press), in one
// input so that nothing comes between them.
void PressChord(WORD key, std::initializer_list<WORD> modifiers = {});

// A test that starts tovik with a settings file of its own: no design
// environment to start, a time log in a new folder (log_path_, not yet made),
// and a new folder for project files (projects_).
class LoggedProjectsTest : public ::testing::Test {
 protected:
  using Settings = std::vector<std::pair<std::string, std::string>>;

  void SetUp() override { StartLogAndProjects(); }

  // Makes the log's and the projects' folders and writes the settings file
  // with `more` keys after "VB Path" and "Log File".
  void StartLogAndProjects(const Settings& more = {});

  // A small project file of the design environment, in projects_ or in `folder`.
  std::wstring MakeProject(const std::wstring& name) const;
  static std::wstring MakeProject(const std::wstring& folder, const std::wstring& name);

  std::wstring log_path_;
  std::wstring projects_;
};

}  // namespace tovik::wine
