/*
 * Handles the keys that accept a box and move on in the generator windows. A derived window
 * creates its boxes and passes them to WireEntryKeys, which must happen before a key arrives
 * because the handlers use the stored pointers. Ctrl+Return takes two events: the key-down sets a
 * flag and the key-press consumes it.
 */
#include "generators/GeneratorForm.h"

#include "platform/Text.h"
#include "generators/EntryRules.h"
#include "platform/BusyPointer.h"

namespace tovik {

namespace {

constexpr int kLineFeed = 10;  // the character of Ctrl+Return

// The text without its last two characters.
std::string WithoutLastTwo(const std::string& text) {
  // Counts characters, not bytes, so the cut never splits a UTF-8 character. Fewer than two leave
  // an empty text.
  const std::size_t count = CharCount(text);
  return text.substr(0, BytesOfChars(text, count < 2 ? 0 : count - 2));
}

}  // namespace

GeneratorForm::GeneratorForm(Platform& platform, std::string name)
    : Form(platform, std::move(name)) {}

void GeneratorForm::WireEntryKeys(Control& title_edit, Control& message_edit, Control* programmer) {
  title_edit_ = &title_edit;
  message_edit_ = &message_edit;
  title_edit.on_key_press = [this](int& key_ascii) { TitleKeyPress(key_ascii); };
  message_edit.on_key_down = [this](int key_code, int shift_state) {
    MessageKeyDown(key_code, shift_state);
  };
  message_edit.on_key_press = [this](int& key_ascii) { MessageKeyPress(key_ascii); };
  if (programmer) {
    programmer->on_key_press = [this](int& key_ascii) { ProgrammerKeyPress(key_ascii); };
  }
}

void GeneratorForm::TitleKeyPress(int& key_ascii) {
  BusyPointer busy(platform());
  if (key_ascii != key::kReturn) return;
  key_ascii = 0;
  const std::string title = title_edit_->text();
  // Runs even for a title that then fails the check; only the focus move depends on passing.
  TitleEntered(title);
  if (CheckEntryText(platform(), title, EntryKind::kTitle)) message_edit_->SetFocus();
}

void GeneratorForm::MessageKeyDown(int key_code, int shift_state) {
  // Set anew at each key-down, so another key clears a pending Ctrl+Return.
  ctrl_return_pending_ = key_code == key::kReturn && (shift_state & shift::kCtrl) != 0;
}

void GeneratorForm::MessageKeyPress(int& key_ascii) {
  if (key_ascii != kLineFeed || !ctrl_return_pending_) return;
  ctrl_return_pending_ = false;
  // The box takes the line break first; the check then sees the text as it
  // stands once the key is released.
  key_ascii = 0;
  message_edit_->Paste("\r\n");
  const std::string text = message_edit_->text();
  // The added break counts towards the limit: 1,022 characters plus 2 still pass. After a failure
  // the previously accepted message stays.
  if (CheckEntryText(platform(), text, EntryKind::kMessage)) {
    accepted_message_ = WithoutLastTwo(text);
  }
  if (accepted_message_.empty()) {
    platform().MessageBox(kEmptyMessageMessage, mb::kRetryCancel + mb::kIconQuestion,
                          kEntryErrorTitle);
  }
}

void GeneratorForm::ProgrammerKeyPress(int& key_ascii) {
  if (key_ascii != key::kReturn) return;
  key_ascii = 0;
  message_edit_->SetFocus();
}

}  // namespace tovik
