// Printing to the default printer (a cups-pdf queue in the test session).
#include <windows.h>

#include <gtest/gtest.h>
#include <winspool.h>

#include <fstream>
#include <map>
#include <regex>

#include "platform/win32/Win32Platform.h"
#include "tests/windows/platform/PlatformTestSupport.h"
#include "tests/windows/support/Printouts.h"

namespace tovik {
namespace {

namespace fs = std::filesystem;

// The folder where the PDF printer puts its jobs, as Wine sees it (the session
// exports it as TOVIK_PDF_DIR, a Linux path).
std::optional<fs::path> PdfFolder() {
  wchar_t value[1024] = {};
  if (GetEnvironmentVariableW(L"TOVIK_PDF_DIR", value, 1024) == 0) return std::nullopt;
  std::wstring path = std::wstring(L"Z:") + value;
  for (wchar_t& c : path) c = c == L'/' ? L'\\' : c;
  return fs::path(path);
}

// The PDFs in the folder with their times (the printer reuses a document's file name).
std::map<fs::path, fs::file_time_type> Pdfs(const fs::path& folder) {
  std::map<fs::path, fs::file_time_type> files;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    if (entry.path().extension() == ".pdf") files[entry.path()] = entry.last_write_time(error);
  }
  return files;
}

bool HasDefaultPrinter() {
  DWORD size = 0;
  GetDefaultPrinterW(nullptr, &size);
  return size > 0;
}

TEST(PrinterTest, ADocumentOfSeveralPagesReachesThePrinter) {
  if (!HasDefaultPrinter()) GTEST_SKIP() << "no default printer";
  const std::optional<fs::path> folder = PdfFolder();
  const auto before = folder ? Pdfs(*folder) : std::map<fs::path, fs::file_time_type>{};

  Win32Platform platform;
  for (int line = 1; line <= 150; ++line) {  // more than two pages of 10-point lines
    platform.PrintText("Line " + std::to_string(line), false);
    platform.PrintTab(30);
    platform.PrintText("$" + std::to_string(line * 3) + ".00", true);
  }
  EXPECT_TRUE(platform.EndDoc());
  EXPECT_TRUE(platform.EndDoc()) << "nothing printed since: nothing failed";

  if (!folder) GTEST_SKIP() << "TOVIK_PDF_DIR not set: the printed file is not checked";
  fs::path printed;
  ASSERT_TRUE(test::WaitFor([&] {
    for (const auto& [path, time] : Pdfs(*folder)) {
      const auto old = before.find(path);
      if (old == before.end() || old->second != time) printed = path;
    }
    return !printed.empty();
  })) << "no new PDF in "
      << folder->string();
  // Read once the printer has finished writing it.
  std::string pdf;
  ASSERT_TRUE(test::WaitFor([&] {
    std::ifstream file(printed, std::ios::binary);
    pdf.assign(std::istreambuf_iterator<char>(file), {});
    return pdf.find("%%EOF") != std::string::npos;
  }));
  const std::regex page_count("/Type\\s*/Pages\\b[^>]*?/Count\\s+(\\d+)");
  std::smatch match;
  if (std::regex_search(pdf, match, page_count)) {
    EXPECT_EQ(std::stoi(match[1]), 3);
  } else {
    ADD_FAILURE() << "no page count in the PDF";
  }
}

TEST(PrinterTest, AnAbortedDocumentNeverReachesThePrinterNorTheNextOne) {
  if (!wine::HasDefaultPrinter()) GTEST_SKIP() << "no default printer";
  const std::string folder = wine::PdfFolderOnLinux();
  if (folder.empty()) GTEST_SKIP() << "TOVIK_PDF_DIR not set: the printed file is not checked";
  const wine::PdfFiles before = wine::PdfsIn(folder);

  Win32Platform platform;
  platform.PrintText("DISCARDED HEADING", true);
  platform.AbortDoc();
  platform.PrintText("KEPT DOCUMENT", true);
  ASSERT_TRUE(platform.EndDoc());

  const std::optional<std::string> text = wine::WaitForPrintout("KEPT DOCUMENT", before);
  ASSERT_TRUE(text) << "the document after the aborted one was not printed";
  EXPECT_EQ(text->find("DISCARDED"), std::string::npos) << *text;
  // The aborted job made no PDF of its own: only the kept document is new.
  int fresh = 0;
  for (const auto& [path, time] : wine::PdfsIn(folder)) {
    const auto old = before.find(path);
    if (old == before.end() || CompareFileTime(&old->second, &time) != 0) ++fresh;
  }
  EXPECT_EQ(fresh, 1);
}

}  // namespace
}  // namespace tovik
