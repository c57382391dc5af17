/*
 * Checks how the text of a project file becomes the list of files to back up, and the path helpers
 * around that. A single line is first turned into an entry or refused; the plan then applies the
 * same reading to a whole text, with custom controls left in or out by a flag. The folder given to
 * both must end in a backslash, the form in which splitting a project's path returns it.
 */
#include "backup/ProjectFiles.h"

#include <gtest/gtest.h>

namespace tovik {
namespace {

constexpr const char* kDir = "C:\\VB\\PROJ\\";

TEST(ProjectFileEntryTest, LinesAreTakenApartByTheirNamesAndKinds) {
  struct Case {
    const char* line;
    const char* target_name;  // null: the line is no entry
    const char* source_path;
    EntryKind kind;
  };
  // Each source path is spelled out in full, so the second row shows that SUB stays in the source
  // while the target name keeps only MODULE1.BAS.
  const Case cases[] = {
      // A relative name comes from the project's folder.
      {"FORM1.FRM", "FORM1.FRM", "C:\\VB\\PROJ\\FORM1.FRM", EntryKind::kFormOrModule},
      {"SUB\\MODULE1.BAS", "MODULE1.BAS", "C:\\VB\\PROJ\\SUB\\MODULE1.BAS",
       EntryKind::kFormOrModule},
      // A line with a colon is an absolute path.
      {"D:\\SHARED\\COMMON.BAS", "COMMON.BAS", "D:\\SHARED\\COMMON.BAS", EntryKind::kFormOrModule},
      {"C:\\WINDOWS\\SYSTEM\\GRID.VBX", "GRID.VBX", "C:\\WINDOWS\\SYSTEM\\GRID.VBX",
       EntryKind::kCustomControl},
      // "VBX" anywhere in the source path makes a custom-control entry, even for a form.
      {"C:\\VBXWORK\\MAIN.FRM", "MAIN.FRM", "C:\\VBXWORK\\MAIN.FRM", EntryKind::kCustomControl},
      // Lower case is not recognised.
      {"form1.frm", nullptr, nullptr, EntryKind::kNotCopied},
      {"ProjWinSize=152,402,248,215", nullptr, nullptr, EntryKind::kNotCopied},
      {"", nullptr, nullptr, EntryKind::kNotCopied},
  };
  for (const Case& c : cases) {
    const std::optional<ProjectFileEntry> entry = ProjectFileEntryOf(c.line, kDir);
    // Rows without an entry stop here, before their null strings could reach the comparisons
    // below.
    if (c.target_name == nullptr) {
      EXPECT_FALSE(entry.has_value()) << c.line;
      continue;
    }
    // ASSERT leaves the test on failure, so an empty optional is not dereferenced below.
    ASSERT_TRUE(entry.has_value()) << c.line;
    EXPECT_EQ(entry->target_name, c.target_name) << c.line;
    EXPECT_EQ(entry->source_path, c.source_path) << c.line;
    EXPECT_EQ(entry->kind, c.kind) << c.line;
  }
}

TEST(ProjectFileEntryTest, ThePlanKeepsListOrderAndTakesCustomControlsOnRequest) {
  // The control stands between two project files on purpose: a plan that gathered the kinds
  // separately would show up as a changed order.
  const std::string project =
      "FORM1.FRM\r\nC:\\WINDOWS\\SYSTEM\\GRID.VBX\r\nMODULE1.BAS\r\nProjWinSize=1,2,3,4\r\n"
      "FORM2.FRM";  // a last line without its line end counts too
  auto sources = [&](bool include_vbx) {
    std::vector<std::string> out;
    for (const ProjectFileEntry& e : FilesToBackUp(project, kDir, include_vbx)) {
      out.push_back(e.source_path);
    }
    return out;
  };
  EXPECT_EQ(sources(false),
            (std::vector<std::string>{"C:\\VB\\PROJ\\FORM1.FRM", "C:\\VB\\PROJ\\MODULE1.BAS",
                                      "C:\\VB\\PROJ\\FORM2.FRM"}));
  EXPECT_EQ(sources(true),
            (std::vector<std::string>{"C:\\VB\\PROJ\\FORM1.FRM", "C:\\WINDOWS\\SYSTEM\\GRID.VBX",
                                      "C:\\VB\\PROJ\\MODULE1.BAS", "C:\\VB\\PROJ\\FORM2.FRM"}));
  // A line of an unknown kind and a blank line give no entries, even with custom controls asked
  // for.
  EXPECT_TRUE(FilesToBackUp("Object={x}\r\n\r\n", kDir, true).empty());
}

TEST(ProjectFileEntryTest, PathsSplitAtTheLastBackslashAndThePatternIsAnyCase) {
  const std::optional<ProjectPathParts> parts = SplitProjectPath("C:\\VB\\PROJ\\TIMER.MAK");
  ASSERT_TRUE(parts.has_value());
  EXPECT_EQ(parts->directory, "C:\\VB\\PROJ\\");
  EXPECT_EQ(parts->file_name, "TIMER.MAK");
  // Without a backslash there is no folder to split off, so the result is empty rather than a bare
  // name.
  EXPECT_FALSE(SplitProjectPath("TIMER.MAK").has_value());
  for (const char* pattern : {"*.Mak", "*.MAK", "*.mak"}) EXPECT_TRUE(IsProjectPattern(pattern));
  // The whole text must be the pattern: a trailing space, a real file name or a folder in front is
  // enough to refuse it.
  for (const char* text : {"*.Mak ", "x.MAK", "", "C:\\*.MAK"})
    EXPECT_FALSE(IsProjectPattern(text));
  EXPECT_EQ(WithTrailingBackslash("A:\\BACKUP"), "A:\\BACKUP\\");
  // A path already ending in a backslash is left alone, so a drive root does not get a second one.
  EXPECT_EQ(WithTrailingBackslash("A:\\"), "A:\\");
  EXPECT_EQ(JoinFolder("c:\\", "X.MAK"), "c:\\X.MAK");
  for (const char* full : {"C:\\", "a:\\BACKUP", "\\\\server\\share\\VB"})
    EXPECT_TRUE(IsFullPath(full));
  // A drive needs a letter and a backslash after the colon: "C:VB" would depend on the drive's
  // current folder. "\\VB" names no drive, and "\\\\\\x" has no server name.
  for (const char* relative : {"", "C:", "C:VB", "\\VB", "\\\\\\x", "VB\\PROJ", "1:\\VB"})
    EXPECT_FALSE(IsFullPath(relative)) << relative;
}

TEST(TextLinesTest, EveryLineEndCounts) {
  // The pair "\r\n" ends one line, not two, and a lone "\n" or "\r" does the same.
  EXPECT_EQ(TextLines("a\r\nb\nc\rd"), (std::vector<std::string>{"a", "b", "c", "d"}));
  // The blank line in the middle is kept, but the final line end does not start another, empty
  // line.
  EXPECT_EQ(TextLines("a\r\n\r\nb\r\n"), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_TRUE(TextLines("").empty());
}

}  // namespace
}  // namespace tovik
