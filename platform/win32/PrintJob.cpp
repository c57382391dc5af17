#include "platform/win32/PrintJob.h"

#include <winspool.h>

#include <algorithm>
#include <vector>

#include "platform/win32/SystemDll.h"

namespace tovik {

PrintJob::PrintJob() {
  if (!SystemDllLoaded(L"winspool.drv")) {
    failed_ = true;
    return;
  }
  DWORD length = 0;
  GetDefaultPrinterW(nullptr, &length);
  if (length == 0) {
    failed_ = true;
    return;
  }
  std::vector<wchar_t> name(length);
  if (!GetDefaultPrinterW(name.data(), &length)) {
    failed_ = true;
    return;
  }
  dc_ = CreateDCW(L"WINSPOOL", name.data(), nullptr, nullptr);
  if (dc_ == nullptr) {
    failed_ = true;
    return;
  }
  const int dpi_x = GetDeviceCaps(dc_, LOGPIXELSX);
  const int dpi_y = GetDeviceCaps(dc_, LOGPIXELSY);
  // Coordinates start at the printable area; keep half an inch from the paper's edge.
  left_ = std::max(0, dpi_x / 2 - GetDeviceCaps(dc_, PHYSICALOFFSETX));
  const int unprintable_right =
      std::max(0, GetDeviceCaps(dc_, PHYSICALWIDTH) - GetDeviceCaps(dc_, PHYSICALOFFSETX) -
                      GetDeviceCaps(dc_, HORZRES));
  const int text_width =
      GetDeviceCaps(dc_, HORZRES) - left_ - std::max(0, dpi_x / 2 - unprintable_right);
  // Fixed pitch, so a column is the same place on every line: 10 points, or
  // smaller where that would not give kMinColumns across the page (the time
  // statement needs 64 columns, and a duration at column 55).
  int height = MulDiv(10, dpi_y, 72);
  for (int attempt = 0; attempt < 2; ++attempt) {
    HFONT font = CreateFontW(-height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             FIXED_PITCH | FF_MODERN, L"Courier New");
    if (font == nullptr) break;
    HGDIOBJ previous = SelectObject(dc_, font);
    if (font_ != nullptr) {
      DeleteObject(font_);
    } else {
      old_font_ = previous;
    }
    font_ = font;
    MeasureFont();
    if (text_width / char_width_ >= kMinColumns) break;
    height = std::max(1, MulDiv(height, text_width, kMinColumns * char_width_ + char_width_));
  }
  if (font_ == nullptr) MeasureFont();  // the printer's own font then
  top_ = std::max(0, dpi_y / 2 - GetDeviceCaps(dc_, PHYSICALOFFSETY));
  const int unprintable_bottom =
      std::max(0, GetDeviceCaps(dc_, PHYSICALHEIGHT) - GetDeviceCaps(dc_, PHYSICALOFFSETY) -
                      GetDeviceCaps(dc_, VERTRES));
  bottom_ = GetDeviceCaps(dc_, VERTRES) - std::max(0, dpi_y / 2 - unprintable_bottom);
  bottom_ = std::max(bottom_, top_ + line_height_);  // at least one line a page

  DOCINFOW document{};
  document.cbSize = sizeof document;
  document.lpszDocName = L"Tovik";
  if (StartDocW(dc_, &document) <= 0) {
    failed_ = true;
    return;
  }
  document_open_ = true;
  x_ = left_;
  y_ = top_;
}

void PrintJob::MeasureFont() {
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc_, &metrics);
  // At least 1, also when the metrics stay zero: the constructor divides by char_width_, and lines
  // must advance.
  line_height_ = std::max<int>(1, metrics.tmHeight + metrics.tmExternalLeading);
  char_width_ = std::max<int>(1, metrics.tmAveCharWidth);
}

PrintJob::~PrintJob() {
  End();
  Close();
}

void PrintJob::Close() {
  if (dc_ == nullptr) return;
  if (old_font_ != nullptr) SelectObject(dc_, old_font_);
  if (font_ != nullptr) DeleteObject(font_);
  DeleteDC(dc_);
  dc_ = nullptr;
  font_ = nullptr;
  old_font_ = nullptr;
}

void PrintJob::EnsureRoom() {
  if (failed_) return;
  // The page turns when the next part or line needs room. With lines of 100 and bottom_ at 6000, a
  // line at 5900 still fits and one at 6000 goes to a new page; x_ is kept.
  if (page_open_ && y_ + line_height_ > bottom_) {
    if (EndPage(dc_) <= 0) failed_ = true;
    page_open_ = false;
    y_ = top_;
  }
  if (!page_open_ && !failed_) {
    if (StartPage(dc_) <= 0) {
      failed_ = true;
      return;
    }
    page_open_ = true;
    // Each page starts with the dc's defaults again on some drivers.
    if (font_ != nullptr) SelectObject(dc_, font_);
    SetBkMode(dc_, TRANSPARENT);
  }
}

void PrintJob::PrintLinePart(const std::wstring& part) {
  EnsureRoom();
  if (failed_ || part.empty()) return;
  // Tab stops are measured from left_, not from x_, so they line up however a line is split into
  // parts.
  const LONG extent =
      TabbedTextOutW(dc_, x_, y_, part.c_str(), static_cast<int>(part.size()), 0, nullptr, left_);
  x_ += LOWORD(extent);
}

void PrintJob::NewLine() {
  EnsureRoom();  // an empty line still takes its place on a page
  x_ = left_;
  y_ += line_height_;
}

void PrintJob::Print(const std::wstring& text, bool end_line) {
  if (!document_open_ || failed_) return;
  std::size_t start = 0;
  for (;;) {
    const std::size_t brk = text.find_first_of(L"\r\n", start);
    if (brk == std::wstring::npos) break;
    PrintLinePart(text.substr(start, brk - start));
    NewLine();
    // CR LF is one break, a lone CR or LF also one: "a\r\n\nb" prints a, an empty line, b.
    start = brk + ((text[brk] == L'\r' && brk + 1 < text.size() && text[brk + 1] == L'\n') ? 2 : 1);
  }
  PrintLinePart(text.substr(start));
  if (end_line) NewLine();
}

void PrintJob::Tab(int column) {
  if (!document_open_ || failed_) return;
  // Columns count from 1: with left_ 200 and characters 50 wide, column 55 is at 2900. A pen
  // already past the column moves to the next line.
  const int x = left_ + (std::max(column, 1) - 1) * char_width_;
  if (x < x_) NewLine();
  x_ = x;
}

void PrintJob::Abort() {
  if (!document_open_) return;
  // Cleared first, so later calls, the destructor's End among them, do nothing.
  document_open_ = false;
  page_open_ = false;
  ::AbortDoc(dc_);
}

bool PrintJob::End() {
  if (!document_open_) return false;
  document_open_ = false;
  if (page_open_ && EndPage(dc_) <= 0) failed_ = true;
  page_open_ = false;
  if (failed_) {
    AbortDoc(dc_);
    return false;
  }
  return EndDoc(dc_) > 0;
}

}  // namespace tovik
