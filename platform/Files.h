// Writing files without risking what they held.
#pragma once

#include <string>

#include "platform/Platform.h"

namespace tovik {

// Writes `text` to a temporary file beside `path` ("<path>.tovik-tmp") and
// moves it over `path`. On any failure the temporary file is removed, `path`
// keeps its old content untouched, and false is returned.
bool SaveFileWhole(Platform& platform, const std::string& path, const std::string& text);

// The name of the temporary file that SaveFileWhole writes for `path`.
std::string SaveTemporaryPath(const std::string& path);

}  // namespace tovik
