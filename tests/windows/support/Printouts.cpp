#include "tests/windows/support/Printouts.h"

#include <winspool.h>

#include "tests/windows/support/TovikDriver.h"

namespace tovik::wine {

bool HasDefaultPrinter() {
  DWORD size = 0;
  GetDefaultPrinterW(nullptr, &size);
  return size > 0;
}

std::string PdfFolderOnLinux() {
  wchar_t value[1024] = {};
  if (GetEnvironmentVariableW(L"TOVIK_PDF_DIR", value, 1024) == 0) return {};
  return Narrow(value);
}

std::wstring OnWindows(const std::string& linux_path) {
  std::wstring path = L"Z:" + Widen(linux_path);
  for (wchar_t& c : path) c = c == L'/' ? L'\\' : c;
  return path;
}

PdfFiles PdfsIn(const std::string& linux_folder) {
  PdfFiles files;
  WIN32_FIND_DATAW found{};
  HANDLE search = FindFirstFileW((OnWindows(linux_folder) + L"\\*.pdf").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return files;
  do {
    files[found.cFileName] = found.ftLastWriteTime;
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return files;
}

namespace {

std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace

// Wine starts a Linux program given to CreateProcess but hands it neither pipes nor a
// process handle to wait on: its output goes to a file that appears whole (moved into
// place) once pdftotext is done.
std::optional<std::string> PdfText(const std::string& linux_pdf) {
  // Beside the PDF, in the run's own folder: process ids of separate Wine
  // prefixes repeat, so a name in /tmp could be another run's at the same time.
  static int count = 0;
  const std::string out = linux_pdf + "." + std::to_string(++count) + ".txt";
  const std::string script = "pdftotext -layout -enc UTF-8 " + ShellQuoted(linux_pdf) + " " +
                             ShellQuoted(out + ".part") + " && mv " + ShellQuoted(out + ".part") +
                             " " + ShellQuoted(out);
  std::wstring command = L"sh -c \"" + Widen(script) + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(L"Z:\\bin\\sh", command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    ADD_FAILURE() << Win32Failure("cannot run pdftotext", GetLastError());
    return std::nullopt;
  }
  if (process.hProcess) CloseHandle(process.hProcess);
  if (process.hThread) CloseHandle(process.hThread);
  const std::wstring result = OnWindows(out);
  if (!WaitFor([&] { return GetFileAttributesW(result.c_str()) != INVALID_FILE_ATTRIBUTES; },
               std::chrono::seconds(30))) {
    return std::nullopt;
  }
  std::string text = ReadFileBytes(result);
  DeleteFileW(result.c_str());
  return text;
}

std::optional<std::string> WaitForPrintout(const std::string& mark, const PdfFiles& before,
                                           std::chrono::milliseconds timeout) {
  const std::string folder = PdfFolderOnLinux();
  PdfFiles looked_at = before;
  std::optional<std::string> printed;
  WaitFor(
      [&] {
        for (const auto& [name, time] : PdfsIn(folder)) {
          const auto old = looked_at.find(name);
          if (old != looked_at.end() && CompareFileTime(&old->second, &time) == 0) continue;
          // Only a finished file is worth converting; a file still being written is looked
          // at again when its time changes.
          const std::string bytes = ReadFileBytes(OnWindows(folder + "/" + Narrow(name)));
          if (bytes.find("%%EOF") == std::string::npos) continue;
          looked_at[name] = time;
          std::optional<std::string> text = PdfText(folder + "/" + Narrow(name));
          if (text && text->find(mark) != std::string::npos) {
            printed = std::move(text);
            return true;
          }
        }
        return false;
      },
      timeout);
  return printed;
}

std::vector<std::string> LayoutLines(std::string text) {
  for (std::size_t at; (at = text.find("\xC2\xAD")) != std::string::npos;) text.replace(at, 2, "-");
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of("\n\f", start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    const std::size_t last = line.find_last_not_of(" \t\r");
    line.resize(last == std::string::npos ? 0 : last + 1);
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

std::vector<std::string> PrintedLinesFrom(const std::string& mark, const std::string& text) {
  std::vector<std::string> lines;
  bool found = false;
  for (const std::string& line : LayoutLines(text)) {
    found = found || line.find(mark) != std::string::npos;
    if (found && !line.empty()) lines.push_back(line);
  }
  return lines;
}

}  // namespace tovik::wine
