// What a project file (.MAK) names: the form, module and custom-control
// files that a backup copies or archives.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tovik {

enum class EntryKind {
  kCustomControl,  // the source path holds "VBX"
  kFormOrModule,   // otherwise, the source path holds "FRM" or "BAS"
  kNotCopied,      // neither
};

struct ProjectFileEntry {
  std::string target_name;  // the line after its last backslash (all of it without one)
  std::string source_path;  // the line itself when it holds a colon, else project dir + line
  EntryKind kind = EntryKind::kNotCopied;
};

// The entry of a project file's line, when the line holds ".FRM", ".BAS" or
// ".VBX" (exact case, anywhere); `project_dir` ends in a backslash.
std::optional<ProjectFileEntry> ProjectFileEntryOf(const std::string& line,
                                                   const std::string& project_dir);

// The lines of a text, split at CR LF, CR or LF.
std::vector<std::string> TextLines(const std::string& text);

// The entries that a backup takes, in the project file's order: every form
// or module entry, and the custom-control entries when `include_vbx`.
std::vector<ProjectFileEntry> FilesToBackUp(const std::string& project_text,
                                            const std::string& project_dir, bool include_vbx);

// A project file's path split at its last backslash: the directory up to and
// including it, and the file's name. nullopt when there is no backslash.
struct ProjectPathParts {
  std::string directory;
  std::string file_name;
};
std::optional<ProjectPathParts> SplitProjectPath(const std::string& path);

// True while the source file box still holds the file pattern "*.MAK" (any case).
bool IsProjectPattern(const std::string& text);

// True for a path that names its place in full: a drive letter, a colon and
// a backslash ("C:\VB"), or a network share ("\\server\share"). Anything
// else would be looked up from the current directory, which "Create" moves.
bool IsFullPath(const std::string& path);

// The target directory as the copy uses it: always ending in a backslash.
std::string WithTrailingBackslash(const std::string& path);

// Joins a folder and a name with exactly one backslash between them.
std::string JoinFolder(const std::string& folder, const std::string& name);

}  // namespace tovik
