/*
 * Shows a project's revision history and records new entries in it. OnLoad fixes the file's path,
 * reads or creates the file and notes in history_loaded_ whether that worked. SaveClick consults
 * that flag before it replaces the whole file with the shown history plus the new entry. Copying
 * takes the file as it is on disk, while printing takes the text in the window. Failures are
 * reported in a message box and leave the window open; a recorded entry or Cancel unloads it.
 */
#include "generators/Revision.h"

#include "generators/EntryDateTime.h"
#include "generators/RevisionHistory.h"
#include "platform/Files.h"
#include "platform/Text.h"

namespace tovik {

namespace {

constexpr const char* kTitle = "Tovik";
constexpr int kPrinterPrompt = mb::kOkCancel + mb::kIconExclamation;

}  // namespace

// The current folder is noted now because it may be a different one by the time OnLoad needs it as
// a last resort.
Revision::Revision(Platform& platform, const SettingsFile& settings)
    : GeneratorForm(platform, "Revision"),
      settings_(settings),
      startup_folder_(platform.CurrentDirectory()) {
  SetTitle("Revision History Tool");
  SetPlace({0, 0, 7800, 7440});
  const Font courier{"Courier", 10, false, true};

  Control& history_panel = Add("HistoryPanel", ControlKind::kPanel, {120, 120, 7440, 2940});
  history_panel.SetText("  History");
  Control& history = Add("Text2", ControlKind::kTextBox, {120, 330, 7200, 2010}, &history_panel);
  history.SetMultiline(true);
  history.SetFont(courier);
  // The entry boxes and their buttons come first in the tab order (0 to 5) and the history last (6
  // to 8), although the history is created first.
  history.SetTabIndex(6);
  Control& copy = Add("SSCommand4", ControlKind::kButton, {120, 2430, 1080, 375}, &history_panel);
  copy.SetText("Copy");
  copy.SetTabIndex(7);
  copy.on_click = [this] { CopyClick(); };
  Control& print = Add("SSCommand1", ControlKind::kButton, {1320, 2430, 1080, 375}, &history_panel);
  print.SetText("Print");
  print.SetTabIndex(8);
  print.on_click = [this] { PrintClick(); };

  Control& programmer_panel = Add("ProgrammerPanel", ControlKind::kPanel, {120, 3180, 3660, 750});
  programmer_panel.SetText("  Programmer");
  Control& programmer =
      Add("Text1", ControlKind::kTextBox, {120, 330, 3420, 315}, &programmer_panel);
  programmer.SetTabIndex(0);

  Control& date_panel = Add("DatePanel", ControlKind::kPanel, {3900, 3180, 3660, 750});
  date_panel.SetText("  Date and Time");
  Control& date = Add("TitleEdit", ControlKind::kTextBox, {120, 330, 3420, 315}, &date_panel);
  date.SetTabIndex(1);

  Control& changes_panel = Add("ChangesPanel", ControlKind::kPanel, {120, 4050, 7440, 2220});
  changes_panel.SetText("  Changes Made This Revision");
  Control& changes =
      Add("MessageEdit", ControlKind::kTextBox, {120, 330, 7200, 1290}, &changes_panel);
  changes.SetMultiline(true);
  changes.SetFont(courier);
  changes.SetTabIndex(2);
  Control& clear = Add("SSCommand2", ControlKind::kButton, {120, 1740, 1080, 375}, &changes_panel);
  clear.SetText("Clear");
  clear.SetTabIndex(3);
  clear.on_click = [this] { Named("MessageEdit").SetText(""); };

  Control& save = Add("SSCommand3", ControlKind::kButton, {4920, 6390, 1200, 495});
  save.SetText("Save");
  save.SetTabIndex(4);
  save.on_click = [this] { SaveClick(); };
  Control& cancel = Add("ExitCtl", ControlKind::kButton, {6240, 6390, 1320, 495});
  cancel.SetText("Cancel");
  cancel.SetTabIndex(5);
  cancel.on_click = [this] { Unload(); };
  SetCancelControl(cancel);

  WireEntryKeys(date, changes, &programmer);
}

void Revision::OnLoad() {
  Centre();
  Named("Text1").SetText(settings_.Read("Programmer", ""));
  Named("TitleEdit")
      .SetText(
          FormatEntryDateTime(platform().Now(), platform().Separators(), AmPmStyle::kTwoLetters));
  Named("MessageEdit").SetText("");
  SetAcceptedMessage("");

  // The callback is asked if one is set, otherwise the current folder is used, and an empty answer
  // from either falls back to the start-up folder. The backslash is added only when missing:
  // "d:\vb" and "d:\vb\" both give "d:\vb\Revision.Hst".
  std::string folder = history_folder_ ? history_folder_() : platform().CurrentDirectory();
  if (folder.empty()) folder = startup_folder_;
  if (!folder.empty() && folder.back() != '\\') folder += '\\';
  history_path_ = folder + kRevisionHistoryFile;

  auto file_text = platform().ReadTextFile(history_path_);
  // Only a missing file is created; an existing one that cannot be read is
  // left alone, so its history is never emptied.
  if (!file_text && !platform().FileExists(history_path_) &&
      platform().WriteTextFile(history_path_, "")) {
    // The new file is read back, so history_loaded_ becomes true only after a successful read.
    file_text = platform().ReadTextFile(history_path_);
  }
  history_loaded_ = file_text.has_value();
  Named("Text2").SetText(file_text ? HistoryText(*file_text) : std::string());
  if (!history_loaded_) {
    Report("The revision history file \"" + history_path_ +
           "\" could not be read or created.  The history is not shown.");
  }
}

// The order matters: nothing is written until the comment and the history file have been checked,
// the name is stored only after the history, and the window unloads last.
void Revision::SaveClick() {
  const std::string changes = Named("MessageEdit").text();
  if (changes.empty()) {
    platform().MessageBox("You must first enter a comment", mb::kOk, kTitle);
    return;
  }
  const std::string programmer = Named("Text1").text();
  // A history that was not loaded blocks the save only while its file exists; with no file there
  // is nothing to lose, so the save goes on.
  if (!history_loaded_ && platform().FileExists(history_path_)) {
    Report("The revision was not recorded: the history file \"" + history_path_ +
           "\" could not be read, and saving now would replace the history it holds.");
    return;
  }
  // The earlier history comes from the window, not from the disk, so edits made in that box are
  // saved along with the entry.
  const std::string typed =
      AppendRevisionEntry(Named("Text2").text(), Named("TitleEdit").text(), programmer, changes);
  // The history file is kept in the ANSI code page: characters it lacks (a
  // name such as "Łukasz" on a Western system) are stored as "?" rather than
  // losing the whole revision, and the user is told.
  const std::string file_text = CodePageText(platform(), typed);
  if (!SaveFileWhole(platform(), history_path_, file_text)) {
    Report("The revision was not recorded: the history file \"" + history_path_ +
           "\" could not be written.  The history is unchanged.");
    return;
  }
  // Only a recorded revision keeps the name. A failed write reports "Error
  // updating INI file!" itself; the entry is saved all the same.
  settings_.Write("Programmer", programmer);
  if (file_text != typed) {
    Report("Some characters of this revision cannot be stored in the history file \"" +
           history_path_ + "\" and were saved as \"?\".");
  }
  platform().MessageBox("Revision has been recorded.", mb::kOk, kTitle);
  Unload();
}

// Reads the file again instead of using Text2, so unsaved edits in the window are not copied.
void Revision::CopyClick() {
  const auto file_text = platform().ReadTextFile(history_path_);
  if (!file_text) {
    Report("The revision history file \"" + history_path_ +
           "\" could not be read, so nothing was copied.");
    return;
  }
  if (!platform().SetClipboardText(HistoryAsComments(*file_text))) {
    Report("The revision history could not be put on the clipboard.");
    return;
  }
  platform().MessageBox("Revision History Text has been copied to the clipboard.", mb::kOk, kTitle);
}

void Revision::PrintClick() {
  // Any answer but OK ends here, with nothing sent to the printer.
  if (platform().MessageBox("Make sure printer is ready and click on OK.", kPrinterPrompt,
                            kTitle) != answer::kOk) {
    return;
  }
  // Lines are handed over one at a time, and success is judged once, by EndDoc.
  for (const auto& line : SplitLines(Named("Text2").text())) platform().PrintText(line, true);
  if (!platform().EndDoc()) Report("The revision history could not be printed.");
}

// For "c:\a.mak" the last backslash is at position 2, so the result is "c:". When OnLoad gets this
// as the history folder it adds the backslash again, which gives the root folder.
std::string Revision::FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('\\');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

void Revision::Report(const std::string& text) const {
  platform().MessageBox(text, mb::kIconExclamation, kTitle);
}

}  // namespace tovik
