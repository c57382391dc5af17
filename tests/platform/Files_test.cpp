/*
 * Covers helpers on top of the platform layer: saving a file as a whole, finding the program a
 * command line names, showing the hourglass during a command and matching names against wildcards.
 * The save works through a temporary file, so its tests make different stages fail and then look
 * at both the target and the temporary. The program search takes its folders and its existence
 * check as arguments, so a fixed table of names can replace the disk. The hourglass depends on
 * scope, and its test leaves that scope both normally and by an exception.
 */
#include "platform/Files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "platform/BusyPointer.h"
#include "platform/fake/FakePlatform.h"

namespace tovik {
namespace {

TEST(SaveFileWhole, ReplacesTheFileAndLeavesNoTemporary) {
  FakePlatform platform;
  platform.PutFile("c:\\d\\f.txt", "old");
  EXPECT_TRUE(SaveFileWhole(platform, "c:\\d\\f.txt", "new\r\n"));
  EXPECT_EQ(platform.FileBytes("c:\\d\\f.txt"), "new\r\n");
  // Lists the whole folder, so a leftover temporary would show up under whatever name it had.
  EXPECT_EQ(platform.ListFiles("c:\\d", "*.*"), std::vector<std::string>{"f.txt"});
}

TEST(SaveFileWhole, CreatesAMissingFile) {
  FakePlatform platform;
  platform.MakeDirectory("c:\\d");
  EXPECT_TRUE(SaveFileWhole(platform, "c:\\d\\f.txt", "x"));
  EXPECT_EQ(platform.FileBytes("c:\\d\\f.txt"), "x");
}

// Every way the save can fail keeps the old content and cleans up.
TEST(SaveFileWhole, AFailedSaveKeepsTheOldContent) {
  const struct {
    const char* name;
    // Sets up one failure. It runs after the old content is in place, so the failure strikes the
    // save and not the preparation.
    void (*arrange)(FakePlatform&);
  } cases[] = {
      {"write stops half-way", [](FakePlatform& p) { p.FailNextWriteAfter(2); }},
      {"write stops at once", [](FakePlatform& p) { p.FailNextWriteAfter(0); }},
      {"temporary refused",
       [](FakePlatform& p) { p.RefuseWrites(SaveTemporaryPath("c:\\d\\f.txt")); }},
      {"target refused", [](FakePlatform& p) { p.RefuseWrites("c:\\d\\f.txt"); }},
  };
  for (const auto& c : cases) {
    FakePlatform platform;
    platform.PutFile("c:\\d\\f.txt", "old content");
    c.arrange(platform);
    // With "target refused" the temporary can be written and only the last step fails; the
    // temporary must then be removed as well.
    EXPECT_FALSE(SaveFileWhole(platform, "c:\\d\\f.txt", "new content")) << c.name;
    EXPECT_EQ(platform.FileBytes("c:\\d\\f.txt"), "old content") << c.name;
    EXPECT_FALSE(platform.FileExists(SaveTemporaryPath("c:\\d\\f.txt"))) << c.name;
  }
}

TEST(SaveFileWhole, AMissingFolderFails) {
  FakePlatform platform;
  EXPECT_FALSE(SaveFileWhole(platform, "c:\\none\\f.txt", "x"));
  // The save must not create the folder as a side effect of failing.
  EXPECT_FALSE(platform.DirectoryExists("c:\\none"));
}

// Files exist on a drive that ignores letter case; "cwd.exe" and the two
// drive-relative names stand for files reachable only through the current
// directory or drive.
bool ExistsIgnoringCase(const std::string& path) {
  static const char* const kFiles[] = {
      "D:\\My Tools\\vb.exe",
      "D:\\My.exe",
      "C:\\Tovik\\LHA.EXE",
      "C:\\Tovik\\both.exe",
      "C:\\Tovik\\sub\\t.exe",
      "C:\\Windows\\system32\\notepad.exe",
      "C:\\Windows\\system32\\both.exe",
      "\\\\srv\\share\\a.exe",
      "cwd.exe",
      "\\tools\\a.exe",
      "D:a.exe",
  };
  // The character is taken as unsigned char because std::tolower is undefined for negative values
  // other than EOF.
  const auto lower = [](std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
  };
  return std::any_of(std::begin(kFiles), std::end(kFiles),
                     [&](const char* file) { return lower(file) == lower(path); });
}

TEST(ResolveProgram, FindsTheProgramWithoutSplittingAPathAtABlank) {
  // Searched in this order: "both.exe" exists in both folders, and the first one wins.
  const std::vector<std::string> folders = {"C:\\Tovik", "C:\\Windows\\system32"};
  const struct {
    const char* line;
    const char* application;  // nullptr: nothing may be started
    // The full path in quotes, then the arguments exactly as given, double blanks included. For
    // "LHA a B:\x.exe *.*" the name gains ".exe" and its folder, and the rest is untouched. The
    // quotes keep a path with a blank in one piece; an unquoted full path is taken whole, so
    // "/run" behind it finds nothing.
    const char* command_line;
  } cases[] = {
      // A path with a blank, as the "VB Path" setting holds it.
      {"D:\\My Tools\\vb.exe", "D:\\My Tools\\vb.exe", "\"D:\\My Tools\\vb.exe\""},
      {"  D:\\My Tools\\vb.exe\t", "D:\\My Tools\\vb.exe", "\"D:\\My Tools\\vb.exe\""},
      {"\"D:\\My Tools\\vb.exe\" /run  x", "D:\\My Tools\\vb.exe",
       "\"D:\\My Tools\\vb.exe\" /run  x"},
      // Never the program at the blank ("D:\My.exe"), even when the named one is gone.
      {"D:\\My Tools\\gone.exe", nullptr, nullptr},
      {"D:\\My Tools\\vb.exe /run", nullptr, nullptr},
      {"D:\\My", nullptr, nullptr},
      // Bare names: the program's folder first, then the system folder.
      {"NotePad.exe report.txt", "C:\\Windows\\system32\\NotePad.exe",
       "\"C:\\Windows\\system32\\NotePad.exe\" report.txt"},
      {"LHA a B:\\x.exe *.*", "C:\\Tovik\\LHA.exe", "\"C:\\Tovik\\LHA.exe\" a B:\\x.exe *.*"},
      {"both.exe", "C:\\Tovik\\both.exe", "\"C:\\Tovik\\both.exe\""},
      {"sub\\t.exe -q", "C:\\Tovik\\sub\\t.exe", "\"C:\\Tovik\\sub\\t.exe\" -q"},
      {"\\\\srv\\share\\a.exe", "\\\\srv\\share\\a.exe", "\"\\\\srv\\share\\a.exe\""},
      // Nothing through the current directory or drive.
      {"cwd.exe", nullptr, nullptr},
      {"\\tools\\a.exe", nullptr, nullptr},
      {"D:a.exe", nullptr, nullptr},
      // Malformed lines.
      {"", nullptr, nullptr},
      {"   ", nullptr, nullptr},
      {"\"D:\\My Tools\\vb.exe", nullptr, nullptr},
      {"\"D:\\My Tools\\vb.exe\"x", nullptr, nullptr},
  };
  for (const auto& c : cases) {
    const std::optional<ProgramLaunch> launch = ResolveProgram(c.line, folders, ExistsIgnoringCase);
    if (c.application == nullptr) {
      // The message is evaluated only when the check fails, that is when launch holds a value, so
      // reading it there is valid.
      EXPECT_FALSE(launch.has_value()) << c.line << " started " << launch->application;
      continue;
    }
    // Must stop the test on failure, as the next two lines read through launch.
    ASSERT_TRUE(launch.has_value()) << c.line;
    EXPECT_EQ(launch->application, c.application) << c.line;
    EXPECT_EQ(launch->command_line, c.command_line) << c.line;
  }
}

TEST(BusyPointer, RestoresThePointerOnEveryWayOut) {
  FakePlatform platform;
  // One command with two ways out, a normal return and an exception; in both, the destructor of
  // busy has to put the pointer back.
  const auto command = [&](bool fail) {
    BusyPointer busy(platform);
    EXPECT_EQ(platform.mouse_pointer(), MousePointer::kHourglass);
    if (fail) throw std::runtime_error("failed");
  };
  command(false);
  EXPECT_EQ(platform.mouse_pointer(), MousePointer::kDefault);
  EXPECT_THROW(command(true), std::runtime_error);
  EXPECT_EQ(platform.mouse_pointer(), MousePointer::kDefault);

  // A busy command inside another leaves the hourglass to the outer one.
  {
    BusyPointer outer(platform);
    { BusyPointer inner(platform); }
    // The inner object is already gone here; resetting to the default pointer on its way out would
    // end the hourglass too early.
    EXPECT_EQ(platform.mouse_pointer(), MousePointer::kHourglass);
  }
  EXPECT_EQ(platform.mouse_pointer(), MousePointer::kDefault);
}

TEST(WildcardMatchTest, MatchesLongNamesAsWindowsDoes) {
  struct Case {
    const char* name;
    const char* pattern;
    bool matches;
  };
  // The pattern must cover the whole name, so "*.mak" rejects "a.makold". "*.*" also takes names
  // without a dot such as "noext", "?" needs exactly one character, and an empty name does not
  // match "*.mak".
  const Case cases[] = {
      {"a.mak", "*.mak", true},         {"B.MAK", "*.mak", true},
      {"a.makold", "*.mak", false},     {"b.tmpl", "*.tmp", false},
      {"noext", "*.*", true},           {"grid.vbx", "GR?D.VBX", true},
      {"\xC3\xA9.vbx", "?.vbx", true},   // "?" is one character, not one byte
      {"ab.vbx", "?.vbx", false},       {"x.vbx", "*x*", true},
      {"", "*.mak", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WildcardMatch(c.name, c.pattern), c.matches) << c.name << " / " << c.pattern;
  }
}

}  // namespace
}  // namespace tovik
