// The remark header: a block of Visual Basic comment lines naming the
// programmer, the date and time and a free comment.
#pragma once

#include <string>

namespace tovik {

inline constexpr const char* kCommentPrefix = "'*  ";

// The comment lines of a header: the comment wrapped after every 70
// characters of the block at a blank, each typed line break and each
// apostrophe starting a new line. Not ended by CR LF.
std::string FormatCommentBlock(const std::string& comment);

// The whole header, every line ended by CR LF. The programmer and date
// lines are copied unchanged.
std::string BuildRemarkHeader(const std::string& programmer, const std::string& date_time,
                              const std::string& comment);

}  // namespace tovik
