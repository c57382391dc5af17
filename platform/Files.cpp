/*
 * Replaces a file through a temporary neighbour, and turns a typed command line into an existing
 * program file plus a quoted command line. ProgramSearchFolders builds the folder list that
 * ResolveProgram walks through FindProgramFile; existence is asked only through the callback
 * passed in, so the lookup itself touches no disk. WildcardMatch stands apart and compares names
 * by code point.
 */
#include "platform/Files.h"

#include "platform/Text.h"

namespace tovik {

std::string SaveTemporaryPath(const std::string& path) {
  return path + ".tovik-tmp";
}

bool SaveFileWhole(Platform& platform, const std::string& path, const std::string& text) {
  const std::string temporary = SaveTemporaryPath(path);
  // The replace is tried only after a complete write, so a partly written text never reaches
  // `path`.
  if (platform.WriteTextFile(temporary, text) && platform.ReplaceFile(temporary, path)) {
    return true;
  }
  // Also needed after a failed write, which may have left part of the text behind.
  platform.DeleteFile(temporary);
  return false;
}

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}

std::string Trimmed(const std::string& text) {
  std::size_t begin = 0, end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

// "C:\..." or "\\server\...".
bool IsFullPath(const std::string& path) {
  // The length test comes first because three characters are indexed; "C:a.exe" fails since its
  // third character is no separator.
  const bool drive = path.size() >= 3 &&
                     ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) &&
                     path[1] == ':' && IsSeparator(path[2]);
  const bool unc = path.size() >= 3 && IsSeparator(path[0]) && IsSeparator(path[1]);
  return drive || unc;
}

// The file a program name stands for, or "" when none exists.
std::string FindProgramFile(const std::string& name, const std::vector<std::string>& search_folders,
                            const std::function<bool(const std::string&)>& file_exists) {
  if (name.empty()) return {};
  if (IsFullPath(name)) return file_exists(name) ? name : std::string();
  // Relative to the current drive's root, or to a drive's current directory.
  if (IsSeparator(name[0]) || name.find(':') != std::string::npos) return {};
  std::string file = name;
  const bool bare = name.find_first_of("\\/") == std::string::npos;
  // "LHA" becomes "LHA.exe", while "sub\a" and "a.com" are searched for as written.
  if (bare && name.find('.') == std::string::npos) file += ".exe";
  for (const std::string& folder : search_folders) {
    if (folder.empty()) continue;
    std::string candidate = folder;
    // A root such as "C:\" already ends in a separator and must not get a second one.
    if (!IsSeparator(candidate.back())) candidate += '\\';
    candidate += file;
    if (file_exists(candidate)) return candidate;
  }
  return {};
}

}  // namespace

std::optional<ProgramLaunch> ResolveProgram(
    const std::string& command_line, const std::vector<std::string>& search_folders,
    const std::function<bool(const std::string&)>& file_exists) {
  const std::string line = Trimmed(command_line);
  if (line.empty()) return std::nullopt;
  std::string program;
  std::string arguments;
  // The whole line goes first so that blanks inside a path need no quotes. For "LHA a x.lzh" this
  // looks for a file of that full name, finds none, and leaves `program` empty; the first word
  // "LHA" is then tried and "a x.lzh" becomes the arguments.
  if (line[0] != '"') program = FindProgramFile(line, search_folders, file_exists);
  if (program.empty()) {
    std::string first;
    std::size_t rest = 0;
    if (line[0] == '"') {
      const std::size_t close = line.find('"', 1);
      if (close == std::string::npos) return std::nullopt;
      first = line.substr(1, close - 1);
      rest = close + 1;
      if (rest < line.size() && !IsBlank(line[rest])) return std::nullopt;  // "a"b
    } else {
      std::size_t blank = 0;
      while (blank < line.size() && !IsBlank(line[blank])) ++blank;
      first = line.substr(0, blank);
      rest = blank;
    }
    program = FindProgramFile(first, search_folders, file_exists);
    if (program.empty()) return std::nullopt;
    arguments = Trimmed(line.substr(rest));
  }
  // The quotes keep a path with blanks one word when the command line is split again.
  ProgramLaunch launch{program, "\"" + program + "\""};
  if (!arguments.empty()) launch.command_line += " " + arguments;
  return launch;
}

namespace {

// The text's code points, ASCII letters in lower case; invalid bytes count
// one each.
std::vector<int> FoldedCodePoints(const std::string& text) {
  std::vector<int> points;
  for (std::size_t i = 0; i < text.size();) {
    const Utf8Char next = Utf8CharAt(text, i);
    int code = next.code_point;
    if (code >= 'A' && code <= 'Z') code += 'a' - 'A';
    points.push_back(code);
    i += next.length;
  }
  return points;
}

}  // namespace

bool WildcardMatch(const std::string& name, const std::string& pattern) {
  // Without this shortcut "*.*" would demand a real dot and miss a name like "README".
  if (pattern == "*.*" || pattern == "*") return true;
  const std::vector<int> n = FoldedCodePoints(name), p = FoldedCodePoints(pattern);
  // `star` is the last asterisk met and `mark` the place in the name where its run currently ends.
  // On a mismatch the run grows by one and matching resumes after the asterisk: "aab" against
  // "*ab" fails at the second "a", `mark` moves from 0 to 1, and "ab" then fits.
  std::size_t ni = 0, pi = 0, star = std::string::npos, mark = 0;
  while (ni < n.size()) {
    if (pi < p.size() && (p[pi] == '?' || p[pi] == n[ni])) {
      ++ni;
      ++pi;
    } else if (pi < p.size() && p[pi] == '*') {
      star = pi++;
      mark = ni;
    } else if (star != std::string::npos) {
      pi = star + 1;
      ni = ++mark;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == '*') ++pi;
  return pi == p.size();
}

// --- Backup ---
std::vector<std::string> ProgramSearchFolders(const std::string& program_folder,
                                              const std::string& system_folder,
                                              const std::string& windows_folder,
                                              const std::string& path_variable) {
  std::vector<std::string> folders{program_folder, system_folder, windows_folder};
  std::size_t start = 0;
  for (;;) {
    // A closing ';' yields one last empty entry, as does an empty variable; IsFullPath drops both.
    std::size_t end = path_variable.find(';', start);
    if (end == std::string::npos) end = path_variable.size();
    std::string entry = Trimmed(path_variable.substr(start, end - start));
    // The length test keeps a lone quote from counting as a pair, where size() - 2 would wrap
    // around.
    if (entry.size() >= 2 && entry.front() == '"' && entry.back() == '"') {
      entry = Trimmed(entry.substr(1, entry.size() - 2));
    }
    if (IsFullPath(entry)) folders.push_back(entry);
    if (end == path_variable.size()) break;
    start = end + 1;
  }
  return folders;
}

}  // namespace tovik
