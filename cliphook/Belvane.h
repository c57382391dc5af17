// Exports of BELVANE.DLL. The program loads the library by name and looks these up
// with GetProcAddress; the ordinals are REGCLIPVIEWER 1, CC 2, WEP 3.
#pragma once

#include <windows.h>

extern "C" {

// mode -1 joins `window` to the clipboard-viewer chain and makes CC its window
// procedure, returning the procedure it replaced; mode 0 leaves the chain and puts that
// procedure back, returning the one removed; any other mode returns the last result.
// Every mode remembers `window` as the registered window.
LONG_PTR WINAPI REGCLIPVIEWER(HWND window, int mode);

// Window procedure of the registered window: turns each clipboard change into a
// WM_KEYDOWN with key code 127 sent to the window, keeps the chain working, and hands
// every other message to the window's own procedure.
LRESULT CALLBACK CC(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// Exit procedure; always 1.
int WINAPI WEP(int exit_code);
}

using RegClipViewerProc = LONG_PTR(WINAPI*)(HWND, int);
using WepProc = int(WINAPI*)(int);
