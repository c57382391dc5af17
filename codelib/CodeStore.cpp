#include "codelib/CodeStore.h"

#include <cstddef>
#include <cstdio>

#include "platform/Files.h"
#include "platform/Text.h"

namespace tovik {

namespace {

// One field starting at `at`; `at` is left after the comma that ends it, or at the end.
std::string ReadField(const std::string& line, std::size_t& at) {
  while (at < line.size() && line[at] == ' ') ++at;
  std::string field;
  const bool quoted = at < line.size() && line[at] == '"';
  if (quoted) {
    const std::size_t close = line.find('"', at + 1);
    const std::size_t end = close == std::string::npos ? line.size() : close;
    field = line.substr(at + 1, end - at - 1);
    at = end;
  }
  const std::size_t comma = line.find(',', at);
  const std::size_t end = comma == std::string::npos ? line.size() : comma;
  if (!quoted) {
    field = Trim(line.substr(at, end - at));
    // A hand-edited record may hold a double quote in a bare field. Written
    // back between quotes it would cut the field there; as an apostrophe the
    // rest survives the next rewrite.
    for (char& c : field) {
      if (c == '"') c = '\'';
    }
  }
  at = comma == std::string::npos ? line.size() : comma + 1;
  return field;
}

}  // namespace

std::vector<CodeEntry> ParseCodeIndex(const std::string& text) {
  std::vector<CodeEntry> entries;
  for (const std::string& line : SplitLines(text)) {
    if (line.empty()) continue;
    std::size_t at = 0;
    CodeEntry entry;
    entry.file = ReadField(line, at);
    entry.description = ReadField(line, at);
    entries.push_back(std::move(entry));
  }
  return entries;
}

std::string FormatCodeIndex(const std::vector<CodeEntry>& entries) {
  std::string text;
  for (const CodeEntry& entry : entries) {
    text += "\"" + entry.file + "\",\"" + entry.description + "\"\r\n";
  }
  return text;
}

std::string CodeDataFileName(int number) {
  char name[32];
  std::snprintf(name, sizeof name, "%08d.DAT", number);
  return name;
}

std::string CodePieceText(const std::string& file_text) {
  std::string text;
  for (const std::string& line : SplitLines(file_text)) text += line + "\r\n";
  return text;
}

std::optional<std::vector<CodeEntry>> ReadCodeIndex(Platform& platform,
                                                    const std::string& directory) {
  const std::string path = directory + kCodeIndexFile;
  const std::optional<std::string> text = platform.ReadTextFile(path);
  if (text) return ParseCodeIndex(*text);
  // Only a library that was never saved to is empty; an index that is there
  // but cannot be read holds pieces that must not be lost.
  if (!platform.FileExists(path)) return std::vector<CodeEntry>{};
  return std::nullopt;
}

CodeSaveResult SaveCodePiece(Platform& platform, const std::string& directory,
                             const std::string& description, const std::string& code,
                             std::vector<CodeEntry>& entries) {
  std::optional<std::vector<CodeEntry>> index = ReadCodeIndex(platform, directory);
  if (!index) return CodeSaveResult::kIndexUnreadable;
  entries = std::move(*index);
  if (static_cast<int>(entries.size()) >= kMaxCodeEntries) return CodeSaveResult::kLibraryFull;
  if (!platform.FitsCodePage(description) || !platform.FitsCodePage(code)) {
    return CodeSaveResult::kNotRepresentable;
  }
  // The new piece's file is numbered by its place in the index; when a hand
  // edit left that name to another record, the next name no record holds is
  // taken, so no listed piece is written over.
  int number = static_cast<int>(entries.size()) + 2;
  const auto listed = [&](const std::string& name) {
    for (const CodeEntry& entry : entries) {
      if (LowerCase(entry.file) == LowerCase(name)) return true;
    }
    return false;
  };
  while (listed(CodeDataFileName(number))) ++number;
  std::vector<CodeEntry> saved = entries;
  saved.push_back({CodeDataFileName(number), description});
  if (!SaveFileWhole(platform, directory + saved.back().file, code + "\r\n")) {
    return CodeSaveResult::kDataWriteFailed;
  }
  if (!SaveFileWhole(platform, directory + kCodeIndexFile, FormatCodeIndex(saved))) {
    return CodeSaveResult::kIndexWriteFailed;
  }
  entries = std::move(saved);
  return CodeSaveResult::kSaved;
}

}  // namespace tovik
