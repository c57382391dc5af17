#include "platform/SendKeys.h"

#include <gtest/gtest.h>

#include <map>

namespace tovik {
namespace {

// Renders events as "+Name" (down) and "-Name" (up); Unicode events as "'a'"
// for printable ASCII and "U+00E9" otherwise, so expectations read like the
// keys a user would press.
std::string Render(const std::vector<KeyEvent>& events) {
  static const std::map<std::uint16_t, std::string> kNames = {
      {vk::kShift, "Shift"}, {vk::kControl, "Ctrl"}, {vk::kMenu, "Alt"},    {vk::kReturn, "Enter"},
      {vk::kTab, "Tab"},     {vk::kEscape, "Esc"},   {vk::kBack, "BS"},     {vk::kDelete, "Del"},
      {vk::kHome, "Home"},   {vk::kEnd, "End"},      {vk::kLeft, "Left"},   {vk::kRight, "Right"},
      {vk::kUp, "Up"},       {vk::kDown, "Down"},    {vk::kF1, "F1"},       {vk::kF16, "F16"},
      {vk::kSpace, "Space"}, {vk::kOem1, ";"},       {vk::kOem3, "`"},      {vk::kOem4, "["},
      {vk::kOem5, "\\"},     {vk::kOem6, "]"},       {vk::kOemPeriod, "."}, {vk::kNext, "PgDn"},
  };
  std::string out;
  for (const KeyEvent& event : events) {
    if (!out.empty()) out += ' ';
    out += event.down ? '+' : '-';
    if (event.unicode && event.code >= 0x20 && event.code < 0x7F) {
      out += '\'';
      out += static_cast<char>(event.code);
      out += '\'';
    } else if (event.unicode) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "U+%04X", event.code);
      out += hex;
    } else if (auto name = kNames.find(event.code); name != kNames.end()) {
      out += name->second;
    } else if ((event.code >= 'A' && event.code <= 'Z') ||
               (event.code >= '0' && event.code <= '9')) {
      out += static_cast<char>(event.code);
    } else {
      out += "vk" + std::to_string(event.code);
    }
  }
  return out;
}

std::string RenderParsed(const std::string& text) {
  const auto events = ParseSendKeys(text);
  return events ? Render(*events) : "<error>";
}

struct Case {
  const char* text;
  const char* keys;
};

TEST(SendKeysTest, ParsesTheNotationIntoKeyPresses) {
  const Case cases[] = {
      // The IDE's menu commands: Alt held over one key only, with Shift for a
      // capital; the item's letter after it is literal text.
      {"%FS", "+Alt +Shift +F -F -Shift -Alt +'S' -'S'"},
      {"%Fv%RS", "+Alt +Shift +F -F -Shift -Alt +'v' -'v' +Alt +Shift +R -R -Shift -Alt +'S' -'S'"},
      {"%Fk", "+Alt +Shift +F -F -Shift -Alt +'k' -'k'"},
      // A group holds its modifiers over every key; Shift is not pressed twice.
      {"+(ab)", "+Shift +A -A +B -B -Shift"},
      {"+(aB)c", "+Shift +A -A +B -B -Shift +'c' -'c'"},
      {"^+a", "+Ctrl +Shift +A -A -Shift -Ctrl"},
      {"%(^a)b", "+Alt +Ctrl +A -A -Ctrl -Alt +'b' -'b'"},
      {"^{%}", "+Ctrl +Shift +5 -5 -Shift -Ctrl"},
      {"()", ""},
      // Enter in its three spellings; CR LF and a lone LF are one Enter each.
      {"~", "+Enter -Enter"},
      {"\r", "+Enter -Enter"},
      {"{ENTER}", "+Enter -Enter"},
      {"a\r\nb\nc", "+'a' -'a' +Enter -Enter +'b' -'b' +Enter -Enter +'c' -'c'"},
      // Named keys are case-insensitive and may repeat.
      {"{Tab 3}", "+Tab -Tab +Tab -Tab +Tab -Tab"},
      {"+{TAB}", "+Shift +Tab -Tab -Shift"},
      {"{esc}{BS}{bksp}{Del}{Home}{End}",
       "+Esc -Esc +BS -BS +BS -BS +Del -Del +Home -Home +End -End"},
      {"{Left}{Right}{Up}{Down}{PGDN}",
       "+Left -Left +Right -Right +Up -Up +Down -Down +PgDn -PgDn"},
      {"{F1}{f16}", "+F1 -F1 +F16 -F16"},
      {"{Left 0}", ""},
      // Braced single characters are literal, also with a count.
      {"{%}", "+'%' -'%'"},
      {"{~}", "+'~' -'~'"},
      {"{{}{}}", "+'{' -'{' +'}' -'}'"},
      {"{} 2}", "+'}' -'}' +'}' -'}'"},
      {"{a 3}", "+'a' -'a' +'a' -'a' +'a' -'a'"},
      {"{ }", "+' ' -' '"},
      // Brackets have no meaning of their own; a path is literal text.
      {"[]", "+'[' -'[' +']' -']'"},
      {"c:\\X.", "+'c' -'c' +':' -':' +'\\' -'\\' +'X' -'X' +'.' -'.'"},
      // Control characters with a key of their own are that key.
      {"\t\b\x1b", "+Tab -Tab +BS -BS +Esc -Esc"},
      // Characters outside ASCII, a surrogate pair above the BMP.
      {"\xC3\xA9", "+U+00E9 -U+00E9"},
      {"%\xC3\xA9", "+Alt +U+00E9 -U+00E9 -Alt"},
      {"\xF0\x9F\x98\x80", "+U+D83D -U+D83D +U+DE00 -U+DE00"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RenderParsed(c.text), c.keys) << "text: \"" << c.text << "\"";
  }
}

TEST(SendKeysTest, RejectsMalformedText) {
  const char* cases[] = {
      "{Tab",         // unterminated brace
      "{",            //
      "{}",           // nothing in the braces
      "{Tabs}",       // unknown name
      "{F17}",        // beyond F16 (F24 is the platform's own marker)
      "{F0}",         //
      "{Tab 10001}",  // repeat count above the limit
      "{Tab 999999999999}",
      "}",             // closes nothing
      "a)",            //
      "(ab",           // unterminated group
      "+(a",           //
      "%",             // modifier with nothing to apply to
      "ab^",           //
      "+)",            //
      "\xC3",          // truncated UTF-8
      "\xC0\xAF",      // overlong
      "\xED\xA0\x80",  // surrogate
      "\xFF",          //
  };
  for (const char* text : cases) {
    EXPECT_FALSE(ParseSendKeys(text).has_value()) << "text: \"" << text << "\"";
  }
  EXPECT_FALSE(ParseSendKeys(std::string("a\0b", 3)).has_value()) << "NUL";
}

// Plays events on a simulated US keyboard and returns what a text box would
// receive; "<stuck>" when a modifier is still held at the end, "<ctrl/alt>"
// when a character was typed with Ctrl or Alt held.
std::string TypeOnUsKeyboard(const std::vector<KeyEvent>& events) {
  std::map<std::uint16_t, std::pair<char, char>> keys;  // key -> plain, shifted
  for (char32_t c = 1; c < 128; ++c) {
    if (auto key = UsKeyLayout(c)) {
      auto& slot = keys[key->key];
      (key->shift ? slot.second : slot.first) = static_cast<char>(c);
    }
  }
  keys[vk::kReturn] = {'\r', '\r'};
  bool shift = false;
  bool other = false;
  std::string typed;
  std::u16string pending;
  for (const KeyEvent& e : events) {
    if (e.unicode) {
      if (!e.down) continue;
      char32_t cp = e.code;
      if (e.code >= 0xD800 && e.code < 0xDC00) {
        pending = std::u16string(1, e.code);
        continue;
      }
      if (e.code >= 0xDC00 && e.code < 0xE000 && !pending.empty()) {
        cp = 0x10000 + ((pending[0] - 0xD800) << 10) + (e.code - 0xDC00);
        pending.clear();
      }
      if (cp < 0x80) {
        typed += static_cast<char>(cp);
      } else if (cp < 0x800) {
        typed += static_cast<char>(0xC0 | (cp >> 6));
        typed += static_cast<char>(0x80 | (cp & 0x3F));
      } else if (cp < 0x10000) {
        typed += static_cast<char>(0xE0 | (cp >> 12));
        typed += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        typed += static_cast<char>(0x80 | (cp & 0x3F));
      } else {
        typed += static_cast<char>(0xF0 | (cp >> 18));
        typed += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        typed += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        typed += static_cast<char>(0x80 | (cp & 0x3F));
      }
      continue;
    }
    if (e.code == vk::kShift) {
      shift = e.down;
    } else if (e.code == vk::kControl || e.code == vk::kMenu) {
      other = e.down;
    } else if (e.down) {
      if (other) return "<ctrl/alt>";
      const auto& slot = keys.at(e.code);
      typed += shift ? slot.second : slot.first;
    }
  }
  if (shift || other) return "<stuck>";
  return typed;
}

TEST(SendKeysTest, EscapedTextIsTypedExactlyAsWritten) {
  const char* texts[] = {
      "%+^~(){}[]",
      "C:\\Projects\\{new} (2)\\50% off+more^2~[a].mak",
      "}}{{))((",
      "Ann\xC3\xA9"
      "e 1 & 2: \"quoted\" 'x' <y> |z| `w` ?!@#$*_=-,./;",
      "\xF0\x9F\x98\x80 emoji",
  };
  for (const char* text : texts) {
    const auto events = ParseSendKeys(EscapeSendKeys(text));
    ASSERT_TRUE(events.has_value()) << EscapeSendKeys(text);
    EXPECT_EQ(TypeOnUsKeyboard(*events), text);
  }
  EXPECT_EQ(EscapeSendKeys("a%b{c}"), "a{%}b{{}c{}}");
  // Without escaping the specials change what is typed, which is why callers escape.
  EXPECT_NE(TypeOnUsKeyboard(*ParseSendKeys("50%+1")), "50%+1");
}

TEST(SendKeysTest, UsesTheGivenLayoutForModifiedCharactersOnly) {
  // A layout where "a" needs Shift and "\xC3\xA9" (U+00E9) has a key of its own.
  const KeyLayout layout = [](char32_t c) -> std::optional<CharKey> {
    if (c == U'\u00E9') return CharKey{0xE9, false};
    if (c == 'a') return CharKey{'Q', true};
    return std::nullopt;
  };
  const auto events = ParseSendKeys("a\xC3\xA9z^a%\xC3\xA9^z", layout);
  ASSERT_TRUE(events.has_value());
  EXPECT_EQ(Render(*events),
            "+'a' -'a' +U+00E9 -U+00E9 +'z' -'z' +Ctrl +Shift +Q -Q -Shift -Ctrl "
            "+Alt +vk233 -vk233 -Alt +Ctrl +'z' -'z' -Ctrl");
}

}  // namespace
}  // namespace tovik
