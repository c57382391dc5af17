// The send-keys notation: the one parser that turns a keystroke text such as
// "%FS", "{Tab 3}" or "+(ab)" into key presses, and the escape that makes any
// text arrive exactly as written.
//
// Notation:
// - "+" Shift, "^" Ctrl, "%" Alt apply to the next key, or to every key of a
//   following "(...)" group; they may be combined ("+^a").
// - "~", the character of code 13 and "{Enter}" are the Enter key; a CR LF
//   pair is one Enter, and so is a lone LF. A tab character is the Tab key.
// - "{Name}" is a named key (Tab, Enter, Esc, BS, Del, Home, End, arrows,
//   F1..F16, ...; names are case-insensitive), "{Name n}" presses it n times.
//   "{c}" is the single character c taken literally ("{%}", "{{}", "{}}"),
//   "{c n}" types it n times.
// - A character under "+", "^" or "%" is typed with its key on the keyboard
//   layout (Shift added where the layout needs it: "%F" is Alt, Shift, F), so
//   menus and shortcuts see real key presses; one without a key on the layout
//   is sent as a Unicode input event with the modifiers held.
// - Any other character is literal text, sent as a Unicode input event, so
//   that Caps Lock, dead keys and the layout cannot change it; a tab, CR, LF,
//   backspace or Esc character is its key.
// - "[" and "]" have no meaning of their own and are typed as they are; a
//   "}" or ")" that closes nothing is an error.
// Modifiers pressed for a key or group are released right after it, so none
// is left held at the end of the sequence.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tovik {

// Windows virtual-key codes used by the notation (the values of winuser.h).
namespace vk {
constexpr std::uint16_t kCancel = 0x03;
constexpr std::uint16_t kBack = 0x08;
constexpr std::uint16_t kTab = 0x09;
constexpr std::uint16_t kReturn = 0x0D;
constexpr std::uint16_t kShift = 0x10;
constexpr std::uint16_t kControl = 0x11;
constexpr std::uint16_t kMenu = 0x12;  // Alt
constexpr std::uint16_t kCapital = 0x14;
constexpr std::uint16_t kEscape = 0x1B;
constexpr std::uint16_t kSpace = 0x20;
constexpr std::uint16_t kPrior = 0x21;
constexpr std::uint16_t kNext = 0x22;
constexpr std::uint16_t kEnd = 0x23;
constexpr std::uint16_t kHome = 0x24;
constexpr std::uint16_t kLeft = 0x25;
constexpr std::uint16_t kUp = 0x26;
constexpr std::uint16_t kRight = 0x27;
constexpr std::uint16_t kDown = 0x28;
constexpr std::uint16_t kSnapshot = 0x2C;
constexpr std::uint16_t kInsert = 0x2D;
constexpr std::uint16_t kDelete = 0x2E;
constexpr std::uint16_t kHelp = 0x2F;
constexpr std::uint16_t kMultiply = 0x6A;
constexpr std::uint16_t kAdd = 0x6B;
constexpr std::uint16_t kSubtract = 0x6D;
constexpr std::uint16_t kDivide = 0x6F;
constexpr std::uint16_t kF1 = 0x70;
constexpr std::uint16_t kF16 = 0x7F;
// Never produced by the notation: the platform sends it last as a marker.
constexpr std::uint16_t kF24 = 0x87;
constexpr std::uint16_t kNumLock = 0x90;
constexpr std::uint16_t kScroll = 0x91;
constexpr std::uint16_t kOem1 = 0xBA;       // ; :
constexpr std::uint16_t kOemPlus = 0xBB;    // = +
constexpr std::uint16_t kOemComma = 0xBC;   // , <
constexpr std::uint16_t kOemMinus = 0xBD;   // - _
constexpr std::uint16_t kOemPeriod = 0xBE;  // . >
constexpr std::uint16_t kOem2 = 0xBF;       // / ?
constexpr std::uint16_t kOem3 = 0xC0;       // ` ~
constexpr std::uint16_t kOem4 = 0xDB;       // [ {
constexpr std::uint16_t kOem5 = 0xDC;       // \ |
constexpr std::uint16_t kOem6 = 0xDD;       // ] }
constexpr std::uint16_t kOem7 = 0xDE;       // ' "
}  // namespace vk

// One key going down or up. With `unicode`, `code` is a UTF-16 unit sent as a
// Unicode input event instead of a virtual-key code.
struct KeyEvent {
  std::uint16_t code = 0;
  bool down = true;
  bool unicode = false;

  friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

// How a character is typed on a keyboard layout: its key and whether Shift is held.
struct CharKey {
  std::uint16_t key = 0;
  bool shift = false;
};

// Maps a character to its key, or nullopt when the layout has no key for it.
// Consulted only for characters typed under a modifier.
using KeyLayout = std::function<std::optional<CharKey>(char32_t)>;

// The US keyboard layout for printable ASCII, space, tab, backspace and Esc.
std::optional<CharKey> UsKeyLayout(char32_t character);

// The key presses of a keystroke text; nullopt when the text is malformed
// (unterminated "{" or "(", unknown brace name, a modifier with nothing to
// apply to, a ")" or "}" that closes nothing, a repeat count above
// kMaxSendKeysRepeat, invalid UTF-8, a NUL character).
std::optional<std::vector<KeyEvent>> ParseSendKeys(const std::string& text,
                                                   const KeyLayout& layout = UsKeyLayout);

constexpr int kMaxSendKeysRepeat = 10000;

// The text with every character that the notation treats specially
// ("%", "+", "^", "~", "(", ")", "{", "}", "[", "]") put in braces ("{%}"), so
// that it is typed exactly as written.
std::string EscapeSendKeys(const std::string& text);

}  // namespace tovik
