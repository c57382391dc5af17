#include "ide/VariableList.h"

#include "platform/Text.h"
#include "resources/ResourceIds.h"

namespace tovik {

namespace {

constexpr std::size_t kMaxNameChars = 120;
constexpr std::size_t kMaxTypeChars = 80;

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view SkipBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  return text;
}

std::string_view TrimTrailingBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The first `count` characters of a UTF-8 text (all of it when shorter).
std::string_view FirstChars(std::string_view text, std::size_t count) {
  return text.substr(0, BytesOfChars(text, count));
}

// Where the word `word` starts in `text` as a whole word (blanks or the
// text's ends on both sides), or npos.
std::size_t FindWord(std::string_view text, std::string_view word) {
  for (std::size_t at = text.find(word); at != std::string_view::npos;
       at = text.find(word, at + 1)) {
    const std::size_t end = at + word.size();
    const bool starts = at == 0 || IsBlank(text[at - 1]);
    const bool ends = end == text.size() || IsBlank(text[end]);
    if (starts && ends) return at;
  }
  return std::string_view::npos;
}

}  // namespace

std::optional<std::string> GlobalVariableEntry(std::string_view line) {
  if (line.find("Const") != std::string_view::npos) return std::nullopt;
  if (FirstChars(line, 3).find('\'') != std::string_view::npos) return std::nullopt;

  constexpr std::string_view kGlobal = "Global";
  const std::string_view start = SkipBlanks(line);
  if (!start.starts_with(kGlobal)) return std::nullopt;
  const std::string_view after = start.substr(kGlobal.size());
  if (after.empty() || !IsBlank(after.front())) return std::nullopt;
  const std::string_view rest = SkipBlanks(after);

  // The word is looked for in the whole rest, so a cut cannot hide it or
  // make one out of the start of a longer word.
  const std::size_t as = FindWord(rest, "As");
  if (rest.empty() || as == 0) return std::nullopt;
  const std::string_view before = as == std::string_view::npos ? rest : rest.substr(0, as);
  const std::string_view name = TrimTrailingBlanks(FirstChars(before, kMaxNameChars));
  const std::string_view type = as == std::string_view::npos
                                    ? std::string_view()
                                    : FirstChars(rest.substr(as + 2), kMaxTypeChars);
  return std::string(name) + "~" + std::string(type);
}

VariableList::VariableList(Platform& platform)
    : Form(platform, "VariableList"),
      list_(Add("SSList1", ControlKind::kListBox, {120, 120, 6180, 5970})) {
  SetTitle("Form6");
  SetIcon(TOVIK_ICON_PROGRAM);
  SetPlace({0, 0, 6420, 6210});
  list_.SetTabIndex(0);
  // The window has no button to be its Cancel: Esc in the list hides it.
  list_.on_key_press = [this](int& key_ascii) {
    if (key_ascii != key::kEscape) return;
    key_ascii = 0;
    Hide();
  };
}

}  // namespace tovik
