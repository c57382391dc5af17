/*
 * Works out from text alone which files a backup takes and where they lie; the disk is not
 * touched. FilesToBackUp splits the project text with TextLines, has ProjectFileEntryOf turn each
 * line into an entry or nothing, and filters by kind. The path helpers below serve the window's
 * boxes, and SplitProjectPath keeps the trailing backslash that ProjectFileEntryOf relies on.
 */
#include "backup/ProjectFiles.h"

namespace tovik {

namespace {

bool Holds(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

}  // namespace

std::optional<ProjectFileEntry> ProjectFileEntryOf(const std::string& line,
                                                   const std::string& project_dir) {
  if (!Holds(line, ".FRM") && !Holds(line, ".BAS") && !Holds(line, ".VBX")) return std::nullopt;
  ProjectFileEntry entry;
  const std::size_t last_backslash = line.rfind('\\');
  entry.target_name = last_backslash == std::string::npos ? line : line.substr(last_backslash + 1);
  // With project_dir "C:\VB\", the line "MAIN.FRM" gives "C:\VB\MAIN.FRM", while "D:\LIB\GRID.VBX"
  // stays as it is and gets the target name "GRID.VBX".
  entry.source_path = Holds(line, ":") ? line : project_dir + line;
  if (Holds(entry.source_path, "VBX")) {
    entry.kind = EntryKind::kCustomControl;
  } else if (Holds(entry.source_path, "FRM") || Holds(entry.source_path, "BAS")) {
    entry.kind = EntryKind::kFormOrModule;
  }
  return entry;
}

std::vector<std::string> TextLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    // CR LF is stepped over as one line end, or it would add an empty line. "A\r\n\r\nB" gives
    // "A", "" and "B"; a line end closing the text adds no further line.
    start = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
  }
  return lines;
}

std::vector<ProjectFileEntry> FilesToBackUp(const std::string& project_text,
                                            const std::string& project_dir, bool include_vbx) {
  std::vector<ProjectFileEntry> files;
  for (const std::string& line : TextLines(project_text)) {
    std::optional<ProjectFileEntry> entry = ProjectFileEntryOf(line, project_dir);
    if (!entry) continue;
    if (entry->kind == EntryKind::kFormOrModule ||
        (entry->kind == EntryKind::kCustomControl && include_vbx)) {
      files.push_back(std::move(*entry));
    }
  }
  return files;
}

std::optional<ProjectPathParts> SplitProjectPath(const std::string& path) {
  const std::size_t last_backslash = path.rfind('\\');
  if (last_backslash == std::string::npos) return std::nullopt;
  // A path that ends in a backslash still succeeds, with an empty file name.
  return ProjectPathParts{path.substr(0, last_backslash + 1), path.substr(last_backslash + 1)};
}

bool IsProjectPattern(const std::string& text) {
  static constexpr char kPattern[] = "*.MAK";
  // sizeof counts the closing zero, so one is taken off: the text must have exactly 5 characters.
  if (text.size() != sizeof kPattern - 1) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = (text[i] >= 'a' && text[i] <= 'z') ? static_cast<char>(text[i] - 32) : text[i];
    if (c != kPattern[i]) return false;
  }
  return true;
}

bool IsFullPath(const std::string& path) {
  // A drive without a backslash, as in "C:VB", is refused, because it depends on that drive's
  // current directory.
  if (path.size() >= 3 && path[1] == ':' && path[2] == '\\') {
    const char letter = path[0];
    return (letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z');
  }
  // A share's name follows the two backslashes at once.
  return path.size() >= 3 && path[0] == '\\' && path[1] == '\\' && path[2] != '\\';
}

std::string WithTrailingBackslash(const std::string& path) {
  // An empty path comes back as a lone backslash.
  return (!path.empty() && path.back() == '\\') ? path : path + "\\";
}

std::string JoinFolder(const std::string& folder, const std::string& name) {
  // "C:\" and "C:\VB" both join correctly: "C:\APP.MAK" and "C:\VB\APP.MAK".
  return WithTrailingBackslash(folder) + name;
}

}  // namespace tovik
