// The source text that the API browser copies for the lines picked.
#pragma once

#include <string>

#include "platform/forms/Form.h"

namespace tovik {

// "Global Const" and each chosen constant line with its first TAB turned back
// into "=", one CR LF line each; a line without a TAB stays as it is.
std::string ConstantCopyText(const ItemList& chosen);
// The lines of a declarations text that hold a chosen name (exact case,
// anywhere in the line), in file order; a line holding several chosen names
// comes once for each of them, in the names' order.
std::string DeclarationCopyText(const std::string& file_text, const ItemList& names);

}  // namespace tovik
