// The running program: the shared settings values and every window, with the
// start-up and the closing sequence that tie them together.
#pragma once

#include <functional>
#include <memory>

#include "cliphistory/ClipHistory.h"
#include "codelib/CodeLibrary.h"
#include "generators/MsgBxGen.h"
#include "generators/RemHeader.h"
#include "generators/Revision.h"
#include "ide/OpenProject.h"
#include "ide/SaveProjectAsText.h"
#include "ide/VariableList.h"
#include "ide/VbxList.h"
#include "platform/Platform.h"
#include "platform/SettingsFile.h"
#include "shell/ConfigDialog.h"
#include "shell/ExitDialog.h"
#include "shell/FormSizer.h"
#include "shell/MainToolbar.h"
#include "shell/Settings.h"
#include "timetrack/ProjectClock.h"
#include "timetrack/ReportDatesWindow.h"
#include "timetrack/ReportViewer.h"
#include "timetrack/TimeLog.h"
// --- Backup ---
#include "backup/OpenFile.h"

namespace tovik {

class App {
 public:
  // `end_program` ends the message loop; it runs once, at the end of Close().
  App(Platform& platform, std::function<void()> end_program);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // Start-up. Returns false when another copy already runs: the program then
  // ends at once, having shown "Tovik is already running!". Runs ShowToolbar()
  // and, when it returns true, CompleteStart().
  bool Start();
  // The first step of start-up: the second copy's check, the toolbar made
  // with the pause button's first state at the saved place, put in its band
  // as the settings say and shown; then, at once, the clipboard-viewer chain
  // joined and the clipboard's text taken as the first history entry.
  bool ShowToolbar();
  // The rest of start-up, right after the first step (the program runs it as
  // the first message of its loop, so the toolbar is painted first and no
  // input comes before it): reads the other settings into the values and the
  // configuration dialog (made hidden for that), shows time that the last
  // session could not write, and starts the IDE. Runs once, and not at all
  // after the closing sequence.
  void CompleteStart();
  bool start_completed() const { return start_completed_; }
  // The closing sequence: stops the clock (its entry is written), leaves the
  // clipboard-viewer chain, closes every loaded window (the toolbar last) and
  // ends the program. Exit, the toolbar's close command and the end of the
  // user's session all run it; it runs once. At the session's end
  // (`session_end`) it shows no window, since Windows ends the process while
  // one waits: time that cannot be written goes to the recovery file.
  void Close(bool session_end = false);
  bool closed() const { return closed_; }

  Platform& platform() { return platform_; }
  const SettingsFile& settings_file() const { return settings_file_; }
  SettingsValues& settings() { return values_; }
  MainToolbar& toolbar() { return toolbar_; }
  ConfigDialog& config() { return config_; }
  ExitDialog& exit_dialog() { return exit_; }
  FormSizerChooser& form_sizer() { return chooser_; }
  SizerWindow& sizer640() { return sizer640_; }
  SizerWindow& sizer800() { return sizer800_; }
  WaitWindow& wait_window() { return wait_; }
  TimeLog& time_log() { return time_log_; }
  ProjectClock& clock() { return clock_; }
  OpenProject& open_project() { return open_project_; }
  ClipHistory& clip_history() { return clip_history_; }
  MsgBxGen& message_box_tool() { return msgbox_; }
  RemHeader& remark_header_tool() { return remark_; }
  Revision& revision_tool() { return revision_; }
  // --- Custom-control files and save project as text ---
  VbxList& vbx_list() { return vbx_list_; }
  VariableList& variable_list() { return variable_list_; }
  SaveProjectAsText& save_as_text() { return save_as_text_; }
  // --- Code library and API browser ---
  CodeLibrary& code_library() { return code_library_; }
  // --- Time reports ---
  ReportViewer& report_viewer() { return report_viewer_; }
  ReportDatesWindow& report_dates() { return report_dates_; }
  // --- Backup ---
  OpenFile& backup() { return backup_; }

 private:
  void WireCommands();
  void ShowConfig();
  void RegisterClipboardViewer();

  Platform& platform_;
  std::function<void()> end_program_;
  SettingsFile settings_file_;
  SettingsValues values_;
  MainToolbar toolbar_;
  ConfigDialog config_;
  SizerWindow sizer640_;
  SizerWindow sizer800_;
  FormSizerChooser chooser_;
  WaitWindow wait_;
  ExitDialog exit_;
  TimeLog time_log_;
  ProjectClock clock_;
  OpenProject open_project_;
  ClipHistory clip_history_;
  MsgBxGen msgbox_;
  RemHeader remark_;
  Revision revision_;
  // --- Custom-control files and save project as text ---
  VbxList vbx_list_{platform_};
  VariableList variable_list_{platform_};
  SaveProjectAsText save_as_text_{platform_, [this] { return values_.program_directory; },
                                  toolbar_.TextFileList(), variable_list_};
  // --- Code library and API browser ---
  CodeLibrary code_library_{platform_, wait_, [this] { return values_.data_directory; },
                            [this] { return values_.program_directory; }};
  // --- Time reports ---
  ReportViewer report_viewer_{platform_};
  ReportDatesWindow report_dates_{platform_, report_viewer_, wait_,
                                  [this] { return values_.log_file_path; },
                                  [this] { return values_.billing_rate; }};
  // --- Backup ---
  OpenFile backup_{platform_, wait_, [this] { return open_project_.project_path(); }};
  bool clip_viewer_registered_ = false;
  bool start_completed_ = false;
  bool closed_ = false;
};

}  // namespace tovik
