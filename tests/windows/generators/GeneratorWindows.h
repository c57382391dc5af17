// What the generator windows' tests need beside the driver: tovik.exe started
// in a folder of the test's choosing, real keyboard input into a box, the
// clipboard as another program reads it, and the golden texts.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/windows/support/TovikDriver.h"
#include "tests/windows/support/TovikWindows.h"

namespace tovik::wine {

// A golden text of the generators (the files the native tests compare with).
inline std::string Golden(const std::string& name) {
  return ReadFileBytes(Widen(TOVIK_TEST_DATA "/../../../generators/data/" + name));
}

// The visible top-level window of the process with this title, once it is up.
inline HWND WaitForWindow(DWORD process_id, const std::wstring& title) {
  HWND found = nullptr;
  WaitFor([&] {
    for (HWND hwnd : WindowsOf(process_id)) {
      if (WindowTextOf(hwnd) == title) found = hwnd;
    }
    return found != nullptr;
  });
  return found;
}

// Clicks into the box, types `keys` and waits until the box shows `expected`
// (keys with "\n" for Return; the box holds CR LF there).
inline ::testing::AssertionResult TypeInto(HWND box, const std::wstring& keys) {
  std::wstring expected;
  for (wchar_t ch : keys) expected += ch == L'\n' ? std::wstring(L"\r\n") : std::wstring(1, ch);
  // The click puts the caret anywhere in an old text: type only into an empty box.
  const std::wstring before = WindowTextOf(box);
  if (!before.empty()) {
    return ::testing::AssertionFailure() << "the box is not empty: " << Narrow(before);
  }
  if (auto clicked = ClickOn(box); !clicked) return clicked;
  HWND window = GetAncestor(box, GA_ROOT);
  if (!WaitFor([&] { return GetForegroundWindow() == window && FocusOf(window) == box; })) {
    return ::testing::AssertionFailure() << "the box did not get the focus";
  }
  TypeKeys(keys);
  if (!WaitFor([&] { return WindowTextOf(box) == expected; })) {
    return ::testing::AssertionFailure() << "the box shows \"" << Narrow(WindowTextOf(box))
                                         << "\" instead of \"" << Narrow(expected) << "\"";
  }
  return ::testing::AssertionSuccess();
}

// Empties a box as a paste of nothing would (the program sees the change).
inline void EmptyBox(HWND box) {
  SendMessageW(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
}

// The clipboard's text as another program reads it (clip_peer get), byte for byte.
inline std::string ClipboardOfAnotherProgram() {
  return RunAndCapture(BinDirectory() + L"\\clip_peer.exe", L"get").output;
}

// Checks that a control has the caption the test expects of that id, so a
// changed layout shows up as such and not as a click in the wrong place.
inline ::testing::AssertionResult HasCaption(HWND window, int id, const std::wstring& caption) {
  HWND control = GetDlgItem(window, id);
  if (!control) return ::testing::AssertionFailure() << "no control " << id;
  const std::wstring text = WindowTextOf(control);
  if (text != caption) {
    return ::testing::AssertionFailure() << "control " << id << " reads \"" << Narrow(text)
                                         << "\", not \"" << Narrow(caption) << "\"";
  }
  return ::testing::AssertionSuccess();
}

}  // namespace tovik::wine
