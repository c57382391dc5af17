// Reads a golden text of tests/generators/data byte for byte.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

namespace tovik::testing {

inline std::string GoldenText(const std::string& name) {
  std::ifstream in(std::string(TOVIK_TEST_DATA) + "/" + name, std::ios::binary);
  if (!in) throw std::runtime_error("missing golden file " + name);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Joins lines, each followed by CR LF.
inline std::string CrLfLines(std::initializer_list<std::string> lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  return text;
}

}  // namespace tovik::testing
