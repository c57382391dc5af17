// The loaders read their files in place; these tests hold them to a plain
// line-by-line reading of the same rules (every line split off and copied, its
// TABs made blanks, then tested), on odd texts and on many generated ones.
#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <string>
#include <vector>

#include "codelib/ApiParsers.h"
#include "platform/Text.h"

namespace tovik {
namespace {

// --- The rules read line by line, one copy at each step ---

std::string BlanksForTabs(std::string line) {
  for (char& c : line) {
    if (c == '\t') c = ' ';
  }
  return line;
}

std::string UpperPrefix(const std::string& line, std::size_t count) {
  std::string prefix = line.substr(0, count);
  for (char& c : prefix) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return prefix;
}

void ReferenceConstants(const std::string& text, ApiLines& out) {
  for (const std::string& raw : SplitLines(text)) {
    std::string line = BlanksForTabs(raw);
    if (UpperPrefix(line, 12) == "GLOBAL CONST") {
      const std::size_t apostrophe = line.find('\'');
      if (apostrophe != std::string::npos) line.erase(apostrophe);
      const std::size_t equals = line.find('=');
      if (equals != std::string::npos) line[equals] = '\t';
      std::string taken = line.substr(12);
      const std::size_t end = taken.find_last_not_of(' ');
      taken.erase(end == std::string::npos ? 0 : end + 1);
      out.lines.push_back(taken);
    } else if (line.compare(0, 2, "''") == 0) {
      const std::size_t start = line.find_first_not_of(' ', 2);
      out.sections.push_back(start == std::string::npos ? std::string() : line.substr(start));
      out.section_starts.push_back(static_cast<int>(out.lines.size()));
    }
  }
}

void ReferenceName(const std::string& line, std::size_t name_start, ApiLines& out) {
  const std::size_t start = BytesOfChars(line, name_start);
  if (start >= line.size()) return;
  const std::size_t lib = line.find(" Lib", start);
  if (lib == std::string::npos || lib == start) return;
  out.lines.push_back(line.substr(start, lib - start));
}

void ReferenceDeclarations(const std::string& text, ApiLines& out) {
  for (const std::string& raw : SplitLines(text)) {
    const std::string line = BlanksForTabs(raw);
    if (UpperPrefix(line, 7) != "DECLARE") continue;
    if (line.find("Declare Sub") != std::string::npos) ReferenceName(line, 12, out);
    if (line.find("Declare Function") != std::string::npos) ReferenceName(line, 17, out);
  }
}

// --- Comparing the loaders with it ---

void ExpectSameAsReference(const std::string& text) {
  ApiLines constants, expected_constants;
  LoadConstants(text, constants);
  ReferenceConstants(text, expected_constants);
  EXPECT_EQ(constants.lines, expected_constants.lines) << testing::PrintToString(text);
  EXPECT_EQ(constants.sections, expected_constants.sections) << testing::PrintToString(text);
  EXPECT_EQ(constants.section_starts, expected_constants.section_starts)
      << testing::PrintToString(text);

  ApiLines names, expected_names;
  LoadDeclarations(text, names);
  ReferenceDeclarations(text, expected_names);
  EXPECT_EQ(names.lines, expected_names.lines) << testing::PrintToString(text);
}

TEST(ApiParsersDifferentialTest, OddTextsGiveWhatLineByLineReadingGives) {
  const std::vector<std::string> texts = {
      "",
      "\r\n",
      "\n\n\r\n",
      "\r",
      "Global Const",
      "Global Const\r",      // a CR without its LF stays in the last line
      "Global Const X = 1",  // no line end at the end
      "Global Const X = 1\r\r\n",
      "Global Const X = 1\n''Lone LF\nGlobal Const Y = 2\r\n",
      "Global Const =",
      "Global Const = \t \r\n",
      "Global Const X =\t\t' comment\r\n",
      "Global Const\t\tX\t=\t\t1\t \t\r\n",
      "Global\tConst X = 1\r\n",
      "GlObAl CoNsT x = 'q' = 2\r\n",
      "Global Const X\r\n",
      "Global Const  \t  \r\n",
      "Global Const X = \"a=b\" ' c = d\r\n",
      "Global ConstX=1\r\n",
      "Global Cons\r\n",
      "''",
      "'' \t ",
      "''\tTitle\t\r\n",
      "'''Three\r\n",
      "' '\r\n",
      "Declare",
      "Declare Sub",
      "Declare Sub  Lib",
      "Declare Sub X Lib",
      "Declare Function X Lib \"k\"\r\n",
      "Declare\tSub\tX\tLib \"u\"\r\n",
      "Declare Sub \xC3\xA9t\xC3\xA9 Lib \"u\"\r\n",  // a name of two-byte characters
      "Declare Sub\xC3\xA9\xC3\xA9 Lib\r\n",
      "Declare Function \xE2\x82\xAC Lib x Declare Sub y Lib\r\n",
      "Declare Sub A Lib \"x\" Alias \"Declare Function\" Lib\r\n",
      "DeClArE Sub X Lib \"u\"\r\n",
      "declare Declare Sub X Lib\r\n",
      std::string("Global Const A = \0 ' b\r\n''\0x\r\n", 27),
      "Global Const \xFF\xFE = \xC3\r\n",
  };
  for (const std::string& text : texts) ExpectSameAsReference(text);
}

// Texts made of the pieces the rules look at, in any order.
std::string GeneratedText(std::mt19937& random) {
  static const std::vector<std::string> pieces = {
      "Global Const",
      "global const",
      "GLOBAL\tCONST",
      "Global  Const",
      "Global",
      " Const",
      "''",
      "'",
      "=",
      " ",
      "\t",
      "\t\t",
      "\r",
      "\n",
      "\r\n",
      "\r\n",
      "\r\n",
      "Declare Sub",
      "Declare Function",
      "DECLARE",
      "declare",
      " Lib",
      "Lib",
      "\tLib",
      "Library",
      "\"",
      "X",
      "WM_USER",
      "&H400",
      "\xC3\xA9",
      "\xE2\x82\xAC",
      "\xFF",
      std::string(1, '\0'),
  };
  std::uniform_int_distribution<std::size_t> count(0, 24);
  std::uniform_int_distribution<std::size_t> piece(0, pieces.size() - 1);
  std::string text;
  for (std::size_t n = count(random); n > 0; --n) text += pieces[piece(random)];
  return text;
}

TEST(ApiParsersDifferentialTest, GeneratedTextsGiveWhatLineByLineReadingGives) {
  std::mt19937 random(20240515);
  for (int i = 0; i < 20000; ++i) {
    ExpectSameAsReference(GeneratedText(random));
    if (HasFailure()) return;  // one text is enough to see what differs
  }
}

// Long constant lines: the loader looks at a line 64 bytes at a time, so
// its marks ("=", TABs, the apostrophe, CR and LF) and the text's end are
// put before, on and after each of those boundaries.
TEST(ApiParsersDifferentialTest, MarksAnywhereInLongLinesGiveWhatLineByLineReadingGives) {
  const std::vector<std::string> marks = {"=", "\t", "'", "\r\n", "\n", "\r", " "};
  std::mt19937 random(7);
  std::uniform_int_distribution<std::size_t> run(0, 150);
  std::uniform_int_distribution<std::size_t> mark(0, marks.size() - 1);
  std::uniform_int_distribution<int> lines(1, 3);
  for (int i = 0; i < 4000; ++i) {
    std::string text;
    for (int n = lines(random); n > 0; --n) {
      text += "Global Const";
      for (int k = 0; k < 3; ++k) text += std::string(run(random), 'x') + marks[mark(random)];
      text += std::string(run(random), 'y');
      if (n > 1) text += "\r\n";
    }
    ExpectSameAsReference(text);
    ExpectSameAsReference(text + "\r\n");
    if (HasFailure()) return;
  }
  // Every length of a last line without its line end, up to past two windows.
  for (std::size_t length = 0; length < 140; ++length) {
    ExpectSameAsReference("Global Const " + std::string(length, 'z') + " = 1");
    ExpectSameAsReference("Global Const A = " + std::string(length, 'z') + "\t ' r");
  }
}

}  // namespace
}  // namespace tovik
