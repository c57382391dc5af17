// A stand-in for the archiver LHA, for the backup tests.
//
//   LHA a ARCHIVE FILE   adds FILE to ARCHIVE (".LZH" is added to a name
//                        without an extension)
//   LHA s ARCHIVE        makes ARCHIVE self-extracting: ARCHIVE's name with ".EXE"
//
// Archive format (ours): the line "TOVIK-LHA 1", then for each file added a
// line "FILE<TAB>path<TAB>size", its bytes and CR LF. The self-extracting file
// is the line "TOVIK-SFX 1" followed by the archive's bytes.
//
// Every run appends to the log named by TOVIK_LHA_LOG (default: LHA.LOG beside
// the program), in UTF-8, one line as it starts and one as it ends:
//   begin<TAB>pid<TAB>show=N<TAB>argument<TAB>argument...
//   end<TAB>pid<TAB>exit=N
// The arguments are those CommandLineToArgvW gives, without the program's own
// name; show=N is the window state it was started with (SW_ values, -1 none).
// While the file that TOVIK_LHA_HOLD names exists, a run waits after its
// "begin" line (at most a minute), so a test can act during a run. Each run
// also takes a moment (200 ms), so runs that overlap would show in the log.
#include <windows.h>

#include <shellapi.h>

#include <string>
#include <vector>

namespace {

std::string Utf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size,
                      nullptr, nullptr);
  return out;
}

std::wstring Environment(const wchar_t* name) {
  wchar_t buffer[32768];
  const DWORD size = GetEnvironmentVariableW(name, buffer, 32768);
  return size > 0 && size < 32768 ? std::wstring(buffer, size) : std::wstring();
}

std::wstring LogPath() {
  std::wstring path = Environment(L"TOVIK_LHA_LOG");
  if (!path.empty()) return path;
  wchar_t exe[MAX_PATH];
  const DWORD size = GetModuleFileNameW(nullptr, exe, MAX_PATH);
  path.assign(exe, size);
  return path.substr(0, path.find_last_of(L'\\') + 1) + L"LHA.LOG";
}

// Appends with FILE_APPEND_DATA: several processes never lose a line.
void AppendLog(const std::string& line) {
  HANDLE file = CreateFileW(LogPath().c_str(), FILE_APPEND_DATA,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  const std::string text = line + "\r\n";
  DWORD written = 0;
  WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  CloseHandle(file);
}

bool ReadAll(const std::wstring& path, std::string& bytes) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  bytes.clear();
  char buffer[65536];
  DWORD read = 0;
  bool ok = true;
  while ((ok = ReadFile(file, buffer, sizeof buffer, &read, nullptr)) && read > 0) {
    bytes.append(buffer, read);
  }
  CloseHandle(file);
  return ok;
}

bool Write(const std::wstring& path, const std::string& bytes, bool append) {
  HANDLE file = CreateFileW(path.c_str(), append ? FILE_APPEND_DATA : GENERIC_WRITE, 0, nullptr,
                            append ? OPEN_ALWAYS : CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool ok =
      WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
      written == bytes.size();
  return CloseHandle(file) && ok;
}

// ARCHIVE with ".LZH" when its name has no extension.
std::wstring ArchivePath(const std::wstring& name) {
  const size_t slash = name.find_last_of(L"\\/");
  const size_t dot = name.find_last_of(L'.');
  const bool has_extension =
      dot != std::wstring::npos && (slash == std::wstring::npos || dot > slash);
  return has_extension ? name : name + L".LZH";
}

int Add(const std::wstring& archive, const std::wstring& file) {
  std::string bytes;
  if (!ReadAll(file, bytes)) return 2;
  const std::wstring path = ArchivePath(archive);
  std::string record;
  if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) record = "TOVIK-LHA 1\r\n";
  record += "FILE\t" + Utf8(file) + "\t" + std::to_string(bytes.size()) + "\r\n" + bytes + "\r\n";
  return Write(path, record, true) ? 0 : 3;
}

int SelfExtracting(const std::wstring& archive) {
  std::string bytes;
  const std::wstring path = ArchivePath(archive);
  if (!ReadAll(path, bytes)) return 2;
  const size_t dot = path.find_last_of(L'.');
  return Write(path.substr(0, dot) + L".EXE", "TOVIK-SFX 1\r\n" + bytes, false) ? 0 : 3;
}

}  // namespace

int wmain() {
  int count = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::wstring> args;
  for (int i = 1; argv != nullptr && i < count; ++i) args.emplace_back(argv[i]);
  if (argv != nullptr) LocalFree(argv);

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  GetStartupInfoW(&startup);
  const int show = (startup.dwFlags & STARTF_USESHOWWINDOW) ? startup.wShowWindow : -1;
  const std::string pid = std::to_string(GetCurrentProcessId());
  std::string begin = "begin\t" + pid + "\tshow=" + std::to_string(show);
  for (const std::wstring& arg : args) begin += "\t" + Utf8(arg);
  AppendLog(begin);

  const std::wstring hold = Environment(L"TOVIK_LHA_HOLD");
  for (int waited = 0; !hold.empty() && waited < 60000 &&
                       GetFileAttributesW(hold.c_str()) != INVALID_FILE_ATTRIBUTES;
       waited += 20) {
    Sleep(20);
  }
  Sleep(200);

  int result = 1;
  if (args.size() == 3 && args[0] == L"a") result = Add(args[1], args[2]);
  if (args.size() == 2 && args[0] == L"s") result = SelfExtracting(args[1]);
  AppendLog("end\t" + pid + "\texit=" + std::to_string(result));
  return result;
}
