/*
 * Collects a programmer name, a date and a comment and puts them on the clipboard as a Visual
 * Basic remark block. OnLoad fills in the name from the settings and the current time. CopyClick
 * then reads the three boxes, leaves the layout to BuildRemarkHeader and hides the window once the
 * clipboard has taken the text.
 */
#include "generators/RemHeader.h"

#include "generators/EntryDateTime.h"
#include "generators/RemarkHeader.h"

namespace tovik {

// The settings are kept by reference, so they must outlive the window; they are only read here.
RemHeader::RemHeader(Platform& platform, const SettingsFile& settings)
    : GeneratorForm(platform, "RemHeader"), settings_(settings) {
  SetTitle("Remark Header Tool");
  SetPlace({0, 0, 6840, 4620});
  int tab = 0;

  Control& programmer_panel = Add("ProgrammerPanel", ControlKind::kPanel, {120, 120, 3240, 750});
  programmer_panel.SetText("  Programmer");
  Control& programmer =
      Add("Text1", ControlKind::kTextBox, {120, 330, 3000, 315}, &programmer_panel);
  programmer.SetTabIndex(tab++);

  Control& date_panel = Add("DatePanel", ControlKind::kPanel, {3480, 120, 3120, 750});
  date_panel.SetText("  Date and Time");
  Control& date = Add("TitleEdit", ControlKind::kTextBox, {120, 330, 2880, 315}, &date_panel);
  date.SetTabIndex(tab++);

  Control& comments_panel = Add("CommentsPanel", ControlKind::kPanel, {120, 990, 6480, 2460});
  comments_panel.SetText("  Comments");
  Control& comments =
      Add("MessageEdit", ControlKind::kTextBox, {120, 330, 6240, 1500}, &comments_panel);
  comments.SetMultiline(true);
  comments.SetTabIndex(tab++);
  Control& clear =
      Add("MessageClear", ControlKind::kButton, {120, 1950, 1080, 375}, &comments_panel);
  clear.SetText("Clear");
  clear.SetTabIndex(tab++);
  clear.on_click = [this] { Named("MessageEdit").SetText(""); };

  Control& copy = Add("CopyCtl", ControlKind::kButton, {3240, 3570, 1800, 495});
  copy.SetText("Copy to Clipboard");
  copy.SetTabIndex(tab++);
  copy.on_click = [this] { CopyClick(); };
  Control& cancel = Add("ExitCtl", ControlKind::kButton, {5160, 3570, 1440, 495});
  cancel.SetText("Cancel");
  cancel.SetTabIndex(tab++);
  cancel.on_click = [this] { Hide(); };
  SetCancelControl(cancel);

  WireEntryKeys(date, comments, &programmer);
}

// The time is that of loading, not of copying, and the user may change it: CopyClick takes
// whatever the box then holds.
void RemHeader::OnLoad() {
  Centre();
  Named("TitleEdit")
      .SetText(FormatEntryDateTime(platform().Now(), platform().Separators(), AmPmStyle::kLetter));
  Named("Text1").SetText(settings_.Read("Programmer", ""));
}

// Only a comment of no characters is turned down; a single blank passes. Both early returns leave
// the window up with its texts in place.
void RemHeader::CopyClick() {
  const std::string comment = Named("MessageEdit").text();
  if (comment.empty()) {
    platform().MessageBox("You must enter a comment", mb::kOk, "Tovik");
    return;
  }
  const std::string header =
      BuildRemarkHeader(Named("Text1").text(), Named("TitleEdit").text(), comment);
  if (!platform().SetClipboardText(header)) {
    platform().MessageBox("The remark header could not be put on the clipboard.  Please try again.",
                          mb::kIconExclamation, "Tovik");
    return;
  }
  Hide();
}

}  // namespace tovik
