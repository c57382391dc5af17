// The API reference file generator (tools/apigen) run on small fixture headers and on the
// mingw-w64 headers; what it writes is read back through the browser's own loaders.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "codelib/ApiParsers.h"

namespace tovik::testing {
namespace {

namespace fs = std::filesystem;

struct GeneratorRun {
  int exit_code = -1;
  std::string output;  // standard output and standard error
  fs::path dir;
};

std::string Quoted(const std::string& text) {
  return "'" + text + "'";
}

// Runs the generator into a fresh folder; "{out}" in an argument stands for that folder.
GeneratorRun Generate(const std::string& cpp, std::vector<std::string> args) {
  GeneratorRun run;
  std::string pattern = (fs::temp_directory_path() / "apigen-test.XXXXXX").string();
  run.dir = mkdtemp(pattern.data());
  std::string command = Quoted(TOVIK_PYTHON) + " " + Quoted(TOVIK_APIGEN) + " --out " +
                        Quoted(run.dir.string()) + " --cpp " + Quoted(cpp);
  for (std::string& arg : args) {
    if (const std::size_t at = arg.find("{out}"); at != std::string::npos) {
      arg.replace(at, 5, run.dir.string());
    }
    command += " " + Quoted(arg);
  }
  command += " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[4096];
  std::size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
  const int status = pclose(pipe);
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string CrLfLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

class ApiGeneratorFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string data = TOVIK_TEST_DATA;
    run_ = Generate(
        TOVIK_HOST_CC,
        {"--include", data + "/fixapi.h", "--lib", "fixlib=FIXAPI:fixapi.h,fixextra.h", "--exports",
         "fixlib=" + data + "/fixlib.exports", "--depfile", "{out}/headers.d"});
    ASSERT_EQ(run_.exit_code, 0) << run_.output;
  }
  void TearDown() override { fs::remove_all(run_.dir); }

  GeneratorRun run_;
};

// Each constant form, as it is written and as the browser offers it.
TEST_F(ApiGeneratorFixture, ConstantsAreWrittenAsVisualBasicReadsThemAndLoadBack) {
  struct Case {
    const char* name;
    const char* value;
  };
  const std::vector<std::pair<std::string, std::vector<Case>>> sections = {
      {"fixapi.h",
       {
           {"FIX_DECIMAL", "42"},
           {"FIX_HEX", "&H100"},
           {"FIX_NEEDS_LONG", "&H8000&"},  // &H8000 alone is a negative Integer
           {"FIX_TOP_OF_WORD", "&HFFFF&"},
           {"FIX_HIGH_BIT", "&H80000000"},  // a Long either way
           {"FIX_ALL_BITS", "&HFFFFFFFF"},
           {"FIX_BIG_DECIMAL", "&HB2D05E00"},  // too big for a decimal Long
           {"FIX_MOST_NEGATIVE", "&H80000000"},
           {"FIX_NEGATIVE", "-5"},
           {"FIX_SUFFIXED", "&H10"},
           {"FIX_COMMENTED", "7"},
           {"FIX_CHAR", "65"},
           {"FIX_QUOTE", "39"},  // '\'' must not put an apostrophe into the value
           {"FIX_SAME", "&H100"},
           {"FIX_WRAPPED", "&H10000000"},  // mingw's __MSABI_LONG(0x10000000)
           {"FIX_WRAPPED_ZERO", "0"},
       }},
      {"fixextra.h",
       {
           {"FIX_EXTRA", "1"},
           {"FIX_FROM_BASE", "&H20"},  // a name from a header that is not written
       }},
  };
  std::vector<std::string> expected_file;
  ApiLines expected;
  for (const auto& [heading, cases] : sections) {
    expected_file.push_back("'' " + heading);
    expected.sections.push_back(heading);
    expected.section_starts.push_back(static_cast<int>(expected.lines.size()));
    for (const Case& c : cases) {
      expected_file.push_back(std::string("Global Const ") + c.name + " = " + c.value);
      expected.lines.push_back(std::string(" ") + c.name + " \t " + c.value);
    }
  }
  const std::string text = ReadFile(run_.dir / "Const.dat");
  EXPECT_EQ(text, CrLfLines(expected_file));

  ApiLines loaded;
  LoadConstants(text, loaded);
  EXPECT_EQ(loaded.lines, expected.lines);
  EXPECT_EQ(loaded.sections, expected.sections);
  EXPECT_EQ(loaded.section_starts, expected.section_starts);
}

// Each mapped type, pointers, the ANSI entry point under its common name, a Sub.
TEST_F(ApiGeneratorFixture, DeclarationsAreWrittenWithMappedTypesAndLoadBackAsNames) {
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"FixFind",
       "Declare Function FixFind Lib \"fixlib\" Alias \"FixFindA\" (ByVal lpClassName As String, "
       "ByVal lpWindowName As String) As Long"},
      {"FixPointers",
       "Declare Function FixPointers Lib \"fixlib\" (lpCount As Long, lpBuffer As Any, lpNames "
       "As Long) As Long"},
      {"FixReturnsPointer", "Declare Function FixReturnsPointer Lib \"fixlib\" () As Long"},
      {"FixScalars",
       "Declare Function FixScalars Lib \"fixlib\" (ByVal b As Byte, ByVal w As Integer, ByVal i "
       "As Long, ByVal d As Long, ByVal f As Single, ByVal g As Double, ByVal h As Long, ByVal m "
       "As Long, ByVal p As Long, ByVal Type_ As Long) As Long"},
      {"FixSub", "Declare Sub FixSub Lib \"fixlib\" (ByVal milliseconds As Long)"},
      {"FixUnnamed",
       "Declare Function FixUnnamed Lib \"fixlib\" (ByVal p1 As Long, ByVal p2 As Long) As Long"},
  };
  std::vector<std::string> lines, names;
  for (const auto& [name, line] : expected) {
    names.push_back(name);
    lines.push_back(line);
  }
  // ApiDecs.Txt holds nothing but the declarations: Copy matches any line holding a name.
  const std::string copied = ReadFile(run_.dir / "ApiDecs.Txt");
  EXPECT_EQ(copied, CrLfLines(lines));

  const std::string listed = ReadFile(run_.dir / "decs.Dat");
  ApiLines from_list, from_copy;
  LoadDeclarations(listed, from_list);
  LoadDeclarations(copied, from_copy);
  EXPECT_EQ(from_list.lines, names);
  EXPECT_EQ(from_copy.lines, names);
  std::vector<std::string> listed_lines = Lines(listed);
  ASSERT_FALSE(listed_lines.empty());
  listed_lines.erase(listed_lines.begin());  // its heading, a comment the loader skips
  EXPECT_EQ(listed_lines, lines);
}

// Expressions, casts, strings, values wider than 32 bits or not whole, and wide-string,
// structure, 64-bit and C-calling functions are left out and counted; macros that are no value,
// a conditional block that is not compiled and another library's functions are not written and
// not counted.
TEST_F(ApiGeneratorFixture, WhatCannotBeWrittenExactlyIsLeftOutAndCounted) {
  EXPECT_NE(run_.output.find("Const.dat: 18 constants written; left out: 4 expressions, 1 casts, "
                             "1 strings, 1 wider than 32 bits, 1 floating-point numbers, 1 named "
                             "by a reserved word"),
            std::string::npos)
      << run_.output;
  EXPECT_NE(run_.output.find("6 declarations written; left out: 4 with a type that cannot be "
                             "mapped, 1 with a structure by pointer, 1 with an entry point the "
                             "library does not export"),
            std::string::npos)
      << run_.output;
  const std::string all = ReadFile(run_.dir / "Const.dat") + ReadFile(run_.dir / "decs.Dat");
  for (const char* absent :
       {"FIX_HIDDEN", "FixHidden", "FIX_MACRO", "FixAlias", "BASE_VALUE", "FixOtherLibrary",
        "FixFindW", "FixWideOnly", "FixStruct", "ERROR", "FixNotExported"}) {
    EXPECT_EQ(all.find(absent), std::string::npos) << absent;
  }
}

// The build runs the generator again when any header it read changes, the nested ones too.
TEST_F(ApiGeneratorFixture, TheDepfileNamesEveryHeaderReadAsPrerequisitesOfTheFiles) {
  const std::string rule = ReadFile(run_.dir / "headers.d");
  EXPECT_EQ(rule.rfind((run_.dir / "Const.dat").string() + ":", 0), 0u) << rule;
  const std::string data = TOVIK_TEST_DATA;
  for (const char* header : {"/fixapi.h", "/fixextra.h", "/fixbase.h"}) {
    EXPECT_NE(rule.find(data + header), std::string::npos) << header << " in " << rule;
  }
}

TEST(ApiGeneratorTest, APreprocessorFailureFailsTheRunAndWritesNothing) {
  GeneratorRun run = Generate(
      TOVIK_HOST_CC, {"--include", "/nonexistent/missing.h", "--lib", "fixlib=FIXAPI:missing.h",
                      "--exports", std::string("fixlib=") + TOVIK_TEST_DATA + "/fixlib.exports"});
  EXPECT_NE(run.exit_code, 0);
  EXPECT_NE(run.output.find("the preprocessor failed"), std::string::npos) << run.output;
  EXPECT_FALSE(fs::exists(run.dir / "Const.dat"));
  fs::remove_all(run.dir);
}

// The files the build ships, from the mingw-w64 headers: the constants of winuser.h and
// FindWindow are there, and every line reads back through the loaders.
TEST(ApiGeneratorTest, TheWindowsHeadersGiveFilesTheLoadersReadWhole) {
  const std::string cross = "x86_64-w64-mingw32-gcc";
  if (std::system((cross + " --version >/dev/null 2>&1").c_str()) != 0) {
    GTEST_SKIP() << "no mingw-w64 compiler";
  }
  GeneratorRun run = Generate(cross + " -m32", {});
  ASSERT_EQ(run.exit_code, 0) << run.output;

  const std::string constants = ReadFile(run.dir / "Const.dat");
  const std::vector<std::string> const_lines = Lines(constants);
  ApiLines loaded;
  LoadConstants(constants, loaded);
  std::size_t headings = 0;
  for (const std::string& line : const_lines) {
    if (line.rfind("''", 0) == 0) {
      ++headings;
    } else {
      // One apostrophe would cut the value short in the loader.
      ASSERT_EQ(line.rfind("Global Const ", 0), 0u) << line;
      ASSERT_EQ(line.find('\''), std::string::npos) << line;
    }
  }
  EXPECT_EQ(loaded.lines.size(), const_lines.size() - headings);
  ASSERT_FALSE(loaded.sections.empty());
  EXPECT_EQ(loaded.sections[0], "winuser.h");
  // Plain numbers, also those mingw writes as __MSABI_LONG(...); no reserved word as a name.
  for (const char* line :
       {"\r\nGlobal Const WM_KEYDOWN = &H100\r\n", "\r\nGlobal Const MB_OK = 0\r\n",
        "\r\nGlobal Const WS_VISIBLE = &H10000000\r\n",
        "\r\nGlobal Const MB_ICONSTOP = &H10\r\n"}) {
    EXPECT_NE(constants.find(line), std::string::npos) << line;
  }
  EXPECT_EQ(constants.find("\r\nGlobal Const ERROR = "), std::string::npos);

  const std::string declarations = ReadFile(run.dir / "ApiDecs.Txt");
  const std::vector<std::string> dec_lines = Lines(declarations);
  ApiLines names;
  LoadDeclarations(declarations, names);
  ASSERT_EQ(names.lines.size(), dec_lines.size());
  for (std::size_t i = 0; i < dec_lines.size(); ++i) {
    const std::string& line = dec_lines[i];
    const std::size_t start = line.rfind("Declare Sub ", 0) == 0 ? 12 : 17;
    ASSERT_EQ(line.substr(start, names.lines[i].size() + 6),
              std::string(names.lines[i]) + " Lib \"")
        << line;
  }
  EXPECT_NE(declarations.find("\r\nDeclare Function FindWindow Lib \"user32\" Alias "
                              "\"FindWindowA\" (ByVal lpClassName As String, ByVal "
                              "lpWindowName As String) As Long\r\n"),
            std::string::npos);
  for (const char* lib : {"\"user32\"", "\"kernel32\"", "\"gdi32\""}) {
    EXPECT_NE(declarations.find(lib), std::string::npos) << lib;
  }
  // Declared in wingdi.h, but exported by opengl32 and msimg32, not by gdi32.
  for (const char* elsewhere : {" wglCreateContext Lib ", " TransparentBlt Lib "}) {
    EXPECT_EQ(declarations.find(elsewhere), std::string::npos) << elsewhere;
  }
  fs::remove_all(run.dir);
}

}  // namespace
}  // namespace tovik::testing
