/*
 * Checks the text builders behind the remark header as plain string functions, without a form or
 * platform. BuildRemarkHeader is compared with a golden file and FormatCommentBlock with exact
 * blocks, so blanks at line ends and doubled carriage returns count as much as the words. The
 * wrapping rule counts characters over the whole block, prefixes and line ends included, and not
 * per line.
 */
#include "generators/RemarkHeader.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/generators/GoldenText.h"

namespace tovik {
namespace {

using testing::GoldenText;

TEST(BuildRemarkHeader, MatchesTheDocumentedExample) {
  EXPECT_EQ(
      BuildRemarkHeader("J. Smith", "09/22/94 3:07:05 p", "Adds the report printing routine."),
      GoldenText("remark_header_example.txt"));
}

TEST(BuildRemarkHeader, EmptyBoxesEndTheirLinesAfterTheLabel) {
  const std::string header = BuildRemarkHeader("", "", "x");
  EXPECT_NE(header.find("\r\n'*  Programmer:  \r\n'*  Date      :  \r\n"), std::string::npos)
      << header;
}

TEST(FormatCommentBlock, WrapsTheDocumented122CharacterComment) {
  const std::string comment =
      "This routine reads the time log file and builds the weekly report for the selected "
      "project and date range, then prints it.";
  // Guards the literal: an edit that changes its length would move the wrap points away from the
  // golden file.
  ASSERT_EQ(comment.size(), 122u);
  EXPECT_EQ(FormatCommentBlock(comment), GoldenText("comment_wrap_122.txt"));
}

TEST(FormatCommentBlock, FollowsTheBlockFormat) {
  const std::string a66(66, 'a');
  const std::string a67(67, 'a');
  struct Case {
    const char* name;
    std::string comment;
    std::string block;
  };
  // A blank breaks the line when more than 70 characters of the block come before it. The prefix
  // takes 4, so after 66 letters the count is 70 and the line goes on, while after 67 it is 71 and
  // the line ends. A typed line break keeps its carriage return ahead of the added line end, which
  // gives \r\r\n.
  const Case cases[] = {
      {"empty", "", "'*  "},
      {"67 characters stay on one line", a66 + " b", "'*  " + a66 + " b"},
      {"blank at the 67th character does not break", a66 + " bbbbb c",
       "'*  " + a66 + " bbbbb \r\n'*  c"},
      {"blank at the 68th character breaks", a67 + " b", "'*  " + a67 + " \r\n'*  b"},
      {"no blank is never wrapped", std::string(300, 'x'), "'*  " + std::string(300, 'x')},
      {"four lines", "a\r\nb\r\nc\r\nd", "'*  a\r\r\n'*  b\r\r\n'*  c\r\r\n'*  d"},
      {"trailing line break leaves the prefix alone", "abc\r\n", "'*  abc\r\r\n'*  "},
      {"apostrophe starts a line", "don't", "'*  don\r\n't"},
      {"lone trailing carriage return is dropped", "abc\r", "'*  abc"},
      // The prefix put in for a line break is part of the text, so past the
      // limit its own first blank breaks the line.
      {"line after a long line breaks at its first blank", std::string(80, 'x') + "\r\nhello world",
       "'*  " + std::string(80, 'x') + "\r\r\n'* \r\n'*   hello world"},
      {"text is copied as typed", "a \"b\" <c>", "'*  a \"b\" <c>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FormatCommentBlock(c.comment), c.block);
  }
}

TEST(FormatCommentBlock, LaterLinesBreakAfterEvery70CharactersOfTheBlock) {
  // Words of 9 letters and a blank: the block passes 70, 140, 210 characters
  // and breaks at the first blank after each.
  std::string comment;
  for (int i = 0; i < 20; ++i) comment += "wordword" + std::to_string(i % 10) + " ";
  // Without a last blank the comment is 199 characters. The block breaks at 74 and 150 and ends at
  // 215, past 210 but with no blank left to break at.
  comment.pop_back();
  const std::string block = FormatCommentBlock(comment);
  std::size_t line_start = 0;
  std::size_t block_length = 0;
  int lines = 0;
  for (std::size_t end; (end = block.find("\r\n", line_start)) != std::string::npos;) {
    const std::string line = block.substr(line_start, end - line_start);
    ++lines;
    block_length = end;
    SCOPED_TRACE(line);
    EXPECT_EQ(line.substr(0, 4), "'*  ");
    EXPECT_EQ(line.back(), ' ');
    // The break came at the first blank once the block had passed lines * 70.
    EXPECT_GT(block_length, static_cast<std::size_t>(lines) * 70);
    // At worst 70 characters stand before one blank, the next comes 10 later, and that blank stays
    // on the line: 70 + 10 + 1 = 81.
    EXPECT_LE(block_length, static_cast<std::size_t>(lines) * 70 + 11);
    line_start = end + 2;
  }
  EXPECT_GE(lines, 2);
}

}  // namespace
}  // namespace tovik
