// One document on the default printer, started by the first printed text and
// ended by End(): lines in a fixed-pitch font, a new page when the next line
// would not fit.
#pragma once

#include <string>

#include "platform/win32/WinApi.h"

namespace tovik {

class PrintJob {
 public:
  // Columns of the printer font that always fit between the margins.
  static constexpr int kMinColumns = 80;

  // Opens the default printer and starts the document; failed() tells
  // whether that worked (there may be no default printer).
  PrintJob();
  // A job still open when it goes is ended, so what was printed comes out.
  ~PrintJob();
  PrintJob(const PrintJob&) = delete;
  PrintJob& operator=(const PrintJob&) = delete;

  // Prints at the current place; tabs go to every eighth column, a line break
  // in the text starts a new line; with end_line the next print starts a new line.
  void Print(const std::wstring& text, bool end_line);
  // Moves to the column (1-based, in average character widths); to the next
  // line when the current place is already past it.
  void Tab(int column);
  // Ends the document; false when anything failed since it was started.
  bool End();
  // Discards the document: nothing of it is printed.
  void Abort();

  bool failed() const { return failed_; }

 private:
  void MeasureFont();
  void PrintLinePart(const std::wstring& part);
  void NewLine();
  void EnsureRoom();
  void Close();

  HDC dc_ = nullptr;
  HFONT font_ = nullptr;
  HGDIOBJ old_font_ = nullptr;
  bool document_open_ = false;
  bool page_open_ = false;
  bool failed_ = false;
  int left_ = 0;
  int top_ = 0;
  int bottom_ = 0;
  int x_ = 0;
  int y_ = 0;
  int line_height_ = 0;
  int char_width_ = 0;
};

}  // namespace tovik
