#include "timetrack/TimeLogFile.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>

namespace tovik {

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view TrimView(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Splits one line into its fields; false when the line is malformed (more
// than five fields included). `plain` turns false when the line is not
// exactly as TimeLogLine writes it.
bool ParseFields(std::string_view line, TimeLogReader::Fields& fields, std::size_t& count,
                 bool& plain) {
  count = 0;
  std::size_t i = 0;
  const auto skip_blanks = [&] {
    const std::size_t from = i;
    while (i < line.size() && IsBlank(line[i])) ++i;
    if (i != from) plain = false;
  };
  while (true) {
    if (count == fields.size()) return false;
    skip_blanks();
    if (i < line.size() && line[i] == '"') {
      const std::size_t close = line.find('"', i + 1);
      if (close == std::string_view::npos) return false;
      fields[count++] = line.substr(i + 1, close - i - 1);
      i = close + 1;
      skip_blanks();
      if (i < line.size() && line[i] != ',') return false;
    } else {
      plain = false;
      const std::size_t comma = std::min(line.find(',', i), line.size());
      const std::string_view field = TrimView(line.substr(i, comma - i));
      if (field.find('"') != std::string_view::npos) return false;
      fields[count++] = field;
      i = comma;
    }
    if (i >= line.size()) return true;
    ++i;  // the comma
  }
}

// Appends the lines of entries[from, to) to `text`.
void AppendLines(std::string& text, const std::vector<TimeLogEntry>& entries, std::size_t from,
                 std::size_t to) {
  std::size_t size = text.size();
  for (std::size_t i = from; i < to; ++i) {
    const TimeLogEntry& e = entries[i];
    // The 16 are the bytes around the fields: ten quotes, four commas, CR and LF.
    size +=
        e.project.size() + e.date.size() + e.start.size() + e.end.size() + e.duration.size() + 16;
  }
  text.reserve(size);
  for (std::size_t i = from; i < to; ++i) {
    const TimeLogEntry& e = entries[i];
    for (const std::string* field : {&e.project, &e.date, &e.start, &e.end, &e.duration}) {
      text += field == &e.project ? "\"" : ",\"";
      text += *field;
      text += '"';
    }
    text += "\r\n";
  }
}

}  // namespace

std::string TimeLogLine(const TimeLogEntry& entry) {
  return "\"" + entry.project + "\",\"" + entry.date + "\",\"" + entry.start + "\",\"" + entry.end +
         "\",\"" + entry.duration + "\"";
}

std::string TimeLogText(const std::vector<TimeLogEntry>& entries, std::size_t count) {
  std::string text;
  AppendLines(text, entries, 0, std::min(count, entries.size()));
  return text;
}

void AppendTimeLogLines(std::string& text, const std::vector<TimeLogEntry>& entries,
                        std::size_t from) {
  AppendLines(text, entries, from, entries.size());
}

std::size_t TimeLogEntriesHint(std::string_view text) {
  std::size_t lines = 0;
  const char* at = text.data();
  const char* const end = at + text.size();
  while (const void* found = std::memchr(at, '\n', static_cast<std::size_t>(end - at))) {
    ++lines;
    at = static_cast<const char*>(found) + 1;
  }
  return std::min(lines, text.size() / 16) + 1;
}

namespace {

// What follows the project's closing quote on a line of a closed entry as the
// clock writes it, up to the CR: 'D' stands for any byte but a quote or an LF.
constexpr std::string_view kUsualTail = "\",\"DD-DD-DDDD\",\"DD:DD\",\"DD:DD\",\"DD:DD\"";
constexpr std::size_t kTailWords = 5;  // the tail and the CR LF after it, 40 bytes
static_assert(kUsualTail.size() + 2 == kTailWords * 8);
static_assert(std::endian::native == std::endian::little, "words are read byte 0 lowest");

// The tail as words: the bytes it fixes (quotes, commas, CR, LF) and their
// mask, and the high bit of each byte that is free but for a quote or an LF.
struct TailWords {
  std::uint64_t fixed[kTailWords] = {};
  std::uint64_t fixed_mask[kTailWords] = {};
  std::uint64_t free_high[kTailWords] = {};
};

constexpr TailWords MakeTailWords() {
  TailWords words;
  for (std::size_t i = 0; i < kTailWords * 8; ++i) {
    const char c = i < kUsualTail.size() ? kUsualTail[i] : i == kUsualTail.size() ? '\r' : '\n';
    const int shift = static_cast<int>(8 * (i % 8));
    if (c == 'D' || c == '-' || c == ':') {
      words.free_high[i / 8] |= std::uint64_t{0x80} << shift;
    } else {
      words.fixed[i / 8] |= std::uint64_t{static_cast<unsigned char>(c)} << shift;
      words.fixed_mask[i / 8] |= std::uint64_t{0xFF} << shift;
    }
  }
  return words;
}

constexpr TailWords kTail = MakeTailWords();

// The eight bytes at `at` as one word, byte 0 lowest.
std::uint64_t WordAt(const char* at) {
  std::uint64_t word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

// The high bit of each byte of `word` that is a double quote or an LF, found
// as a zero byte of the word XOR quotes or LFs. The test for zero bytes may
// also flag the byte just above one (a '#' after a quote, a VT after an LF),
// never one below: the lowest byte flagged is always a true one.
std::uint64_t QuotesAndLineFeeds(std::uint64_t word) {
  constexpr std::uint64_t kQuotes = 0x2222222222222222u, kLineFeeds = 0x0A0A0A0A0A0A0A0Au,
                          kOnes = 0x0101010101010101u, kHighs = 0x8080808080808080u;
  const std::uint64_t quotes_zero = word ^ kQuotes;
  const std::uint64_t line_feeds_zero = word ^ kLineFeeds;
  return (((quotes_zero - kOnes) & ~quotes_zero) | ((line_feeds_zero - kOnes) & ~line_feeds_zero)) &
         kHighs;
}

// True when the 40 bytes at `tail` are the usual tail and its CR LF, eight
// at a time. A byte flagged by mistake above a quote or an LF only sends
// that line the longer way.
bool IsUsualTail(const char* tail) {
  std::uint64_t bad = 0;
  for (std::size_t k = 0; k < kTailWords; ++k) {
    const std::uint64_t word = WordAt(tail + 8 * k);
    bad |= (word ^ kTail.fixed[k]) & kTail.fixed_mask[k];
    bad |= QuotesAndLineFeeds(word) & kTail.free_high[k];
  }
  return bad == 0;
}

// The first double quote or LF from `at` on, or `end`; eight bytes at a time
// while eight are left.
const char* QuoteOrLineFeed(const char* at, const char* end) {
  for (; end - at >= 8; at += 8) {
    const std::uint64_t found = QuotesAndLineFeeds(WordAt(at));
    if (found != 0) return at + std::countr_zero(found) / 8;
  }
  while (at != end && *at != '"' && *at != '\n') ++at;
  return at;
}

}  // namespace

TimeLogReader::TimeLogReader(std::string_view text) : body_(text) {
  while (!body_.empty() && body_.back() == '\x1A') body_.remove_suffix(1);
  plain_ = body_.size() == text.size();
}

bool TimeLogReader::NextAsWritten(Fields& fields) {
  const char* const text = body_.data() + at_;
  const char* const end = body_.data() + body_.size();
  if (text == end || *text != '"') return false;
  // The usual line of a closed entry: the project up to its closing quote,
  // no LF before it, then the fields of fixed width and CR LF. It is read
  // with no search for its line end; the fields are those the search quote
  // by quote below finds, since the fixed ones hold no quote and no LF.
  const char* const quote = QuoteOrLineFeed(text + 1, end);
  if (quote != end && *quote == '"' && end - quote >= 40 && IsUsualTail(quote)) {
    fields[0] = std::string_view(text + 1, static_cast<std::size_t>(quote - text - 1));
    fields[1] = std::string_view(quote + 3, 10);
    fields[2] = std::string_view(quote + 16, 5);
    fields[3] = std::string_view(quote + 24, 5);
    fields[4] = std::string_view(quote + 32, 5);
    at_ += static_cast<std::size_t>(quote + 40 - text);
    ++number_;
    return true;
  }
  const void* found = std::memchr(text, '\n', static_cast<std::size_t>(end - text));
  if (found == nullptr) return false;
  // The line is `"`, then per field its bytes up to the next quote, then `","`
  // between fields and `"` CR before the LF. Each closing quote is sought
  // before the CR, so the two bytes after it can be read: at worst the second
  // is the CR.
  const char* const lf = static_cast<const char*>(found);
  if (lf[-1] != '\r') return false;
  const char* const cr = lf - 1;
  const char* open = text + 1;
  for (std::size_t k = 0;; ++k) {
    const void* close = std::memchr(open, '"', static_cast<std::size_t>(cr - open));
    if (close == nullptr) return false;
    const char* const quote = static_cast<const char*>(close);
    fields[k] = std::string_view(open, static_cast<std::size_t>(quote - open));
    if (k == fields.size() - 1) {
      if (quote + 1 != cr) return false;
      break;
    }
    if (quote[1] != ',' || quote[2] != '"') return false;
    open = quote + 3;
  }
  at_ += static_cast<std::size_t>(lf - text) + 1;
  ++number_;
  return true;
}

bool TimeLogReader::Next(Fields& fields) {
  if (bad_line_ != 0) return false;
  while (at_ < body_.size()) {
    if (NextAsWritten(fields)) return true;
    const std::string_view rest = body_.substr(at_);
    const std::size_t end = std::min(rest.find('\n'), rest.size());
    std::string_view line = rest.substr(0, end);
    if (end == rest.size()) plain_ = false;  // the last line has no line end
    at_ += std::min(end + 1, rest.size());
    if (!line.empty() && line.back() == '\r') {
      line.remove_suffix(1);
    } else {
      plain_ = false;
    }
    ++number_;
    if (TrimView(line).empty()) {
      plain_ = false;
      continue;
    }
    std::size_t count = 0;
    if (!ParseFields(line, fields, count, plain_) || count != fields.size()) {
      bad_line_ = number_;
      return false;
    }
    return true;
  }
  return false;
}

TimeLogContents ParseTimeLog(const std::string& text) {
  TimeLogContents contents;
  // With room for the rows that the clock adds to the table while it runs.
  const std::size_t hint = TimeLogEntriesHint(text);
  contents.entries.reserve(hint + hint / 16 + 16);
  TimeLogReader reader(text);
  TimeLogReader::Fields fields;
  while (reader.Next(fields)) {
    contents.entries.push_back({std::string(fields[0]), std::string(fields[1]),
                                std::string(fields[2]), std::string(fields[3]),
                                std::string(fields[4])});
  }
  if (reader.bad_line() != 0) {
    contents.entries.clear();
    contents.error = TimeLogError::kMalformed;
    contents.bad_line = reader.bad_line();
    contents.canonical = false;
    return contents;
  }
  contents.canonical = reader.canonical();
  return contents;
}

TimeLogError ReadTimeLogText(Platform& platform, const std::string& path, std::string& text) {
  if (!platform.ReadTextFileInto(path, text)) {
    const bool exists = platform.FileExists(path) || platform.DirectoryExists(path);
    return exists ? TimeLogError::kUnreadable : TimeLogError::kMissing;
  }
  return TimeLogError::kNone;
}

TimeLogContents ReadTimeLog(Platform& platform, const std::string& path) {
  std::string text;
  const TimeLogError error = ReadTimeLogText(platform, path, text);
  if (error != TimeLogError::kNone) {
    TimeLogContents failed;
    failed.error = error;
    failed.canonical = false;
    return failed;
  }
  return ParseTimeLog(text);
}

int ClockMinutes(const std::string& time) {
  const auto digit = [&](std::size_t i) { return time[i] >= '0' && time[i] <= '9'; };
  // The length is tested first, because the digit checks index up to position 4.
  if (time.size() != 5 || time[2] != ':' || !digit(0) || !digit(1) || !digit(3) || !digit(4)) {
    return -1;
  }
  const int hours = (time[0] - '0') * 10 + (time[1] - '0');
  const int minutes = (time[3] - '0') * 10 + (time[4] - '0');
  if (hours > 23 || minutes > 59) return -1;
  return hours * 60 + minutes;
}

std::string DurationText(const std::string& start, const std::string& end) {
  const int from = ClockMinutes(start);
  int to = ClockMinutes(end);
  if (from < 0 || to < 0) return "";
  // From 23:50 to 00:20 is 1430 to 20; 20 becomes 1460 and the result is 00:30. Equal times give
  // 00:00, not a full day.
  if (to < from) to += 24 * 60;
  const int minutes = to - from;
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d", minutes / 60, minutes % 60);
  return text;
}

}  // namespace tovik
