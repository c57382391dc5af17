// The project file (.MAK) reader of the backup on any bytes. Every entry it
// takes comes from one line of the file, in file order; its target name is
// the line's last path part, which its source path ends with; custom
// controls come only when asked for and change nothing else; and a project
// path split at its last backslash joins back to itself.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "backup/ProjectFiles.h"
#include "tests/fuzz/FuzzCheck.h"

using namespace tovik;

namespace {

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool SameEntry(const ProjectFileEntry& a, const ProjectFileEntry& b) {
  return a.target_name == b.target_name && a.source_path == b.source_path && a.kind == b.kind;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const std::string project_path = input.ConsumeRandomLengthString(128);
  const std::string text = input.ConsumeRemainingBytesAsString();

  const std::optional<ProjectPathParts> parts = SplitProjectPath(project_path);
  FUZZ_CHECK(parts.has_value() == (project_path.find('\\') != std::string::npos));
  const std::string directory = parts ? parts->directory : "C:\\VB\\";
  if (parts) {
    FUZZ_CHECK(parts->directory + parts->file_name == project_path);
    FUZZ_CHECK(EndsWith(parts->directory, "\\"));
    FUZZ_CHECK(parts->file_name.find('\\') == std::string::npos);
  }

  const std::vector<std::string> lines = TextLines(text);
  std::string joined;
  for (const std::string& line : lines) {
    FUZZ_CHECK(line.find_first_of("\r\n") == std::string::npos);
    joined += line + "\r\n";
  }
  FUZZ_CHECK(TextLines(joined) == lines);

  const std::vector<ProjectFileEntry> with_vbx = FilesToBackUp(text, directory, true);
  const std::vector<ProjectFileEntry> without = FilesToBackUp(text, directory, false);
  std::size_t at = 0;
  for (const ProjectFileEntry& entry : with_vbx) {
    FUZZ_CHECK(entry.kind != EntryKind::kNotCopied);
    FUZZ_CHECK(entry.target_name.find('\\') == std::string::npos);
    FUZZ_CHECK(EndsWith(entry.source_path, entry.target_name));
    // The line it came from, after the line of the entry before it.
    bool found = false;
    while (!found && at < lines.size()) {
      const std::optional<ProjectFileEntry> of = ProjectFileEntryOf(lines[at++], directory);
      found = of && SameEntry(*of, entry);
    }
    FUZZ_CHECK(found);
  }
  std::size_t kept = 0;
  for (const ProjectFileEntry& entry : with_vbx) {
    if (entry.kind == EntryKind::kCustomControl) continue;
    FUZZ_CHECK(kept < without.size() && SameEntry(without[kept], entry));
    ++kept;
  }
  FUZZ_CHECK(kept == without.size());

  FUZZ_CHECK(EndsWith(WithTrailingBackslash(project_path), "\\"));
  // A folder given with or without its last backslash joins alike.
  const std::string joined_path = JoinFolder(directory, "X.FRM");
  FUZZ_CHECK(EndsWith(joined_path, "\\X.FRM"));
  const std::string bare = directory.substr(0, directory.size() - 1);
  if (bare.empty() || bare.back() != '\\') {
    FUZZ_CHECK(JoinFolder(bare, "X.FRM") == joined_path);
  }
  return 0;
}
