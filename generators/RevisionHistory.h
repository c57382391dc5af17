// The revision history file "Revision.Hst": entries of date and time,
// programmer, an empty line, the changes and a rule of 32 hyphens.
#pragma once

#include <string>

namespace tovik {

// Opened by its bare name, so it lives in the current directory.
inline constexpr const char* kRevisionHistoryFile = "Revision.Hst";
inline constexpr const char* kRevisionRule = "--------------------------------";

// The history as the window shows it: every line of the file followed by CR LF.
std::string HistoryText(const std::string& file_text);

// The new file text: the history as given, joined as it is, then the entry.
std::string AppendRevisionEntry(const std::string& history, const std::string& date_time,
                                const std::string& programmer, const std::string& changes);

// Every line of the file as a comment: "' ", the line, CR LF.
std::string HistoryAsComments(const std::string& file_text);

}  // namespace tovik
