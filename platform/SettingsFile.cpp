/*
 * Finds the settings file once, at construction, then passes each read and write to the platform
 * with that stored path.
 */
#include "platform/SettingsFile.h"

namespace tovik {

SettingsFile::SettingsFile(Platform& platform) : platform_(platform), path_(Locate(platform)) {}

std::string SettingsFile::Locate(Platform& platform) {
  const std::string folder = platform.UserDataDirectory() + "\\Tovik";
  const std::string path = folder + "\\" + kFileName;
  if (!platform.FileExists(path)) {
    // The folder has to exist before the copy below can put a file in it. The path is returned
    // even when there was no older copy, so the file itself may still be absent.
    if (!platform.DirectoryExists(folder)) platform.CreateDirectory(folder);
    const std::string old_copy = platform.WindowsDirectory() + "\\" + kFileName;
    if (platform.FileExists(old_copy)) platform.CopyFile(old_copy, path);
  }
  return path;
}

std::string SettingsFile::Read(const std::string& key, const std::string& default_value) const {
  return platform_.GetProfileString(kSection, key, default_value, path_, 255);
}

bool SettingsFile::Write(const std::string& key, const std::string& value) const {
  if (platform_.WriteProfileString(kSection, key, value, path_)) return true;
  platform_.MessageBox("Error updating INI file!", mb::kOk | mb::kIconStop, "ERROR!");
  return false;
}

}  // namespace tovik
