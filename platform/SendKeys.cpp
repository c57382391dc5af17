/*
 * Turns keystroke text into a list of key-down and key-up events by recursive descent, and escapes
 * plain text for that same parser. ParseSendKeys runs one short-lived Parser: ParseSequence
 * collects modifiers and calls itself for groups, ParseAtom and ParseBraces reduce the next piece
 * of text to an Atom, and TypeCharacter chooses between a layout key and Unicode input. They share
 * the read position, the modifier counts and the event list. An error at any depth ends the whole
 * parse with nullopt, and the events gathered so far are dropped.
 */
#include "platform/SendKeys.h"

#include <array>
#include <cctype>
#include <string_view>

namespace tovik {

namespace {

struct NamedKey {
  std::string_view name;  // upper case
  std::uint16_t key;
};

// Names must be in upper case, since LookUpKeyName compares them with the upper-cased request. A
// one-character name would never be found, because ParseBraces takes a single character as itself
// first.
constexpr std::array kNamedKeys = {
    NamedKey{"BACKSPACE", vk::kBack},
    NamedKey{"BS", vk::kBack},
    NamedKey{"BKSP", vk::kBack},
    NamedKey{"BREAK", vk::kCancel},
    NamedKey{"CAPSLOCK", vk::kCapital},
    NamedKey{"DELETE", vk::kDelete},
    NamedKey{"DEL", vk::kDelete},
    NamedKey{"DOWN", vk::kDown},
    NamedKey{"END", vk::kEnd},
    NamedKey{"ENTER", vk::kReturn},
    NamedKey{"ESC", vk::kEscape},
    NamedKey{"ESCAPE", vk::kEscape},
    NamedKey{"HELP", vk::kHelp},
    NamedKey{"HOME", vk::kHome},
    NamedKey{"INSERT", vk::kInsert},
    NamedKey{"INS", vk::kInsert},
    NamedKey{"LEFT", vk::kLeft},
    NamedKey{"NUMLOCK", vk::kNumLock},
    NamedKey{"PGDN", vk::kNext},
    NamedKey{"PGUP", vk::kPrior},
    NamedKey{"PRTSC", vk::kSnapshot},
    NamedKey{"RIGHT", vk::kRight},
    NamedKey{"SCROLLLOCK", vk::kScroll},
    NamedKey{"TAB", vk::kTab},
    NamedKey{"UP", vk::kUp},
    NamedKey{"ADD", vk::kAdd},
    NamedKey{"SUBTRACT", vk::kSubtract},
    NamedKey{"MULTIPLY", vk::kMultiply},
    NamedKey{"DIVIDE", vk::kDivide},
};

// Tries the table, then reads "F" with one or two digits as a number: "f12" gives 12 and the code
// kF1 + 11 = 0x7B. "F0", "F01", "F17" and "FX" give nullopt.
std::optional<std::uint16_t> LookUpKeyName(std::string_view name) {
  std::string upper;
  for (char c : name) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const NamedKey& named : kNamedKeys) {
    if (named.name == upper) return named.key;
  }
  // F1 .. F16
  if (upper.size() >= 2 && upper.size() <= 3 && upper[0] == 'F' && upper[1] != '0') {
    int number = 0;
    for (std::size_t i = 1; i < upper.size(); ++i) {
      if (!std::isdigit(static_cast<unsigned char>(upper[i]))) return std::nullopt;
      number = number * 10 + (upper[i] - '0');
    }
    if (number >= 1 && number <= 16) return static_cast<std::uint16_t>(vk::kF1 + number - 1);
  }
  return std::nullopt;
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF, no NUL.
std::optional<char32_t> DecodeUtf8(std::string_view text, std::size_t& pos) {
  // pos must lie inside text and moves only on success. The bytes E2 82 AC build up 0x02, 0x82 and
  // then 0x20AC, and pos advances by 3.
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(pos);
  int length = 0;
  char32_t value = 0;
  if (lead < 0x80) {
    length = 1;
    value = lead;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2;
    value = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    value = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    value = lead & 0x07;
  } else {
    return std::nullopt;
  }
  if (pos + length > text.size()) return std::nullopt;
  for (int i = 1; i < length; ++i) {
    const unsigned char next = byte(pos + i);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    value = (value << 6) | (next & 0x3F);
  }
  // Indexed by length: the smallest value that needs that many bytes. C0 AF decodes to 0x2F, which
  // is below 0x80, so it is rejected as overlong.
  constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
  if (value < kMinimum[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF) ||
      value == 0) {
    return std::nullopt;
  }
  pos += length;
  return value;
}

bool IsModifier(char c) {
  return c == '+' || c == '^' || c == '%';
}

// Anything but "+" and "^" comes out as Alt, so the character must have passed IsModifier first.
std::uint16_t ModifierKey(char c) {
  return c == '+' ? vk::kShift : c == '^' ? vk::kControl : vk::kMenu;
}

// What one atom of the notation types, possibly several times.
struct Atom {
  bool named = false;  // a named key (`key`), else a character
  std::uint16_t key = 0;
  char32_t character = 0;
  // Can be 0: "{a 0}" is valid and types nothing.
  int count = 1;
};

class Parser {
 public:
  Parser(std::string_view text, const KeyLayout& layout) : text_(text), layout_(layout) {}

  std::optional<std::vector<KeyEvent>> Run() {
    if (!ParseSequence(/*in_group=*/false)) return std::nullopt;
    return std::move(events_);
  }

 private:
  // Parses up to the end of the text, or up to and including the ")" that
  // closes the group when in_group.
  bool ParseSequence(bool in_group) {
    while (pos_ < text_.size()) {
      if (text_[pos_] == ')') {
        if (!in_group) return false;
        ++pos_;
        return true;
      }
      std::vector<std::uint16_t> modifiers;
      while (pos_ < text_.size() && IsModifier(text_[pos_])) {
        modifiers.push_back(ModifierKey(text_[pos_]));
        ++pos_;
      }
      // Modifiers need something to act on, so "a+" and "(+)" are both errors. The check also
      // guarantees that ParseAtom below has a character to read.
      if (pos_ == text_.size() || (!modifiers.empty() && text_[pos_] == ')')) return false;
      if (text_[pos_] == '(') {
        ++pos_;
        // The modifiers stay down across the nested call, which is how they reach every key of the
        // group: "+(ab)" gives Shift down, A down and up, B down and up, Shift up.
        for (std::uint16_t m : modifiers) Press(m);
        if (!ParseSequence(/*in_group=*/true)) return false;
        for (auto m = modifiers.rbegin(); m != modifiers.rend(); ++m) Release(*m);
        continue;
      }
      const std::optional<Atom> atom = ParseAtom();
      if (!atom) return false;
      for (std::uint16_t m : modifiers) Press(m);
      for (int i = 0; i < atom->count; ++i) {
        if (atom->named) {
          Tap(atom->key);
        } else {
          TypeCharacter(atom->character);
        }
      }
      for (auto m = modifiers.rbegin(); m != modifiers.rend(); ++m) Release(*m);
    }
    // Running out of text is a success only at the top level; inside a group the closing ")" is
    // still owed.
    return !in_group;
  }

  std::optional<Atom> ParseAtom() {
    const char c = text_[pos_];
    if (c == '{') return ParseBraces();
    if (c == '}') return std::nullopt;
    if (c == '~') {
      ++pos_;
      return Atom{.named = true, .key = vk::kReturn};
    }
    if (c == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') {
      pos_ += 2;
      return Atom{.named = true, .key = vk::kReturn};
    }
    const std::optional<char32_t> character = DecodeUtf8(text_, pos_);
    if (!character) return std::nullopt;
    return Atom{.character = *character};
  }

  // "{Name}", "{Name n}", "{c}", "{c n}"; pos_ is at the "{".
  std::optional<Atom> ParseBraces() {
    const std::size_t start = pos_ + 1;
    if (start >= text_.size()) return std::nullopt;
    // In "{}}" and "{} n}" the first "}" is the character itself.
    const std::size_t close = text_.find('}', text_[start] == '}' ? start + 1 : start);
    if (close == std::string_view::npos) return std::nullopt;
    std::string_view content = text_.substr(start, close - start);
    pos_ = close + 1;

    Atom atom;
    const std::size_t space = content.rfind(' ');
    // A count needs something on both sides of the last space. In "{ }" the space is at 0 and
    // remains the character itself, while in "{  3}" the last space is at 1, leaving one space to
    // be typed 3 times.
    if (space != std::string_view::npos && space > 0 && space + 1 < content.size()) {
      const std::string_view digits = content.substr(space + 1);
      // Five digits reach at most 99999, so the sum below cannot overflow before the limit is
      // checked. A longer number stays part of the name, which then matches no key.
      bool all_digits = digits.size() <= 5;
      for (char d : digits) all_digits = all_digits && std::isdigit(static_cast<unsigned char>(d));
      if (all_digits) {
        int count = 0;
        for (char d : digits) count = count * 10 + (d - '0');
        if (count > kMaxSendKeysRepeat) return std::nullopt;
        atom.count = count;
        content = content.substr(0, space);
      }
    }
    if (content.empty()) return std::nullopt;

    // The single-character reading goes first, so "{F}" is the letter and "{F1}" the key. It holds
    // only if decoding uses up the whole content: for "Tab" it stops with at = 1, and the name
    // lookup follows.
    std::size_t at = 0;
    const std::optional<char32_t> single = DecodeUtf8(content, at);
    if (single && at == content.size()) {
      atom.character = *single;
      return atom;
    }
    const std::optional<std::uint16_t> key = LookUpKeyName(content);
    if (!key) return std::nullopt;
    atom.named = true;
    atom.key = *key;
    return atom;
  }

  // A character under a modifier is a key of the layout ("%F" is Alt with the
  // F key, which menus need); any other character is literal text and goes as
  // Unicode input, which neither Caps Lock nor a dead key can change. Tab,
  // Enter, Backspace and Esc are keys in either case.
  void TypeCharacter(char32_t character) {
    switch (character) {
      case '\r':
      case '\n':
        Tap(vk::kReturn);
        return;
      case '\t':
        Tap(vk::kTab);
        return;
      case '\b':
        Tap(vk::kBack);
        return;
      case 0x1B:
        Tap(vk::kEscape);
        return;
      default:
        break;
    }
    const bool modified = held_[0] + held_[1] + held_[2] > 0;
    if (modified) {
      // With an empty layout function, or a character the layout lacks, control falls through to
      // Unicode input while the modifiers are still down.
      if (const std::optional<CharKey> key = layout_ ? layout_(character) : std::nullopt) {
        // In "%F" this sends Shift down; in "+F" Shift is already held, so Press and Release only
        // change the count and add no event.
        if (key->shift) Press(vk::kShift);
        Tap(key->key);
        if (key->shift) Release(vk::kShift);
        return;
      }
    }
    // One Unicode event pair per UTF-16 unit.
    if (character >= 0x10000) {
      // For U+1F600 the offset is 0xF600, which gives the pair 0xD800 + 0x3D = 0xD83D and 0xDC00 +
      // 0x200 = 0xDE00.
      const char32_t offset = character - 0x10000;
      TapUnicode(static_cast<std::uint16_t>(0xD800 + (offset >> 10)));
      TapUnicode(static_cast<std::uint16_t>(0xDC00 + (offset & 0x3FF)));
    } else {
      TapUnicode(static_cast<std::uint16_t>(character));
    }
  }

  int& HeldCount(std::uint16_t modifier) {
    return held_[modifier == vk::kShift ? 0 : modifier == vk::kControl ? 1 : 2];
  }

  // Modifiers are counted so that one held for a group is not pressed again
  // (or released early) by a key inside the group.
  void Press(std::uint16_t modifier) {
    if (HeldCount(modifier)++ == 0) events_.push_back({modifier, true, false});
  }

  // Must be paired with an earlier Press of the same modifier. The key goes up only when its last
  // hold ends: in "+(+ab)" the count drops from 2 to 1 after a, so Shift is still down for b.
  void Release(std::uint16_t modifier) {
    if (--HeldCount(modifier) == 0) events_.push_back({modifier, false, false});
  }

  void Tap(std::uint16_t key) {
    events_.push_back({key, true, false});
    events_.push_back({key, false, false});
  }

  void TapUnicode(std::uint16_t unit) {
    events_.push_back({unit, true, true});
    events_.push_back({unit, false, true});
  }

  std::string_view text_;
  const KeyLayout& layout_;
  std::size_t pos_ = 0;
  std::array<int, 3> held_{};
  std::vector<KeyEvent> events_;
};

}  // namespace

// Windows key codes for letters and digits equal the ASCII codes of the capital letter and the
// digit, so 'f' and 'F' share key 'F' and differ only in Shift. Other characters go through the
// table.
std::optional<CharKey> UsKeyLayout(char32_t character) {
  if (character >= 'a' && character <= 'z') {
    return CharKey{static_cast<std::uint16_t>('A' + (character - 'a')), false};
  }
  if (character >= 'A' && character <= 'Z')
    return CharKey{static_cast<std::uint16_t>(character), true};
  if (character >= '0' && character <= '9') {
    return CharKey{static_cast<std::uint16_t>(character), false};
  }
  struct Entry {
    char32_t character;
    std::uint16_t key;
    bool shift;
  };
  static constexpr Entry kTable[] = {
      {' ', vk::kSpace, false},
      {'\t', vk::kTab, false},
      {'\b', vk::kBack, false},
      {0x1B, vk::kEscape, false},
      {')', '0', true},
      {'!', '1', true},
      {'@', '2', true},
      {'#', '3', true},
      {'$', '4', true},
      {'%', '5', true},
      {'^', '6', true},
      {'&', '7', true},
      {'*', '8', true},
      {'(', '9', true},
      {';', vk::kOem1, false},
      {':', vk::kOem1, true},
      {'=', vk::kOemPlus, false},
      {'+', vk::kOemPlus, true},
      {',', vk::kOemComma, false},
      {'<', vk::kOemComma, true},
      {'-', vk::kOemMinus, false},
      {'_', vk::kOemMinus, true},
      {'.', vk::kOemPeriod, false},
      {'>', vk::kOemPeriod, true},
      {'/', vk::kOem2, false},
      {'?', vk::kOem2, true},
      {'`', vk::kOem3, false},
      {'~', vk::kOem3, true},
      {'[', vk::kOem4, false},
      {'{', vk::kOem4, true},
      {'\\', vk::kOem5, false},
      {'|', vk::kOem5, true},
      {']', vk::kOem6, false},
      {'}', vk::kOem6, true},
      {'\'', vk::kOem7, false},
      {'"', vk::kOem7, true},
  };
  for (const Entry& entry : kTable) {
    if (entry.character == character) return CharKey{entry.key, entry.shift};
  }
  return std::nullopt;
}

std::optional<std::vector<KeyEvent>> ParseSendKeys(const std::string& text,
                                                   const KeyLayout& layout) {
  return Parser(text, layout).Run();
}

// Turns "50%" into "50{%}" and "}" into "{}}", a form ParseBraces accepts. Going byte by byte is
// enough, because the bytes of a multi-byte UTF-8 character are all 0x80 or above and cannot equal
// one of these ASCII characters.
std::string EscapeSendKeys(const std::string& text) {
  static constexpr std::string_view kSpecial = "%+^~(){}[]";
  std::string escaped;
  escaped.reserve(text.size());
  for (char c : text) {
    if (kSpecial.find(c) != std::string_view::npos) {
      escaped += '{';
      escaped += c;
      escaped += '}';
    } else {
      escaped += c;
    }
  }
  return escaped;
}

}  // namespace tovik
