#include "generators/RemarkHeader.h"

#include <cstddef>

#include "platform/Text.h"

namespace tovik {

namespace {

constexpr std::size_t kWrapWidth = 70;

}  // namespace

std::string FormatCommentBlock(const std::string& comment) {
  // Each typed line break becomes a carriage return and the prefix; the line
  // feed goes, the carriage return stays.
  std::string text;
  for (std::size_t i = 0; i < comment.size(); ++i) {
    if (comment[i] == '\r' && i + 1 < comment.size() && comment[i + 1] == '\n') {
      text += '\r';
      text += kCommentPrefix;
      ++i;
    } else {
      text += comment[i];
    }
  }
  if (!text.empty() && text.back() == '\n') text.pop_back();
  if (!text.empty() && text.back() == '\r') text.pop_back();

  // The limit counts the whole block built so far, line ends and prefixes
  // included, and only a break at a blank raises it.
  std::string block = kCommentPrefix;
  std::size_t block_chars = CharCount(block);
  std::size_t limit = kWrapWidth;
  auto append = [&block, &block_chars](std::string_view piece) {
    block += piece;
    block_chars += CharCount(piece);
  };
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = BytesOfChars(std::string_view(text).substr(i), 1);
    const std::string_view c(text.data() + i, length);
    i += length;
    if (c == "'") append("\r\n");
    if (block_chars > limit && c == " ") {
      append(" \r\n");
      append(kCommentPrefix);
      limit += kWrapWidth;
    } else {
      append(c);
    }
  }
  return block;
}

std::string BuildRemarkHeader(const std::string& programmer, const std::string& date_time,
                              const std::string& comment) {
  std::string header = "'" + std::string(78, '*') + "\r\n";
  header += "'*  Programmer:  " + programmer + "\r\n";
  header += "'*  Date      :  " + date_time + "\r\n";
  header += "'*  \r\n";
  header += "'*  Comments  :\r\n";
  header += FormatCommentBlock(comment) + "\r\n";
  header += "'*   \r\n";
  header += "'" + std::string(79, '*') + "\r\n";
  return header;
}

}  // namespace tovik
