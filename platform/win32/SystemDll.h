// System DLLs that the program loads at their first call (delay-load import
// libraries, so start-up does not wait for them).
#pragma once

#include "platform/win32/WinApi.h"

namespace tovik {

// Loads the system DLL `name` from the system folder, and keeps it loaded: call it
// before the first call into a delay-loaded DLL. When the DLL cannot be loaded the
// delay-load helper would raise an exception that ends the program, so the caller
// fails its operation instead.
inline bool SystemDllLoaded(const wchar_t* name) {
  return LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32) != nullptr;
}

}  // namespace tovik
