// The settings file "Tovik.INI", section "Settings", read and written one key
// at a time through the platform's private-profile functions. The platform
// keeps every character of a written value (the real one stores the file in
// UTF-16 from its first write on) and still reads an older ANSI file.
#pragma once

#include <string>

#include "platform/Platform.h"

namespace tovik {

class SettingsFile {
 public:
  static constexpr const char* kFileName = "Tovik.INI";
  static constexpr const char* kSection = "Settings";

  // Resolves where the file lives (see Locate) once, at construction.
  explicit SettingsFile(Platform& platform);
  SettingsFile(Platform& platform, std::string path)
      : platform_(platform), path_(std::move(path)) {}

  // The per-user folder "<application data>\Tovik\Tovik.INI", where a
  // standard user may write. When that file does not exist yet but an older
  // copy sits in the Windows directory, the older copy is copied there first,
  // so its values carry over.
  static std::string Locate(Platform& platform);

  const std::string& path() const { return path_; }

  // The key's value, at most 254 characters; `default_value` when absent.
  std::string Read(const std::string& key, const std::string& default_value) const;
  // Writes one key; on failure shows "Error updating INI file!" (stop icon,
  // title "ERROR!") and returns false.
  bool Write(const std::string& key, const std::string& value) const;

 private:
  Platform& platform_;
  std::string path_;
};

}  // namespace tovik
