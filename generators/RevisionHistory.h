// The revision history file "Revision.Hst": entries of date and time,
// programmer, an empty line, the changes and a rule of 32 hyphens.
#pragma once

#include <string>

namespace tovik {

// The file's name; the revision window keeps it in the folder of the project
// last opened (see Revision::SetHistoryFolder).
inline constexpr const char* kRevisionHistoryFile = "Revision.Hst";
inline constexpr const char* kRevisionRule = "--------------------------------";

// The history as the window shows it: every line of the file followed by CR LF.
std::string HistoryText(const std::string& file_text);

// The new file text: the history as given, then the entry on a line of its
// own (a line end is added when the history's last line has none).
std::string AppendRevisionEntry(const std::string& history, const std::string& date_time,
                                const std::string& programmer, const std::string& changes);

// Every line of the file as a comment: "' ", the line, CR LF.
std::string HistoryAsComments(const std::string& file_text);

}  // namespace tovik
