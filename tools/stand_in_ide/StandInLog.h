// The log of the stand-in design environment (standin_ide.exe), and a reader
// for tests. Self-contained: no Windows headers, nothing else of the project.
//
// One event a line, UTF-8, CR LF, in the order the stand-in saw them:
//   ready <hwnd>          its main window is shown (handle in hexadecimal)
//   down <vk> [alt]       a key went down (WM_KEYDOWN / WM_SYSKEYDOWN), virtual-key
//   up <vk> [alt]         code in two or more hexadecimal digits; "alt" when the
//                         Alt key was held (the message's context bit)
//   char <c> [alt]        a character (WM_CHAR / WM_SYSCHAR): the character itself,
//                         or {Enter} {Tab} {Esc} {BS} {Space}, or {#<decimal code>}
//                         for other control characters
//   command <name>        a menu item was chosen: OpenProject SaveProject AddFile
//                         SaveFile SaveFileAs MakeExe Exit Start
//   open <text>           the text accepted in the Open Project dialog
//   add <text>            the text accepted in the Add File dialog
//   cancel <dialog>       a dialog was cancelled (OpenProject or AddFile)
//   exit                  the program is ending
// Keys are logged as the thread takes them from its queue, wherever they go
// (the main window, its menus or its dialogs). Key messages that the system
// posts by itself (lParam 0, such as the Enter with which Wine's menu bar
// opens a popup) are not keys anyone typed and are left out.
#pragma once

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace tovik::standin {

struct Event {
  std::string kind;   // "down", "char", "command", ...
  std::string value;  // the rest of the line, without " alt"
  bool alt = false;

  friend bool operator==(const Event&, const Event&) = default;
};

inline std::vector<Event> ParseLog(const std::string& text) {
  std::vector<Event> events;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    Event event;
    const std::size_t space = line.find(' ');
    event.kind = line.substr(0, space);
    if (space != std::string::npos) event.value = line.substr(space + 1);
    const bool key = event.kind == "down" || event.kind == "up" || event.kind == "char";
    if (key && event.value.size() > 4 && event.value.ends_with(" alt")) {
      event.alt = true;
      event.value.resize(event.value.size() - 4);
    }
    events.push_back(std::move(event));
  }
  return events;
}

// The parsed log; nullopt when the file cannot be read.
inline std::optional<std::vector<Event>> ReadLog(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::ostringstream text;
  text << file.rdbuf();
  return ParseLog(text.str());
}

// The characters typed without Alt, as text: {Enter} as "\r", {Tab} as "\t",
// {Space} as " ", {Esc} as "\x1b", {BS} as "\b".
inline std::string TypedText(const std::vector<Event>& events) {
  std::string text;
  for (const Event& event : events) {
    if (event.kind != "char" || event.alt) continue;
    const std::string& c = event.value;
    if (c == "{Enter}")
      text += '\r';
    else if (c == "{Tab}")
      text += '\t';
    else if (c == "{Space}")
      text += ' ';
    else if (c == "{Esc}")
      text += '\x1b';
    else if (c == "{BS}")
      text += '\b';
    else
      text += c;
  }
  return text;
}

// The events of one kind, in order.
inline std::vector<Event> OfKind(const std::vector<Event>& events, const std::string& kind) {
  std::vector<Event> found;
  for (const Event& event : events) {
    if (event.kind == kind) found.push_back(event);
  }
  return found;
}

}  // namespace tovik::standin
