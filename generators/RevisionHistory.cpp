#include "generators/RevisionHistory.h"

#include "platform/Text.h"

namespace tovik {

std::string HistoryText(const std::string& file_text) {
  std::string text;
  for (const auto& line : SplitLines(file_text)) text += line + "\r\n";
  return text;
}

std::string AppendRevisionEntry(const std::string& history, const std::string& date_time,
                                const std::string& programmer, const std::string& changes) {
  // A history edited by hand may lack its last line end: the entry still
  // starts on a line of its own.
  const bool open_line = !history.empty() && history.back() != '\n';
  return history + (open_line ? "\r\n" : "") + date_time + "\r\n" + programmer + "\r\n\r\n" +
         changes + "\r\n" + kRevisionRule + "\r\n";
}

std::string HistoryAsComments(const std::string& file_text) {
  std::string comments;
  for (const auto& line : SplitLines(file_text)) comments += "' " + line + "\r\n";
  return comments;
}

}  // namespace tovik
