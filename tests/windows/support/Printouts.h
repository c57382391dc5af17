// What the tests' PDF printer (a cups-pdf queue of the test run's own CUPS) produced:
// its new PDFs and their text as `pdftotext -layout` reads it.
#pragma once

#include <windows.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tovik::wine {

// Whether Windows names a default printer.
bool HasDefaultPrinter();
// The folder the PDF printer writes to, as Linux names it (TOVIK_PDF_DIR; empty when
// the session has none).
std::string PdfFolderOnLinux();
// A Linux path as the Windows side sees it (Wine's Z: drive).
std::wstring OnWindows(const std::string& linux_path);

// The PDF files of the folder with their last write times.
using PdfFiles = std::map<std::wstring, FILETIME>;
PdfFiles PdfsIn(const std::string& linux_folder);

// The text of a PDF by `pdftotext -layout` (run on the Linux side); nullopt when it could
// not be read.
std::optional<std::string> PdfText(const std::string& linux_pdf);

// Waits for a finished PDF, new or rewritten since `before`, whose text holds `mark`;
// returns its text.
std::optional<std::string> WaitForPrintout(
    const std::string& mark, const PdfFiles& before,
    std::chrono::milliseconds timeout = std::chrono::seconds(60));

// The text's lines, form feeds taken as line ends, blanks at their ends removed, and
// pdftotext's soft hyphens (U+00AD for an ASCII "-") turned back into hyphens.
std::vector<std::string> LayoutLines(std::string text);
// The printout's lines from the one that holds `mark` on, blank lines left out (how many
// pdftotext writes for an empty line depends on its own reading of the page).
std::vector<std::string> PrintedLinesFrom(const std::string& mark, const std::string& text);

}  // namespace tovik::wine
