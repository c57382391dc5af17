/*
 * Builds the window where a piece of code is entered and ties its buttons and menu items to
 * library, clipboard and print actions. OnLoad fixes the working folder and fills the code area;
 * Save and Retrieve then pass that folder to the code store. Both keep the entries in the shared
 * state together with the folder they came from, the pair Codelist needs to find a piece's file. A
 * step that fails shows a message and leaves the window and its text in place.
 */
#include "codelib/Codelib.h"

#include "codelib/ApiCons.h"
#include "codelib/Codelist.h"
#include "codelib/ReentryGuard.h"
#include "platform/BusyPointer.h"

namespace tovik {

namespace {

constexpr const char* kTitle = "Tovik";
constexpr int kButtonWidth = 1320;
constexpr int kButtonHeight = 375;
// Distance between the left edges of neighbouring buttons: 1320 of width plus a gap of 135. The
// fifth button of a row starts at 120 + 4 * 1455 = 5940 and ends at 7260, inside the form's width
// of 7500.
constexpr int kButtonStep = 1455;

}  // namespace

// Creates the controls once, so description_ and code_area_ are set before a handler can use them.
// Their texts are filled in OnLoad, which runs for each fresh showing.
Codelib::Codelib(Platform& platform, Form& wait_window, CodeLibraryState& state,
                 Codelist& code_list, ApiCons& api_browser,
                 std::function<std::string()> data_directory)
    : Form(platform, "Codelib"),
      wait_window_(wait_window),
      state_(state),
      code_list_(code_list),
      api_browser_(api_browser),
      data_directory_(std::move(data_directory)) {
  SetTitle(kTitle);
  SetPlace({0, 0, 7500, 5640});

  // Menu items and buttons call the same methods, so a check placed in such a method covers both
  // ways in.
  Control& file_menu = Add("FileMenu", ControlKind::kMenu, {});
  file_menu.SetText("&File");
  AddMenu(file_menu, "RetrieveMenu", "&Retrieve", [this] { Retrieve(); });
  AddMenu(file_menu, "SaveMenu", "&Save", [this] { Save(); });
  AddMenu(file_menu, "CancelMenu", "&Cancel", [this] { Unload(); });
  Control& edit_menu = Add("EditMenu", ControlKind::kMenu, {});
  edit_menu.SetText("&Edit");
  AddMenu(edit_menu, "CutMenu", "Cu&t", [this] { Cut(); });
  AddMenu(edit_menu, "CopyMenu", "&Copy", [this] { Copy(); });
  AddMenu(edit_menu, "PasteMenu", "&Paste", [this] { Paste(); });

  Control& panel = Add("SSPanel1", ControlKind::kPanel, {120, 120, 7260, 690});
  panel.SetText("  Description");
  description_ = &Add("Text1", ControlKind::kTextBox, {120, 270, 7020, 330}, &panel);
  description_->SetFont({"Arial", 10, false, false});
  description_->SetTabIndex(0);
  // Enter saves; the key itself is not typed.
  description_->on_key_press = [this](int& key_ascii) {
    if (key_ascii != key::kReturn) return;
    key_ascii = 0;
    Save();
  };

  code_area_ = &Add("Text2", ControlKind::kTextBox, {120, 930, 7260, 3600});
  code_area_->SetMultiline(true);
  code_area_->SetScrollBars(ScrollBars::kVertical);
  code_area_->SetTabIndex(1);

  constexpr int kRow1 = 4650;
  // 4650 + 375 + 105 = 5130, so the lower row ends at 5505, inside the form's height of 5640.
  constexpr int kRow2 = kRow1 + kButtonHeight + 105;
  AddButton("SSCommand1", "Save", {120, kRow1, kButtonWidth, kButtonHeight}, 2, [this] { Save(); });
  AddButton("SSCommand2", "Retrieve", {120 + kButtonStep, kRow1, kButtonWidth, kButtonHeight}, 3,
            [this] { Retrieve(); });
  AddButton("SSCommand3", "API Const.", {120 + 2 * kButtonStep, kRow1, kButtonWidth, kButtonHeight},
            4, [this] { ShowApiBrowser(ApiCons::kConstantsMode); });
  AddButton("SSCommand4", "API Dec.", {120 + 3 * kButtonStep, kRow1, kButtonWidth, kButtonHeight},
            5, [this] { ShowApiBrowser(ApiCons::kDeclarationsMode); });
  AddButton("SSCommand5", "Cut", {120, kRow2, kButtonWidth, kButtonHeight}, 6, [this] { Cut(); });
  AddButton("SSCommand6", "Copy", {120 + kButtonStep, kRow2, kButtonWidth, kButtonHeight}, 7,
            [this] { Copy(); });
  AddButton("SSCommand7", "Paste", {120 + 2 * kButtonStep, kRow2, kButtonWidth, kButtonHeight}, 8,
            [this] { Paste(); });
  AddButton("SSCommand8", "Print", {120 + 3 * kButtonStep, kRow2, kButtonWidth, kButtonHeight}, 9,
            [this] { Print(); });
  Control& cancel =
      AddButton("SSCommand9", "Cancel", {120 + 4 * kButtonStep, kRow2, kButtonWidth, kButtonHeight},
                10, [this] { Unload(); });
  SetCancelControl(cancel);
}

// Returns the new button so the caller can go on with it, as the constructor does to make Cancel
// the form's cancel control.
Control& Codelib::AddButton(const std::string& name, const std::string& caption, Rect place,
                            int tab_index, std::function<void()> action) {
  Control& button = Add(name, ControlKind::kButton, place);
  button.SetText(caption);
  button.SetTabIndex(tab_index);
  button.on_click = std::move(action);
  return button;
}

void Codelib::AddMenu(Control& menu, const std::string& name, const std::string& caption,
                      std::function<void()> action) {
  Control& item = Add(name, ControlKind::kMenu, {}, &menu);
  item.SetText(caption);
  item.on_click = std::move(action);
}

void Codelib::OnLoad() {
  Centre();
  // Without a function the folder is empty and file names are used without a path. The folder is
  // asked for only here, so a changed setting takes effect at the next load and not between a
  // Retrieve and a Save.
  directory_ = data_directory_ ? data_directory_() : std::string();
  description_->SetText("");
  code_area_->SetText("");
  // The clipboard's text, as Paste puts it: the caret stays at its start.
  const std::optional<std::string> clip = platform().GetClipboardText();
  // A clipboard that cannot be read leaves the area empty without a message; Paste reports the
  // same case.
  code_area_->SetText(clip.value_or(""));
  code_area_->SetSelection(0, 0);
}

void Codelib::Save() {
  // Taken before the pointer changes or a message appears, so a second start has no visible
  // effect. The destructor clears the flag on every return below, but only for the call that set
  // it.
  const ReentryGuard guard(saving_);
  if (!guard.entered()) return;
  BusyPointer busy(platform());
  const std::string& description = description_->text();
  if (description.empty()) {
    platform().MessageBox("You must enter a description of the code before saving.", mb::kOk,
                          kTitle);
    return;
  }
  // The index has no escape for a quote, and a record is one line.
  if (description.find('"') != std::string::npos) {
    Report("A description cannot contain a double quote.");
    return;
  }
  if (description.find_first_of("\r\n") != std::string::npos) {
    Report("A description must be a single line.");
    return;
  }
  wait_window_.SetTitle("Saving Code Segment");
  wait_window_.Show();
  const CodeSaveResult result =
      SaveCodePiece(platform(), directory_, description, code_area_->text(), state_.entries);
  // The entries were replaced from directory_ in every case but the unreadable index, so the
  // folder changes in just those cases too. Codelist joins this folder with an entry's file name,
  // and a mismatched pair would point it to the wrong files.
  if (result != CodeSaveResult::kIndexUnreadable) state_.directory = directory_;
  // Only a successful save holds the wait window up. Clicks and keys arrive during this pause, so
  // saving_ must still be set here.
  if (result == CodeSaveResult::kSaved) platform().Pause(kCodeWaitPauseMs);
  // Hidden before the results are handled, so that no message box appears while the wait window is
  // still up.
  wait_window_.Hide();
  const std::string index = directory_ + kCodeIndexFile;
  switch (result) {
    case CodeSaveResult::kSaved:
      Unload();
      return;
    case CodeSaveResult::kIndexUnreadable:
      Report("The code was not saved: the code library index \"" + index +
             "\" could not be read, and saving now would replace the pieces it lists.");
      return;
    case CodeSaveResult::kLibraryFull:
      Report("The code was not saved: the code library is full.");
      return;
    case CodeSaveResult::kNotRepresentable:
      Report(
          "The code was not saved: it holds characters that cannot be stored in the code "
          "library's files.");
      return;
    case CodeSaveResult::kDataWriteFailed:
      // After this failure the entries are as read, so the file tried is their count plus 2: an
      // empty library gives 00000002.DAT, three entries give 00000005.DAT. Keep this in step with
      // the numbering in SaveCodePiece, or the message names the wrong file.
      Report("The code was not saved: the file \"" + directory_ +
             CodeDataFileName(static_cast<int>(state_.entries.size()) + 2) +
             "\" could not be written.");
      return;
    case CodeSaveResult::kIndexWriteFailed:
      Report("The code was not saved: the code library index \"" + index +
             "\" could not be written.  The library is unchanged.");
      return;
  }
}

// Reads into a local first, so a failed read leaves the shared state as it was. A missing index is
// no failure: it gives no entries and opens an empty list.
void Codelib::Retrieve() {
  const std::optional<std::vector<CodeEntry>> entries = ReadCodeIndex(platform(), directory_);
  if (!entries) {
    Report("The code library index \"" + directory_ + kCodeIndexFile + "\" could not be read.");
    return;
  }
  state_.directory = directory_;
  state_.entries = *entries;
  // Fill takes its lines from the shared state, so it has to follow both assignments.
  code_list_.Fill();
  code_list_.Show();
}

// The clipboard is written before the text is touched, so a failure loses nothing. With "abcdef",
// start 2 and length 3, "cde" goes to the clipboard, "abf" stays and the caret stands at 2.
void Codelib::Cut() {
  Control& area = *code_area_;
  const int start = area.sel_start();
  if (!platform().SetClipboardText(area.SelectedText())) {
    Report("The text could not be put on the clipboard.");
    return;
  }
  std::string text = area.text();
  text.erase(static_cast<size_t>(start), static_cast<size_t>(area.sel_length()));
  area.SetText(text);
  area.SetSelection(start, 0);
}

void Codelib::Copy() {
  if (!platform().SetClipboardText(code_area_->SelectedText())) {
    Report("The text could not be put on the clipboard.");
  }
}

// Replaces the selection, or inserts at the caret when the selection's length is 0. Pasting "XY"
// over "bc" in "abcd" gives "aXYd" with the caret at 1, before the pasted text.
void Codelib::Paste() {
  const std::optional<std::string> clip = platform().GetClipboardText();
  if (!clip) {
    Report("The clipboard could not be read.");
    return;
  }
  Control& area = *code_area_;
  const int start = area.sel_start();
  std::string text = area.text();
  text.replace(static_cast<size_t>(start), static_cast<size_t>(area.sel_length()), *clip);
  area.SetText(text);
  area.SetSelection(start, 0);
}

void Codelib::Print() {
  platform().MessageBox("Make Sure Printer is Ready and Select OK", mb::kOk, kTitle);
  BusyPointer busy(platform());
  platform().PrintText(code_area_->text(), true);
  // The outcome is taken from EndDoc, once the whole text has been handed over.
  if (!platform().EndDoc()) Report("The code could not be printed.");
}

void Codelib::ShowApiBrowser(const std::string& mode) {
  // Set before Show, so the browser finds the chosen mode when it appears.
  state_.api_mode = mode;
  api_browser_.Show();
}

void Codelib::Report(const std::string& text) const {
  platform().MessageBox(text, mb::kOk | mb::kIconExclamation, kTitle);
}

}  // namespace tovik
