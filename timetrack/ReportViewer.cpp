#include "timetrack/ReportViewer.h"

#include <algorithm>
#include <optional>

#include "platform/SendKeys.h"
#include "resources/ResourceIds.h"

namespace tovik {

namespace {

// The scroll of the report text that a key asks for.
std::optional<TextScroll> ScrollFor(int key_code, int shift) {
  const bool ctrl = (shift & shift::kCtrl) != 0;
  switch (key_code) {
    case vk::kPrior:
      return TextScroll::kPageUp;
    case vk::kNext:
      return TextScroll::kPageDown;
    case vk::kUp:
      return TextScroll::kLineUp;
    case vk::kDown:
      return TextScroll::kLineDown;
    case vk::kHome:
      if (ctrl) return TextScroll::kTop;
      break;
    case vk::kEnd:
      if (ctrl) return TextScroll::kBottom;
      break;
    default:
      break;
  }
  return std::nullopt;
}

}  // namespace

ReportViewer::ReportViewer(Platform& platform)
    : Form(platform, "ReportViewer"),
      print_menu_(Add("PrintMenu", ControlKind::kMenu, {})),
      copy_menu_(Add("CopyMenu", ControlKind::kMenu, {})),
      exit_menu_(Add("ExitMenu", ControlKind::kMenu, {})),
      report_text_(Add("Text1", ControlKind::kTextBox, {0, 0, 7290, 6990})),
      // Lies outside the visible area, under the report text: it only holds the focus.
      focus_holder_(Add("Command1", ControlKind::kButton, {-2000, -2000, 1215, 375})) {
  SetTitle("Quillmere");
  SetIcon(TOVIK_ICON_PROGRAM);
  SetBorder(BorderStyle::kSizable);
  SetPlace({0, 0, 7290, 6990});

  print_menu_.SetText("&Print");
  copy_menu_.SetText("&Copy");
  exit_menu_.SetText("&Exit   ");
  print_menu_.on_click = [this] { Print(); };
  copy_menu_.on_click = [this] { Copy(); };
  exit_menu_.on_click = [this] { Exit(); };

  focus_holder_.SetText("Command1");
  focus_holder_.SetTabIndex(0);
  report_text_.SetTabIndex(1);
  report_text_.SetMultiline(true);
  report_text_.SetScrollBars(ScrollBars::kVertical);
  report_text_.SetFont({"Fixedsys", 9, false, true});
  // The report can be read and scrolled, never edited or selected.
  report_text_.on_got_focus = [this] { focus_holder_.SetFocus(); };
  // The focus always sits on the focus holder: its scrolling keys scroll the
  // report, so a keyboard user can read a long one.
  focus_holder_.on_key_down = [this](int& key_code, int shift) {
    if (const std::optional<TextScroll> scroll = ScrollFor(key_code, shift)) {
      report_text_.RequestScroll(*scroll);
      key_code = 0;
    }
  };
  SetCancelControl(exit_menu_);
}

void ReportViewer::OnResize() {
  const Rect at = report_text_.place();
  report_text_.SetPlace({at.left, at.top, std::max(place().width - at.left, 0),
                         std::max(place().height - at.top, 0)});
}

void ReportViewer::ShowReport(const std::string& text) {
  Load();
  report_text_.SetText(text);
  // The report opens at its top (a new text leaves the caret at its end).
  report_text_.SetSelection(0, 0);
  Show();
}

void ReportViewer::Print() {
  Platform& os = platform();
  if (os.MessageBox(kPrintQuestion, mb::kOkCancel, kPrintQuestionTitle) != answer::kOk) return;
  os.PrintText(report_text_.text(), false);
  os.EndDoc();
}

void ReportViewer::Copy() {
  platform().SetClipboardText(report_text_.text());
}

void ReportViewer::Exit() {
  Hide();
}

}  // namespace tovik
