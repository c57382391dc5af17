#include "cliphook/Belvane.h"

namespace {

constexpr WPARAM kClipboardChangedKey = 127;

// One set of state for the whole library: zero when it is loaded. Every caller is the
// program's single user-interface thread, so nothing needs locking.
struct ChainState {
  HWND registered_window;  // the handle of the most recent REGCLIPVIEWER call
  HWND next_viewer;        // the window after the registered one in the chain
  WNDPROC previous_procedure;
  LONG_PTR last_result;  // what the most recent call into the library returned
};

ChainState state;

LONG_PTR Remember(LONG_PTR result) {
  state.last_result = result;
  return result;
}

// Passes a chain message on, unless there is no next viewer or it is the registered
// window itself (the window registered twice), which would loop.
void Forward(UINT message, WPARAM wparam, LPARAM lparam) {
  if (state.next_viewer != nullptr && state.next_viewer != state.registered_window) {
    SendMessageW(state.next_viewer, message, wparam, lparam);
  }
}

LONG_PTR Register(HWND window) {
  state.next_viewer = SetClipboardViewer(window);
  if (GetWindowLongPtrW(window, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&CC)) {
    // Registered again: CC is already in place, and taking it as the procedure to call
    // on would make CC call itself forever. Keep the window's own procedure.
    return Remember(reinterpret_cast<LONG_PTR>(state.previous_procedure));
  }
  LONG_PTR previous = SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CC));
  state.previous_procedure = reinterpret_cast<WNDPROC>(previous);
  return Remember(previous);
}

LONG_PTR Unregister(HWND window) {
  ChangeClipboardChain(window, state.next_viewer);
  if (state.previous_procedure == nullptr) {
    // Never registered: installing a null procedure would leave the window unusable.
    return Remember(0);
  }
  return Remember(SetWindowLongPtrW(window, GWLP_WNDPROC,
                                    reinterpret_cast<LONG_PTR>(state.previous_procedure)));
}

}  // namespace

extern "C" {

LONG_PTR WINAPI REGCLIPVIEWER(HWND window, int mode) {
  state.registered_window = window;
  switch (mode) {
    case -1:
      return Register(window);
    case 0:
      return Unregister(window);
    default:
      return state.last_result;
  }
}

LRESULT CALLBACK CC(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_DRAWCLIPBOARD:
      // The key-down runs through CC again and on to the window's own key handling,
      // which finishes before the chain hears of the change.
      SendMessageW(window, WM_KEYDOWN, kClipboardChangedKey, 0);
      Forward(message, wparam, lparam);
      return Remember(0);
    case WM_CHANGECBCHAIN:
      if (reinterpret_cast<HWND>(wparam) == state.next_viewer) {
        state.next_viewer = reinterpret_cast<HWND>(lparam);
      } else {
        Forward(message, wparam, lparam);
      }
      return Remember(0);
    default:
      if (state.previous_procedure == nullptr) {
        return Remember(DefWindowProcW(window, message, wparam, lparam));
      }
      return Remember(CallWindowProcW(state.previous_procedure, window, message, wparam, lparam));
  }
}

int WINAPI WEP(int exit_code) {
  // The library holds no resources of its own; it leaves the chain and the window's
  // procedure as they are.
  return 1;
}

// Entry point of the DLL (it links no C runtime, whose startup would call DllMain).
BOOL WINAPI DllEntry(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  if (reason == DLL_PROCESS_ATTACH) {
    DisableThreadLibraryCalls(instance);
  }
  return TRUE;
}
}
