// Readers of the API reference files: constant lines ("Global Const", with
// "''" section headings) and declaration lines ("Declare Sub" / "Declare
// Function"), turned into the lines the API browser offers.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/ItemList.h"

namespace tovik {

// What the loaders produce. They only append, so several loads add up.
struct ApiLines {
  // The offered lines: a constant's text after the keyword (its blanks kept,
  // the first "=" turned into a TAB, the comment cut off), or a procedure name.
  ItemList lines;
  // The section headings of a constants file, in file order.
  std::vector<std::string> sections;
  // For each heading, the index in `lines` of the first line after it.
  std::vector<int> section_starts;
};

// Appends the constants and headings of a constants file's text (CR LF lines).
void LoadConstants(std::string_view text, ApiLines& out);
// Appends the procedure names of a declarations file's text (CR LF lines).
void LoadDeclarations(std::string_view text, ApiLines& out);

}  // namespace tovik
