// The revision history file on any bytes: how the window shows it, its copy
// as comment lines, and an entry added to it. The history shown is the file's
// lines each ended by CR LF, the copy comments every one of them, and a new
// entry never changes what came before it.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "generators/RevisionHistory.h"
#include "platform/Text.h"
#include "tests/fuzz/FuzzCheck.h"

using namespace tovik;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const std::string programmer = input.ConsumeRandomLengthString(64);
  const std::string changes = input.ConsumeRandomLengthString(256);
  const std::string file = input.ConsumeRemainingBytesAsString();

  const std::string shown = HistoryText(file);
  const std::vector<std::string> lines = SplitLines(file);
  FUZZ_CHECK(SplitLines(shown) == lines);
  FUZZ_CHECK(shown.empty() || shown.size() >= 2 && shown.compare(shown.size() - 2, 2, "\r\n") == 0);
  // Shown again, the history does not change.
  FUZZ_CHECK(HistoryText(shown) == shown);

  const std::string comments = HistoryAsComments(file);
  const std::vector<std::string> comment_lines = SplitLines(comments);
  FUZZ_CHECK(comment_lines.size() == lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    FUZZ_CHECK(comment_lines[i] == "' " + lines[i]);
  }

  const std::string saved = AppendRevisionEntry(shown, "09/22/94 3:07:05 pm", programmer, changes);
  FUZZ_CHECK(saved.compare(0, shown.size(), shown) == 0);
  const std::string entry = saved.substr(shown.size());
  FUZZ_CHECK(entry.rfind("09/22/94 3:07:05 pm\r\n" + programmer + "\r\n\r\n", 0) == 0);
  const std::string rule = std::string(kRevisionRule) + "\r\n";
  FUZZ_CHECK(entry.size() >= rule.size() &&
             entry.compare(entry.size() - rule.size(), rule.size(), rule) == 0);
  return 0;
}
