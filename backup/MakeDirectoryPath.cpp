/*
 * Makes a path folder by folder from the drive root and enters each one, so success ends in the
 * deepest folder. MakeEach only answers true or false; MakeDirectoryPath adds the pointer and the
 * one message. Folders made before a failure stay.
 */
#include "backup/MakeDirectoryPath.h"

#include "backup/ProjectFiles.h"

namespace tovik {

namespace {

bool HasDriveRoot(const std::string& path) {
  if (path.size() < 3 || path[1] != ':' || path[2] != '\\') return false;
  const char letter = path[0];
  return (letter >= 'a' && letter <= 'z') || (letter >= 'A' && letter <= 'Z');
}

bool MakeEach(Platform& platform, const std::string& path) {
  if (!HasDriveRoot(path)) return false;
  std::string done = path.substr(0, 3);
  if (!platform.SetCurrentDirectory(done)) return false;
  for (std::size_t start = 3; start < path.size();) {
    // The caller's trailing backslash means this search finds one for each component. Without it,
    // end would be npos and start would wrap round to 0.
    const std::size_t end = path.find('\\', start);
    const std::string component = path.substr(start, end - start);
    start = end + 1;
    if (component.empty()) continue;
    done += component;
    if (!platform.DirectoryExists(done) && !platform.CreateDirectory(done)) return false;
    if (!platform.SetCurrentDirectory(done)) return false;
    done += '\\';
  }
  return true;
}

}  // namespace

bool MakeDirectoryPath(Platform& platform, const std::string& path) {
  platform.SetMousePointer(MousePointer::kHourglass);
  // Each folder is named by its full path, whatever the current directory.
  const bool made = MakeEach(platform, WithTrailingBackslash(path));
  if (!made) platform.MessageBox(kMakeDirectoryError, mb::kOk | mb::kIconExclamation, "SETUP");
  platform.SetMousePointer(MousePointer::kDefault);
  return made;
}

}  // namespace tovik
