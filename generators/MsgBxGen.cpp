/*
 * Builds a window in which a message box is composed, tried out and turned into Visual Basic code.
 * The constructor creates the controls and ties their events to handlers, and OnLoad puts the
 * choices in their starting state. Clicks store the button style, icon, default button and code
 * type in fields, while the modal check box is read when the style is needed. Show and Copy both
 * go through AcceptBoxes first, so the preview and the code rest on the same accepted message and
 * title.
 */
#include "generators/MsgBxGen.h"

#include "generators/EntryRules.h"

namespace tovik {

namespace {

std::string Indexed(const std::string& name, int index) {
  return name + "(" + std::to_string(index) + ")";
}

const char* const kButtonStyleCaptions[] = {
    "OK Button Only",
    "OK and Cancel Buttons",
    "Abort, Retry and Ignore Buttons",
    "Yes, No and Cancel Buttons",
    "Yes and No Buttons",
    "Retry and Cancel Buttons",
};

struct IconChoice {
  int index;
  int picture;
  const char* caption;
};

const IconChoice kIconChoices[] = {
    {0, 0, "No Icon Displayed"},
    {16, MsgBxGen::kCriticalPicture, "Critical Error Messages"},
    {32, MsgBxGen::kQuestionPicture, "Questions for the User"},
    {48, MsgBxGen::kExclamationPicture, "Important Messages"},
    {64, MsgBxGen::kInformationPicture, "Information for the User"},
};

struct DefaultCaption {
  const char* normal;
  const char* marked;
};

// Runs parallel to kDefaultIndexes: row 1 belongs to 256, so both lists must keep the same order
// and length.
const DefaultCaption kDefaultCaptions[] = {{"&1st", "1ST"}, {"&2nd", "2ND"}, {"&3rd", "3RD"}};

}  // namespace

MsgBxGen::MsgBxGen(Platform& platform) : GeneratorForm(platform, "MsgBxGen") {
  SetTitle("MsgBox Editor");
  SetPlace({0, 0, 8040, 6750});
  int tab = 0;

  Control& message_panel = Add("MessagePanel", ControlKind::kPanel, {120, 2460, 3720, 2880});
  message_panel.SetText("  MessageText");
  Control& message_edit =
      Add("MessageEdit", ControlKind::kTextBox, {120, 330, 3480, 1920}, &message_panel);
  message_edit.SetMultiline(true);
  message_edit.SetTabIndex(tab++);
  Control& use = Add("MessageOK", ControlKind::kButton, {1320, 2370, 1080, 375}, &message_panel);
  use.SetText("Use");
  use.SetTabIndex(tab++);
  use.on_click = [this] { UseClick(); };
  Control& clear =
      Add("MessageClear", ControlKind::kButton, {120, 2370, 1080, 375}, &message_panel);
  clear.SetText("Clear");
  clear.SetTabIndex(tab++);
  clear.on_click = [this] { Named("MessageEdit").SetText(""); };

  Control& title_panel = Add("TitlePanel", ControlKind::kPanel, {120, 5460, 3720, 750});
  title_panel.SetText("  MessageTitle");
  Control& title_edit =
      Add("TitleEdit", ControlKind::kTextBox, {120, 330, 3480, 315}, &title_panel);
  title_edit.SetTabIndex(tab++);

  Control& show = Add("SSCommand1", ControlKind::kButton, {3960, 5580, 1080, 495});
  show.SetText("Show");
  show.SetTabIndex(tab++);
  show.on_click = [this] { ShowClick(); };
  Control& copy = Add("CopyCtl", ControlKind::kButton, {5100, 5580, 1680, 495});
  copy.SetText("Copy to Clipboard");
  copy.SetTabIndex(tab++);
  copy.on_click = [this] { CopyClick(); };
  Control& cancel = Add("ExitCtl", ControlKind::kButton, {6840, 5580, 960, 495});
  cancel.SetText("Cancel");
  cancel.SetTabIndex(tab++);
  cancel.on_click = [this] { Hide(); };
  SetCancelControl(cancel);

  Control& style_panel = Add("ButtonStylePanel", ControlKind::kPanel, {120, 120, 3720, 2220});
  style_panel.SetText("  Button Style");
  // The row number gives the place, the caption and the stored style, so the captions must stay in
  // the order of the styles. Row 4, "Yes and No Buttons", stands at 330 + 4 * 300 = 1530 and
  // stores 4.
  for (int i = 0; i <= 5; ++i) {
    Control& option = Add(Indexed("SSOption2", i), ControlKind::kOptionButton,
                          {180, 330 + i * 300, 3420, 285}, &style_panel);
    option.SetText(kButtonStyleCaptions[i]);
    option.SetTabIndex(tab++);
    option.on_click = [this, i] { ChooseButtonStyle(i); };
    // An option that receives the focus becomes the chosen one.
    option.on_got_focus = [&option] { option.SetChecked(true); };
  }

  Control& type_panel = Add("CodeTypePanel", ControlKind::kPanel, {3960, 120, 1680, 2220});
  type_panel.SetText("  Code Type");
  const char* const type_captions[] = {"Procedure", "Function"};
  // The captions must follow the order of CodeType, as ChooseCodeType casts the row number
  // straight to it: 1 is kFunction.
  for (int i = 0; i <= 1; ++i) {
    Control& option = Add(Indexed("SSOption1", i), ControlKind::kOptionButton,
                          {180, 390 + i * 360, 1380, 285}, &type_panel);
    option.SetText(type_captions[i]);
    option.SetTabIndex(tab++);
    option.on_click = [this, i] { ChooseCodeType(i); };
  }
  // No handler is needed: CurrentStyle and CopyClick ask the box itself for its state.
  Control& modal = Add("SSCheck1", ControlKind::kCheckBox, {180, 1290, 1380, 285}, &type_panel);
  modal.SetText("System Modal");
  modal.SetTabIndex(tab++);

  Control& default_panel = Add("DefaultButtonPanel", ControlKind::kPanel, {5760, 120, 2040, 2220});
  default_panel.SetText("  Default Button");
  for (int k = 0; k < 3; ++k) {
    const int index = kDefaultIndexes[k];
    Control& label = Add(Indexed("DefaultLabel", index), ControlKind::kLabel,
                         {120 + k * 630, 840, 600, 375}, &default_panel);
    label.SetText(kDefaultCaptions[k].normal);
    label.SetFont({"MS Sans Serif", 12, false, false});
    label.on_click = [this, index] { MarkDefaultButton(index); };
    label.on_double_click = [this, index] { MarkDefaultButton(index); };
  }

  Control& icon_panel = Add("IconChoicePanel", ControlKind::kPanel, {3960, 2460, 3840, 2880});
  icon_panel.SetText("  Icon Choice");
  for (int k = 0; k < 5; ++k) {
    const IconChoice& choice = kIconChoices[k];
    const int index = choice.index;
    Control& picture = Add(Indexed("IconPic", index), ControlKind::kPictureButton,
                           {150, 300 + k * 510, 480, 480}, &icon_panel);
    picture.SetPicture(choice.picture);
    picture.on_click = [this, index] { MarkIcon(index); };
    picture.on_got_focus = [this, index] { MarkIcon(index); };
    // The caption stands beside its picture: the picture fills its own box.
    Control& caption = Add(Indexed("IcPicLabel", index), ControlKind::kLabel,
                           {750, 390 + k * 510, 2970, 285}, &icon_panel);
    caption.SetText(choice.caption);
    caption.on_click = [this, index] { MarkIcon(index); };
  }

  WireEntryKeys(title_edit, message_edit, nullptr);
}

// Sets the choice fields as well as their controls, so the fields are right whether or not
// SetChecked runs a click handler.
void MsgBxGen::OnLoad() {
  Centre();
  button_style_ = 0;
  icon_value_ = 0;
  // Icon value 0 is both the starting value and the "No Icon Displayed" choice. The flag tells
  // them apart, so no box has a border until one is marked.
  icon_marked_ = false;
  ShowIconMark();
  default_button_ = 0;
  code_type_ = CodeType::kFunction;
  SetAcceptedMessage("");
  accepted_title_.clear();
  Named("SSOption2(0)").SetChecked(true);
  Named("SSOption1(1)").SetChecked(true);
  Named("SSCheck1").SetChecked(false);
  MarkDefaultButton(0);
}

// The braces fill MsgBoxChoices in field order; three of the fields are int, so swapped values
// would still compile. Yes and No (4), the question icon (32) and the second default button (256)
// give 292 without System Modal.
int MsgBxGen::CurrentStyle() const {
  return StyleValue({button_style_, icon_value_, default_button_, Named("SSCheck1").checked()});
}

int MsgBxGen::LabelColour(int index) const {
  return index == default_button_ ? kMarkedColour : kWindowGrey;
}

// default_button_ must be set before the loop because LabelColour compares against it. All three
// labels are redrawn, which also clears the former mark: for 256 the captions become "&1st", "2ND"
// and "&3rd", and only the middle one turns red.
void MsgBxGen::MarkDefaultButton(int index) {
  default_button_ = index;
  for (int k = 0; k < 3; ++k) {
    const bool chosen = kDefaultIndexes[k] == index;
    Control& label = Named(Indexed("DefaultLabel", kDefaultIndexes[k]));
    label.SetText(chosen ? kDefaultCaptions[k].marked : kDefaultCaptions[k].normal);
    label.SetBackColour(LabelColour(kDefaultIndexes[k]));
  }
  NotifyChanged();
}

// Redraws the borders from icon_value_ and icon_marked_, so both must be up to date before the
// call; at most one box ends up bordered.
void MsgBxGen::ShowIconMark() {
  for (const IconChoice& choice : kIconChoices) {
    Named(Indexed("IconPic", choice.index)).SetBordered(IconMarked(choice.index));
  }
}

void MsgBxGen::MarkIcon(int index) {
  icon_value_ = index;
  icon_marked_ = true;
  ShowIconMark();
  NotifyChanged();
}

// The message is replaced only when CheckEntryText passes it; otherwise the one accepted earlier
// stays and the callers carry on with it. The title is taken without a check.
void MsgBxGen::AcceptBoxes() {
  const std::string message = Named("MessageEdit").text();
  if (CheckEntryText(platform(), message, EntryKind::kMessage)) SetAcceptedMessage(message);
  Named("CopyCtl").SetFocus();
  accepted_title_ = Named("TitleEdit").text();
}

void MsgBxGen::UseClick() {
  AcceptBoxes();
}

void MsgBxGen::ShowClick() {
  AcceptBoxes();
  platform().MessageBox(accepted_message(), CurrentStyle(), accepted_title_);
}

void MsgBxGen::CopyClick() {
  AcceptBoxes();
  // The separate choices are handed over instead of the summed style, since the answer block of
  // the function form depends on the button style.
  const std::string code = GenerateMsgBoxCode(
      accepted_message(), accepted_title_,
      {button_style_, icon_value_, default_button_, Named("SSCheck1").checked()}, code_type_);
  if (!platform().SetClipboardText(code)) {
    // The window stays up so the composition is not lost; the user may try again.
    platform().MessageBox("The code could not be put on the clipboard.  Please try again.",
                          mb::kIconExclamation, "Tovik");
    return;
  }
  Hide();
}

// The result of Find is dereferenced unchecked, so the name must match a control added in the
// constructor, index in brackets included.
Control& MsgBxGen::Named(const std::string& name) const {
  return *Find(name);
}

}  // namespace tovik
