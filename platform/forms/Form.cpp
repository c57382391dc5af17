/*
 * Keeps the state of a form and its controls apart from the window that displays them. A change
 * made by the program is stored, then passes through Control::Changed and Form::NotifyChanged to
 * the host's Sync. Changes that start in the view come back through the methods ending in ByView.
 * List edits and scroll requests wait in queues until they are taken. Controls turn to their form
 * for focus, tab order and default keys, and to its platform for drives, folders and files. Load
 * creates the host and Unload destroys it; without a host, changes are stored but not synced.
 */
#include "platform/forms/Form.h"

#include <algorithm>
#include <utility>

#include "platform/Text.h"

namespace tovik {

namespace {

bool IsTextBox(const Control& c) {
  return c.kind() == ControlKind::kTextBox;
}

// --- Ctrl+Tab out of a multi-line box ---
// Ctrl+Tab (with or without Shift) in a multi-line text box; the Tab key's
// code and its character are both 9.
bool LeavesMultilineBox(const Control& c, int key, int shift_state) {
  return key == key::kTab && (shift_state & shift::kCtrl) != 0 && IsTextBox(c) && c.multiline();
}

// The key code a character comes from on the keyboard (letters by their capital).
int KeyCodeOf(int ch) {
  if (ch >= 'a' && ch <= 'z') return ch - 'a' + 'A';
  return ch;
}

// More pending item edits than this are replaced by one refill.
constexpr std::size_t kMaxItemEdits = 64;

// The code points of a UTF-8 text; a byte that starts no valid sequence
// stands for itself.
std::vector<int> CodePointsOf(const std::string& text) {
  std::vector<int> out;
  for (size_t i = 0; i < text.size();) {
    const Utf8Char next = Utf8CharAt(text, i);
    // The cast keeps a stray byte positive: 0xE9 becomes 233, whatever the sign of char.
    out.push_back(next.code_point >= 0 ? next.code_point : static_cast<unsigned char>(text[i]));
    i += next.length;
  }
  return out;
}

// The letter that "&" marks in a caption, lower-cased (ASCII), or 0. "&&" is a plain "&".
int AccessLetterOf(const std::string& caption) {
  // Stopping one short of the end means a trailing "&" marks nothing. In "A&&B &Cut" the pair is
  // skipped and the result is 'c'.
  for (size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&') continue;
    if (caption[i + 1] == '&') {
      ++i;
      continue;
    }
    // Four bytes hold the longest UTF-8 character, and just the first code point of the slice is
    // used.
    const std::vector<int> rest = CodePointsOf(caption.substr(i + 1, 4));
    const int letter = rest.empty() ? 0 : rest.front();
    return letter >= 'A' && letter <= 'Z' ? letter - 'A' + 'a' : letter;
  }
  return 0;
}

// A negative tab index keeps a control out of the tab order. FocusStep applies the same three
// conditions.
bool TakesFocus(const Control& c) {
  return c.tab_index() >= 0 && c.enabled() && c.Showing();
}

}  // namespace

// --- Control ---------------------------------------------------------------

Control::Control(Form& form, std::string name, ControlKind kind, Rect place, Control* container)
    : form_(form), name_(std::move(name)), kind_(kind), place_(place), container_(container) {}

void Control::Changed() {
  form_.NotifyChanged();
}

void Control::SetPlace(Rect place) {
  place_ = place;
  Changed();
}

void Control::SetText(const std::string& text) {
  // Setting the same text again leaves the caret where it is and raises no on_change.
  if (text_ == text) return;
  text_ = text;
  if (IsTextBox(*this)) {
    // The caret goes to the end of the new text, so typing appends to it.
    sel_start_ = static_cast<int>(text_.size());
    sel_length_ = 0;
  }
  Changed();
  if (IsTextBox(*this) && on_change) on_change();
}

void Control::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  Changed();
}

void Control::SetVisible(bool visible) {
  if (visible_ == visible) return;
  visible_ = visible;
  Changed();
}

void Control::SetChecked(bool checked) {
  if (checked_ == checked) return;
  checked_ = checked;
  // The others are cleared by writing the field directly, so they raise no on_click. Options are
  // grouped by container pointer, and those without a container form one group of their own.
  if (checked && kind_ == ControlKind::kOptionButton) {
    // Choosing one option clears the others of the same container.
    for (const auto& other : form_.controls()) {
      if (other.get() != this && other->kind_ == ControlKind::kOptionButton &&
          other->container_ == container_ && other->checked_) {
        other->checked_ = false;
      }
    }
  }
  Changed();
  // A check box reports both directions; other kinds report being turned on but not being turned
  // off.
  if (on_click && (kind_ == ControlKind::kCheckBox || checked)) on_click();
}

void Control::SetPicture(int picture) {
  if (picture_ == picture) return;
  picture_ = picture;
  Changed();
}

void Control::SetFont(Font font) {
  font_ = std::move(font);
  Changed();
}

void Control::SetBackColour(int colour) {
  if (back_colour_ == colour) return;
  back_colour_ = colour;
  Changed();
}

void Control::SetBordered(bool bordered) {
  if (bordered_ == bordered) return;
  bordered_ = bordered;
  Changed();
}

void Control::SetReadOnly(bool read_only) {
  read_only_ = read_only;
  Changed();
}

void Control::SetSelection(int start, int length) {
  const int size = static_cast<int>(text_.size());
  // Offsets count bytes. The start is clamped first because the room for the length depends on it:
  // in a text of 5 bytes, start 3 and length 10 become 3 and 2.
  sel_start_ = std::clamp(start, 0, size);
  sel_length_ = std::clamp(length, 0, size - sel_start_);
  Changed();
}

std::string Control::SelectedText() const {
  return text_.substr(static_cast<size_t>(sel_start_), static_cast<size_t>(sel_length_));
}

void Control::RecordItemEdit(ItemEdit edit) {
  // The queue holds either one refill or up to kMaxItemEdits single edits. Each index refers to
  // the list as it stood at that moment, so edits have to be replayed in order. With 64 waiting,
  // the next one turns the whole queue into a refill.
  const bool refill_pending =
      !item_edits_.empty() && item_edits_.front().kind == ItemEdit::Kind::kRefill;
  if (refill_pending) return;  // the refill takes the list as it will stand
  if (edit.kind == ItemEdit::Kind::kRefill || item_edits_.size() >= kMaxItemEdits) {
    item_edits_.assign(1, ItemEdit{ItemEdit::Kind::kRefill, 0});
    return;
  }
  item_edits_.push_back(edit);
}

std::vector<ItemEdit> Control::TakeItemEdits() {
  // Taking the edits empties the queue, so each edit is handed out once.
  return std::exchange(item_edits_, {});
}

void Control::AddItem(const std::string& item) {
  items_.push_back(item);
  RecordItemEdit({ItemEdit::Kind::kAdd, static_cast<int>(items_.size()) - 1});
  Changed();
}

// --- Bulk list filling ---

void Control::AddItems(ItemList items) {
  if (items.empty()) return;
  // The old size is also the index of the first new item, which the recorded edits need after the
  // list has grown.
  const std::size_t first = items_.size();
  if (items_.empty()) {
    items_ = std::move(items);
  } else {
    items_.Append(items);
  }
  if (items_.size() - first > kMaxItemEdits) {
    // Added to a list already shown as one edit, so the view can keep its top line
    // and caret; an empty list is simply filled.
    RecordItemEdit(first == 0 ? ItemEdit{ItemEdit::Kind::kRefill, 0}
                              : ItemEdit{ItemEdit::Kind::kAppend, static_cast<int>(first),
                                         static_cast<int>(items_.size() - first)});
  } else {
    // Three items added to a list of ten are recorded as kAdd 10, 11 and 12.
    for (std::size_t i = first; i < items_.size(); ++i) {
      RecordItemEdit({ItemEdit::Kind::kAdd, static_cast<int>(i)});
    }
  }
  Changed();
}

void Control::RemoveItem(int index) {
  if (index < 0 || index >= static_cast<int>(items_.size())) return;
  items_.Erase(static_cast<std::size_t>(index));
  RecordItemEdit({ItemEdit::Kind::kRemove, index});
  // The flags must shift with the items or they would describe the wrong ones. They can be fewer
  // than the items, hence the separate bound.
  if (index < static_cast<int>(selected_.size())) selected_.erase(selected_.begin() + index);
  // The choice follows its item: with 5 chosen, removing 2 makes it 4, and removing 5 leaves
  // nothing chosen (-1). No on_click is raised.
  if (list_index_ == index) {
    list_index_ = -1;
  } else if (list_index_ > index) {
    --list_index_;
  }
  Changed();
}

void Control::Clear() {
  if (!items_.empty()) RecordItemEdit({ItemEdit::Kind::kRefill, 0});
  items_.clear();
  list_index_ = -1;
  selected_.clear();
  // SetText does its own notifying and raises on_change if there was text to clear.
  if (kind_ == ControlKind::kTextBox) {
    SetText("");
    return;
  }
  Changed();
}

void Control::SetListIndex(int index) {
  // -1 is allowed and means no choice; other indexes outside the list are ignored.
  if (index < -1 || index >= static_cast<int>(items_.size())) return;
  // Choosing an item of a drive list chooses that drive.
  if (kind_ == ControlKind::kDriveList && index >= 0) {
    // The name is copied because SetDrive edits items_ while it still needs the name for
    // comparing. This path reports through on_change rather than on_click.
    SetDrive(std::string(items_[static_cast<size_t>(index)]));
    return;
  }
  if (list_index_ == index) return;
  list_index_ = index;
  if (kind_ == ControlKind::kComboBox) {
    text_ = index >= 0 ? items_[static_cast<size_t>(index)] : std::string_view();
  }
  Changed();
  if (on_click) on_click();
}

void Control::Click() {
  if (!enabled_ || !visible_) return;
  if (kind_ == ControlKind::kCheckBox) {
    // SetChecked raises on_click itself, so raising it here too would report the click twice.
    SetChecked(!checked_);
    return;
  }
  if (kind_ == ControlKind::kOptionButton) {
    // SetChecked returns early for an option that is already on, so the click on it is reported
    // from here.
    if (!checked_)
      SetChecked(true);
    else if (on_click)
      on_click();
    return;
  }
  if (on_click) on_click();
}

void Control::DoubleClick() {
  if (!enabled_ || !visible_) return;
  // A double-click in a directory list opens the chosen folder.
  if (kind_ == ControlKind::kDirList && list_index_ >= 0) SetDirPath(DirItemPath(list_index_));
  // If a directory list could open the chosen folder, it has done so by now, and the handler sees
  // the new path.
  if (on_double_click) on_double_click();
}

void Control::Type(const std::string& text) {
  // Each character is played as a key-down followed by a character. "aB" gives code 65 without
  // Shift and character 97, then code 66 with Shift and character 66.
  for (int ch : CodePointsOf(text)) {
    int code = KeyCodeOf(ch);
    if (ch == '\r') code = key::kReturn;
    const int shift_state = (ch >= 'A' && ch <= 'Z') ? shift::kShift : 0;
    PressKey(code, shift_state);
    TypeChar(ch);
  }
}

void Control::PressKey(int key_code, int shift_state) {
  if (!enabled_ || !visible_) return;
  if (on_key_down) on_key_down(key_code, shift_state);
  // --- Ctrl+Tab out of a multi-line box ---
  // Tab is text there, so Ctrl+Tab and Ctrl+Shift+Tab move the focus on or back.
  if (LeavesMultilineBox(*this, key_code, shift_state)) {
    form_.FocusStep(this, (shift_state & shift::kShift) == 0);
  }
}

void Control::TypeChar(int key_ascii, int shift_state) {
  if (!enabled_ || !visible_) return;
  if (on_key_press) on_key_press(key_ascii);
  // A zero character ends here, after the handler has run, and reaches neither the text nor
  // DefaultKey.
  if (key_ascii == 0) return;
  // The key-down of Ctrl+Tab has moved the focus; its character, if the
  // system makes one, is neither text nor a second move.
  if (LeavesMultilineBox(*this, key_ascii, shift_state)) return;
  if (IsTextBox(*this) && !read_only_) {
    if (key_ascii == key::kBack) {
      // With a selection, the empty insert below deletes it. Without one, the selection is first
      // widened over the previous character, stepping back across bytes of the form 10xxxxxx.
      // After "aé" the caret is at 3 and start goes to 2, then 1, so both bytes of "é" are
      // removed.
      if (sel_length_ == 0 && sel_start_ > 0) {
        // Remove one whole UTF-8 character before the caret.
        int start = sel_start_ - 1;
        while (start > 0 && (static_cast<unsigned char>(text_[start]) & 0xC0) == 0x80) --start;
        sel_length_ = sel_start_ - start;
        sel_start_ = start;
      }
      InsertText("");
      return;
    }
    // Return and line feed both become the two bytes CR LF, so a typed line end moves the caret by
    // two.
    if (multiline_ && (key_ascii == key::kReturn || key_ascii == 10)) {
      InsertText("\r\n");
      return;
    }
    if (multiline_ && key_ascii == key::kTab) {
      InsertText("\t");
      return;
    }
    if (key_ascii >= 32 && key_ascii != 127) {
      InsertText(Utf8Of(key_ascii));
      return;
    }
  }
  // What was not taken as text arrives here: Tab, Return and Escape in a single-line box, and any
  // character in a read-only box or another kind of control.
  form_.DefaultKey(this, key_ascii, shift_state);
}

void Control::Paste(const std::string& text) {
  if (!enabled_ || !visible_ || !IsTextBox(*this) || read_only_) return;
  InsertText(text);
}

void Control::InsertText(const std::string& text) {
  std::string inserted = text;
  if (max_length_ > 0) {
    // The limit counts bytes, and the selection counts as free because it is about to be replaced:
    // with a limit of 10 and 8 bytes of which 3 are selected, the room is 5. A max_length_ of 0
    // means no limit.
    const int room = max_length_ - (static_cast<int>(text_.size()) - sel_length_);
    if (room <= 0 && !inserted.empty()) return;
    if (static_cast<int>(inserted.size()) > room) inserted.resize(static_cast<size_t>(room));
  }
  text_.replace(static_cast<size_t>(sel_start_), static_cast<size_t>(sel_length_), inserted);
  sel_start_ += static_cast<int>(inserted.size());
  sel_length_ = 0;
  Changed();
  if (on_change) on_change();
}

void Control::TextChangedByView(const std::string& text, int sel_start, int sel_length) {
  // The view already shows this text, so Changed is not called. Comparing first keeps a mere caret
  // move from raising on_change.
  const bool changed = text != text_;
  text_ = text;
  sel_start_ = sel_start;
  sel_length_ = sel_length;
  if (changed && on_change) on_change();
}

void Control::MouseDown(int button, int shift_state) {
  if (!enabled_ || !visible_) return;
  if (on_mouse_down) on_mouse_down(button, shift_state, 0, 0);
}

void Control::MouseMove() {
  if (!enabled_ || !visible_) return;
  if (on_mouse_move) on_mouse_move(0, 0, 0, 0);
}

void Control::Choose(int index) {
  // Unlike SetListIndex, this acts as the user would, so a disabled or hidden control ignores it.
  if (!enabled_ || !visible_) return;
  if (index == list_index_) {
    // Choosing the entry already chosen is still a click.
    if (on_click) on_click();
    return;
  }
  SetListIndex(index);
}

void Control::SetFocus() {
  if (!enabled_ || !visible_) return;
  if (form_.focus_ == this) return;
  // The focus is stored and synced before the handler runs, so HasFocus is already true inside
  // on_got_focus.
  form_.focus_ = this;
  form_.NotifyChanged();
  if (on_got_focus) on_got_focus();
}

bool Control::HasFocus() const {
  return form_.focus_ == this;
}

bool Control::Showing() const {
  // A control shows only if it and each container around it are visible; its own flag is not
  // enough.
  for (const Control* c = this; c; c = c->container_) {
    if (!c->visible_) return false;
  }
  return true;
}

// --- Drive, directory and file lists -------------------------------------------

namespace {

char LowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

// Case-insensitive order; names that differ only in case keep a fixed order.
bool LessName(const std::string& a, const std::string& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const char x = LowerAscii(a[i]), y = LowerAscii(b[i]);
    // Comparing as unsigned puts bytes above 127 after the ASCII characters.
    if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
  }
  // When one name is a prefix of the other, the shorter comes first: "ab" before "ABC". Names
  // equal but for case fall to the plain comparison, so "File" comes before "file".
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

std::vector<std::string> SortedNames(std::vector<std::string> names) {
  std::sort(names.begin(), names.end(), LessName);
  return names;
}

// "c:\a\b" for "c:\a\b\" or "C:\a\b", "c:\" for "c:" or "c:\"; "" when the
// path does not start with a drive letter, a colon and a backslash.
std::string TidyDirPath(std::string path) {
  if (path.size() == 2) path += '\\';
  if (path.size() < 3 || path[1] != ':' || path[2] != '\\') return "";
  const char letter = LowerAscii(path[0]);
  if (letter < 'a' || letter > 'z') return "";
  // With the letter in one case, "C:\a" and "c:\a" compare equal in SetDirPath and do not count as
  // a change.
  path[0] = letter;
  while (path.size() > 3 && path.back() == '\\') path.pop_back();
  return path;
}

std::string JoinPath(const std::string& dir, std::string_view name) {
  std::string path = dir;
  // The root "c:\" already ends in a backslash and must not get a second one.
  if (path.empty() || path.back() != '\\') path += '\\';
  path += name;
  return path;
}

}  // namespace

void Control::ReplaceItems(const std::vector<std::string>& items) {
  // Keeps the common start and end of both lists and edits just the middle, so the choice stays on
  // its item. From a b c d to a x d, prefix and suffix are both 1: items 2 and 1 are erased and x
  // is inserted at 1. A choice on d goes from 3 to 2, 1 and back to 2. Callers must call Changed
  // themselves.
  const size_t old_size = items_.size(), new_size = items.size();
  size_t prefix = 0;
  while (prefix < old_size && prefix < new_size && items_[prefix] == items[prefix]) ++prefix;
  size_t suffix = 0;
  // Subtracting the prefix keeps an item from being counted at both ends: from a a to a, the
  // prefix is 1 and the suffix must stay 0.
  while (suffix < old_size - prefix && suffix < new_size - prefix &&
         items_[old_size - 1 - suffix] == items[new_size - 1 - suffix]) {
    ++suffix;
  }
  // Erasing from the back keeps the indexes still to be visited valid.
  for (size_t i = old_size - suffix; i-- > prefix;) {
    items_.Erase(i);
    RecordItemEdit({ItemEdit::Kind::kRemove, static_cast<int>(i)});
    if (list_index_ == static_cast<int>(i)) {
      list_index_ = -1;
    } else if (list_index_ > static_cast<int>(i)) {
      --list_index_;
    }
  }
  for (size_t k = prefix; k < new_size - suffix; ++k) {
    items_.Insert(k, items[k]);
    RecordItemEdit({ItemEdit::Kind::kAdd, static_cast<int>(k)});
    // An item inserted at or before the chosen one pushes it down by one.
    if (list_index_ >= static_cast<int>(k)) ++list_index_;
  }
}

bool Control::SetDrive(const std::string& drive) {
  // The drives are listed afresh on each call, so the index can be searched for only after this.
  ReplaceItems(SortedNames(form_.platform().ListDrives()));
  int found = -1;
  for (size_t i = 0; i < items_.size(); ++i) {
    if (EqualIgnoringCase(items_[i], drive)) found = static_cast<int>(i);
  }
  if (found < 0) {
    // The listing may have changed even so: keep the chosen item on drive_.
    list_index_ = -1;
    for (size_t i = 0; i < items_.size(); ++i) {
      if (items_[i] == drive_) list_index_ = static_cast<int>(i);
    }
    Changed();
    return false;
  }
  // This must be compared before drive_ is overwritten. Choosing the current drive again refreshes
  // the list but raises no on_change.
  const bool changed = items_[static_cast<size_t>(found)] != drive_;
  drive_ = items_[static_cast<size_t>(found)];
  list_index_ = found;
  Changed();
  if (changed && on_change) on_change();
  return true;
}

bool Control::SetDirPath(const std::string& path) {
  const std::string tidy = TidyDirPath(path);
  // On failure nothing has been touched yet, so the old folder and its list remain.
  if (tidy.empty() || !form_.platform().DirectoryExists(tidy)) return false;
  // The list holds the root, each folder down to the open one, then its subfolders. For "c:\a\b"
  // it starts with "c:\", "a", "b", so open_count is 3 and item 2 is chosen.
  std::vector<std::string> items{tidy.substr(0, 3)};
  for (size_t start = 3; start < tidy.size();) {
    // find returns npos for the last part; min turns that into the end of the text.
    const size_t end = std::min(tidy.find('\\', start), tidy.size());
    if (end > start) items.push_back(tidy.substr(start, end - start));
    start = end + 1;
  }
  const int open_count = static_cast<int>(items.size());
  for (const std::string& name : SortedNames(form_.platform().ListDirectories(tidy))) {
    items.push_back(name);
  }
  const bool changed = tidy != dir_path_;
  dir_path_ = tidy;
  dir_open_count_ = open_count;
  ReplaceItems(items);
  // Set after ReplaceItems, which moves list_index_ while it edits.
  list_index_ = open_count - 1;
  Changed();
  if (changed && on_change) on_change();
  return true;
}

std::string Control::DirItemPath(int index) const {
  if (index < 0 || index >= static_cast<int>(items_.size())) return "";
  // Items past the open folders are subfolders of the current path. Those before it are rebuilt
  // from the root: with "c:\a\b" open, item 1 gives "c:\a", and a subfolder "x" at item 3 gives
  // "c:\a\b\x".
  if (index >= dir_open_count_) return JoinPath(dir_path_, items_[static_cast<size_t>(index)]);
  std::string path(items_[0]);
  for (int i = 1; i <= index; ++i) path = JoinPath(path, items_[static_cast<size_t>(i)]);
  return path;
}

void Control::SetFilePath(const std::string& dir) {
  // The choice is dropped before the refresh; otherwise a file of the same name in the new folder
  // could inherit it.
  if (dir != file_path_) list_index_ = -1;
  file_path_ = dir;
  RefreshFiles();
}

void Control::SetFilePattern(const std::string& pattern) {
  file_pattern_ = pattern;
  RefreshFiles();
}

void Control::RefreshFiles() {
  std::vector<std::string> names;
  // Without a folder the platform is not asked, and the list becomes empty.
  if (!file_path_.empty()) names = form_.platform().ListFiles(file_path_, file_pattern_);
  ReplaceItems(SortedNames(std::move(names)));
  Changed();
}

// --- List boxes: extended selection, top line, tab stops -----------------------

bool Control::selected(int index) const {
  // selected_ may be shorter than the item list; an item without a flag counts as not selected.
  return index >= 0 && index < static_cast<int>(selected_.size()) &&
         selected_[static_cast<size_t>(index)];
}

std::vector<int> Control::SelectedIndexes() const {
  const std::size_t count = std::min(selected_.size(), items_.size());
  const auto first = selected_.begin();
  const auto last = first + static_cast<std::ptrdiff_t>(count);
  // Sized to the number of nonzero flags, so nothing has to grow. Flags 0, 1, 1 give two slots,
  // which end up holding 1 and 2.
  std::vector<int> indexes(count - static_cast<std::size_t>(std::count(first, last, 0)));
  // Every index is written and only a selected one kept: no branch to guess.
  std::size_t kept = 0;
  // The test on kept prevents a write past the end when unselected items follow the last selected
  // one.
  for (std::size_t i = 0; i < count && kept < indexes.size(); ++i) {
    indexes[kept] = static_cast<int>(i);
    kept += selected_[i] != 0;
  }
  return indexes;
}

void Control::SetSelected(int index, bool selected) {
  if (index < 0 || index >= static_cast<int>(items_.size())) return;
  if (this->selected(index) == selected) return;
  // The flags are grown to the full item count at once, with the new ones unselected.
  if (static_cast<int>(selected_.size()) <= index) selected_.resize(items_.size(), 0);
  selected_[static_cast<size_t>(index)] = selected ? 1 : 0;
  ++selection_version_;
  Changed();
}

void Control::ClearSelection() {
  const std::size_t count = std::min(selected_.size(), items_.size());
  if (std::count(selected_.begin(), selected_.begin() + static_cast<std::ptrdiff_t>(count), 0) ==
      static_cast<std::ptrdiff_t>(count)) {
    return;  // nothing selected
  }
  selected_.clear();
  ++selection_version_;
  Changed();
}

void Control::SelectionChangedByView(const std::vector<int>& selected) {
  // The view already shows this selection, so neither selection_version_ nor Changed is touched.
  // Indexes outside the list are dropped.
  selected_.assign(items_.size(), 0);
  for (int index : selected) {
    if (index >= 0 && index < static_cast<int>(items_.size())) {
      selected_[static_cast<size_t>(index)] = 1;
    }
  }
}

void Control::SetTopIndex(int index) {
  top_index_ = index;
  // The counter rises even for the same index, so a repeated request can be told from an old one.
  ++top_index_requests_;
  Changed();
}

// --- Text boxes: scroll requests ---

void Control::RequestScroll(TextScroll scroll) {
  scroll_requests_.push_back(scroll);
  Changed();
}

std::vector<TextScroll> Control::TakeScrollRequests() {
  return std::exchange(scroll_requests_, {});
}

void Control::ShowListIndex(int index) {
  // Unlike SetListIndex, this raises no on_click, sets the text for any kind of control and
  // notifies even if the index is unchanged.
  if (index < -1 || index >= static_cast<int>(items_.size())) return;
  list_index_ = index;
  text_ = index >= 0 ? items_[static_cast<size_t>(index)] : std::string_view();
  Changed();
}

// --- Form ------------------------------------------------------------------

Form::Form(Platform& platform, std::string name) : platform_(platform), name_(std::move(name)) {}

Form::~Form() {
  platform_.forms().Remove(this);
  if (host_) host_->Destroy();
}

Control& Form::Add(std::string name, ControlKind kind, Rect place, Control* container) {
  // Each control is held by its own pointer, so references handed out earlier stay valid when the
  // vector grows.
  controls_.push_back(std::make_unique<Control>(*this, std::move(name), kind, place, container));
  Control& control = *controls_.back();
  control.id_ = next_id_++;
  return control;
}

Control* Form::Find(const std::string& name) const {
  for (const auto& c : controls_) {
    // If names repeat, the control created first is found.
    if (c->name() == name) return c.get();
  }
  return nullptr;
}

WindowHandle Form::handle() const {
  return host_ ? host_->Handle() : 0;
}

void Form::Load() {
  // Loading twice has no effect. The host is stored and the form registered before OnLoad, so code
  // there can already rely on both.
  if (host_) return;
  host_ = platform_.CreateFormHost(*this);
  platform_.forms().Add(this);
  OnLoad();
  NotifyChanged();
}

Form* Form::Owner() const {
  const std::vector<Form*> forms = platform_.forms().NewestFirst();
  // The last entry of the list serves as owner to the other forms and has none itself.
  if (forms.empty() || forms.back() == this) return nullptr;
  return forms.back();
}

void Form::Show() {
  Load();
  ++show_count_;
  modal_ = false;
  if (visible_) {
    NotifyChanged();
    return;
  }
  visible_ = true;
  // The first control of the tab order takes the focus when nothing has it yet.
  if (!focus_) FocusNext(nullptr);
  NotifyChanged();
}

void Form::ShowModal() {
  Load();
  ++show_count_;
  modal_ = true;
  visible_ = true;
  if (!focus_) FocusNext(nullptr);
  NotifyChanged();
  // Runs last, when the modal state has been synced. FocusNext can run an on_got_focus handler,
  // and one that unloads the form leaves host_ null here.
  if (host_) host_->RunModal();
}

void Form::Hide() {
  if (!visible_) return;
  visible_ = false;
  modal_ = false;
  NotifyChanged();
}

void Form::Unload() {
  if (!host_) return;
  visible_ = false;
  modal_ = false;
  // OnUnload runs while the host still exists and the form is still registered.
  OnUnload();
  platform_.forms().Remove(this);
  // host_ is emptied before Destroy, so a call coming back during it finds no host: NotifyChanged
  // does nothing and Unload returns. The controls stay, and Load can create a new host later.
  auto host = std::move(host_);
  host->Destroy();
  focus_ = nullptr;
}

void Form::SetTitle(const std::string& title) {
  if (title_ == title) return;
  title_ = title;
  NotifyChanged();
}

void Form::SetPlace(Rect place) {
  place_ = place;
  NotifyChanged();
}

void Form::Move(int left, int top) {
  place_.left = left;
  place_.top = top;
  NotifyChanged();
}

void Form::Resize(int width, int height) {
  place_.width = width;
  place_.height = height;
  OnResize();
  NotifyChanged();
}

void Form::Centre() {
  const Size screen = platform_.ScreenSize();
  // On a 1920 by 1080 screen, a form of 800 by 600 goes to left 560, top 240.
  Move((screen.width - place_.width) / 2, (screen.height - place_.height) / 2);
}

void Form::FocusNext(const Control* from) {
  FocusStep(from, true);
}

void Form::FocusPrevious(const Control* from) {
  FocusStep(from, false);
}

void Form::FocusStep(const Control* from, bool forward) {
  std::vector<Control*> order;
  for (const auto& c : controls_) {
    if (c->tab_index() >= 0) order.push_back(c.get());
  }
  // A stable sort keeps controls with equal tab indexes in creation order.
  std::stable_sort(order.begin(), order.end(), [](const Control* a, const Control* b) {
    return a->tab_index() < b->tab_index();
  });
  // Reversing the list lets the same walk serve both directions.
  if (!forward) std::reverse(order.begin(), order.end());
  if (order.empty()) return;
  size_t start = 0;
  if (from) {
    auto it = std::find(order.begin(), order.end(), from);
    // The walk starts after the given control, or at the first if that one is not in the tab
    // order.
    start = it == order.end() ? 0 : static_cast<size_t>(it - order.begin()) + 1;
  }
  for (size_t i = 0; i < order.size(); ++i) {
    // The remainder wraps around: from the last of three, start is 3 and the first candidate is 0.
    // The starting control comes last, so it keeps the focus if no other can take it.
    Control* candidate = order[(start + i) % order.size()];
    if (candidate->enabled() && candidate->Showing()) {
      candidate->SetFocus();
      return;
    }
  }
}

bool Form::DefaultKey(Control* from, int key_ascii, int shift_state) {
  switch (key_ascii) {
    case key::kTab:
      FocusStep(from, (shift_state & shift::kShift) == 0);
      return true;
    case key::kReturn:
      // Return clicks just the button it was typed in; for other controls the key is reported as
      // unused.
      if (!from || from->kind() != ControlKind::kButton) return false;
      from->Click();
      return true;
    case key::kEscape:
      if (!cancel_control_) return false;
      // Escape counts as used even if the cancel control is disabled or hidden and Click ignores
      // it.
      cancel_control_->Click();
      return true;
    default:
      return false;
  }
}

bool Form::AccessKey(int code_point) {
  const int letter = code_point >= 'A' && code_point <= 'Z' ? code_point - 'A' + 'a' : code_point;
  // AccessLetterOf gives 0 for a caption without a marked letter, so a search for 0 would match
  // those.
  if (letter == 0 || controls_.empty()) return false;
  const size_t count = controls_.size();
  size_t start = 0;
  for (size_t i = 0; i < count; ++i) {
    // Starting after the focused control lets repeated presses step through controls that share a
    // letter. Without focus the search starts at the first.
    if (controls_[i].get() == focus_) start = i + 1;
  }
  for (size_t step = 0; step < count; ++step) {
    const size_t index = (start + step) % count;
    Control& c = *controls_[index];
    const ControlKind kind = c.kind();
    const bool captioned = kind == ControlKind::kButton || kind == ControlKind::kCheckBox ||
                           kind == ControlKind::kOptionButton || kind == ControlKind::kLabel ||
                           kind == ControlKind::kFrame;
    if (!captioned || !c.enabled() || !c.Showing() || AccessLetterOf(c.text()) != letter) continue;
    if (kind == ControlKind::kLabel || kind == ControlKind::kFrame) {
      // As Windows does: the next control after it (creation order) that takes the focus.
      for (size_t k = index + 1; k < count; ++k) {
        if (TakesFocus(*controls_[k])) {
          controls_[k]->SetFocus();
          return true;
        }
      }
      // No later control could take the focus, so the search goes on to other captions with this
      // letter.
      continue;
    }
    c.SetFocus();
    c.Click();
    return true;
  }
  return false;
}

void Form::CloseRequested() {
  // Closes nothing by itself; what happens to the form is up to OnCloseCommand.
  OnCloseCommand();
}

void Form::FocusChangedByView(Control* control) {
  if (focus_ == control) return;
  // The view has already moved the focus, so no sync follows. A null control means that none has
  // it.
  focus_ = control;
  if (control && control->on_got_focus) control->on_got_focus();
}

void Form::MovedByView(Rect place) {
  const bool resized = place.width != place_.width || place.height != place_.height;
  place_ = place;
  // A mere move is just stored. After a change of size, OnResize may rearrange the controls, so
  // the result is synced back.
  if (resized) {
    OnResize();
    NotifyChanged();
  }
}

void Form::NotifyChanged() {
  // Before Load there is no host and changes are just stored; Load ends with this call to pass
  // them on.
  if (host_) host_->Sync();
}

}  // namespace tovik
