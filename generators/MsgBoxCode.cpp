#include "generators/MsgBoxCode.h"

#include <algorithm>
#include <string_view>

#include "platform/Text.h"

namespace tovik {

namespace {

constexpr std::string_view kCrLf = "\r\n";
constexpr std::size_t kPieceLength = 150;

// A Visual Basic string literal: the text in quotes, each quote inside doubled.
std::string Quoted(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

// The literal for a short rest that still holds carriage returns: each
// carriage return (with the line feed after it) becomes CR$, so no line
// break ever stands inside a quoted string.
std::string RestWithBreaks(std::string_view rest) {
  std::string joined;
  for (;;) {
    const auto cr = rest.find('\r');
    joined += Quoted(rest.substr(0, cr));
    if (cr == std::string_view::npos) break;
    joined += " + CR$ + ";
    rest.remove_prefix(cr + 1);
    if (!rest.empty() && rest.front() == '\n') rest.remove_prefix(1);
  }
  return joined;
}

std::string LinesWithBreaks(std::string_view m) {
  std::string lines;
  int emitted = 0;
  auto start = [&emitted]() {
    return std::string(emitted++ == 0 ? "TheMessage$ = " : "TheMessage$ = TheMessage$ + ");
  };
  for (auto p = m.find('\r'); p != std::string_view::npos; p = m.find('\r')) {
    if (CharCount(m) <= 2) break;  // a rest such as CR LF alone: written below
    lines += start() + Quoted(m.substr(0, p)) + " + CR$";
    lines += kCrLf;
    // Drops the piece, the carriage return and the character after it (the line feed).
    m.remove_prefix(std::min(m.size(), p + 1 + BytesOfChars(m.substr(p + 1), 1)));
  }
  lines += start() + RestWithBreaks(m) + " + CR$";
  lines += kCrLf;
  return lines;
}

std::string LinesWithoutBreaks(std::string_view m) {
  std::string lines = "TheMessage$ = ";
  std::size_t cut = BytesOfChars(m, kPieceLength);
  lines += Quoted(m.substr(0, cut));
  lines += kCrLf;
  m.remove_prefix(cut);
  while (!m.empty()) {
    cut = BytesOfChars(m, kPieceLength);
    lines += "TheMessage$ = TheMessage$ + " + Quoted(m.substr(0, cut));
    lines += kCrLf;
    m.remove_prefix(cut);
  }
  return lines;
}

}  // namespace

int StyleValue(const MsgBoxChoices& choices) {
  return choices.button_style + choices.icon_value + choices.default_button +
         (choices.system_modal ? 4096 : 0);
}

std::string SplitMessageLines(const std::string& message) {
  if (message.find('\r') != std::string::npos) return LinesWithBreaks(message);
  return LinesWithoutBreaks(message);
}

std::string AnswerBlock(int button_style) {
  // Each branch line is followed by an empty line for the programmer's code.
  switch (button_style) {
    case 1:
      return "If TheAnswer = 1 Then  'Answered OK\r\n\r\n"
             "Else     'Answered Cancel\r\n\r\n"
             "End If\r\n";
    case 2:
      return "Select Case TheAnswer\r\n"
             "     Case 5     'Pressed Ignore\r\n\r\n"
             "     Case 4     'Answered Retry\r\n\r\n"
             "     Case Else  'Answered Abort\r\n\r\n"
             "End Select\r\n";
    case 3:
      return "Select Case TheAnswer\r\n"
             "     Case 7     'Pressed No\r\n\r\n"
             "     Case 6     'Answered Yes\r\n\r\n"
             "     Case Else  'Answered Cancel\r\n\r\n"
             "End Select\r\n";
    case 4:
      return "If TheAnswer = 6 Then  'Answered Yes\r\n\r\n"
             "Else     'Answered No\r\n\r\n"
             "End If\r\n";
    case 5:
      return "If TheAnswer = 4 Then  'Answered Retry\r\n\r\n"
             "Else     'Answered Cancel\r\n\r\n"
             "End If\r\n";
    default:
      return "";
  }
}

std::string GenerateMsgBoxCode(const std::string& message, const std::string& title,
                               const MsgBoxChoices& choices, CodeType code_type) {
  std::string code = "CR$ = Chr$(13) + Chr$(10)\r\n";
  code += SplitMessageLines(message);
  // A non-negative number is written with a blank in its sign position.
  code += "TheStyle =  " + std::to_string(StyleValue(choices)) + "\r\n";
  code += "TheTitle$ = " + Quoted(title) + "\r\n";
  if (code_type == CodeType::kProcedure) {
    code += "MsgBox TheMessage$, TheStyle, TheTitle$\r\n";
  } else {
    code += "TheAnswer = MsgBox(TheMessage$, TheStyle, TheTitle$)\r\n";
    code += AnswerBlock(choices.button_style);
  }
  return code;
}

}  // namespace tovik
