/*
 * Drives the backup window: its constructor wires paired drive and folder lists to text boxes, and
 * those boxes are what a run reads. Copy and Archive follow one path: RunScope marks the window
 * busy, TakeProjectAndTarget checks the boxes and stores the paths in members, ReadProject loads
 * the text from the stored path, and FilesToBackUp turns it into entries. Failures on single files
 * are collected, not fatal, and shown together by ReportProblems before the window unloads. Work
 * passed to WhenIdle during a run is held until RunScope ends.
 */
#include "backup/OpenFile.h"

#include <optional>
#include <tuple>
#include <utility>

#include "backup/ArchiveCommands.h"
#include "backup/FileCopy.h"
#include "backup/MakeDirectoryPath.h"
#include "platform/BusyPointer.h"
#include "platform/Text.h"

namespace tovik {

namespace {

constexpr const char* kTitle = "Tovik";

// Typed letters become capitals; Enter runs `enter` and is consumed.
std::function<void(int&)> CapitalsAndEnter(std::function<void()> enter) {
  // The handler owns `enter` by move, so it stays usable after this function has returned.
  return [enter = std::move(enter)](int& key_ascii) {
    if (key_ascii == key::kReturn) {
      key_ascii = 0;
      enter();
      return;
    }
    key_ascii = UpperCaseChar(key_ascii);
  };
}

// Marks a run for its whole length, whichever way it ends.
class RunScope {
 public:
  // Does not nest: the destructor clears the flag outright instead of restoring an earlier value,
  // so callers test busy_ before they make one.
  RunScope(bool& busy, std::vector<std::function<void()>>& when_idle)
      : busy_(busy), when_idle_(when_idle) {
    busy_ = true;
  }
  ~RunScope() {
    // Cleared before the actions run, so that an action may itself start a run, or call WhenIdle
    // and be served at once.
    busy_ = false;
    // The list is emptied first and the actions run from a local copy. An action that starts a new
    // run may queue more work, and pushing onto the vector being walked would invalidate the loop.
    std::vector<std::function<void()>> actions = std::exchange(when_idle_, {});
    // An action must not let an exception out: this is a destructor, and the program would be
    // terminated.
    for (auto& action : actions) action();
  }
  RunScope(const RunScope&) = delete;
  RunScope& operator=(const RunScope&) = delete;

 private:
  bool& busy_;
  std::vector<std::function<void()>>& when_idle_;
};

std::string LowerAscii(std::string text) {
  for (char& c : text) {
    // Only A to Z change, for example 'A' (65) to 65 - 65 + 97 = 'a'. Other bytes, such as those
    // of accented letters, stay as they are, so names that differ only in the case of such a
    // letter count as different.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// One file of a Copy run: where it comes from and the name it gets in the target.
struct PlannedCopy {
  std::string source;
  std::string name;
};

// Two spellings of one path name one file; SameFile settles it for files
// that exist, the spelling for those that do not.
bool SameSource(Platform& platform, const std::string& a, const std::string& b) {
  return LowerAscii(a) == LowerAscii(b) || platform.SameFile(a, b);
}

}  // namespace

// Builds and wires the controls but gives the lists no folder; OnLoad does that. Children of a
// panel or frame are placed relative to it, which is why both drive lists have the same
// coordinates.
OpenFile::OpenFile(Platform& platform, Form& wait_window,
                   std::function<std::string()> opened_project)
    : Form(platform, "OpenFile"),
      wait_(wait_window),
      opened_project_(std::move(opened_project)),
      startup_folder_(platform.CurrentDirectory()) {
  SetTitle(kTitle);
  SetPlace({0, 0, 7560, 5880});

  source_panel_ = &Add("SourcePanel", ControlKind::kPanel, {120, 120, 3540, 4320});
  source_panel_->SetText("Source");
  source_drive_ =
      &Add("SourceDrive", ControlKind::kDriveList, {120, 300, 3300, 315}, source_panel_);
  source_dir_ = &Add("SourceDir", ControlKind::kDirList, {120, 720, 3300, 1560}, source_panel_);
  source_files_ =
      &Add("SourceFiles", ControlKind::kFileList, {120, 2400, 3300, 1320}, source_panel_);
  source_file_ = &Add("SourceFile", ControlKind::kTextBox, {120, 3840, 3300, 315}, source_panel_);

  target_panel_ = &Add("TargetPanel", ControlKind::kPanel, {3780, 120, 3540, 4320});
  target_panel_->SetText("Target");
  target_drive_ =
      &Add("TargetDrive", ControlKind::kDriveList, {120, 300, 3300, 315}, target_panel_);
  target_dir_ = &Add("TargetDir", ControlKind::kDirList, {120, 720, 3300, 1320}, target_panel_);
  target_path_ = &Add("TargetPath", ControlKind::kTextBox, {120, 2160, 3300, 315}, target_panel_);
  include_vbx_ = &Add("IncludeVbx", ControlKind::kCheckBox, {120, 2580, 3300, 300}, target_panel_);
  include_vbx_->SetText("Include VBX Files");
  make_dir_frame_ =
      &Add("MakeDirFrame", ControlKind::kFrame, {120, 2940, 3300, 1260}, target_panel_);
  make_dir_frame_->SetText("Make Directory");
  make_dir_box_ = &Add("MakeDirBox", ControlKind::kTextBox, {120, 300, 3060, 315}, make_dir_frame_);
  create_ = &Add("Create", ControlKind::kButton, {120, 720, 1335, 400}, make_dir_frame_);
  create_->SetText("Create");

  copy_ = &Add("Copy", ControlKind::kButton, {720, 4680, 1500, 450});
  copy_->SetText("Copy");
  archive_ = &Add("Archive", ControlKind::kButton, {2940, 4680, 1500, 450});
  archive_->SetText("Archive");
  cancel_ = &Add("Cancel", ControlKind::kButton, {5160, 4680, 1500, 450});
  cancel_->SetText("Cancel");
  SetCancelControl(*cancel_);

  // The order of this list is the tab order, from 0 for the source drive to 12 for Cancel. Panels
  // and the frame get no index.
  int tab_index = 0;
  for (Control* control :
       {source_drive_, source_dir_, source_files_, source_file_, target_drive_, target_dir_,
        target_path_, include_vbx_, make_dir_box_, create_, copy_, archive_, cancel_}) {
    control->SetTabIndex(tab_index++);
  }

  source_drive_->on_change = [this] {
    DriveChanged(*source_drive_, *source_dir_, source_shown_drive_);
  };
  source_dir_->on_change = [this] { source_files_->SetFilePath(source_dir_->dir_path()); };
  source_files_->on_click = [this] { FileChosen(); };
  source_files_->on_double_click = [this] {
    // The name must be in the source box first, because Copy reads the box and not the list.
    FileChosen();
    Copy();
  };
  target_drive_->on_change = [this] {
    DriveChanged(*target_drive_, *target_dir_, target_shown_drive_);
  };
  target_dir_->on_change = [this] {
    target_path_->SetText(target_dir_->dir_path());
    make_dir_box_->SetText(target_dir_->dir_path());
  };
  source_file_->on_key_press = CapitalsAndEnter([this] { Copy(); });
  make_dir_box_->on_key_press = CapitalsAndEnter([this] { Create(); });
  create_->on_click = [this] { Create(); };
  copy_->on_click = [this] { Copy(); };
  archive_->on_click = [this] { Archive(); };
  cancel_->on_click = [this] {
    if (!busy_) Hide();
  };
}

void OpenFile::OnLoad() {
  Centre();
  const std::string here = StartFolder();
  // The third element is a pointer to the member string, so the assignment at the end of the loop
  // reaches the member and not a copy in the tuple.
  for (auto [drive, dir, shown] : {std::tuple{source_drive_, source_dir_, &source_shown_drive_},
                                   std::tuple{target_drive_, target_dir_, &target_shown_drive_}}) {
    // Keeps DriveChanged out while the drive is set; it would point the folder list at the bare
    // drive instead of `here`.
    restoring_drive_ = true;
    // The drive is the first two characters: "C:\VB" gives "C:".
    drive->SetDrive(here.substr(0, 2));
    restoring_drive_ = false;
    dir->SetDirPath(here);
    *shown = drive->drive();
  }
  source_files_->SetFilePattern("*.mak");
  source_files_->SetFilePath(source_dir_->dir_path());
  source_file_->SetText(kInitialSourceText);
  include_vbx_->SetChecked(false);
  target_path_->SetText(target_dir_->dir_path());
  make_dir_box_->SetText(target_dir_->dir_path());
}

std::string OpenFile::StartFolder() {
  // The lists need a drive letter: a folder on a share does not do.
  auto usable = [this](const std::string& folder) {
    // The length test comes first so that folder[1] exists. "C:\" just passes with three
    // characters, while "\\server\share" fails because its second character is a backslash.
    return folder.size() >= 3 && folder[1] == ':' && IsFullPath(folder) &&
           platform().DirectoryExists(folder);
  };
  const std::string project = opened_project_ ? opened_project_() : std::string();
  // With no opened project the string is empty, holds no backslash and so gives no parts; the
  // search moves on to the start-up folder.
  if (const std::optional<ProjectPathParts> parts = SplitProjectPath(project)) {
    if (usable(parts->directory)) return parts->directory;
  }
  if (usable(startup_folder_)) return startup_folder_;
  return platform().WindowsDirectory();
}

void OpenFile::OnCloseCommand() {
  if (!busy_) Hide();
}

void OpenFile::WhenIdle(std::function<void()> action) {
  if (!busy_) {
    action();
    return;
  }
  // Queued actions run in the order they were added, from RunScope's destructor.
  when_idle_.push_back(std::move(action));
}

// `shown_drive` is the member for this side and changes only after the folder list has accepted
// the new drive, so it names a drive that could be read.
void OpenFile::DriveChanged(Control& drive, Control& dir, std::string& shown_drive) {
  if (restoring_drive_) return;
  if (dir.SetDirPath(drive.drive())) {
    shown_drive = drive.drive();
    // Only the target side has a path box to keep in step, hence the test on which list was
    // passed.
    if (&dir == target_dir_) target_path_->SetText(dir.dir_path());
    return;
  }
  platform().MessageBox(kDriveError, mb::kOk, kTitle);
  // The lists carry on as they were.
  restoring_drive_ = true;
  // Setting the drive back would otherwise enter DriveChanged again through on_change.
  drive.SetDrive(shown_drive);
  restoring_drive_ = false;
}

void OpenFile::FileChosen() {
  const int index = source_files_->list_index();
  // A negative index means no file is chosen; it must not reach the cast to an unsigned index
  // below.
  if (index < 0) return;
  const std::string name(source_files_->items()[static_cast<std::size_t>(index)]);
  source_file_->SetText(UpperCase(JoinFolder(source_dir_->dir_path(), name)));
}

void OpenFile::Create() {
  // The result can be dropped because a failure has already shown its own message. The target path
  // box is not written here, so making a folder does not by itself make it the target.
  MakeDirectoryPath(platform(), make_dir_box_->text());
}

void OpenFile::SetWaitCaption(const std::string& caption) {
  wait_.SetTitle(caption);
}

void OpenFile::CopyError() {
  const int answer =
      platform().MessageBox("Error copying " + source_file_->text() + "\r", mb::kOkCancel, kTitle);
  // OK leaves the window loaded so that the name can be corrected. Callers return right after this
  // call, since the window may be gone.
  if (answer == answer::kCancel) Unload();
}

void OpenFile::ReportProblems(const std::vector<std::string>& failed,
                              const std::vector<std::string>& collided) {
  if (failed.empty() && collided.empty()) return;
  std::string text;
  if (!failed.empty()) {
    text += "The backup is not complete. These did not work:";
    for (const std::string& line : failed) text += "\r\n" + line;
  }
  if (!collided.empty()) {
    if (!text.empty()) text += "\r\n\r\n";
    text += "These names came from more than one folder; the target keeps the last one listed:";
    for (const std::string& name : collided) text += "\r\n" + name;
  }
  platform().MessageBox(text, mb::kOk | mb::kIconExclamation, kTitle);
}

std::optional<ProjectPathParts> OpenFile::TakeProjectAndTarget(
    std::optional<BusyPointer>& pointer) {
  const std::string box = source_file_->text();
  if (IsProjectPattern(box)) {
    // The pointer is ended before each message, so the hourglass does not stay over a box that
    // waits for an answer.
    pointer.reset();
    platform().MessageBox(kNoFile, mb::kOk, kTitle);
    return std::nullopt;
  }
  // A relative path would follow the current directory that "Create" leaves behind.
  std::optional<ProjectPathParts> parts;
  // "PROJ.MAK" is no full path and leaves `parts` empty, which leads to the copy error.
  // "C:\VB\PROJ.MAK" gives the directory "C:\VB\" and the name "PROJ.MAK".
  if (IsFullPath(box)) parts = SplitProjectPath(box);
  if (!parts) {
    pointer.reset();
    CopyError();
    return std::nullopt;
  }
  // PrepareTarget.
  const std::string target = target_path_->text();
  if (target.empty() || !IsFullPath(target)) {
    pointer.reset();
    platform().MessageBox(kNoPath, mb::kOk, kTitle);
    Unload();
    return std::nullopt;
  }
  // The members are written only after both boxes have passed, so a refused attempt leaves the
  // earlier values alone. The added backslash lets Copy append a bare file name: "A:\BACKUP"
  // becomes "A:\BACKUP\".
  project_path_ = box;
  project_directory_ = parts->directory;
  target_path_text_ = WithTrailingBackslash(target);
  return parts;
}

std::optional<std::string> OpenFile::ReadProject(std::optional<BusyPointer>& pointer) {
  // Needs project_path_, so TakeProjectAndTarget must have succeeded first.
  std::optional<std::string> text = platform().ReadTextFile(project_path_);
  if (!text) {
    wait_.Hide();
    pointer.reset();
    CopyError();
  }
  return text;
}

void OpenFile::Copy() {
  if (busy_) return;
  // Declared before the pointer and so destroyed after it: on each way out the hourglass ends
  // first, then the queued actions run.
  RunScope run(busy_, when_idle_);
  std::optional<BusyPointer> pointer(std::in_place, platform());
  const std::optional<ProjectPathParts> parts = TakeProjectAndTarget(pointer);
  if (!parts) return;

  SetWaitCaption(kCopying);
  wait_.Show();
  const std::optional<std::string> text = ReadProject(pointer);
  if (!text) return;
  // The project file goes first in the plan, at index 0; the files it names follow in its own
  // order.
  std::vector<PlannedCopy> plan{{project_path_, parts->file_name}};
  for (ProjectFileEntry& entry :
       FilesToBackUp(*text, project_directory_, include_vbx_->checked())) {
    plan.push_back({std::move(entry.source_path), std::move(entry.target_name)});
  }

  std::vector<std::string> failed;
  std::vector<std::string> collided;
  std::vector<std::string> collided_names;  // lower case, each reported once
  auto note_collision = [&](const std::string& name, const std::string& line) {
    // Names are compared without case, so "Main.frm" and "MAIN.FRM" make one line in the report.
    const std::string key = LowerAscii(name);
    for (const std::string& seen : collided_names) {
      if (seen == key) return;
    }
    collided_names.push_back(key);
    collided.push_back(line);
  };
  for (std::size_t i = 0; i < plan.size(); ++i) {
    const PlannedCopy& file = plan[i];
    const std::string destination = target_path_text_ + file.name;
    // Copying into a folder of the project itself must not replace another
    // file of this run before (or after) it is copied.
    bool replaces_a_source = false;
    for (std::size_t j = 0; j < plan.size() && !replaces_a_source; ++j) {
      // For example, a project in C:\P lists A.FRM and SUB\A.FRM, and the target is C:\P\. The
      // second would land on C:\P\A.FRM, itself a source, so it is left out. Entries with the same
      // source are exempt: they cannot replace a different file.
      replaces_a_source = j != i && !SameSource(platform(), plan[j].source, file.source) &&
                          platform().SameFile(plan[j].source, destination);
    }
    if (replaces_a_source) {
      // Listed even when the name was listed already: this one was not copied.
      collided_names.push_back(LowerAscii(file.name));
      collided.push_back(file.name + " (" + file.source +
                         " not copied: it would replace a file of the project)");
    } else {
      // Looks only at earlier entries, since those are the ones this copy may overwrite.
      // C:\A\X.FRM followed by C:\B\X.FRM leaves the second in the target, as the report says. The
      // copy still goes ahead.
      for (std::size_t j = 0; j < i; ++j) {
        if (LowerAscii(plan[j].name) == LowerAscii(file.name) &&
            !SameSource(platform(), plan[j].source, file.source)) {
          note_collision(file.name, file.name);
        }
      }
      const CopyOutcome outcome = CopyOneFile(platform(), file.source, destination);
      // A failed file is noted and the loop goes on, so one bad entry does not stop the rest.
      if (!outcome.ok) {
        failed.push_back(file.source + " (error " + std::to_string(outcome.error) + ")");
      }
    }
    if (i > 0) SetWaitCaption(kCopyingNext);
  }
  wait_.Hide();
  pointer.reset();
  ReportProblems(failed, collided);
  Unload();
}

void OpenFile::Archive() {
  if (busy_) return;
  RunScope run(busy_, when_idle_);
  // Asked before the hourglass appears but with busy_ already set, so a second Copy or Archive
  // cannot start behind the prompt.
  const std::string archive_name = platform().InputBox(kArchivePrompt, kTitle, "");
  // The session ended while the name was asked for and closed the window.
  if (!loaded()) return;
  std::optional<BusyPointer> pointer(std::in_place, platform());
  // The returned parts are not needed here; the run uses the paths stored in the members.
  if (!TakeProjectAndTarget(pointer)) return;

  SetWaitCaption(kCopying);
  wait_.Show();
  const std::optional<std::string> text = ReadProject(pointer);
  if (!text) return;
  std::vector<std::string> failed;
  // Each run is waited for by its own process, the windows kept painted.
  auto run_archiver = [&](const std::string& command_line, ShowState state) {
    const ProcessId process = platform().StartProcess(command_line, state);
    // Zero stands for a process that did not start, so there is nothing to wait for.
    if (process == 0) {
      failed.push_back(
          "LHA could not be started (put LHA.EXE in Tovik's own folder, the Windows folder or a "
          "folder named on the PATH): " +
          command_line);
      return;
    }
    const std::optional<std::uint32_t> exit_code = platform().WaitForProcess(process);
    // Only a known, nonzero exit code counts as a failure; a wait that yields no code adds no
    // line.
    if (exit_code && *exit_code != 0) {
      failed.push_back("LHA ended with error " + std::to_string(*exit_code) + ": " + command_line);
    }
  };
  for (const ProjectFileEntry& entry :
       FilesToBackUp(*text, project_directory_, include_vbx_->checked())) {
    const ShowState state =
        entry.kind == EntryKind::kCustomControl ? ShowState::kHidden : ShowState::kNormal;
    run_archiver(ArchiveAddCommand(target_path_text_, archive_name, entry.source_path), state);
    // The session ended meanwhile and closed the window: nothing more to do.
    if (!loaded()) return;
    SetWaitCaption(kCompressing);
  }
  // Comes after all the add commands, as it works on the archive they fill. It runs even when some
  // of them failed; those are reported below.
  run_archiver(ArchiveSelfExtractCommand(target_path_text_, archive_name), ShowState::kHidden);
  if (!loaded()) return;
  SetWaitCaption(kMakingSelfExtracting + archive_name);
  wait_.Hide();
  pointer.reset();
  // Every file goes into one archive by its source path, and no name collisions are gathered here,
  // so that list is empty.
  ReportProblems(failed, {});
  Unload();
}

}  // namespace tovik
