#include "cliphistory/ClipHistory.h"

#include <exception>
#include <utility>

#include "cliphistory/ClipTitle.h"

namespace tovik {

ClipHistory::ClipHistory(Platform& platform, Control& clip_box)
    : platform_(platform), clip_box_(clip_box), viewer_(platform) {
  clip_box_.on_click = [this] { ChooseEntry(clip_box_.list_index()); };
}

void ClipHistory::CaptureClipboard() {
  std::string text;
  std::string title;
  try {
    // The platform measures the text before converting it, so a huge copy
    // elsewhere is refused at the cost of a count.
    ClipboardRead read = platform_.ReadClipboardForHistory(kMaxClipChars);
    switch (read.status) {
      case ClipboardStatus::kPrivate:  // a secret: no entry, no title, no sound
      case ClipboardStatus::kNoText:
        return;
      case ClipboardStatus::kTooLarge:
      case ClipboardStatus::kUnreadable:
        RefuseText();
        return;
      case ClipboardStatus::kText:
        break;
    }
    text = std::move(read.text);
    switch (JudgeClipText(text)) {
      case ClipVerdict::kTooLarge:
        RefuseText();
        return;
      case ClipVerdict::kBlank:
        return;
      case ClipVerdict::kCapture:
        break;
    }
    title = MakeClipTitle(text);
  } catch (const std::exception&) {
    RefuseText();
    return;
  }

  // Only the new entry is added: the cost of a capture does not grow with
  // the history.
  clip_texts_.push_back(std::move(text));
  updating_box_ = true;
  clip_box_.AddItem(title);
  clip_box_.SetListIndex(static_cast<int>(clip_box_.items().size()) - 1);
  updating_box_ = false;
  viewer_.SetClipText(clip_texts_.back());
}

void ClipHistory::ChooseEntry(int index) {
  if (updating_box_ || index < 0 || index >= ClipCount()) return;
  const std::string& text = clip_texts_[static_cast<std::size_t>(index)];
  // The toolbar is the active window while its clip box is used, so the
  // clipboard change this causes is not captured again.
  if (!platform_.SetClipboardText(text)) {
    platform_.Beep();
    platform_.MessageBox("The Clipboard is in use by another program. Please try again.",
                         mb::kOk | mb::kIconExclamation, "Tovik");
    return;
  }
  viewer_.SetClipText(text);
}

void ClipHistory::View() {
  viewer_.Show();
}

void ClipHistory::PrintCurrent() {
  viewer_.Print();
}

void ClipHistory::RefuseText() {
  platform_.Beep();
  platform_.Beep();
  platform_.MessageBox("Selected text is too large for Clipboard.", mb::kOk, "Tovik");
}

}  // namespace tovik
