// An in-memory dialog template, so small dialogs are built in code instead of
// resource scripts. Header-only: the test peers use it too.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace tovik {

class DialogTemplate {
 public:
  static constexpr WORD kButton = 0x0080;
  static constexpr WORD kEdit = 0x0081;
  static constexpr WORD kStatic = 0x0082;

  // Size in dialog units; the dialog is centred and uses the shell dialog font.
  DialogTemplate(const std::wstring& title, short width, short height) {
    const DWORD style = DS_MODALFRAME | DS_CENTER | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU;
    PutDword(style);
    PutDword(0);  // extended style
    Put(0);       // item count, set by Add
    Put(0);
    Put(0);
    Put(static_cast<WORD>(width));
    Put(static_cast<WORD>(height));
    Put(0);  // no menu
    Put(0);  // standard dialog class
    PutText(title);
    Put(8);  // point size
    PutText(L"MS Shell Dlg");
  }

  void Add(WORD control_class, const std::wstring& text, WORD id, short x, short y, short width,
           short height, DWORD style) {
    if (words_.size() % 2 != 0) Put(0);  // items start on a DWORD boundary
    PutDword(style | WS_CHILD | WS_VISIBLE);
    PutDword(0);
    Put(static_cast<WORD>(x));
    Put(static_cast<WORD>(y));
    Put(static_cast<WORD>(width));
    Put(static_cast<WORD>(height));
    Put(id);
    Put(0xFFFF);
    Put(control_class);
    PutText(text);
    Put(0);  // no creation data
    ++words_[4];
  }

  const DLGTEMPLATE* get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

 private:
  void Put(WORD word) { words_.push_back(word); }
  void PutDword(DWORD value) {
    Put(LOWORD(value));
    Put(HIWORD(value));
  }
  void PutText(const std::wstring& text) {
    for (wchar_t c : text) Put(static_cast<WORD>(c));
    Put(0);
  }

  std::vector<WORD> words_;
};

}  // namespace tovik
