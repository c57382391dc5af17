#include "codelib/Codelist.h"

#include "codelib/Codelib.h"
#include "codelib/ReentryGuard.h"

namespace tovik {

namespace {

constexpr const char* kTitle = "Tovik";
constexpr int kGrey = 0xC0C0C0;

}  // namespace

Codelist::Codelist(Platform& platform, Form& wait_window, const CodeLibraryState& state,
                   Codelib& codelib)
    : Form(platform, "Codelist"), wait_window_(wait_window), state_(state), codelib_(codelib) {
  SetTitle(kTitle);
  SetPlace({0, 0, 6000, 5280});

  Control& copy_menu = Add("CopyMenu", ControlKind::kMenu, {});
  copy_menu.SetText("&Copy");
  copy_menu.on_click = [this] {
    // The index is negative while no line is chosen; the command then does nothing.
    if (list_->list_index() >= 0) CopyPiece();
  };
  Control& exit_menu = Add("ExitMenu", ControlKind::kMenu, {});
  exit_menu.SetText("E&xit");
  exit_menu.on_click = [this] { Hide(); };
  SetCancelControl(exit_menu);

  list_ = &Add("List1", ControlKind::kListBox, {120, 120, 5760, 1800});
  list_->SetFont({"MS Sans Serif", 8, false, false});
  list_->SetTabIndex(0);
  list_->on_click = [this] { ShowPiece(); };
  list_->on_double_click = [this] { CopyPiece(); };
  // Enter copies the chosen piece, as a double-click does.
  list_->on_key_press = [this](int& key_ascii) {
    if (key_ascii != key::kReturn) return;
    key_ascii = 0;
    if (list_->list_index() >= 0) CopyPiece();
  };

  preview_ = &Add("Text1", ControlKind::kTextBox, {120, 2040, 5760, 3120});
  preview_->SetMultiline(true);
  preview_->SetScrollBars(ScrollBars::kBoth);
  preview_->SetBackColour(kGrey);
  // The pane only shows: the focus goes back to the list.
  preview_->on_got_focus = [this] { list_->SetFocus(); };
}

void Codelist::Fill() {
  Load();
  // The lines the list already shows in the same order stay; from the first
  // one that differs the list is cut and the rest appended, so a Retrieve
  // after one more Save adds one line instead of rebuilding the list.
  const ItemList& shown = list_->items();
  const std::vector<CodeEntry>& entries = state_.entries;
  size_t same = 0;
  while (same < shown.size() && same < entries.size() && shown[same] == entries[same].description) {
    ++same;
  }
  while (list_->items().size() > same) {
    list_->RemoveItem(static_cast<int>(list_->items().size()) - 1);
  }
  for (size_t i = same; i < entries.size(); ++i) list_->AddItem(entries[i].description);
}

std::optional<std::string> Codelist::SelectedPiece(std::string& unreadable) {
  const int index = list_->list_index();
  if (index < 0) return std::string();
  const std::string description(list_->items()[static_cast<size_t>(index)]);
  for (const CodeEntry& entry : state_.entries) {
    if (entry.description != description) continue;
    const std::string path = state_.directory + entry.file;
    const std::optional<std::string> text = platform().ReadTextFile(path);
    if (!text) {
      unreadable = path;
      return std::nullopt;
    }
    return CodePieceText(*text);
  }
  return std::string();
}

void Codelist::ReportUnreadable(const std::string& path) const {
  platform().MessageBox("The code file \"" + path + "\" could not be read.",
                        mb::kOk | mb::kIconExclamation, kTitle);
}

void Codelist::ShowPiece() {
  std::string unreadable;
  const std::optional<std::string> piece = SelectedPiece(unreadable);
  if (!piece) {
    ReportUnreadable(unreadable);
    return;
  }
  preview_->SetText(*piece);
  // Codelib may have been unloaded by a Save or Cancel. Loading it puts the clipboard's text into
  // its code area, so the piece has to be set afterwards or it would be overwritten.
  codelib_.Load();
  codelib_.code_area().SetText(*piece);
}

// Reads the piece before pausing, so an unreadable file is reported without delay. Each way out
// hides the wait window first, and after a failure both library windows stay as they are.
void Codelist::CopyPiece() {
  const ReentryGuard guard(copying_);
  if (!guard.entered()) return;
  wait_window_.SetTitle("Copying Code Segment to Clipboard...");
  wait_window_.Show();
  std::string unreadable;
  const std::optional<std::string> piece = SelectedPiece(unreadable);
  if (!piece) {
    wait_window_.Hide();
    ReportUnreadable(unreadable);
    return;
  }
  platform().Pause(kCodeWaitPauseMs);
  const bool copied = platform().SetClipboardText(*piece);
  wait_window_.Hide();
  if (!copied) {
    platform().MessageBox("The code could not be put on the clipboard.",
                          mb::kOk | mb::kIconExclamation, kTitle);
    return;
  }
  // Codelib is hidden, not unloaded, so this step does not discard its text.
  codelib_.Hide();
  Hide();
}

}  // namespace tovik
