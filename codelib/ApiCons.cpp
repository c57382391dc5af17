#include "codelib/ApiCons.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "codelib/ApiCopy.h"
#include "codelib/ApiParsers.h"
#include "platform/BusyPointer.h"
#include "platform/ViewIndex.h"

namespace tovik {

namespace {

constexpr const char* kTitle = "Tovik";
constexpr int kGrey = 0xC0C0C0;
constexpr int kListWidth = 7560;
constexpr int kButtonTop = 3360;
// A name column of 25 average characters plus 5, in dialog units.
const std::vector<int> kTabStops{100, 120};

}  // namespace

ApiCons::ApiCons(Platform& platform, Form& wait_window, const CodeLibraryState& state,
                 std::function<std::string()> program_directory)
    : Form(platform, "ApiCons"),
      wait_window_(wait_window),
      state_(state),
      program_directory_(std::move(program_directory)) {
  SetTitle(kTitle);
  SetPlace({0, 0, 7800, 6120});

  sections_ = &Add("Combo1", ControlKind::kComboBox, {120, 120, kListWidth, 315});
  sections_->SetBackColour(kGrey);
  sections_->SetTabIndex(0);
  sections_->on_click = [this] { GoToSection(); };

  source_ = &Add("List1", ControlKind::kListBox, {120, 540, kListWidth, 2700});
  source_->SetBackColour(kGrey);
  source_->SetMultiSelect(true);
  source_->SetTabStops(kTabStops);
  source_->SetTabIndex(1);
  source_->on_double_click = [this] { AddSelected(); };
  // Enter adds the selected lines, as a double-click does.
  source_->on_key_press = [this](int& key_ascii) {
    if (key_ascii != key::kReturn) return;
    key_ascii = 0;
    AddSelected();
  };

  AddButton("SSCommand1", "Add", 120, 2, [this] { AddSelected(); });
  AddButton("SSCommand2", "Remove", 2040, 3, [this] { RemoveSelected(); });
  AddButton("SSCommand3", "Copy", 3960, 4, [this] { CopyChosen(); });
  SetCancelControl(AddButton("SSCommand4", "Cancel", 5880, 5, [this] { Unload(); }));

  chosen_ = &Add("List2", ControlKind::kListBox, {120, 3840, kListWidth, 2160});
  chosen_->SetBackColour(kGrey);
  chosen_->SetMultiSelect(true);
  chosen_->SetTabStops(kTabStops);
  chosen_->SetTabIndex(6);
}

Control& ApiCons::AddButton(const std::string& name, const std::string& caption, int left,
                            int tab_index, std::function<void()> action) {
  Control& button = Add(name, ControlKind::kButton, {left, kButtonTop, 1800, 375});
  button.SetText(caption);
  button.SetTabIndex(tab_index);
  button.on_click = std::move(action);
  return button;
}

void ApiCons::OnLoad() {
  Centre();
  directory_ = program_directory_ ? program_directory_() : std::string();
  constants_mode_ = state_.api_mode == kConstantsMode;

  BusyPointer busy(platform());
  const std::string path = directory_ + (constants_mode_ ? "\\Const.dat" : "\\decs.Dat");
  const std::optional<std::string> text = platform().ReadTextFile(path);
  if (!text) {
    Report("The file \"" + path + "\" could not be read, so there is nothing to choose from.");
    return;
  }
  ApiLines lines;
  if (constants_mode_) {
    LoadConstants(*text, lines);
  } else {
    LoadDeclarations(*text, lines);
  }
  // Handed over whole: the view fills each list once, not line by line.
  source_->AddItems(std::move(lines.lines));
  sections_->AddItems(std::move(lines.sections));
  section_starts_ = std::move(lines.section_starts);
  // The second heading is shown; the list stays at its top.
  sections_->ShowListIndex(sections_->items().size() > 1 ? 1 : -1);
}

void ApiCons::OnUnload() {
  // Emptied as the window goes, so the next one is not first made with
  // this one's lines.
  sections_->Clear();
  sections_->ShowListIndex(-1);
  source_->Clear();
  chosen_->Clear();
  section_starts_.clear();
}

void ApiCons::GoToSection() {
  const int k = sections_->list_index();
  // The index is -1 when no heading is chosen, and the upper test covers a heading without a
  // start. With starts 0 and 12, choosing the second heading gives k = 1 and brings row 12 to the
  // top.
  if (k < 0 || k >= static_cast<int>(section_starts_.size())) return;
  source_->SetTopIndex(section_starts_[static_cast<size_t>(k)]);
}

void ApiCons::AddSelected() {
  BusyPointer busy(platform());
  std::vector<int> selected = source_->SelectedIndexes();
  const ItemList& source = source_->items();
  const ItemList& chosen = chosen_->items();
  // Every line of the chosen list and every line added now: a name that
  // begins another is still added. Lines compared whole and exactly, by views
  // into the lists, which stay as they are meanwhile.
  const std::size_t known = chosen.size();
  const std::vector<std::uint8_t> repeats =
      FindRepeats(known + selected.size(), [&](std::size_t i) {
        return i < known ? chosen[i] : source[static_cast<size_t>(selected[i - known])];
      });
  // The new lines come in runs of neighbours in the source list, each copied
  // into the chosen list's buffer in one go; the runs are found first, so the
  // buffer is sized once for all their bytes.
  std::vector<std::pair<std::size_t, std::size_t>> runs;  // first line, line count
  std::size_t count = 0;
  std::size_t bytes = 0;
  for (std::size_t i = 0; i < selected.size();) {
    if (repeats[known + i]) {
      ++i;
      continue;
    }
    const auto first = static_cast<std::size_t>(selected[i]);
    std::size_t next = i + 1;
    while (next < selected.size() && !repeats[known + next] &&
           static_cast<std::size_t>(selected[next]) == first + (next - i)) {
      ++next;
    }
    const std::size_t lines = next - i;
    runs.emplace_back(first, lines);
    count += lines;
    // A list keeps its lines' bytes end to end: a run's bytes lie in one piece.
    const std::string_view last = source[first + lines - 1];
    bytes += static_cast<std::size_t>(last.data() + last.size() - source[first].data());
    i = next;
  }
  ItemList added;
  added.Reserve(count, bytes);
  for (const auto& [first, lines] : runs) added.Append(source, first, lines);
  chosen_->AddItems(std::move(added));
  source_->ClearSelection();
}

void ApiCons::RemoveSelected() {
  BusyPointer busy(platform());
  const std::vector<int> selected = chosen_->SelectedIndexes();
  for (auto it = selected.rbegin(); it != selected.rend(); ++it) chosen_->RemoveItem(*it);
}

std::string ApiCons::DeclarationsTextPath() const {
  const std::string current = platform().CurrentDirectory();
  // A folder that already ends in a backslash, as a drive's root does, gets no second one.
  const std::string here =
      current + (!current.empty() && current.back() == '\\' ? "" : "\\") + "ApiDecs.Txt";
  if (platform().FileExists(here)) return here;
  return directory_ + "\\ApiDecs.Txt";
}

void ApiCons::CopyChosen() {
  BusyPointer busy(platform());
  wait_window_.SetTitle("Loading Declarations....");
  wait_window_.Show();
  std::string text;
  if (constants_mode_) {
    text = ConstantCopyText(chosen_->items());
  } else {
    const std::string path = DeclarationsTextPath();
    const std::optional<std::string> file_text = platform().ReadTextFile(path);
    if (!file_text) {
      // The wait window is hidden on each way out before a message box appears or this window
      // unloads, so it is not left standing.
      wait_window_.Hide();
      Report("The declarations file \"" + path + "\" could not be read, so nothing was copied.");
      return;
    }
    text = DeclarationCopyText(*file_text, chosen_->items());
  }
  const bool copied = platform().SetClipboardText(text);
  wait_window_.Hide();
  if (!copied) {
    Report("The text could not be put on the clipboard.");
    return;
  }
  // Reached only after a successful copy; a failure returns earlier and leaves the window open
  // with its choices, ready for another try.
  Unload();
}

void ApiCons::Report(const std::string& text) const {
  platform().MessageBox(text, mb::kOk | mb::kIconExclamation, kTitle);
}

}  // namespace tovik
