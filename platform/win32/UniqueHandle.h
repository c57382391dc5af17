// Owning wrappers for kernel handles and other Win32 resources.
#pragma once

#include <memory>

#include "platform/win32/WinApi.h"

namespace tovik {

struct HandleCloser {
  void operator()(HANDLE handle) const {
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  }
};
// A kernel handle (file, event, mutex, process); closed when it goes.
using UniqueHandle = std::unique_ptr<void, HandleCloser>;

// Makes a UniqueHandle of a result that may be INVALID_HANDLE_VALUE or null.
inline UniqueHandle AdoptHandle(HANDLE handle) {
  return UniqueHandle(handle == INVALID_HANDLE_VALUE ? nullptr : handle);
}

struct ModuleFreer {
  void operator()(HMODULE module) const {
    if (module != nullptr) FreeLibrary(module);
  }
};
using UniqueModule = std::unique_ptr<std::remove_pointer_t<HMODULE>, ModuleFreer>;

struct WindowDestroyer {
  void operator()(HWND window) const {
    if (window != nullptr) DestroyWindow(window);
  }
};
// A window of this thread; destroyed when it goes.
using UniqueWindow = std::unique_ptr<std::remove_pointer_t<HWND>, WindowDestroyer>;

}  // namespace tovik
