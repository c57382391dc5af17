#include "codelib/ApiParsers.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__) && !defined(TOVIK_PORTABLE_SCAN)
#include <emmintrin.h>
#endif

#include "platform/Text.h"

namespace tovik {

namespace {

// Calls `each` with every line of the text, cut as SplitLines cuts them (CR
// LF or a lone LF ends a line; a line end at the very end starts no further
// line), but in place: a file of many thousand lines is not copied line by line.
template <typename Each>
void ForEachLine(std::string_view text, Each&& each) {
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      each(text.substr(start));
      return;
    }
    std::size_t line_end = end;
    if (line_end > start && text[line_end - 1] == '\r') --line_end;
    each(text.substr(start, line_end - start));
    start = end + 1;
  }
}

// The column rules see every TAB as a blank.
constexpr bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// Whether the line, its TABs taken as blanks and its letters a to z
// upper-cased, begins with `keyword` (upper case); `usual_spelling` is the
// same keyword as the files usually write it.
bool StartsWithKeyword(std::string_view line, std::string_view keyword,
                       std::string_view usual_spelling) {
  if (line.size() < keyword.size()) return false;
  // Most files spell the keyword one way: that line needs no letter-by-letter look.
  if (line.compare(0, usual_spelling.size(), usual_spelling) == 0) return true;
  for (std::size_t i = 0; i < keyword.size(); ++i) {
    char c = line[i] == '\t' ? ' ' : line[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != keyword[i]) return false;
  }
  return true;
}

constexpr std::string_view kConstKeyword = "GLOBAL CONST";

// Which of 64 bytes end a constant's body (LFs and apostrophes) and which
// are "=" signs: bit i stands for byte i. The bytes are copied to `copy` in
// the same steps, their TABs made blanks, so a constant is written where it
// is looked at. A line is looked at 64 bytes at a time (SSE2 compares where
// the processor has them), so finding its marks takes a few steps, not one per byte.
struct Marks {
  std::uint64_t cuts = 0;
  std::uint64_t equals = 0;
};

constexpr std::size_t kWindow = 64;

Marks CopyWithMarks(const char* bytes, char* copy) {
  Marks marks;
#if defined(__SSE2__) && !defined(TOVIK_PORTABLE_SCAN)
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i apostrophe = _mm_set1_epi8('\'');
  const __m128i tab = _mm_set1_epi8('\t');
  const __m128i equals = _mm_set1_epi8('=');
  const __m128i tab_to_blank = _mm_set1_epi8(' ' - '\t');
  for (int part = 0; part < 4; ++part) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * part));
    const __m128i tabs = _mm_cmpeq_epi8(block, tab);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(copy + 16 * part),
                     _mm_add_epi8(block, _mm_and_si128(tabs, tab_to_blank)));
    const auto cuts = static_cast<unsigned>(_mm_movemask_epi8(
        _mm_or_si128(_mm_cmpeq_epi8(block, lf), _mm_cmpeq_epi8(block, apostrophe))));
    const auto signs = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, equals)));
    marks.cuts |= static_cast<std::uint64_t>(cuts) << (16 * part);
    marks.equals |= static_cast<std::uint64_t>(signs) << (16 * part);
  }
#else
  for (std::size_t i = 0; i < kWindow; ++i) {
    const std::uint64_t bit = std::uint64_t{1} << i;
    copy[i] = bytes[i] == '\t' ? ' ' : bytes[i];
    if (bytes[i] == '\n' || bytes[i] == '\'') marks.cuts |= bit;
    if (bytes[i] == '=') marks.equals |= bit;
  }
#endif
  return marks;
}

// The end of the line that holds `from`: its LF, or the text's size.
std::size_t LineEnd(std::string_view text, std::size_t from) {
  const std::size_t end = text.find('\n', from);
  return end == std::string_view::npos ? text.size() : end;
}

// Adds the constant of the line whose keyword ends at `body`: the rest of the
// line, cut before the first apostrophe, without trailing blanks, its TABs
// made blanks and its first "=" made the TAB. The line is looked through once
// for all of these as it is copied; returns where it ends (its LF, or the text's size).
std::size_t AddConstant(std::string_view text, std::size_t body, ItemList::Writer& lines) {
  std::size_t equals = std::string_view::npos;
  std::size_t body_end = 0;
  std::size_t line_end = 0;
  for (std::size_t at = body;; at += kWindow) {
    if (at >= text.size()) {
      body_end = line_end = text.size();
      break;
    }
    char* const copy = lines.Room(at - body + kWindow) + (at - body);
    Marks marks;
    if (at + kWindow <= text.size()) {
      marks = CopyWithMarks(text.data() + at, copy);
    } else {
      // The last bytes are looked at in a copy padded with NULs, which are no marks.
      char tail[kWindow] = {};
      text.copy(tail, kWindow, at);
      marks = CopyWithMarks(tail, copy);
    }
    // The bits before the body ends (all of them when it goes on).
    const std::uint64_t before =
        marks.cuts == 0 ? ~std::uint64_t{0} : (marks.cuts & -marks.cuts) - 1;
    if (equals == std::string_view::npos && (marks.equals & before) != 0) {
      equals = at + static_cast<std::size_t>(std::countr_zero(marks.equals & before));
    }
    if (marks.cuts == 0) continue;
    body_end = at + static_cast<std::size_t>(std::countr_zero(marks.cuts));
    if (text[body_end] == '\n') {
      line_end = body_end;
      // The CR of a CR LF line end is not part of the line.
      if (body_end > body && text[body_end - 1] == '\r') --body_end;
    } else {
      // An apostrophe: the line's LF is most likely one of the later cuts in these bytes.
      line_end = std::string_view::npos;
      for (std::uint64_t later = marks.cuts & (marks.cuts - 1); later != 0; later &= later - 1) {
        const std::size_t cut = at + static_cast<std::size_t>(std::countr_zero(later));
        if (text[cut] == '\n') {
          line_end = cut;
          break;
        }
      }
      if (line_end == std::string_view::npos) line_end = LineEnd(text, at + kWindow);
    }
    break;
  }
  // The copy's TABs are blanks already, so trailing blanks are spaces there.
  std::size_t size = body_end - body;
  char* const constant = lines.Room(size);
  while (size > 0 && constant[size - 1] == ' ') --size;
  // Trimming takes blanks only, so the "=" found is still inside.
  if (equals != std::string_view::npos) constant[equals - body] = '\t';
  lines.Add(size);
  return line_end;
}

bool IsHeading(std::string_view line) {
  return line.size() >= 2 && line[0] == '\'' && line[1] == '\'';
}

// A heading's title: what follows the two apostrophes, without leading blanks.
std::string HeadingTitle(std::string_view line) {
  std::string_view title = line.substr(2);
  std::size_t start = 0;
  while (start < title.size() && IsBlank(title[start])) ++start;
  std::string text(title.substr(start));
  std::replace(text.begin(), text.end(), '\t', ' ');
  return text;
}

// The name that starts at character `name_start` (0-based) and ends before
// the blank of the first " Lib" at or after it; none without such a keyword.
void TakeDeclaredName(const std::string& line, std::size_t name_start, ApiLines& out) {
  const std::size_t start = BytesOfChars(line, name_start);
  if (start >= line.size()) return;
  const std::size_t lib = line.find(" Lib", start);
  if (lib == std::string::npos || lib == start) return;
  out.lines.push_back(std::string_view(line).substr(start, lib - start));
}

}  // namespace

void LoadConstants(std::string_view text, ApiLines& out) {
  // A constant is what is left of its line without the keyword and the
  // remark, seldom more than half of it, and its line seldom shorter than
  // 40 bytes: room for that much at once spares the list's buffers most of
  // the moves of growing (a list grown from nothing moves its line ends some
  // fifteen times for 20,000 lines), and no more is asked for, as a big
  // buffer barely used costs memory the heap may hand back and fetch anew.
  out.lines.Reserve(text.size() / 40, text.size() / 2);
  ItemList::Writer lines(out.lines);
  // The lines are cut as ForEachLine cuts them; a constant's line is looked
  // through once, by AddConstant, which also finds where it ends.
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = 0;
    if (StartsWithKeyword(text.substr(start, kConstKeyword.size()), kConstKeyword,
                          "Global Const")) {
      end = AddConstant(text, start + kConstKeyword.size(), lines);
    } else {
      end = LineEnd(text, start);
      std::string_view line = text.substr(start, end - start);
      if (end < text.size() && !line.empty() && line.back() == '\r') line.remove_suffix(1);
      if (IsHeading(line)) {
        out.sections.push_back(HeadingTitle(line));
        out.section_starts.push_back(static_cast<int>(out.lines.size()));
      }
    }
    start = end + 1;
  }
}

void LoadDeclarations(std::string_view text, ApiLines& out) {
  std::string line;  // the declaring line with its TABs made blanks, reused
  ForEachLine(text, [&](std::string_view raw) {
    if (!StartsWithKeyword(raw, "DECLARE", "Declare")) return;
    line.assign(raw);
    std::replace(line.begin(), line.end(), '\t', ' ');
    // Both tests run: a line holding both texts gives two names.
    if (line.find("Declare Sub") != std::string::npos) TakeDeclaredName(line, 12, out);
    if (line.find("Declare Function") != std::string::npos) TakeDeclaredName(line, 17, out);
  });
}

}  // namespace tovik
