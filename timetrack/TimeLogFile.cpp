/*
 * Turns log entries into text and back, and does the clock arithmetic on their times. Reading has
 * two steps, file to text and text to entries, so a caller can look at the raw text before it is
 * parsed; ReadTimeLog joins both and passes a failure on in the result's error. Writing ends at
 * the text: storing it on disk is left to the caller. While parsing, one flag runs through all the
 * lines and records whether the text is exactly what the writer would produce.
 */
#include "timetrack/TimeLogFile.h"

#include <algorithm>
#include <cstdio>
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

// Splits one line into its fields; false when the line is malformed. `plain`
// turns false when the line is not exactly as TimeLogLine writes it.
bool ParseFields(std::string_view line, std::vector<std::string_view>& fields, bool& plain) {
  fields.clear();
  std::size_t i = 0;
  const auto skip_blanks = [&] {
    const std::size_t from = i;
    while (i < line.size() && IsBlank(line[i])) ++i;
    if (i != from) plain = false;
  };
  // Each round takes one field and stops at a comma or at the end of the line. A comma that ends
  // the line causes one more round, which adds an empty field: a,b gives two fields and a,b, gives
  // three.
  while (true) {
    skip_blanks();
    if (i < line.size() && line[i] == '"') {
      // Commas and blanks inside the quotes belong to the field. There is no escape for a quote,
      // so the next one ends it.
      const std::size_t close = line.find('"', i + 1);
      if (close == std::string_view::npos) return false;
      fields.push_back(line.substr(i + 1, close - i - 1));
      i = close + 1;
      skip_blanks();
      if (i < line.size() && line[i] != ',') return false;
    } else {
      plain = false;
      const std::size_t comma = std::min(line.find(',', i), line.size());
      const std::string_view field = TrimView(line.substr(i, comma - i));
      if (field.find('"') != std::string_view::npos) return false;
      fields.push_back(field);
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

TimeLogContents ParseTimeLog(const std::string& text) {
  TimeLogContents contents;
  // The body, the lines and the fields are views into `text`; the bytes are copied only when an
  // entry is added.
  std::string_view body = text;
  while (!body.empty() && body.back() == '\x1A') body.remove_suffix(1);
  bool plain = body.size() == text.size();
  std::vector<std::string_view> fields;
  int number = 0;
  while (!body.empty()) {
    const std::size_t end = std::min(body.find('\n'), body.size());
    std::string_view line = body.substr(0, end);
    if (end == body.size()) plain = false;  // the last line has no line end
    // The last line may lack its LF; the limit keeps the view from being cut past its end.
    body.remove_prefix(std::min(end + 1, body.size()));
    if (!line.empty() && line.back() == '\r') {
      line.remove_suffix(1);
    } else {
      plain = false;
    }
    // Blank lines count too, so bad_line matches the line number an editor shows.
    ++number;
    if (TrimView(line).empty()) {
      plain = false;
      continue;
    }
    if (!ParseFields(line, fields, plain) || fields.size() != 5) {
      // The entries read before the bad line are dropped, so a malformed log yields none instead
      // of a part.
      contents.entries.clear();
      contents.error = TimeLogError::kMalformed;
      contents.bad_line = number;
      contents.canonical = false;
      return contents;
    }
    contents.entries.push_back({std::string(fields[0]), std::string(fields[1]),
                                std::string(fields[2]), std::string(fields[3]),
                                std::string(fields[4])});
  }
  contents.canonical = plain;
  return contents;
}

TimeLogError ReadTimeLogText(Platform& platform, const std::string& path, std::string& text) {
  std::optional<std::string> read = platform.ReadTextFile(path);
  if (!read) {
    text.clear();
    // Asked only after the read failed. A folder at the path counts as unreadable, not missing, so
    // it is not taken for a log that has yet to be created.
    const bool exists = platform.FileExists(path) || platform.DirectoryExists(path);
    return exists ? TimeLogError::kUnreadable : TimeLogError::kMissing;
  }
  text = std::move(*read);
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
