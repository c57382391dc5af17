/*
 * Asks Windows for the executable's full path, doubling the buffer until it fits, and cuts it at
 * the last slash.
 */
#include "platform/win32/ProgramFolder.h"

#include "platform/win32/WinApi.h"

namespace tovik {

std::wstring ProgramFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (int tries = 0; tries < 8; ++tries) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    // A length equal to the buffer size means the path was truncated.
    if (length < path.size()) {
      path.resize(length);
      const std::size_t slash = path.find_last_of(L"\\/");
      return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
    }
    path.resize(path.size() * 2);
  }
  return {};
}

}  // namespace tovik
