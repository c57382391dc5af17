#include "shell/App.h"

#include "ide/IdeCommands.h"
#include "timetrack/UnsavedEntriesWindow.h"

namespace tovik {

App::App(Platform& platform, std::function<void()> end_program)
    : platform_(platform),
      end_program_(std::move(end_program)),
      settings_file_(platform),
      toolbar_(platform),
      config_(platform, settings_file_, values_, toolbar_),
      sizer640_(platform, SizerWindow::Screen::k640x480),
      sizer800_(platform, SizerWindow::Screen::k800x600),
      chooser_(platform, sizer640_, sizer800_),
      wait_(platform),
      exit_(platform, [this] { Close(); }),
      time_log_(
          platform, [this] { return values_.log_file_path; }, [this] { config_.ShowForLogFile(); }),
      clock_(time_log_, toolbar_),
      open_project_(platform, clock_,
                    [this](const std::string& title) { toolbar_.SetTitle(title); }),
      clip_history_(platform, toolbar_.ClipBox()),
      msgbox_(platform),
      remark_(platform, settings_file_),
      revision_(platform, settings_file_) {
  WireCommands();
}

App::~App() = default;

void App::WireCommands() {
  toolbar_.SetCommand(1, [this] { open_project_.Run(); });
  toolbar_.SetCommand(2, [this] { clock_.TogglePause(); });
  toolbar_.SetCommand(3, [this] { RunIdeCommand(platform_, kSaveAndRunKeys); });
  toolbar_.SetCommand(4, [this] { RunIdeCommand(platform_, kMakeExecutableKeys); });
  toolbar_.SetCommand(5, [this] { RunIdeCommand(platform_, kSaveProjectKeys); });
  toolbar_.SetCommand(6, [this] { RunIdeCommand(platform_, kSaveFileKeys); });
  toolbar_.SetCommand(7, [this] { RunIdeCommand(platform_, kSaveFileAsKeys); });
  // --- Custom-control files and save project as text ---
  toolbar_.SetCommand(8, [this] { save_as_text_.Run(); });
  toolbar_.SetCommand(9, [this] { vbx_list_.ShowOverIde(); });
  toolbar_.SetCommand(10, [this] { ShowConfig(); });
  // --- Time reports ---
  toolbar_.SetCommand(11, [this] { report_dates_.Open(); });
  // --- Code library and API browser ---
  toolbar_.SetCommand(12, [this] { code_library_.codelib().Show(); });
  // --- Backup ---
  toolbar_.SetCommand(13, [this] { backup_.Show(); });
  toolbar_.SetCommand(14, [this] { chooser_.Show(); });
  toolbar_.SetCommand(15, [this] { msgbox_.Show(); });
  toolbar_.SetCommand(16, [this] { remark_.Show(); });
  toolbar_.SetCommand(17, [this] { revision_.Show(); });
  // The history follows the project last opened here (the start-up folder before any).
  revision_.SetHistoryFolder([this] { return Revision::FolderOf(open_project_.project_path()); });
  toolbar_.SetCommand(18, [this] { clip_history_.View(); });
  toolbar_.SetCommand(19, [this] { clip_history_.PrintCurrent(); });
  toolbar_.SetCommand(20, [this] { exit_.Show(); });
  toolbar_.on_close = [this] { Close(); };
  toolbar_.on_session_end = [this] { Close(true); };
  toolbar_.pause_status_text = [this] { return clock_.StatusText(); };
  toolbar_.on_clipboard_changed = [this] { clip_history_.CaptureClipboard(); };
}

void App::ShowConfig() {
  config_.Show();
  if (config_.handle() == 0) platform_.Beep();
}

bool App::Start() {
  if (!ShowToolbar()) return false;
  CompleteStart();
  return true;
}

bool App::ShowToolbar() {
  if (platform_.AnotherInstanceRunning()) {
    platform_.MessageBox("Tovik is already running!", mb::kOk, "Tovik");
    return false;
  }
  // The first state of the pause button and the saved place are set before
  // the window is made, so it is made with them (each change of a made
  // window costs a round trip to the window system).
  clock_.ShowInitialState();
  LoadToolbarSettings(settings_file_, values_, toolbar_);
  toolbar_.Load();
  toolbar_.ShowInBand(values_.on_top_text == "True");
  // At once, so no clipboard text passes unseen; the toolbar is painted after.
  RegisterClipboardViewer();
  clip_history_.CaptureClipboard();
  return true;
}

void App::CompleteStart() {
  if (start_completed_ || closed_) return;
  start_completed_ = true;
  LoadSettings(settings_file_, values_, config_);
  // Time that the end of the last session could not write to the log.
  ShowRecoveredEntries(platform_);
  // A failed start of the design environment (empty path, missing file) is ignored.
  if (!values_.ide_path.empty()) platform_.StartProgram(values_.ide_path, ShowState::kNormal);
}

void App::RegisterClipboardViewer() {
  clip_viewer_registered_ = platform_.RegClipViewer(toolbar_.handle(), -1).has_value();
  // Without the hook the toolbar works on, without the clipboard history.
  if (!clip_viewer_registered_) {
    platform_.MessageBox(
        "BELVANE.DLL could not be loaded, so Tovik cannot keep a history of clipboard texts. "
        "Reinstall Tovik to restore BELVANE.DLL beside TOVIK.EXE.",
        mb::kOk | mb::kIconExclamation, "Tovik");
  }
}

void App::Close(bool session_end) {
  // --- Backup ---
  // A running copy or archive ends first: closing now would destroy what it
  // still uses. The session's end cannot wait; the process ends with it.
  if (!session_end && !closed_ && backup_.busy()) {
    backup_.WhenIdle([this] { Close(); });
    return;
  }
  // --- Time reports ---
  // So does a report run (a statement waiting for Notepad lets messages run).
  if (!session_end && !closed_ && report_dates_.busy()) {
    report_dates_.WhenIdle([this] { Close(); });
    return;
  }
  if (closed_) return;
  closed_ = true;
  // Writes the running entry, and whatever an earlier write could not.
  if (session_end) {
    clock_.StopForSessionEnd();
  } else {
    clock_.StopForExit();
  }
  if (clip_viewer_registered_) {
    platform_.RegClipViewer(toolbar_.handle(), 0);
    clip_viewer_registered_ = false;
  }
  // Every loaded window, newest first, whoever opened it; the toolbar owns
  // the others and goes last. A form unloaded (or destroyed) by another's
  // unloading has left the registry and is skipped.
  FormRegistry& forms = platform_.forms();
  for (Form* form : forms.NewestFirst()) {
    if (form != &toolbar_ && forms.Contains(form)) form->Unload();
  }
  toolbar_.Unload();
  if (end_program_) end_program_();
}

}  // namespace tovik
