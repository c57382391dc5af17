/*
 * Builds the text of the LHA command lines; nothing is started here. Both builders join the target
 * path and the archive name with no separator, so the target path has to end in a backslash
 * already.
 */
#include "backup/ArchiveCommands.h"

namespace tovik {

std::string QuoteArgument(const std::string& argument) {
  if (!argument.empty() && argument.find_first_of(" \t\"") == std::string::npos) return argument;
  std::string quoted = "\"";
  std::size_t backslashes = 0;
  for (const char c : argument) {
    if (c == '\\') {
      // Backslashes are held back until the next character shows whether they stand before a
      // quote.
      ++backslashes;
      continue;
    }
    if (c == '"') {
      quoted.append(backslashes * 2 + 1, '\\');
    } else {
      quoted.append(backslashes, '\\');
    }
    backslashes = 0;
    quoted += c;
  }
  // The run at the end is doubled so that it cannot escape the closing quote.
  quoted.append(backslashes * 2, '\\');
  quoted += '"';
  return quoted;
}

std::string ArchiveAddCommand(const std::string& target_path, const std::string& archive_name,
                              const std::string& source_path) {
  return "LHA a " + QuoteArgument(target_path + archive_name) + " " + QuoteArgument(source_path);
}

std::string ArchiveSelfExtractCommand(const std::string& target_path,
                                      const std::string& archive_name) {
  return "LHA s " + QuoteArgument(target_path + archive_name);
}

}  // namespace tovik
