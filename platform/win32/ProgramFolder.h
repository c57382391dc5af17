// Where the program's own files are: the folder of the running executable.
#pragma once

#include <string>

namespace tovik {

// The folder of the program's own file, without a trailing backslash; ""
// when it cannot be told (callers then load or start nothing from it, never
// falling back to the current directory).
std::wstring ProgramFolder();

}  // namespace tovik
