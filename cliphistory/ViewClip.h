// The clipboard viewer window: shows the text most recently captured or
// chosen from the history, prints it, and hides itself on Exit.
#pragma once

#include <string>

#include "platform/forms/Form.h"

namespace tovik {

class ViewClip : public Form {
 public:
  explicit ViewClip(Platform& platform);

  // Puts a text into the text area, creating the window (hidden) if needed.
  void SetClipText(const std::string& text);
  const std::string& clip_text() const { return clip_text_control_.text(); }

  // "&Print": the whole text as one printed item and a line end, then the
  // document is ended. Nothing is printed while the text area is empty.
  void Print();
  // "E&xit": hides the window; it stays loaded and keeps its text.
  void Exit();

  // Places the controls for a client area of the given size (twips): the
  // text area fills it, below the window's menu bar.
  void Layout(int client_width, int client_height);

  Control& clip_text_control() { return clip_text_control_; }
  Control& focus_button() { return focus_button_; }
  Control& print_menu() { return print_menu_; }
  Control& exit_menu() { return exit_menu_; }

 protected:
  void OnLoad() override;
  void OnResize() override;

 private:
  Control& print_menu_;
  Control& exit_menu_;
  Control& clip_text_control_;
  Control& focus_button_;
};

}  // namespace tovik
