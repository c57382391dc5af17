// The clipboard history: every text that passes through the clipboard, with a
// one-line title, kept in memory from start-up to exit.
//
// The toolbar's clip box lists the titles in the same order as the entries;
// both are only ever appended to, together, and the clip box's items are the
// one copy of the titles the history keeps. The history owns the viewer
// window and takes over the clip box's click: choosing a title puts its text
// back on the clipboard.
#pragma once

#include <string>
#include <vector>

#include "cliphistory/ViewClip.h"
#include "platform/forms/Form.h"

namespace tovik {

class ClipHistory {
 public:
  // clip_box is the toolbar's combo box; its on_click is set here.
  ClipHistory(Platform& platform, Control& clip_box);
  ClipHistory(const ClipHistory&) = delete;
  ClipHistory& operator=(const ClipHistory&) = delete;

  int ClipCount() const { return static_cast<int>(clip_texts_.size()); }
  const std::vector<std::string>& ClipTexts() const { return clip_texts_; }
  const ItemList& ClipTitles() const { return clip_box_.items(); }

  // Adds the clipboard's text as a new entry. A text of more than 24576
  // characters, or a clipboard that cannot be read, is refused with two beeps
  // and a message; a blank text, a clipboard without text, or content that
  // its owner marked as private (a password manager's copy) is ignored
  // without a sign.
  void CaptureClipboard();
  // Puts entry `index` back on the clipboard and into the viewer; adds no entry.
  void ChooseEntry(int index);
  // Shows the viewer, modeless.
  void View();
  // Prints the viewer's text.
  void PrintCurrent();

  ViewClip& viewer() { return viewer_; }

 private:
  void RefuseText();

  Platform& platform_;
  Control& clip_box_;
  ViewClip viewer_;
  std::vector<std::string> clip_texts_;
  // Set while the history itself changes the clip box's choice, which is
  // not a user's choice of an entry.
  bool updating_box_ = false;
};

}  // namespace tovik
