#include "platform/forms/Form.h"

#include <algorithm>
#include <utility>

#include "platform/Text.h"

namespace tovik {

namespace {

bool IsTextBox(const Control& c) {
  return c.kind() == ControlKind::kTextBox;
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
    out.push_back(next.code_point >= 0 ? next.code_point : static_cast<unsigned char>(text[i]));
    i += next.length;
  }
  return out;
}

// The letter that "&" marks in a caption, lower-cased (ASCII), or 0. "&&" is a plain "&".
int AccessLetterOf(const std::string& caption) {
  for (size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&') continue;
    if (caption[i + 1] == '&') {
      ++i;
      continue;
    }
    const std::vector<int> rest = CodePointsOf(caption.substr(i + 1, 4));
    const int letter = rest.empty() ? 0 : rest.front();
    return letter >= 'A' && letter <= 'Z' ? letter - 'A' + 'a' : letter;
  }
  return 0;
}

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
  sel_start_ = std::clamp(start, 0, size);
  sel_length_ = std::clamp(length, 0, size - sel_start_);
  Changed();
}

std::string Control::SelectedText() const {
  return text_.substr(static_cast<size_t>(sel_start_), static_cast<size_t>(sel_length_));
}

void Control::RecordItemEdit(ItemEdit edit) {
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
  return std::exchange(item_edits_, {});
}

void Control::AddItem(const std::string& item) {
  items_.push_back(item);
  RecordItemEdit({ItemEdit::Kind::kAdd, static_cast<int>(items_.size()) - 1});
  Changed();
}

void Control::RemoveItem(int index) {
  if (index < 0 || index >= static_cast<int>(items_.size())) return;
  items_.erase(items_.begin() + index);
  RecordItemEdit({ItemEdit::Kind::kRemove, index});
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
  if (kind_ == ControlKind::kTextBox) {
    SetText("");
    return;
  }
  Changed();
}

void Control::SetListIndex(int index) {
  if (index < -1 || index >= static_cast<int>(items_.size())) return;
  if (list_index_ == index) return;
  list_index_ = index;
  if (kind_ == ControlKind::kComboBox) text_ = index >= 0 ? items_[index] : std::string();
  Changed();
  if (on_click) on_click();
}

void Control::Click() {
  if (!enabled_ || !visible_) return;
  if (kind_ == ControlKind::kCheckBox) {
    SetChecked(!checked_);
    return;
  }
  if (kind_ == ControlKind::kOptionButton) {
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
  if (on_double_click) on_double_click();
}

void Control::Type(const std::string& text) {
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
}

void Control::TypeChar(int key_ascii, int shift_state) {
  if (!enabled_ || !visible_) return;
  if (on_key_press) on_key_press(key_ascii);
  if (key_ascii == 0) return;
  if (IsTextBox(*this) && !read_only_) {
    if (key_ascii == key::kBack) {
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
  form_.DefaultKey(this, key_ascii, shift_state);
}

void Control::Paste(const std::string& text) {
  if (!enabled_ || !visible_ || !IsTextBox(*this) || read_only_) return;
  InsertText(text);
}

void Control::InsertText(const std::string& text) {
  std::string inserted = text;
  if (max_length_ > 0) {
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
  form_.focus_ = this;
  form_.NotifyChanged();
  if (on_got_focus) on_got_focus();
}

bool Control::HasFocus() const {
  return form_.focus_ == this;
}

bool Control::Showing() const {
  for (const Control* c = this; c; c = c->container_) {
    if (!c->visible_) return false;
  }
  return true;
}

// --- Form ------------------------------------------------------------------

Form::Form(Platform& platform, std::string name) : platform_(platform), name_(std::move(name)) {}

Form::~Form() {
  platform_.forms().Remove(this);
  if (host_) host_->Destroy();
}

Control& Form::Add(std::string name, ControlKind kind, Rect place, Control* container) {
  controls_.push_back(std::make_unique<Control>(*this, std::move(name), kind, place, container));
  Control& control = *controls_.back();
  control.id_ = next_id_++;
  return control;
}

Control* Form::Find(const std::string& name) const {
  for (const auto& c : controls_) {
    if (c->name() == name) return c.get();
  }
  return nullptr;
}

WindowHandle Form::handle() const {
  return host_ ? host_->Handle() : 0;
}

void Form::Load() {
  if (host_) return;
  host_ = platform_.CreateFormHost(*this);
  platform_.forms().Add(this);
  OnLoad();
  NotifyChanged();
}

Form* Form::Owner() const {
  const std::vector<Form*> forms = platform_.forms().NewestFirst();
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
  OnUnload();
  platform_.forms().Remove(this);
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
  std::stable_sort(order.begin(), order.end(), [](const Control* a, const Control* b) {
    return a->tab_index() < b->tab_index();
  });
  if (!forward) std::reverse(order.begin(), order.end());
  if (order.empty()) return;
  size_t start = 0;
  if (from) {
    auto it = std::find(order.begin(), order.end(), from);
    start = it == order.end() ? 0 : static_cast<size_t>(it - order.begin()) + 1;
  }
  for (size_t i = 0; i < order.size(); ++i) {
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
      if (!from || from->kind() != ControlKind::kButton) return false;
      from->Click();
      return true;
    case key::kEscape:
      if (!cancel_control_) return false;
      cancel_control_->Click();
      return true;
    default:
      return false;
  }
}

bool Form::AccessKey(int code_point) {
  const int letter = code_point >= 'A' && code_point <= 'Z' ? code_point - 'A' + 'a' : code_point;
  if (letter == 0 || controls_.empty()) return false;
  const size_t count = controls_.size();
  size_t start = 0;
  for (size_t i = 0; i < count; ++i) {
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
      continue;
    }
    c.SetFocus();
    c.Click();
    return true;
  }
  return false;
}

void Form::CloseRequested() {
  OnCloseCommand();
}

void Form::FocusChangedByView(Control* control) {
  if (focus_ == control) return;
  focus_ = control;
  if (control && control->on_got_focus) control->on_got_focus();
}

void Form::MovedByView(Rect place) {
  const bool resized = place.width != place_.width || place.height != place_.height;
  place_ = place;
  if (resized) {
    OnResize();
    NotifyChanged();
  }
}

void Form::NotifyChanged() {
  if (host_) host_->Sync();
}

}  // namespace tovik
