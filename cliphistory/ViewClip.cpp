/*
 * Builds a resizable window whose one text box fills the client area, and ties its two menu items
 * to printing and hiding. The constructor makes the controls and lays them out once; every later
 * resize runs the same layout again. The text box itself holds the text, so printing reads back
 * whatever was last put there.
 */
#include "cliphistory/ViewClip.h"

#include <algorithm>

#include "resources/ResourceIds.h"

namespace tovik {

namespace {

constexpr int kDesignedWidth = 7500;
constexpr int kDesignedHeight = 5000;

}  // namespace

ViewClip::ViewClip(Platform& platform)
    : Form(platform, "ViewClip"),
      print_menu_(Add("PrintMenu", ControlKind::kMenu, {})),
      exit_menu_(Add("ExitMenu", ControlKind::kMenu, {})),
      clip_text_control_(Add("ClipText", ControlKind::kTextBox, {})),
      // Kept outside the visible area: it only takes the focus.
      focus_button_(Add("FocusButton", ControlKind::kButton, {-2000, -2000, 100, 100})) {
  SetTitle("Tovik");
  SetIcon(TOVIK_ICON_PROGRAM);
  SetBorder(BorderStyle::kSizable);
  SetPlace({0, 0, kDesignedWidth, kDesignedHeight});

  print_menu_.SetText("&Print");
  exit_menu_.SetText("E&xit");
  print_menu_.on_click = [this] { Print(); };
  exit_menu_.on_click = [this] { Exit(); };

  clip_text_control_.SetMultiline(true);
  clip_text_control_.SetScrollBars(ScrollBars::kBoth);
  clip_text_control_.SetFont({"Fixedsys", 9, false, true});
  // Handing the focus straight on to the off-screen button means typed keys do not land in the
  // text box.
  clip_text_control_.on_got_focus = [this] { focus_button_.SetFocus(); };
  focus_button_.SetTabIndex(0);

  Layout(kDesignedWidth, kDesignedHeight);
}

void ViewClip::OnLoad() {
  Centre();
}

void ViewClip::OnResize() {
  Layout(place().width, place().height);
}

void ViewClip::Layout(int client_width, int client_height) {
  // A negative client size is raised to 0, so -15 by 300 gives a box of 0 by 300.
  clip_text_control_.SetPlace({0, 0, std::max(client_width, 0), std::max(client_height, 0)});
}

void ViewClip::SetClipText(const std::string& text) {
  Load();
  clip_text_control_.SetText(text);
}

void ViewClip::Print() {
  const std::string& text = clip_text_control_.text();
  if (text.empty()) return;
  Platform& os = platform();
  os.PrintText(text, true);
  if (!os.EndDoc()) {
    os.MessageBox("The text could not be printed.", mb::kOk | mb::kIconExclamation, "Tovik");
  }
}

void ViewClip::Exit() {
  Hide();
}

}  // namespace tovik
