#include "platform/Files.h"

namespace tovik {

std::string SaveTemporaryPath(const std::string& path) {
  return path + ".tovik-tmp";
}

bool SaveFileWhole(Platform& platform, const std::string& path, const std::string& text) {
  const std::string temporary = SaveTemporaryPath(path);
  if (platform.WriteTextFile(temporary, text) && platform.ReplaceFile(temporary, path)) {
    return true;
  }
  platform.DeleteFile(temporary);
  return false;
}

}  // namespace tovik
