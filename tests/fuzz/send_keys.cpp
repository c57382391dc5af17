// The send-keys parser on any text, and the escaper's output typed back
// through it.
// - Any text: the parser accepts or refuses it without fault, and what it
//   accepts presses and releases keys in pairs, never releasing a key that is
//   not down and never leaving a modifier held.
// - Escaped text: every valid text without a NUL is accepted and types its
//   characters exactly (one Unicode event pair per UTF-16 unit; tab, Enter,
//   backspace and Esc as their keys); any other text is refused.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/SendKeys.h"
#include "platform/Text.h"
#include "tests/fuzz/FuzzCheck.h"

using namespace tovik;

namespace {

void CheckBalanced(const std::vector<KeyEvent>& events) {
  std::map<std::pair<bool, std::uint16_t>, int> down;
  for (const KeyEvent& event : events) {
    int& count = down[{event.unicode, event.code}];
    count += event.down ? 1 : -1;
    FUZZ_CHECK(count == 0 || count == 1);
  }
  for (const auto& [key, count] : down) FUZZ_CHECK(count == 0);
}

void Tap(std::vector<KeyEvent>& events, std::uint16_t key, bool unicode) {
  events.push_back({key, true, unicode});
  events.push_back({key, false, unicode});
}

// The keys that typing `text` literally must give, worked out from the
// characters alone; false when the text cannot be typed (invalid UTF-8, NUL).
bool LiteralKeys(const std::string& text, std::vector<KeyEvent>& events) {
  for (std::size_t i = 0; i < text.size();) {
    const Utf8Char c = Utf8CharAt(text, i);
    if (c.code_point <= 0) return false;
    i += c.length;
    switch (c.code_point) {
      case '\r':
        if (i < text.size() && text[i] == '\n') ++i;  // CR LF is one Enter
        [[fallthrough]];
      case '\n':
        Tap(events, vk::kReturn, false);
        break;
      case '\t':
        Tap(events, vk::kTab, false);
        break;
      case '\b':
        Tap(events, vk::kBack, false);
        break;
      case 0x1B:
        Tap(events, vk::kEscape, false);
        break;
      default:
        if (c.code_point >= 0x10000) {
          const int offset = c.code_point - 0x10000;
          Tap(events, static_cast<std::uint16_t>(0xD800 + (offset >> 10)), true);
          Tap(events, static_cast<std::uint16_t>(0xDC00 + (offset & 0x3FF)), true);
        } else {
          Tap(events, static_cast<std::uint16_t>(c.code_point), true);
        }
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (const auto events = ParseSendKeys(text)) CheckBalanced(*events);

  const std::string escaped = EscapeSendKeys(text);
  const auto typed = ParseSendKeys(escaped);
  std::vector<KeyEvent> expected;
  if (LiteralKeys(text, expected)) {
    FUZZ_CHECK(typed.has_value());
    FUZZ_CHECK(*typed == expected);
  } else {
    FUZZ_CHECK(!typed.has_value());
  }
  return 0;
}
