// "VariableList", the window titled "Form6": the global variables gathered
// from a project's modules saved as text, one "name~type" line each below
// the name of the file they came from.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/forms/Form.h"

namespace tovik {

// The entry of one line of a module saved as text, or nullopt when the line
// declares no global variable:
// - a line that holds "Const" anywhere, or an apostrophe among its first three
//   characters, declares none;
// - otherwise the line's first word must be "Global" (letter case counts, so
//   "GlobalAlloc" and "global" are other words); the rest of the line after it
//   and its blanks is cut at its first word "As" (letter case counts, a whole
//   word, so "MyAsset" and "Assets" hold none): the name is the text before
//   it, at most 120 characters, trailing blanks dropped; the type the text
//   after it, blank included, at most 80 characters: "Global Foo As Integer"
//   gives "Foo~ Integer". Without "As" the rest is the name (at most 120
//   characters) and the type is empty ("Foo~"); an empty rest, or one that
//   begins with "As", names nothing.
// Lengths count characters, not bytes.
std::optional<std::string> GlobalVariableEntry(std::string_view line);

class VariableList final : public Form {
 public:
  // Esc in the list hides the window.
  explicit VariableList(Platform& platform);

  // Adds a line at the end of the list.
  void Append(const std::string& line) { list_.AddItem(line); }
  bool empty() const { return list_.items().empty(); }

  Control& list() const { return list_; }

 protected:
  void OnLoad() override { Centre(); }

 private:
  Control& list_;
};

}  // namespace tovik
