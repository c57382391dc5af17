// "MsgBox Editor": composes a message box, shows it on the spot and puts the
// Visual Basic code that displays it on the clipboard.
#pragma once

#include <array>
#include <string>

#include "generators/GeneratorForm.h"
#include "generators/MsgBoxCode.h"

namespace tovik {

class MsgBxGen : public GeneratorForm {
 public:
  // Pictures of the icon boxes: the system's stock icons (IDI_HAND,
  // IDI_QUESTION, IDI_EXCLAMATION, IDI_ASTERISK).
  static constexpr int kCriticalPicture = 32513;
  static constexpr int kQuestionPicture = 32514;
  static constexpr int kExclamationPicture = 32515;
  static constexpr int kInformationPicture = 32516;
  // Label backgrounds: the marked default button and the window's grey.
  static constexpr int kMarkedColour = 0x0000FF;  // red 255, green 0, blue 0 (0xBBGGRR)
  static constexpr int kWindowGrey = 0xC0C0C0;    // red, green and blue 192

  explicit MsgBxGen(Platform& platform);

  int button_style() const { return button_style_; }
  int icon_value() const { return icon_value_; }
  int default_button() const { return default_button_; }
  CodeType code_type() const { return code_type_; }
  const std::string& accepted_title() const { return accepted_title_; }
  // The style of the current choices, "System Modal" read now.
  int CurrentStyle() const;
  // Background of a default-button label (0, 256, 512) and whether an icon
  // box (0, 16, 32, 48, 64) carries the single-line border of the chosen icon.
  int LabelColour(int index) const;
  bool IconMarked(int index) const { return icon_value_ == index && icon_marked_; }

 protected:
  void OnLoad() override;
  void TitleEntered(const std::string& title) override { accepted_title_ = title; }

 private:
  // The single-line border of the chosen icon box.
  void ShowIconMark();
  static constexpr std::array<int, 3> kDefaultIndexes{0, 256, 512};
  static constexpr std::array<int, 5> kIconIndexes{0, 16, 32, 48, 64};

  void ChooseButtonStyle(int index) { button_style_ = index; }
  void ChooseCodeType(int index) { code_type_ = static_cast<CodeType>(index); }
  void MarkDefaultButton(int index);
  void MarkIcon(int index);
  // "Use", "Show" and "Copy to Clipboard" first take both boxes.
  void AcceptBoxes();
  void UseClick();
  void ShowClick();
  void CopyClick();

  Control& Named(const std::string& name) const;

  int button_style_ = 0;
  int icon_value_ = 0;
  bool icon_marked_ = false;
  int default_button_ = 0;
  CodeType code_type_ = CodeType::kFunction;
  std::string accepted_title_;
};

}  // namespace tovik
