// "Back Up Project": the OpenFile window. The programmer picks the project
// file (.MAK) on the source side and a folder on the target side; Copy copies
// the project file and the files it lists into that folder, Archive packs
// them with the archiver LHA into a self-extracting archive there.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "backup/ProjectFiles.h"
#include "platform/BusyPointer.h"
#include "platform/forms/Form.h"

namespace tovik {

class OpenFile final : public Form {
 public:
  static constexpr const char* kInitialSourceText = "*.Mak";
  static constexpr const char* kDriveError = "Cannot Access Drive..Try Another";
  static constexpr const char* kNoFile = "Please specify a file.";
  static constexpr const char* kNoPath = "Please Specify a Path";
  static constexpr const char* kArchivePrompt =
      "Enter up to an 8 character archive name.  Do not add an extension.";
  static constexpr const char* kCopying = "Copying Files...";
  static constexpr const char* kCopyingNext = "Copying Files....";
  static constexpr const char* kCompressing = "Compressing Files....";
  static constexpr const char* kMakingSelfExtracting = "Making Self-Extracting Exe file - ";

  // `wait_window` is the shared WaitWindow. `opened_project` gives the full
  // path of the project last opened through the toolbar ("" for none): the
  // lists start at its folder, else at the folder the program started in.
  OpenFile(Platform& platform, Form& wait_window, std::function<std::string()> opened_project = {});

  // Copy and Archive, as their buttons run them.
  void Copy();
  void Archive();
  // Creates the folder path in the make-directory box.
  void Create();

  // True while Copy or Archive runs. Meanwhile Copy, Archive, Cancel and the
  // window's close command do nothing, and a closing of the program asked for
  // with WhenIdle waits until the run has ended.
  bool busy() const { return busy_; }
  // Runs `action` at once when no run is going on, else right after it ends.
  void WhenIdle(std::function<void()> action);

  Control& source_drive() const { return *source_drive_; }
  Control& source_dir() const { return *source_dir_; }
  Control& source_files() const { return *source_files_; }
  Control& source_file_box() const { return *source_file_; }
  Control& target_drive() const { return *target_drive_; }
  Control& target_dir() const { return *target_dir_; }
  Control& target_path_box() const { return *target_path_; }
  Control& include_vbx() const { return *include_vbx_; }
  Control& make_dir_box() const { return *make_dir_box_; }

 protected:
  void OnLoad() override;
  void OnCloseCommand() override;

 private:
  // The "Error copying" message; its Cancel unloads the window.
  void CopyError();
  // What Copy and Archive share before they start: the project file from the
  // source file box and the target folder from the target path box, both full
  // paths. Tells the user and returns nullopt (the pointer restored) when
  // either is missing; an unusable target unloads the window.
  std::optional<ProjectPathParts> TakeProjectAndTarget(std::optional<BusyPointer>& pointer);
  // The project file's text; on failure the "Error copying" message.
  std::optional<std::string> ReadProject(std::optional<BusyPointer>& pointer);
  // Tells what did not work at the end of a run, if anything.
  void ReportProblems(const std::vector<std::string>& failed,
                      const std::vector<std::string>& collided);
  void DriveChanged(Control& drive, Control& dir, std::string& shown_drive);
  void FileChosen();
  void SetWaitCaption(const std::string& caption);
  // The folder a newly loaded window shows on both sides.
  std::string StartFolder();

  Form& wait_;
  std::function<std::string()> opened_project_;
  // The current directory when the program started, fixed then: "Create"
  // moves the current directory later.
  std::string startup_folder_;
  Control* source_panel_;
  Control* source_drive_;
  Control* source_dir_;
  Control* source_files_;
  Control* source_file_;
  Control* target_panel_;
  Control* target_drive_;
  Control* target_dir_;
  Control* target_path_;
  Control* include_vbx_;
  Control* make_dir_frame_;
  Control* make_dir_box_;
  Control* create_;
  Control* copy_;
  Control* archive_;
  Control* cancel_;
  // The drive each directory list shows, to go back to when another cannot be read.
  std::string source_shown_drive_;
  std::string target_shown_drive_;
  bool restoring_drive_ = false;
  // What the last Copy or Archive took from the boxes.
  std::string project_path_;
  std::string project_directory_;
  std::string target_path_text_;
  bool busy_ = false;
  std::vector<std::function<void()>> when_idle_;
};

}  // namespace tovik
