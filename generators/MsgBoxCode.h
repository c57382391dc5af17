// Visual Basic source text that displays a message box: the style sum, the
// message lines and the answer skeletons of the message box code generator.
#pragma once

#include <string>

namespace tovik {

enum class CodeType { kProcedure = 0, kFunction = 1 };

struct MsgBoxChoices {
  int button_style = 0;    // 0..5
  int icon_value = 0;      // 0, 16, 32, 48, 64
  int default_button = 0;  // 0, 256, 512
  bool system_modal = false;
};

// The Windows message-box style of the choices.
int StyleValue(const MsgBoxChoices& choices);

// The "TheMessage$ = ..." lines of a message, each ended by CR LF.
std::string SplitMessageLines(const std::string& message);

// The If or Select Case skeleton that tests the answer of a button style
// (empty for "OK Button Only"), ended by CR LF.
std::string AnswerBlock(int button_style);

// The whole generated code: CR$ line, message lines, style, title, call and,
// for the function form, the answer block.
std::string GenerateMsgBoxCode(const std::string& message, const std::string& title,
                               const MsgBoxChoices& choices, CodeType code_type);

}  // namespace tovik
