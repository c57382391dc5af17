/*
 * Lets the programmer judge a form against a window of a known screen size, and supplies a bare
 * window for progress messages. The chooser shows one of two sizer windows it is given and then
 * hides itself. A sizer window picks its layout from its `Screen` value at construction and reads
 * that value again on loading to fix its final size.
 */
#include "shell/FormSizer.h"

#include "resources/ResourceIds.h"

namespace tovik {

SizerWindow::SizerWindow(Platform& platform, Screen screen)
    : Form(platform, screen == Screen::k640x480 ? "Sizer640" : "Sizer800"), screen_(screen) {
  SetTitle("Form Sizer");
  SetIcon(TOVIK_ICON_PROGRAM);
  const Font caption_font{"MS Sans Serif", 12, false, false};
  if (screen == Screen::k640x480) {
    SetPlace({0, 0, 7545, 5325});
    panel_ = &Add("Panel", ControlKind::kPanel, {1200, 720, 5172, 3732});
    panel_->SetText("This Form Fills a 640 x 480 Screen");
    cancel_ = &Add("Cancel", ControlKind::kButton, {1890, 2400, 1335, 495}, panel_);
  } else {
    SetPlace({0, 0, 9465, 6750});
    panel_ = &Add("Panel", ControlKind::kPanel, {1350, 840, 6495, 4575});
    panel_->SetText("This Form Fills an 800 x 600 Screen");
    cancel_ = &Add("Cancel", ControlKind::kButton, {2640, 2640, 1332, 492}, panel_);
  }
  panel_->SetFont(caption_font);
  cancel_->SetText("Cancel");
  cancel_->SetTabIndex(0);
  cancel_->on_click = [this] { Hide(); };
  SetCancelControl(*cancel_);
}

// Growing after centring keeps the top-left corner, so the 640 window, going from 7545 x 5325 to
// 7632 x 5736, ends with its middle about 43 twips right of and 205 below the centre. The 800
// window keeps its constructed size.
void SizerWindow::OnLoad() {
  Centre();
  // The 640 window is centred at its designed size, then grown from its corner.
  if (screen_ == Screen::k640x480) Resize(7632, 5736);
}

FormSizerChooser::FormSizerChooser(Platform& platform, SizerWindow& sizer640, SizerWindow& sizer800)
    : Form(platform, "FormSizerChooser") {
  SetTitle("Tovik");
  SetPlace({0, 0, 2385, 2760});
  SetIcon(TOVIK_ICON_PROGRAM);
  Control& panel = Add("Panel", ControlKind::kPanel, {90, 90, 2175, 1575});
  panel.SetText("Form Sizer");
  button640_ = &Add("Button640", ControlKind::kButton, {240, 495, 1590, 375}, &panel);
  button640_->SetText("640 x 480");
  button800_ = &Add("Button800", ControlKind::kButton, {240, 960, 1596, 372}, &panel);
  button800_->SetText("800 x 600");
  cancel_ = &Add("Cancel", ControlKind::kButton, {504, 1872, 1380, 552});
  cancel_->SetText("Cancel");
  button640_->SetTabIndex(0);
  button800_->SetTabIndex(1);
  cancel_->SetTabIndex(2);
  // The sizer is captured by reference, here and for the other button, so both windows must
  // outlive this chooser.
  button640_->on_click = [this, &sizer640] {
    sizer640.Show();
    Hide();
  };
  button800_->on_click = [this, &sizer800] {
    sizer800.Show();
    Hide();
  };
  cancel_->on_click = [this] { Hide(); };
  SetCancelControl(*cancel_);
}

WaitWindow::WaitWindow(Platform& platform) : Form(platform, "WaitWindow") {
  // The height of 0 leaves no room for content, and no title is set here: whoever shows the window
  // supplies the text.
  SetPlace({0, 0, 5550, 0});
  SetBorder(BorderStyle::kTitleOnly);
  // It tells what the program is busy with; the user keeps working where they were.
  SetShowsWithoutActivation(true);
}

}  // namespace tovik
