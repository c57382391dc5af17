/*
 * Runs CheckEntryText over a table of texts and compares both its result and the message boxes it
 * leaves on a fake platform. The table fixes two limits: a word followed by a blank passes at 254
 * characters and fails at 255, and a message passes at 1,024 characters and fails at 1,025. Titles
 * are held to the word limit but not to the length limit. A second test pins the exact wording of
 * both messages, which the table compares through constants alone.
 */
#include "generators/EntryRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fake/FakePlatform.h"

namespace tovik {
namespace {

// One row of the table. A row that passes has an empty message list, and a failing row lists one
// entry for each long word and then one for the length.
struct EntryCase {
  const char* name;
  std::string text;
  EntryKind kind;
  bool passes;
  std::vector<std::string> messages;  // shown in this order
};

// Short names for the table. A mistake in the wording itself would not show here, since both sides
// would change together; MessagesReadExactly covers that.
const std::string kWord = kLongWordMessage;
const std::string kLong = kLongMessageMessage;

std::vector<EntryCase> EntryCases() {
  return {
      {"empty text", "", EntryKind::kMessage, true, {}},
      {"254-character word before a blank",
       std::string(254, 'w') + " end",
       EntryKind::kMessage,
       true,
       {}},
      {"255-character word before a blank",
       std::string(255, 'w') + " end",
       EntryKind::kMessage,
       false,
       {kWord}},
      {"long word as a title", std::string(255, 'w') + " end", EntryKind::kTitle, false, {kWord}},
      {"long last word is never measured",
       "short " + std::string(600, 'w'),
       EntryKind::kMessage,
       true,
       {}},
      {"2,000 characters without a blank, message",
       std::string(2000, 'w'),
       EntryKind::kMessage,
       false,
       {kLong}},
      {"2,000 characters without a blank, title",
       std::string(2000, 'w'),
       EntryKind::kTitle,
       true,
       {}},
      {"exactly 1,024 characters", std::string(1024, 'a'), EntryKind::kMessage, true, {}},
      {"1,025 characters", std::string(1025, 'a'), EntryKind::kMessage, false, {kLong}},
      {"1,025 characters of short words, title",
       [] {
         // The loop stops at exactly 1,025 characters, as 205 times five is 1,025, so the substr
         // below cuts nothing. The text ends in a blank and its words have four letters.
         std::string words;
         while (words.size() < 1025) words += "word ";
         return words.substr(0, 1025);
       }(),
       EntryKind::kTitle,
       true,
       {}},
      {"two long words in a long message",
       std::string(300, 'a') + " " + std::string(300, 'b') + " " + std::string(500, 'c'),
       EntryKind::kMessage,
       false,
       {kWord, kWord, kLong}},
      {"a line break does not end a word",
       std::string(200, 'a') + "\r\n" + std::string(60, 'b') + " x",
       EntryKind::kMessage,
       false,
       {kWord}},
      {"words split by blanks stay short",
       std::string(200, 'a') + " " + std::string(200, 'b') + " x",
       EntryKind::kMessage,
       true,
       {}},
      // Limits count characters: 254 two-byte letters are 508 bytes but one short word.
      {"non-ASCII letters count as one character each",
       [] {
         std::string word;
         for (int i = 0; i < 254; ++i) word += "\xC3\xA9";
         return word + " x";
       }(),
       EntryKind::kMessage,
       true,
       {}},
  };
}

TEST(CheckEntryText, AppliesWordAndMessageRules) {
  for (const auto& c : EntryCases()) {
    SCOPED_TRACE(c.name);
    // A new platform for each row, because the boxes of earlier rows would otherwise be counted in
    // this one.
    FakePlatform platform;
    EXPECT_EQ(CheckEntryText(platform, c.text, c.kind), c.passes);
    std::vector<std::string> shown;
    for (const auto& box : platform.message_boxes()) {
      EXPECT_EQ(box.style, 16);
      EXPECT_EQ(box.title, "String Error");
      shown.push_back(box.text);
    }
    EXPECT_EQ(shown, c.messages);
  }
}

TEST(CheckEntryText, MessagesReadExactly) {
  FakePlatform platform;
  // The text has 255 + 1 + 1,000 = 1,256 characters, so it breaks both rules. The second word is
  // just as much over the word limit but has no blank after it, so it adds no third box.
  CheckEntryText(platform, std::string(255, 'x') + " " + std::string(1000, 'y'),
                 EntryKind::kMessage);
  ASSERT_EQ(platform.message_boxes().size(), 2u);
  EXPECT_EQ(platform.message_boxes()[0].text,
            "VB will will truncate this long word at the 255th character.  Try again!");
  EXPECT_EQ(platform.message_boxes()[1].text,
            "VB will only allow 1,024 characters in a message box.  Try again!");
}

}  // namespace
}  // namespace tovik
