// Creating a directory path, folder by folder, for a backup's target.
#pragma once

#include <string>

#include "platform/Platform.h"

namespace tovik {

inline constexpr const char* kMakeDirectoryError =
    "Error While Attempting to Create Directories on Destination Drive.";

// Creates every missing folder of `path` ("A:\BACKUP\PROJ"), accepting the
// ones that exist, and leaves the current directory at the path. A path
// that does not start with a drive letter, a colon and a backslash, a drive
// that cannot be selected or a folder that cannot be made or entered shows
// kMakeDirectoryError (title "SETUP") and gives false. The hourglass shows
// meanwhile; the pointer is the default afterwards.
bool MakeDirectoryPath(Platform& platform, const std::string& path);

}  // namespace tovik
