/*
 * Drives a running tovik from outside through window messages, simulated input and polling. A
 * helper clicks a toolbar button, then polls a finder until the window it raises exists, and the
 * handle found goes on to the helpers that fill in or dismiss that dialog. Windows are told apart
 * by the control ids they hold, since titles and classes are shared. The fixture part prepares
 * folders, settings and project files.
 */
#include "tests/windows/support/TovikWindows.h"

#include <iterator>

namespace tovik::wine {

std::wstring TitleFor(const std::wstring& name) {
  return L"Tovik   (" + name + L")";
}

void RoundTrip(Tovik& tovik) {
  DWORD_PTR result = 0;
  // WM_NULL does nothing itself; the call returns once the toolbar's thread has answered it, or
  // after 10 seconds, and a timeout is not reported.
  SendMessageTimeoutW(tovik.toolbar(), WM_NULL, 0, 0, SMTO_NORMAL, 10000, &result);
}

HWND WindowWith(Tovik& tovik, int first_id, int second_id) {
  for (HWND hwnd : tovik.Windows(L"Tovik")) {
    // The toolbar numbers its own controls from 100, so a pair such as 101 and 103 could match
    // there too; hence it is skipped.
    if (hwnd != tovik.toolbar() && GetDlgItem(hwnd, first_id) && GetDlgItem(hwnd, second_id)) {
      return hwnd;
    }
  }
  return nullptr;
}

HWND ExitDialogOf(Tovik& tovik) {
  return WindowWith(tovik, kCloseOnlyId, kCloseBothId);
}

HWND ConfigDialogOf(Tovik& tovik) {
  return WindowWith(tovik, kLogBoxId, kConfigSaveId);
}

HWND ClickButtonFor(Tovik& tovik, int button, const std::function<HWND()>& find,
                    const std::string& what) {
  if (auto clicked = tovik.ClickButton(button); !clicked) {
    ADD_FAILURE() << "clicking button " << button << ": " << clicked.message();
    return nullptr;
  }
  HWND shown = nullptr;
  // The condition stores each result in `shown`, so the handle returned is the one that ended the
  // wait; after a timeout it is still nullptr.
  if (!WaitFor([&] { return (shown = find()) != nullptr; })) {
    ADD_FAILURE() << "button " << button << " was clicked but no " << what << " appeared";
  }
  return shown;
}

HWND OpenConfiguration(Tovik& tovik) {
  return ClickButtonFor(
      tovik, kConfigureButton, [&] { return ConfigDialogOf(tovik); }, "configuration dialog");
}

HWND FileDialogOf(Tovik& tovik) {
  // #32770 is the class of every standard dialog, message boxes included, so the file-name box
  // decides.
  for (HWND hwnd : WindowsOf(tovik.process().id(), L"#32770")) {
    if (GetDlgItem(hwnd, kFileNameBoxId)) return hwnd;
  }
  return nullptr;
}

HWND ClickOpenProject(Tovik& tovik) {
  return ClickButtonFor(
      tovik, kOpenProjectButton, [&] { return FileDialogOf(tovik); }, "file dialog");
}

::testing::AssertionResult ChooseFile(HWND dialog, const std::wstring& path) {
  HWND box = GetDlgItem(dialog, kFileNameBoxId);
  // The edit field sits two levels down: an Edit within a ComboBox within the control that has the
  // id.
  HWND combo = FindWindowExW(box, nullptr, L"ComboBox", nullptr);
  HWND edit = combo ? FindWindowExW(combo, nullptr, L"Edit", nullptr) : nullptr;
  if (!edit) return ::testing::AssertionFailure() << "no file-name box";
  SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
  // Posted, not sent, so this thread is not held up while the dialog acts on it. The text was sent
  // before, so it is already in place.
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
  if (!WaitFor([&] { return !IsWindow(dialog); })) {
    return ::testing::AssertionFailure() << "the file dialog stays";
  }
  return ::testing::AssertionSuccess();
}

bool CancelFileDialog(HWND dialog) {
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
  return WaitFor([&] { return !IsWindow(dialog); });
}

::testing::AssertionResult OpenThroughTheToolbar(Tovik& tovik, const std::wstring& path,
                                                 Click click) {
  if (click == Click::kAtOnce) {
    ClickAt(tovik.Button(kOpenProjectButton));
  } else if (auto clicked = tovik.ClickButton(kOpenProjectButton); !clicked) {
    return clicked;
  }
  HWND dialog = nullptr;
  if (!WaitFor([&] { return (dialog = FileDialogOf(tovik)) != nullptr; })) {
    return ::testing::AssertionFailure() << "no file dialog";
  }
  return ChooseFile(dialog, path);
}

HWND FocusOf(HWND window) {
  GUITHREADINFO info{};
  // GetGUIThreadInfo fails unless cbSize is set first.
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) return nullptr;
  return info.hwndFocus;
}

void TypeKeys(const std::wstring& keys) {
  std::vector<INPUT> inputs;
  for (wchar_t ch : keys) {
    INPUT down{};
    down.type = INPUT_KEYBOARD;
    if (ch == L'\n') {
      down.ki.wVk = VK_RETURN;
    } else {
      // For a Unicode key wVk stays 0 and wScan carries the UTF-16 unit.
      down.ki.wScan = ch;
      down.ki.dwFlags = KEYEVENTF_UNICODE;
    }
    // The copy keeps the Unicode flag, so the release matches its press: "a\n" gives four inputs.
    INPUT up = down;
    up.ki.dwFlags |= KEYEVENTF_KEYUP;
    inputs.push_back(down);
    inputs.push_back(up);
  }
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

INPUT KeyInput(WORD vk, bool up) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = vk;
  input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  return input;
}

void PressChord(WORD key, std::initializer_list<WORD> modifiers) {
  std::vector<INPUT> inputs;
  for (WORD modifier : modifiers) inputs.push_back(KeyInput(modifier, false));
  inputs.push_back(KeyInput(key, false));
  inputs.push_back(KeyInput(key, true));
  // Modifiers are released in reverse: Ctrl and Shift with S gives Ctrl, Shift, S down, then S,
  // Shift, Ctrl up.
  for (auto it = std::rbegin(modifiers); it != std::rend(modifiers); ++it) {
    inputs.push_back(KeyInput(*it, true));
  }
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

void LoggedProjectsTest::StartLogAndProjects(const Settings& more) {
  log_path_ = NewTempFolder(L"log") + L"\\tovik.log";
  projects_ = NewTempFolder(L"projects");
  Settings keys = {{"VB Path", ""}, {"Log File", Narrow(log_path_)}};
  keys.insert(keys.end(), more.begin(), more.end());
  WriteSettings(keys);
}

std::wstring LoggedProjectsTest::MakeProject(const std::wstring& name) const {
  // projects_ is empty until StartLogAndProjects has run.
  return MakeProject(projects_, name);
}

std::wstring LoggedProjectsTest::MakeProject(const std::wstring& folder, const std::wstring& name) {
  const std::wstring path = folder + L"\\" + name;
  WriteFileBytes(path, "FORM1.FRM\r\nProjWinSize=152,402,248,215\r\nProjWinShow=2\r\n");
  return path;
}

}  // namespace tovik::wine
