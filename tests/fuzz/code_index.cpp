// The code library's index and data files on any bytes. Save rewrites the
// index from what it read plus the new row, so every row read from a
// hand-edited index, a bare field with a double quote in it included, must
// come back unchanged from the rewritten text; a piece's text as handed out
// is its lines, each ended by CR LF.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "codelib/CodeStore.h"
#include "platform/Text.h"
#include "tests/fuzz/FuzzCheck.h"

using namespace tovik;

namespace {

bool HasLineEnd(const std::string& text) {
  return text.find_first_of("\r\n") != std::string::npos;
}

// A field that the index's quoting can carry: the format has no escape for a
// double quote, and a line end would start another record.
bool Quotable(const std::string& field) {
  return field.find_first_of("\"\n") == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const std::string description = input.ConsumeRandomLengthString(64);
  const std::string index = input.ConsumeRemainingBytesAsString();

  const std::vector<CodeEntry> entries = ParseCodeIndex(index);
  std::size_t records = 0;
  for (const std::string& line : SplitLines(index)) records += line.empty() ? 0 : 1;
  FUZZ_CHECK(entries.size() == records);
  // Whatever the index holds, each field read from it can be written back.
  for (const CodeEntry& entry : entries) {
    FUZZ_CHECK(Quotable(entry.file));
    FUZZ_CHECK(Quotable(entry.description));
  }

  // The rewrite of a save: the old rows, then the new one. The description
  // typed for the new row never holds a quote (the library refuses it).
  if (Quotable(description)) {
    std::vector<CodeEntry> saved = entries;
    saved.push_back({CodeDataFileName(static_cast<int>(entries.size()) + 2), description});
    const std::string written = FormatCodeIndex(saved);
    FUZZ_CHECK(ParseCodeIndex(written) == saved);
    FUZZ_CHECK(FormatCodeIndex(ParseCodeIndex(written)) == written);
  }

  // A data file's text: the same lines, each ended by CR LF, and handed out
  // again unchanged.
  const std::string piece = CodePieceText(index);
  FUZZ_CHECK(SplitLines(piece) == SplitLines(index));
  FUZZ_CHECK(piece.empty() || piece.compare(piece.size() - 2, 2, "\r\n") == 0);
  FUZZ_CHECK(CodePieceText(piece) == piece);
  FUZZ_CHECK(!HasLineEnd(index) || !piece.empty());
  return 0;
}
