#include "generators/EntryRules.h"

#include <string_view>

#include "platform/Text.h"

namespace tovik {

namespace {

constexpr std::size_t kLongestWord = 254;
constexpr std::size_t kLongestMessage = 1024;

}  // namespace

bool CheckEntryText(Platform& platform, const std::string& text, EntryKind kind) {
  bool passed = true;
  // Only blanks end a word; the text after the last blank is not measured.
  std::string_view rest = text;
  for (auto blank = rest.find(' '); blank != std::string_view::npos; blank = rest.find(' ')) {
    if (CharCount(rest.substr(0, blank)) > kLongestWord) {
      platform.MessageBox(kLongWordMessage, mb::kIconStop, kEntryErrorTitle);
      passed = false;
    }
    rest.remove_prefix(blank + 1);
  }
  if (kind == EntryKind::kMessage && CharCount(text) > kLongestMessage) {
    platform.MessageBox(kLongMessageMessage, mb::kIconStop, kEntryErrorTitle);
    passed = false;
  }
  return passed;
}

}  // namespace tovik
