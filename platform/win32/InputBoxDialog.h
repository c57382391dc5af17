// The input box: a prompt, an edit box holding the default text, OK and Cancel.
#pragma once

#include <optional>
#include <string>

#include "platform/win32/WinApi.h"

namespace tovik {

class InputBoxDialog {
 public:
  static constexpr int kEditId = 100;
  static constexpr int kPromptId = 101;

  InputBoxDialog(std::wstring prompt, std::wstring title, std::wstring default_text)
      : prompt_(std::move(prompt)), title_(std::move(title)), text_(std::move(default_text)) {}

  // Shows the dialog modally; the typed text, or nullopt when cancelled.
  std::optional<std::wstring> Run(HWND owner);

 private:
  static INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);

  std::wstring prompt_;
  std::wstring title_;
  std::wstring text_;
};

}  // namespace tovik
