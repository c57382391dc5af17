// Where the archiver is looked for: never the current directory, whatever PATH holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Files.h"

namespace tovik {
namespace {

// The whole vectors are compared, so the order and number of folders count as well as the names.
// The three fixed folders lead in the order they are passed, and what PATH adds follows in PATH's
// own order.
TEST(ProgramSearchFoldersTest, OwnSystemAndWindowsFoldersThenTheFullPathEntriesOfPath) {
  const std::vector<std::string> fixed{"C:\\Program Files\\Tovik", "C:\\windows\\system32",
                                       "C:\\windows"};
  struct Case {
    const char* path;
    std::vector<std::string> added;
  };
  // Row three adds nothing: empty entries, relative names, a rooted path without a drive and a
  // drive without a backslash all drop out. Row four loses its outer spaces and quotes, while the
  // space inside "My Tools" stays.
  const std::vector<Case> cases{
      {"", {}},
      {"C:\\Tools;D:\\bin\\", {"C:\\Tools", "D:\\bin\\"}},
      {";.;bin;..\\x;\\rooted;C:drive-relative;;", {}},
      {" C:\\Tools ; \"C:\\My Tools\" ;\\\\server\\share\\lha",
       {"C:\\Tools", "C:\\My Tools", "\\\\server\\share\\lha"}},
      {".;C:\\Tools;", {"C:\\Tools"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::vector<std::string> expected = fixed;
    expected.insert(expected.end(), c.added.begin(), c.added.end());
    EXPECT_EQ(ProgramSearchFolders(fixed[0], fixed[1], fixed[2], c.path), expected);
  }
}

TEST(ProgramSearchFoldersTest, TheArchiverOnPathIsFoundButNeverOneBesideTheCurrentDirectory) {
  const std::vector<std::string> folders =
      ProgramSearchFolders("C:\\Tovik", "C:\\windows\\system32", "C:\\windows", ".;C:\\Tools");
  // Stands in for the disk: exactly one file exists. The returned predicate copies the path, so it
  // does not depend on the argument's lifetime.
  auto only = [](const std::string& where) {
    return [where](const std::string& file) { return file == where; };
  };
  const std::optional<ProgramLaunch> on_path =
      ResolveProgram("LHA a X F", folders, only("C:\\Tools\\LHA.exe"));
  ASSERT_TRUE(on_path.has_value());
  EXPECT_EQ(on_path->application, "C:\\Tools\\LHA.exe");
  // The program word is replaced by the quoted full path, and the arguments " a X F" follow
  // unchanged.
  EXPECT_EQ(on_path->command_line, "\"C:\\Tools\\LHA.exe\" a X F");
  EXPECT_TRUE(ResolveProgram("LHA a X F", folders, only("C:\\windows\\LHA.exe")).has_value());
  // "." on PATH is the current directory: relative names never reach it.
  EXPECT_FALSE(ResolveProgram("LHA a X F", folders, only(".\\LHA.exe")).has_value());
  EXPECT_FALSE(ResolveProgram("LHA a X F", folders, only("LHA.exe")).has_value());
}

}  // namespace
}  // namespace tovik
