// The archiver's command lines.
#pragma once

#include <string>

namespace tovik {

// The argument as CommandLineToArgvW reads it back as one argument: as it is
// when it holds no blank, tab or quote (and is not empty), otherwise quoted,
// with the backslashes before a quote, and at the end, doubled.
std::string QuoteArgument(const std::string& argument);

// "LHA a " + the archive (target path and name) + " " + the file to add.
std::string ArchiveAddCommand(const std::string& target_path, const std::string& archive_name,
                              const std::string& source_path);
// "LHA s " + the archive: makes it self-extracting.
std::string ArchiveSelfExtractCommand(const std::string& target_path,
                                      const std::string& archive_name);

}  // namespace tovik
