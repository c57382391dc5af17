/*
 * Builds the input box as an in-memory dialog template and runs it modally. Run hands the object's
 * own address to DialogProc, which keeps it in the dialog's user data and reads it back on later
 * messages. text_ carries the default text in and, after OK, the typed text out.
 */
#include "platform/win32/InputBoxDialog.h"

#include "platform/win32/DialogTemplate.h"

namespace tovik {

std::optional<std::wstring> InputBoxDialog::Run(HWND owner) {
  DialogTemplate layout(title_, 240, 92);
  layout.Add(DialogTemplate::kStatic, prompt_, kPromptId, 7, 7, 172, 54, SS_LEFT | SS_NOPREFIX);
  layout.Add(DialogTemplate::kButton, L"OK", IDOK, 185, 7, 48, 14, BS_DEFPUSHBUTTON | WS_TABSTOP);
  layout.Add(DialogTemplate::kButton, L"Cancel", IDCANCEL, 185, 25, 48, 14,
             BS_PUSHBUTTON | WS_TABSTOP);
  layout.Add(DialogTemplate::kEdit, L"", kEditId, 7, 68, 226, 14,
             ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP);
  const INT_PTR result = DialogBoxIndirectParamW(GetModuleHandleW(nullptr), layout.get(), owner,
                                                 DialogProc, reinterpret_cast<LPARAM>(this));
  // Cancel and a dialog that could not be shown (0 or -1) both end here.
  if (result != IDOK) return std::nullopt;
  return text_;
}

INT_PTR CALLBACK InputBoxDialog::DialogProc(HWND dialog, UINT message, WPARAM wparam,
                                            LPARAM lparam) {
  // Null for messages that come before WM_INITDIALOG, such as WM_SETFONT.
  auto* self = reinterpret_cast<InputBoxDialog*>(GetWindowLongPtrW(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG: {
      self = reinterpret_cast<InputBoxDialog*>(lparam);
      SetWindowLongPtrW(dialog, DWLP_USER, lparam);
      const HWND edit = GetDlgItem(dialog, kEditId);
      SetWindowTextW(edit, self->text_.c_str());
      SendMessageW(edit, EM_SETSEL, 0, -1);
      SetFocus(edit);
      SetForegroundWindow(dialog);
      return FALSE;  // focus set here
    }
    case WM_COMMAND:
      if (LOWORD(wparam) == IDOK && self != nullptr) {
        const HWND edit = GetDlgItem(dialog, kEditId);
        // One character more for the null GetWindowTextW writes; the returned count cuts it off
        // again: "abc" takes a buffer of 4, resized to 3.
        std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(edit)) + 1, L'\0');
        text.resize(static_cast<std::size_t>(
            GetWindowTextW(edit, text.data(), static_cast<int>(text.size()))));
        self->text_ = std::move(text);
        EndDialog(dialog, IDOK);
        return TRUE;
      }
      if (LOWORD(wparam) == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
      }
      break;
  }
  return FALSE;
}

}  // namespace tovik
