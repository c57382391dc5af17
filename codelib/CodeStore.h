// The code library's files: the index "Codelog.Lst" (one record per piece:
// the data file's name and the description, each in double quotes) and one
// numbered data file per piece ("00000002.DAT" for the first), all in the
// data directory.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace tovik {

inline constexpr const char* kCodeIndexFile = "Codelog.Lst";
// Most pieces the library holds; Save refuses more.
inline constexpr int kMaxCodeEntries = 32000;
// How long the wait window of Save and of Copy piece stays up, in milliseconds.
inline constexpr int kCodeWaitPauseMs = 500;

// One row of the index.
struct CodeEntry {
  std::string file;         // data file name, "00000002.DAT"
  std::string description;  // as typed, one line without double quotes
  bool operator==(const CodeEntry&) const = default;
};

// What the library's windows share: `CodeEntries` as the last Save or
// Retrieve read them (their count is `CodeEntryCount`), the folder they were
// read from, and `ApiMode` ("Constants" or "Decs") for the API browser.
struct CodeLibraryState {
  std::string directory;
  std::vector<CodeEntry> entries;
  std::string api_mode = "Constants";
};

// The records of an index text. A quoted field is the text up to the next
// double quote (what follows it up to the comma or line end is skipped); an
// unquoted one runs to the comma, without surrounding blanks. Empty lines
// hold no record.
std::vector<CodeEntry> ParseCodeIndex(const std::string& text);
// The index text of the entries: one line each, both fields quoted.
std::string FormatCodeIndex(const std::vector<CodeEntry>& entries);
// "00000002.DAT" for 2: eight digits, zero-padded, then ".DAT".
std::string CodeDataFileName(int number);
// A data file's text as the library hands it out: every line followed by CR LF.
std::string CodePieceText(const std::string& file_text);

// The index in `directory` (ending in a backslash): its entries, none when
// the file does not exist yet, nullopt when it exists but cannot be read.
std::optional<std::vector<CodeEntry>> ReadCodeIndex(Platform& platform,
                                                    const std::string& directory);

// What SaveCodePiece did.
enum class CodeSaveResult {
  kSaved,
  kIndexUnreadable,   // the index exists but cannot be read: nothing written
  kLibraryFull,       // kMaxCodeEntries reached: nothing written
  kNotRepresentable,  // the code or description has characters the code page lacks
  kDataWriteFailed,   // the data file could not be written: the index is unchanged
  kIndexWriteFailed,  // the index could not be rewritten: it is unchanged
};

// Saves a piece as the next entry: the data file first, then the index, each
// written whole through a temporary file. `entries` receives the index as it
// stands afterwards (as read when the save failed; untouched when the index
// could not be read).
CodeSaveResult SaveCodePiece(Platform& platform, const std::string& directory,
                             const std::string& description, const std::string& code,
                             std::vector<CodeEntry>& entries);

}  // namespace tovik
