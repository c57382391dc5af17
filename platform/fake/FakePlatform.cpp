/*
 * Stands in for the Windows platform without touching the real machine: files live under a fresh
 * temporary directory with one folder per drive letter, while windows, processes, clipboard,
 * printer, dialogs and clock are kept in memory. File calls turn the given path into a full
 * Windows path with FullPath, test it against the refused paths, then map it to the disk with
 * HostPath. Many calls first note themselves in a shared journal, so attempts that are then
 * refused can be seen too. Dialog results come from queues filled beforehand, and flags, limits
 * and hooks make chosen calls fail or let the caller act in the middle of them.
 */
#include "platform/fake/FakePlatform.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "platform/Files.h"
#include "platform/forms/Form.h"
#include "platform/Text.h"

namespace tovik {

namespace fs = std::filesystem;

namespace {

// The cast to unsigned char matters: tolower is undefined for the negative values a plain char can
// hold. It works byte by byte, so in the "C" locale only ASCII letters change and UTF-8 sequences
// stay whole.
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

bool SameName(const std::string& a, const std::string& b) {
  return Lower(a) == Lower(b);
}

// Names that differ only in case are ordered by their exact spelling, so two different names never
// count as equal and a sorted listing does not depend on the order in which the directory gave
// them.
bool LessName(const std::string& a, const std::string& b) {
  const std::string la = Lower(a), lb = Lower(b);
  return la != lb ? la < lb : a < b;
}

std::string TrimBlanks(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// The first `chars` characters of a UTF-8 text.
std::string FirstChars(const std::string& text, std::size_t chars) {
  return text.substr(0, BytesOfChars(text, chars));
}

// Windows file-name wildcards: "*" any run, "?" one character, no case.
std::vector<std::string> SplitParts(const std::string& rest) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(rest);
  // Empty parts, from leading, trailing or doubled backslashes, are dropped. A ".." removes the
  // part before it and is ignored at the root, so "\a\..\..\b" gives just "b" and no path can
  // climb out of its drive.
  while (std::getline(in, part, '\\')) {
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(part);
  }
  return parts;
}

// Days since 1970-01-01 of a proleptic Gregorian date.
long long DaysFromDate(int year, int month, int day) {
  // The year is counted from March, so the leap day is the last day of a year and needs no special
  // case. For 1970-01-01, y is 1969, era 4, year_of_era 369 and day_of_year 306; day_of_era is
  // 135080, and 4 * 146097 + 135080 - 719468 gives 0.
  const int y = month <= 2 ? year - 1 : year;
  // Taking off 399 first makes the division round down for negative years too, which keeps
  // year_of_era between 0 and 399.
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const int year_of_era = static_cast<int>(y - era * 400);
  const int shifted_month = month > 2 ? month - 3 : month + 9;
  // The fraction gives the days before the shifted month: 0 for March, 31 for April, 61 for May.
  const int day_of_year = (153 * shifted_month + 2) / 5 + day - 1;
  const int day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  return era * 146097 + day_of_era - 719468;
}

// The inverse of DaysFromDate, with the same years from March and eras of 146097 days;
// AdvanceSeconds needs the two to agree exactly.
void DateFromDays(long long days, int& year, int& month, int& day) {
  days += 719468;
  const long long era = (days >= 0 ? days : days - 146096) / 146097;
  const int day_of_era = static_cast<int>(days - era * 146097);
  // The three corrections take out the leap days before dividing by 365. On the last day of an
  // era, 146096, they give 146096 - 100 + 4 - 1 = 145999, hence year 399; without them it would
  // come out as 400.
  const int year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const int day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const int shifted_month = (5 * day_of_year + 2) / 153;
  day = day_of_year - (153 * shifted_month + 2) / 5 + 1;
  month = shifted_month < 10 ? shifted_month + 3 : shifted_month - 9;
  // January and February were counted to the March year before, so the calendar year is one more.
  year = static_cast<int>(year_of_era + era * 400 + (month <= 2 ? 1 : 0));
}

// The second modulo keeps days before 1970 in range: for -5 the first gives -1, the second 6, and
// the result is 7, a Saturday.
int WeekdayOf(long long days) {
  // 1970-01-01 was a Thursday; Sunday is 1.
  return static_cast<int>(((days + 4) % 7 + 7) % 7) + 1;
}

// The rest of an open file in one read of its size (no stream copy, no
// growing buffer), then whatever came after the size was taken.
// Reads from the stream's place to its end into `bytes`, reusing its room: at
// once by the size, then whatever the file grew by meanwhile.
void ReadRestInto(std::ifstream& in, std::string& bytes) {
  const std::streampos at = in.tellg();
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg() - at;
  // Back to where the stream stood, since measuring the size moved it to the end. If the stream
  // could not be opened or measured, the test below fails and the buffer is emptied instead of
  // keeping its old content.
  in.seekg(at);
  if (in && size > 0) {
    // Sized without clearing first: only bytes beyond the old size are filled
    // before the read writes over them all.
    bytes.resize(static_cast<std::size_t>(size));
    in.read(bytes.data(), size);
    // Cuts the buffer to what really came, in case the file shrank after it was measured.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
  } else {
    bytes.clear();
  }
  // A read or seek above may have left the stream failed or at its end, and then the loop below
  // would read nothing.
  in.clear();
  char more[4096];
  // The last block is usually short: read() then reports failure although gcount() is above 0, so
  // both are tested. The next round gets 0 bytes and ends the loop.
  while (in.read(more, sizeof more) || in.gcount() > 0) {
    bytes.append(more, static_cast<std::size_t>(in.gcount()));
  }
}

std::string ReadRest(std::ifstream& in) {
  std::string bytes;
  ReadRestInto(in, bytes);
  return bytes;
}

// A file that cannot be opened gives an empty text, not an error, so callers that must tell the
// two apart test IsFile first.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return ReadRest(in);
}

// With the error_code form, a missing path or one that cannot be examined is simply false instead
// of an exception; IsDirectory does the same.
bool IsFile(const fs::path& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

bool IsDirectory(const fs::path& path) {
  std::error_code error;
  return fs::is_directory(path, error);
}

// Lines of an INI text, without their line ends.
std::vector<std::string> IniLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // A last line without a line end is kept, and a line end at the very end adds no empty line:
  // "a\r\nb" and "a\r\nb\r\n" both give two lines. So rewriting a profile does not make it grow by
  // a line each time.
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// The section name of a "[name]" line, or nullopt.
std::optional<std::string> SectionName(const std::string& line) {
  const std::string trimmed = TrimBlanks(line);
  if (trimmed.empty() || trimmed.front() != '[') return std::nullopt;
  // Whatever follows the first "]" is ignored. A line with "[" but no "]" is no section header, so
  // the readers treat it as an ordinary line of the section they are in.
  const auto close = trimmed.find(']');
  if (close == std::string::npos) return std::nullopt;
  return TrimBlanks(trimmed.substr(1, close - 1));
}

std::string BoolText(bool value) {
  return value ? "true" : "false";
}

// Writes the whole text; with a file-step hook, it is told kWriteReached once the
// first `reached_byte` bytes are on disk.
void WriteTellingTheHook(
    std::ofstream& out, const std::string& text, const std::string& full,
    const std::function<void(FakePlatform::FileStep, const std::string&)>& hook,
    std::size_t reached_byte) {
  std::size_t written = 0;
  // With 10 bytes of text and reached_byte 4, 4 bytes are written and flushed, the hook runs, and
  // the other 6 follow. The flush is needed for the hook to find those bytes in the file. When the
  // text is no longer than reached_byte, the hook is not told and all goes out in one write.
  if (hook && reached_byte < text.size()) {
    out.write(text.data(), static_cast<std::streamsize>(reached_byte));
    out.flush();
    written = reached_byte;
    hook(FakePlatform::FileStep::kWriteReached, full);
  }
  out.write(text.data() + written, static_cast<std::streamsize>(text.size() - written));
}

}  // namespace

// Returns as soon as the hook does, or at once without one: nothing waits here for the form to
// close. The hook is looked up through a pointer at each call, so one set after the host was made
// still runs.
void FakeFormHost::RunModal() {
  ++run_modal_count_;
  if (on_run_modal_ != nullptr && *on_run_modal_) (*on_run_modal_)(form_);
}

FakePlatform::FakePlatform() {
  std::string pattern = (fs::temp_directory_path() / "tovik-fake-XXXXXX").string();
  // mkdtemp replaces the X's in the string's own buffer with a unique suffix, so afterwards
  // `pattern` is the directory's real name and each platform object has a root of its own.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create " + pattern);
  root_ = pattern;
  fs::create_directories(root_ / "c" / "windows" / "system32");
  fs::create_directories(root_ / "c" / "users" / "tester" / "AppData" / "Roaming");
  // A fixed start time keeps results the same from run to run; the clock moves only through SetNow
  // and AdvanceSeconds.
  SetNow(1995, 3, 14, 9, 0, 0);
}

FakePlatform::~FakePlatform() {
  // The error is dropped on purpose of the call form: a destructor must not throw when the
  // directory cannot be removed.
  std::error_code error;
  fs::remove_all(root_, error);
}

// --- Windows ------------------------------------------------------------------

WindowHandle FakePlatform::AddWindow(const std::string& window_class, const std::string& title) {
  // Windows and form hosts draw their handles from the same counter, so a form never has the
  // handle of an added window.
  const WindowHandle handle = next_handle_++;
  windows_.push_back({handle, window_class, title});
  return handle;
}

void FakePlatform::RemoveWindow(WindowHandle window) {
  std::erase_if(windows_, [window](const FakeWindow& w) { return w.handle == window; });
  // Closing the active window leaves none active, which 0 stands for; no other window moves up.
  if (active_window_ == window) active_window_ = 0;
}

void FakePlatform::SetWindowTitle(WindowHandle window, const std::string& title) {
  for (FakeWindow& w : windows_) {
    if (w.handle == window) w.title = title;
  }
}

WindowHandle FakePlatform::FindWindow(const std::string& window_class, const std::string& title) {
  journal_.push_back("FindWindow(" + window_class + ", " + title + ")");
  // Class and title must both match exactly, case included. Of several matches the one added first
  // is returned, and 0 means none.
  for (const FakeWindow& w : windows_) {
    if (w.window_class == window_class && w.title == title) return w.handle;
  }
  return 0;
}

void FakePlatform::SetActiveWindow(WindowHandle window) {
  journal_.push_back("SetActiveWindow(" + std::to_string(window) + ")");
  activations_.push_back(window);
  // A refused activation is still recorded in the journal and in activations_, but the active
  // window stays as it was, so a later SendKeysTo to this window is refused. The hook comes last
  // and sees the final state.
  if (!activation_refused_) active_window_ = window;
  if (on_set_active_window) on_set_active_window(window);
}

std::vector<ScreenArea> FakePlatform::MonitorWorkAreas() {
  if (!monitor_areas_.empty()) return monitor_areas_;
  return {{0, 0, screen_size_.width, screen_size_.height}};
}

void FakePlatform::SetTopmost(WindowHandle window, bool topmost) {
  journal_.push_back("SetTopmost(" + std::to_string(window) + ", " + BoolText(topmost) + ")");
  topmost_calls_.push_back({window, topmost});
}

bool FakePlatform::SendKeysTo(WindowHandle window, const std::string& keys, bool wait) {
  // Keys for a window that is not active are not sent anywhere: keys_sent_ gets no entry and the
  // hook does not run. An accepted call is journaled by SendKeys alone.
  if (active_window_ != window) {
    journal_.push_back("SendKeysTo(" + std::to_string(window) + ") refused");
    return false;
  }
  return SendKeys(keys, wait);
}

bool FakePlatform::SendKeys(const std::string& keys, bool wait) {
  journal_.push_back("SendKeys(" + keys + ", " + (wait ? "wait" : "nowait") + ")");
  // Records the window that is active now, before the hook can change it. The result is read after
  // the hook, so the hook can also decide whether this call succeeds.
  keys_sent_.push_back({keys, wait, active_window_});
  if (on_send_keys) on_send_keys();
  return send_keys_result_;
}

std::unique_ptr<FormHost> FakePlatform::CreateFormHost(Form& form) {
  made_forms_.push_back({form.name(), form.place().left, form.place().top});
  // The host gets the address of the hook, not a copy, so this platform must outlive the form
  // hosts it makes.
  return std::make_unique<FakeFormHost>(next_handle_++, form, &on_run_modal);
}

void FakePlatform::DoEvents() {
  ++do_events_count_;
  if (on_do_events) on_do_events();
}

// --- Settings file ------------------------------------------------------------------

std::string FakePlatform::ProfilePath(const std::string& file) const {
  // A bare file name lives in the Windows directory, as with the real profile functions.
  if (file.find_first_of("\\/:") == std::string::npos) return "c:\\windows\\" + file;
  return FullPath(file);
}

std::string FakePlatform::GetProfileString(const std::string& section, const std::string& key,
                                           const std::string& default_value,
                                           const std::string& file, int size) {
  if (size <= 0) return "";
  // `size` counts the closing null character, as with the Windows function, so at most size - 1
  // characters come back: a size of 5 gives 4, a size of 1 gives none.
  const std::size_t limit = static_cast<std::size_t>(size - 1);
  const std::string path = ProfilePath(file);
  std::optional<std::string> found;
  if (!ReadsRefused(path) && IsFile(HostPath(path))) {
    bool in_section = false;
    for (const std::string& line : IniLines(ReadBytes(HostPath(path)))) {
      if (auto name = SectionName(line)) {
        // Set anew at each header, so when a section name appears twice both parts are searched
        // and the first matching key in the file wins.
        in_section = SameName(*name, section);
        continue;
      }
      if (!in_section) continue;
      const auto equals = line.find('=');
      if (equals == std::string::npos || !SameName(TrimBlanks(line.substr(0, equals)), key)) {
        continue;
      }
      std::string value = TrimBlanks(line.substr(equals + 1));
      // Strips one pair of matching quotes. The length test keeps a value that is a single quote
      // mark from being taken for both ends of a pair; a value with unlike quotes stays whole.
      if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
          value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
      }
      found = value;
      break;
    }
  }
  // The default is used only when the key was not found: a key with an empty value gives an empty
  // text. The length limit applies to the default as well.
  return FirstChars(found ? *found : default_value, limit);
}

bool FakePlatform::WriteProfileString(const std::string& section, const std::string& key,
                                      const std::string& value, const std::string& file) {
  const std::string path = ProfilePath(file);
  journal_.push_back("WriteProfileString(" + section + ", " + key + ", " + value + ", " + path +
                     ")");
  // The refusals come after the journal entry and before the file is touched, so a failing write
  // is on record and leaves the file unchanged.
  if (profile_writes_fail_ || WritesRefused(path)) return false;
  for (const std::string& failing : failing_profile_keys_) {
    if (Lower(failing) == Lower(key)) return false;
  }
  const fs::path host = HostPath(path);
  if (!IsDirectory(host.parent_path()) || IsDirectory(host)) return false;
  std::vector<std::string> lines;
  if (IsFile(host)) lines = IniLines(ReadBytes(host));

  const std::string entry = key + "=" + value;
  std::optional<std::size_t> section_line;
  // Where a new key goes: just after the last line of the section that is not blank. For "[a]",
  // "x=1", "", "[b]" it moves to 1, then 2, and stays there over the blank line, so the blank
  // still separates the sections after the insertion.
  std::size_t insert_at = lines.size();
  bool done = false;
  for (std::size_t i = 0; i < lines.size() && !done; ++i) {
    if (auto name = SectionName(lines[i])) {
      if (section_line) break;  // end of our section
      if (SameName(*name, section)) {
        section_line = i;
        insert_at = i + 1;
      }
      continue;
    }
    if (!section_line) continue;
    const auto equals = lines[i].find('=');
    if (equals != std::string::npos && SameName(TrimBlanks(lines[i].substr(0, equals)), key)) {
      // The whole line is replaced, so the key takes the caller's spelling and any blanks or
      // quotes of the old line are gone.
      lines[i] = entry;
      done = true;
    } else if (!TrimBlanks(lines[i]).empty()) {
      insert_at = i + 1;
    }
  }
  if (!done) {
    if (section_line) {
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insert_at), entry);
    } else {
      lines.push_back("[" + section + "]");
      lines.push_back(entry);
    }
  }
  std::string text;
  // The file is rebuilt from its lines, so lines that ended in a bare line feed end in CR LF
  // afterwards.
  for (const std::string& line : lines) text += line + "\r\n";
  return SaveProfileText(host, path, text);
}

// --- Profile files written whole ---
// As the real platform does, the new text goes to a temporary file beside the
// profile, which is then moved over it: a full disk or a write cut short
// leaves the old file as it was, and no temporary file behind.
bool FakePlatform::SaveProfileText(const fs::path& host, const std::string& full,
                                   const std::string& text) {
  fs::path temporary = host;
  temporary += ".tovik-tmp";
  // Every failure after this point leaves through here, which keeps the temporary file from
  // staying behind. It returns false so that a caller can return its result directly.
  const auto give_up = [&] {
    std::error_code error;
    fs::remove(temporary, error);
    return false;
  };
  if (file_step_hook_) file_step_hook_(FileStep::kWriteBegins, full);
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return give_up();
    if (fail_next_profile_write_after_) {
      const std::size_t bytes = std::min(*fail_next_profile_write_after_, text.size());
      // The limit holds for one write only; the next one goes through in full.
      fail_next_profile_write_after_.reset();
      out.write(text.data(), static_cast<std::streamsize>(bytes));
      return give_up();
    }
    WriteTellingTheHook(out, text, full, file_step_hook_, reached_byte_);
    // Closing flushes what is still buffered, and only then does the stream's state tell whether
    // all of it was written. The block also ends the stream's life before the file is renamed.
    out.close();
    if (!out) return give_up();
  }
  // The hook is given the profile's Windows path in all steps, never the name of the temporary
  // file.
  if (file_step_hook_) file_step_hook_(FileStep::kWriteEnded, full);
  if (file_step_hook_) file_step_hook_(FileStep::kReplaceBegins, full);
  std::error_code error;
  fs::rename(temporary, host, error);
  if (error) return give_up();
  if (file_step_hook_) file_step_hook_(FileStep::kReplaceEnded, full);
  return true;
}

// --- System ------------------------------------------------------------------------

bool FakePlatform::StartProgram(const std::string& command_line, ShowState state) {
  journal_.push_back("StartProgram(" + command_line + ")");
  // Recorded even when the start is set to fail, unlike StartProcess, which records a program only
  // once it counts as started.
  started_programs_.push_back({command_line, state});
  return !start_program_fails_;
}

ProcessId FakePlatform::StartProcess(const std::string& command_line, ShowState state) {
  journal_.push_back("StartProcess(" + command_line + ")");
  if (start_program_fails_) return 0;
  started_programs_.push_back({command_line, state});
  const ProcessId id = next_process_++;
  started_processes_.push_back(id);
  if (on_start_process) {
    const WindowHandle window = on_start_process(id, started_programs_.back());
    // The hook can name the window the new program opens. That window is then tied to the process
    // and becomes active, as if the program had come to the front, unless activation is refused; 0
    // means no window.
    if (window != 0) {
      SetWindowProcess(window, id);
      if (!activation_refused_) active_window_ = window;
    }
  }
  return id;
}

std::optional<std::uint32_t> FakePlatform::WaitForProcess(ProcessId process) {
  journal_.push_back("WaitForProcess(" + std::to_string(process) + ")");
  const auto found = std::find(started_processes_.begin(), started_processes_.end(), process);
  if (found == started_processes_.end()) return std::nullopt;
  // The process is forgotten before the hook runs, so each process can be waited for once: a
  // second wait, or one after ReleaseProcess, gives nullopt. The exit code is looked up after the
  // hook, which may therefore still set it, and is 0 when none was given.
  started_processes_.erase(found);
  if (on_wait_for_process) on_wait_for_process(process);
  const auto code = exit_codes_.find(process);
  return code != exit_codes_.end() ? code->second : 0;
}

void FakePlatform::ReleaseProcess(ProcessId process) {
  journal_.push_back("ReleaseProcess(" + std::to_string(process) + ")");
  const auto found = std::find(started_processes_.begin(), started_processes_.end(), process);
  if (found != started_processes_.end()) started_processes_.erase(found);
}

void FakePlatform::SetWindowProcess(WindowHandle window, ProcessId process) {
  // A window has one entry at most: an existing one is overwritten, so WindowProcess can stop at
  // the first match.
  for (auto& entry : window_processes_) {
    if (entry.first == window) {
      entry.second = process;
      return;
    }
  }
  window_processes_.emplace_back(window, process);
}

ProcessId FakePlatform::WindowProcess(WindowHandle window) {
  for (const auto& entry : window_processes_) {
    if (entry.first == window) return entry.second;
  }
  return 0;
}

// Neither sleeps nor moves the clock; the length is only recorded. Events run before quitting_ is
// read, so a quit asked for during the pause already makes this call return false.
bool FakePlatform::Pause(int milliseconds) {
  journal_.push_back("Pause(" + std::to_string(milliseconds) + ")");
  pauses_.push_back(milliseconds);
  DoEvents();
  return !quitting_;
}

std::string FakePlatform::ClassOfWindow(WindowHandle window) {
  for (const FakeWindow& w : windows_) {
    if (w.handle == window) return w.window_class;
  }
  return "";
}

// Goes through the windows that are still open, so the entry RemoveWindow leaves in
// window_processes_ does not count. Windows tied to no process give 0, and asking for process 0
// finds those.
bool FakePlatform::ProcessHasWindow(ProcessId process) {
  for (const FakeWindow& w : windows_) {
    if (WindowProcess(w.handle) == process) return true;
  }
  return false;
}

void FakePlatform::Beep() {
  journal_.push_back("Beep");
  ++beep_count_;
}

void FakePlatform::SetMousePointer(MousePointer pointer) {
  mouse_pointer_ = pointer;
  pointer_changes_.push_back(pointer);
}

bool FakePlatform::FitsCodePage(const std::string& text) {
  // Windows-1252 beyond Latin-1: the printable characters of 0x80..0x9F.
  static constexpr char32_t kExtras[] = {0x20AC, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                         0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x017D, 0x2018,
                                         0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC,
                                         0x2122, 0x0161, 0x203A, 0x0153, 0x017E, 0x0178};
  for (std::size_t i = 0; i < text.size();) {
    const Utf8Char next = Utf8CharAt(text, i);
    i += next.length;
    const int code = next.code_point;
    if (code < 0) return false;  // invalid UTF-8 fits nothing
    // Passes ASCII and the upper Latin-1 half, such as U+00E9. The control codes 0x80 to 0x9F fall
    // through to the table, which does not hold them, and so are refused; U+20AC is found there,
    // U+0141 is not.
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) continue;
    if (std::find(std::begin(kExtras), std::end(kExtras), static_cast<char32_t>(code)) ==
        std::end(kExtras)) {
      return false;
    }
  }
  return true;
}

// --- Clipboard ------------------------------------------------------------------------

std::optional<std::string> FakePlatform::GetClipboardText() {
  // nullopt means the clipboard could not be read, while a clipboard without text gives an empty
  // string.
  if (clipboard_fails_) return std::nullopt;
  return clipboard_.value_or(std::string());
}

ClipboardRead FakePlatform::ReadClipboardForHistory(std::size_t max_chars) {
  // The order decides what is reported when several reasons apply: a private text is called
  // private without its length being looked at. The limit counts characters, not bytes, and a text
  // of exactly max_chars still passes.
  if (clipboard_fails_) return {ClipboardStatus::kUnreadable, {}};
  if (!clipboard_) return {ClipboardStatus::kNoText, {}};
  if (clipboard_private_) return {ClipboardStatus::kPrivate, {}};
  if (CharCount(*clipboard_) > max_chars) return {ClipboardStatus::kTooLarge, {}};
  return {ClipboardStatus::kText, *clipboard_};
}

bool FakePlatform::SetClipboardText(const std::string& text) {
  journal_.push_back("SetClipboardText(" + text + ")");
  // Runs before the failure test, so the hook can make this very call fail. A failed call keeps
  // the old text and its private mark, and a successful one clears the mark.
  if (on_set_clipboard_text) on_set_clipboard_text();
  if (clipboard_fails_) return false;
  clipboard_ = text;
  clipboard_private_ = false;
  return true;
}

std::optional<std::intptr_t> FakePlatform::RegClipViewer(WindowHandle window, int mode) {
  journal_.push_back("RegClipViewer(" + std::to_string(window) + ", " + std::to_string(mode) + ")");
  clip_viewer_calls_.push_back({window, mode});
  return clip_viewer_result_;
}

// --- Printer ------------------------------------------------------------------------------

std::vector<std::string> FakePlatform::current_document() const {
  std::vector<std::string> lines = printed_lines_;
  // line_open_ tells a started line that is still empty from no line at all, which print_line_
  // alone cannot show.
  if (line_open_) lines.push_back(print_line_);
  return lines;
}

void FakePlatform::PrintText(const std::string& text, bool end_line) {
  line_open_ = true;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      // Steps over the line feed of a CR LF pair so that it ends one line, not two. A lone CR or
      // LF ends a line as well.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      printed_lines_.push_back(print_line_);
      print_line_.clear();
    } else if (c == '\t') {
      // Fills up to the next multiple of 8: from 3 characters 5 blanks are added, from 8 another
      // 8. Characters are counted, not bytes, or accented letters would shift the columns.
      print_line_.append(8 - CharCount(print_line_) % 8, ' ');
    } else {
      print_line_ += c;
    }
  }
  if (end_line) {
    printed_lines_.push_back(print_line_);
    print_line_.clear();
    line_open_ = false;
  }
}

void FakePlatform::PrintTab(int column) {
  // Columns count from 1, and anything lower is taken as 1. For column 10 the target is 9: a line
  // of 4 characters gets 5 blanks, while one of 12 is already past it, so it is ended and 9 blanks
  // start a new one.
  const std::size_t target = static_cast<std::size_t>(std::max(column, 1) - 1);
  if (CharCount(print_line_) > target) {
    printed_lines_.push_back(print_line_);
    print_line_.clear();
  }
  print_line_.append(target - CharCount(print_line_), ' ');
  line_open_ = true;
}

bool FakePlatform::EndDoc() {
  journal_.push_back("EndDoc");
  // Taken before the state is cleared, so a line still open is part of the document. A failed end
  // loses the text as well, so the next document starts empty either way; ending with nothing
  // printed succeeds but adds no document.
  std::vector<std::string> lines = current_document();
  printed_lines_.clear();
  print_line_.clear();
  line_open_ = false;
  if (end_doc_fails_) return false;
  if (!lines.empty()) documents_.push_back(std::move(lines));
  return true;
}

void FakePlatform::AbortDoc() {
  journal_.push_back("AbortDoc");
  printed_lines_.clear();
  print_line_.clear();
  line_open_ = false;
}

// --- Dialogs --------------------------------------------------------------------------------

void FakePlatform::AnswerMessageBoxes(std::initializer_list<int> answers) {
  message_answers_.insert(message_answers_.end(), answers.begin(), answers.end());
}

int FakePlatform::MessageBox(const std::string& text, int style, const std::string& title) {
  journal_.push_back("MessageBox(" + text + ")");
  message_boxes_.push_back({text, style, title});
  // The hook runs before the queue is looked at, so it can add the answer for this very box.
  if (on_message_box) on_message_box();
  if (!message_answers_.empty()) {
    const int answer = message_answers_.front();
    message_answers_.pop_front();
    return answer;
  }
  // The low four bits of a Windows message box style hold the set of buttons; the mask drops the
  // icon and default-button bits. With no answer queued, the box is answered with the first button
  // of its set.
  switch (style & 0xF) {
    case mb::kAbortRetryIgnore:
      return answer::kAbort;
    case mb::kYesNoCancel:
    case mb::kYesNo:
      return answer::kYes;
    case mb::kRetryCancel:
      return answer::kRetry;
    default:
      return answer::kOk;
  }
}

std::string FakePlatform::InputBox(const std::string& prompt, const std::string& title,
                                   const std::string& default_text) {
  journal_.push_back("InputBox(" + prompt + ")");
  input_boxes_.push_back({prompt, title, default_text});
  if (on_input_box) on_input_box();
  // With nothing queued the answer is empty. The default text is only recorded, never returned on
  // its own.
  if (input_results_.empty()) return "";
  std::string result = input_results_.front();
  input_results_.pop_front();
  return result;
}

std::optional<std::string> FakePlatform::OpenFileDialog(const std::string& filter) {
  journal_.push_back("OpenFileDialog(" + filter + ")");
  open_file_filters_.push_back(filter);
  // With nothing queued the dialog ends without a choice, given as nullopt.
  if (open_file_results_.empty()) return std::nullopt;
  std::optional<std::string> result = open_file_results_.front();
  open_file_results_.pop_front();
  return result;
}

// --- Clock ------------------------------------------------------------------------------

void FakePlatform::SetNow(DateTime now) {
  // The weekday is worked out from the date, whatever the caller put there, so the two cannot
  // disagree.
  now.weekday = WeekdayOf(DaysFromDate(now.year, now.month, now.day));
  now_ = now;
}

void FakePlatform::SetNow(int year, int month, int day, int hour, int minute, int second) {
  SetNow(DateTime{year, month, day, hour, minute, second, 0});
}

void FakePlatform::AdvanceSeconds(long long seconds) {
  long long total = DaysFromDate(now_.year, now_.month, now_.day) * 86400 + now_.hour * 3600 +
                    now_.minute * 60 + now_.second + seconds;
  // Rounds down for times before 1970, so that in_day stays between 0 and 86399: a total of -1
  // gives day -1 and 86399 seconds, which is 23:59:59 on 1969-12-31.
  long long days = total >= 0 ? total / 86400 : (total - 86399) / 86400;
  long long in_day = total - days * 86400;
  DateTime next;
  DateFromDays(days, next.year, next.month, next.day);
  next.hour = static_cast<int>(in_day / 3600);
  next.minute = static_cast<int>(in_day / 60 % 60);
  next.second = static_cast<int>(in_day % 60);
  SetNow(next);
}

// --- Paths ----------------------------------------------------------------------------

std::string FakePlatform::FullPath(const std::string& path) const {
  std::string p = path;
  std::replace(p.begin(), p.end(), '/', '\\');
  const std::string cwd = current_directory_;
  const std::string cwd_drive = Lower(cwd.substr(0, 2));
  const std::string cwd_rest = cwd.size() > 2 ? cwd.substr(2) : "\\";
  std::string drive, rest;
  if (p.size() >= 2 && std::isalpha(static_cast<unsigned char>(p[0])) && p[1] == ':') {
    drive = Lower(p.substr(0, 2));
    rest = p.substr(2);
    if (rest.empty() || rest[0] != '\\') {
      // A path like "c:x" starts from the current directory only when that is on the same drive.
      // No current directory is kept for the other drives, so "d:x" starts from the root of d.
      rest = (drive == cwd_drive ? cwd_rest : std::string()) + "\\" + rest;
    }
  } else if (!p.empty() && p[0] == '\\') {
    drive = cwd_drive;
    rest = p;
  } else {
    drive = cwd_drive;
    rest = cwd_rest + "\\" + p;
  }
  std::string full = drive;
  const std::vector<std::string> parts = SplitParts(rest);
  if (parts.empty()) return full + "\\";
  for (const std::string& part : parts) full += "\\" + part;
  return full;
}

fs::path FakePlatform::HostPath(const std::string& path) const {
  const std::string full = FullPath(path);
  fs::path host = root_ / full.substr(0, 1);
  bool exists = IsDirectory(host);
  for (const std::string& part : SplitParts(full.substr(2))) {
    std::string name = part;
    if (exists) {
      bool matched = false;
      std::error_code error;
      for (const auto& entry : fs::directory_iterator(host, error)) {
        const std::string on_disk = entry.path().filename().string();
        if (SameName(on_disk, part)) {
          name = on_disk;
          matched = true;
          break;
        }
      }
      // Once a part is missing or is no directory, nothing below it can exist, so the remaining
      // parts are added as written without looking.
      exists = matched && IsDirectory(host / name);
    }
    host /= name;
  }
  return host;
}

void FakePlatform::PutFile(const std::string& path, const std::string& bytes) {
  // Sets up a file directly: it makes missing folders and skips the journal, the refusals and the
  // hooks, so it also works on paths that WriteTextFile is told to refuse.
  const fs::path host = HostPath(path);
  fs::create_directories(host.parent_path());
  std::ofstream out(host, std::ios::binary | std::ios::trunc);
  out << bytes;
}

void FakePlatform::MakeDirectory(const std::string& path) {
  // Create one level at a time so existing parts keep their on-disk spelling.
  const std::string full = FullPath(path);
  std::string so_far = full.substr(0, 2);
  for (const std::string& part : SplitParts(full.substr(2))) {
    so_far += "\\" + part;
    fs::create_directories(HostPath(so_far));
  }
}

std::optional<std::string> FakePlatform::FileBytes(const std::string& path) const {
  const fs::path host = HostPath(path);
  if (!IsFile(host)) return std::nullopt;
  return ReadBytes(host);
}

void FakePlatform::AddDrive(const std::string& drive) {
  fs::create_directories(root_ / Lower(drive.substr(0, 1)));
}

void FakePlatform::RefuseWrites(const std::string& path) {
  // Stored as a full path, so a relative one is fixed by the current directory of this moment, and
  // in lower case, as UnderAny compares it.
  refused_writes_.push_back(Lower(FullPath(path)));
}

void FakePlatform::RefuseReads(const std::string& path) {
  refused_reads_.push_back(Lower(FullPath(path)));
}

namespace {
bool UnderAny(const std::vector<std::string>& prefixes, const std::string& full_path) {
  const std::string path = Lower(full_path);
  for (const std::string& prefix : prefixes) {
    if (path == prefix) return true;
    // Closing the prefix with a backslash makes it match whole folder names: "c:\data" covers
    // "c:\data\x" but not "c:\database". A root already ends in one. A prefix is never empty,
    // since FullPath gives at least a drive and a backslash, so back() is valid.
    const std::string folder = prefix.back() == '\\' ? prefix : prefix + "\\";
    if (path.compare(0, folder.size(), folder) == 0) return true;
  }
  return false;
}
}  // namespace

bool FakePlatform::WritesRefused(const std::string& full_path) const {
  return UnderAny(refused_writes_, full_path);
}

bool FakePlatform::ReadsRefused(const std::string& full_path) const {
  return UnderAny(refused_reads_, full_path);
}

// --- Files and directories ---------------------------------------------------------------

std::optional<std::string> FakePlatform::ReadTextFile(const std::string& path) {
  std::string text;
  if (!ReadTextFileInto(path, text)) return std::nullopt;
  return text;
}

// --- Text files read into a kept buffer ---

bool FakePlatform::ReadTextFileInto(const std::string& path, std::string& text) {
  const std::string full = FullPath(path);
  // All ways of reading a text file leave the same entry, so the journal does not show which of
  // them was used.
  journal_.push_back("ReadTextFile(" + full + ")");
  const fs::path host = HostPath(full);
  std::ifstream in;
  if (!ReadsRefused(full) && IsFile(host)) in.open(host, std::ios::binary);
  if (!in.is_open()) {
    // The buffer may hold the text of an earlier file, which must not pass for this one's.
    text.clear();
    return false;
  }
  ReadRestInto(in, text);
  return true;
}

bool FakePlatform::ReadTextFileInParts(
    const std::string& path, std::string& buffer, std::size_t part_size,
    const std::function<bool(std::string_view, std::uint64_t)>& take) {
  const std::string full = FullPath(path);
  journal_.push_back("ReadTextFile(" + full + ")");
  const fs::path host = HostPath(full);
  if (ReadsRefused(full) || !IsFile(host)) return false;
  std::error_code error;
  // Measured once before the first part and handed to `take` unchanged with each one, so it may
  // differ from the bytes delivered if the file changes meanwhile.
  const std::uint64_t size = fs::file_size(host, error);
  std::FILE* file = error ? nullptr : std::fopen(host.string().c_str(), "rb");
  if (!file) return false;
  // Unbuffered: one system call per part, as on Windows.
  std::setvbuf(file, nullptr, _IONBF, 0);
  bool read_whole = true;
  for (;;) {
    // Sized again each round because the read below shrinks it to what came. A part size set on
    // the platform goes before the caller's, and at least 1 is asked for, since a read of 0 bytes
    // would look like the end of the file.
    buffer.resize(text_part_size_ != 0 ? text_part_size_ : std::max<std::size_t>(part_size, 1));
    const std::size_t read = std::fread(buffer.data(), 1, buffer.size(), file);
    if (read == 0) {
      // No bytes means either the end or a read error, and only the error makes the result false.
      // An empty file therefore succeeds without a call to `take`.
      read_whole = std::ferror(file) == 0;
      break;
    }
    buffer.resize(read);
    // A false from `take` stops the reading but is no failure: the result stays true.
    if (!take(buffer, size)) break;
  }
  std::fclose(file);
  return read_whole;
}

bool FakePlatform::WriteTextFile(const std::string& path, const std::string& text) {
  const std::string full = FullPath(path);
  journal_.push_back("WriteTextFile(" + full + ")");
  // Counts attempts, including those refused below.
  ++write_text_count_;
  if (WritesRefused(full)) return false;
  // As on Windows, a text the code page cannot hold is not written at all.
  if (!FitsCodePage(text)) return false;
  const fs::path host = HostPath(full);
  if (!IsDirectory(host.parent_path()) || IsDirectory(host)) return false;
  if (file_step_hook_) file_step_hook_(FileStep::kWriteBegins, full);
  // Written in place, unlike a profile: opening already empties the old file, so a failure from
  // here on leaves a shortened file rather than the old text.
  std::ofstream out(host, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  if (fail_next_write_after_) {
    // A limit of 3 on "abcdef" leaves "abc" on disk and reports failure. It is then reset, so a
    // retry goes through.
    const std::size_t bytes = std::min(*fail_next_write_after_, text.size());
    fail_next_write_after_.reset();
    out.write(text.data(), static_cast<std::streamsize>(bytes));
    return false;
  }
  WriteTellingTheHook(out, text, full, file_step_hook_, reached_byte_);
  out.close();
  if (!out) return false;
  if (file_step_hook_) file_step_hook_(FileStep::kWriteEnded, full);
  return true;
}

bool FakePlatform::ReplaceFile(const std::string& from, const std::string& to) {
  const std::string full_from = FullPath(from), full_to = FullPath(to);
  journal_.push_back("ReplaceFile(" + full_from + ", " + full_to + ")");
  // The source is tested too, because the move takes it away from its old place.
  if (WritesRefused(full_from) || WritesRefused(full_to)) return false;
  const fs::path host_from = HostPath(full_from), host_to = HostPath(full_to);
  if (!IsFile(host_from) || IsDirectory(host_to) || !IsDirectory(host_to.parent_path())) {
    return false;
  }
  if (file_step_hook_) file_step_hook_(FileStep::kReplaceBegins, full_from);
  std::error_code error;
  // Replaces an existing target in one step. The target need not exist, but its folder must.
  fs::rename(host_from, host_to, error);
  if (error) return false;
  if (file_step_hook_) file_step_hook_(FileStep::kReplaceEnded, full_from);
  return true;
}

bool FakePlatform::DeleteFile(const std::string& path) {
  const std::string full = FullPath(path);
  journal_.push_back("DeleteFile(" + full + ")");
  if (WritesRefused(full)) return false;
  const fs::path host = HostPath(full);
  if (!IsFile(host)) return false;
  std::error_code error;
  return fs::remove(host, error);
}

bool FakePlatform::FileExists(const std::string& path) {
  return IsFile(HostPath(path));
}

bool FakePlatform::DirectoryExists(const std::string& path) {
  // The drive's folder is still there on disk, so without this test an unreadable drive would seem
  // usable.
  if (DriveUnreadable(path)) return false;
  return IsDirectory(HostPath(path));
}

bool FakePlatform::CopyFile(const std::string& from, const std::string& to) {
  const std::string full_from = FullPath(from), full_to = FullPath(to);
  journal_.push_back("CopyFile(" + full_from + ", " + full_to + ")");
  if (WritesRefused(full_to) || ReadsRefused(full_from)) return false;
  const fs::path host_from = HostPath(full_from), host_to = HostPath(full_to);
  if (!IsFile(host_from) || IsDirectory(host_to) || !IsDirectory(host_to.parent_path())) {
    return false;
  }
  std::error_code error;
  // An existing target is overwritten. Copying a file onto itself is an error to the library, so
  // the result is false.
  fs::copy_file(host_from, host_to, fs::copy_options::overwrite_existing, error);
  return !error;
}

bool FakePlatform::CreateDirectory(const std::string& path) {
  const std::string full = FullPath(path);
  journal_.push_back("CreateDirectory(" + full + ")");
  if (DriveUnreadable(full)) return false;
  if (WritesRefused(full)) return false;
  const fs::path host = HostPath(full);
  std::error_code error;
  // Makes one level only: an existing name, file or folder, or a missing parent gives false.
  // MakeDirectory is the one that makes a whole path.
  if (fs::exists(host, error) || !IsDirectory(host.parent_path())) return false;
  return fs::create_directory(host, error);
}

std::vector<std::string> FakePlatform::ListFiles(const std::string& dir,
                                                 const std::string& pattern) {
  std::vector<std::string> names;
  if (DriveUnreadable(dir)) return names;
  std::error_code error;
  // For a missing directory the error_code form gives an iterator already at its end, so the list
  // is empty rather than an exception thrown.
  for (const auto& entry : fs::directory_iterator(HostPath(dir), error)) {
    const std::string name = entry.path().filename().string();
    if (IsFile(entry.path()) && WildcardMatch(name, pattern)) names.push_back(name);
  }
  std::sort(names.begin(), names.end(), LessName);
  return names;
}

std::vector<std::string> FakePlatform::ListDirectories(const std::string& dir) {
  std::vector<std::string> names;
  if (DriveUnreadable(dir)) return names;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(HostPath(dir), error)) {
    if (IsDirectory(entry.path())) names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end(), LessName);
  return names;
}

std::vector<std::string> FakePlatform::ListDrives() {
  std::vector<std::string> drives;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(root_, error)) {
    const std::string name = entry.path().filename().string();
    // A drive is a folder with a one-letter name directly under the root, which is what AddDrive
    // and the constructor make.
    if (name.size() == 1 && IsDirectory(entry.path())) drives.push_back(name + ":");
  }
  std::sort(drives.begin(), drives.end());
  return drives;
}

bool FakePlatform::SetCurrentDirectory(const std::string& path) {
  const std::string full = FullPath(path);
  journal_.push_back("SetCurrentDirectory(" + full + ")");
  if (DriveUnreadable(full)) return false;
  if (!IsDirectory(HostPath(full))) return false;
  // Stored as a full path: FullPath takes the drive from its first two characters, and later
  // relative paths start from here.
  current_directory_ = full;
  return true;
}

// --- Binary files and drives -------------------------------------------------------------

namespace {

constexpr int kErrorFileNotFound = 2;
constexpr int kErrorPathNotFound = 3;
constexpr int kErrorAccessDenied = 5;
constexpr int kErrorInvalidHandle = 6;
constexpr int kErrorNotReady = 21;
constexpr int kErrorReadFault = 30;
constexpr int kErrorDiskFull = 112;

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// Owns the open file and closes it when destroyed, if Close was not called. The list of read sizes
// belongs to the platform, which must therefore outlive the file. The write limit counts over the
// file's whole life, not per call.
class FakeBinaryFile final : public BinaryFile {
 public:
  FakeBinaryFile(std::FILE* file, std::vector<std::size_t>* read_sizes,
                 std::optional<std::uint64_t> write_limit)
      : file_(file), read_sizes_(read_sizes), write_limit_(write_limit) {}
  bool Read(char* data, std::size_t size, std::size_t& read) override {
    read = 0;
    if (!file_) return Fail(kErrorInvalidHandle);
    // Notes the size asked for, not the size received, so the list shows the block size the caller
    // uses.
    read_sizes_->push_back(size);
    read = std::fread(data, 1, size, file_.get());
    // A short read at the end of the file is a success with a smaller `read`; only a stream error
    // fails.
    if (read < size && std::ferror(file_.get())) return Fail(kErrorReadFault);
    return true;
  }
  bool Write(const char* data, std::size_t size) override {
    if (!file_) return Fail(kErrorInvalidHandle);
    std::size_t allowed = size;
    // With a limit of 10 and 8 bytes written, a write of 5 may put down 2 and then reports a full
    // disk. The comparison keeps the unsigned subtraction from wrapping round once the limit is
    // reached.
    if (write_limit_) allowed = static_cast<std::size_t>(std::min<std::uint64_t>(
                          size, *write_limit_ > written_ ? *write_limit_ - written_ : 0));
    const std::size_t done = std::fwrite(data, 1, allowed, file_.get());
    written_ += done;
    if (done < size) return Fail(kErrorDiskFull);
    return true;
  }
  std::optional<std::uint64_t> Length() override {
    if (!file_) {
      Fail(kErrorInvalidHandle);
      return std::nullopt;
    }
    const long here = std::ftell(file_.get());
    std::fseek(file_.get(), 0, SEEK_END);
    const long end = std::ftell(file_.get());
    // Back to the old place, so asking for the length between two reads does not disturb them.
    std::fseek(file_.get(), here, SEEK_SET);
    return static_cast<std::uint64_t>(end);
  }
  bool Close() override {
    if (!file_) return Fail(kErrorInvalidHandle);
    // The pointer is released before closing, so the destructor does not close the file again and
    // a second Close fails with an invalid handle.
    return std::fclose(file_.release()) == 0 ? true : Fail(kErrorDiskFull);
  }
  int error() const override { return error_; }

 private:
  bool Fail(int error) {
    // Not cleared by later successes, so error() has a meaning only right after a call that
    // failed.
    error_ = error;
    return false;
  }
  std::unique_ptr<std::FILE, FileCloser> file_;
  std::vector<std::size_t>* read_sizes_;
  std::optional<std::uint64_t> write_limit_;
  std::uint64_t written_ = 0;
  int error_ = 0;
};

}  // namespace

void FakePlatform::SetDriveUnreadable(const std::string& drive) {
  unreadable_drives_.push_back(Lower(drive.substr(0, 2)));
}

void FakePlatform::FailBinaryWritesAfter(const std::string& path, std::uint64_t bytes) {
  binary_write_limits_.emplace_back(Lower(FullPath(path)), bytes);
}

bool FakePlatform::DriveUnreadable(const std::string& path) const {
  // Goes through FullPath, so a path without a drive is judged by the drive of the current
  // directory.
  const std::string drive = Lower(FullPath(path).substr(0, 2));
  return std::find(unreadable_drives_.begin(), unreadable_drives_.end(), drive) !=
         unreadable_drives_.end();
}

BinaryOpen FakePlatform::OpenBinaryRead(const std::string& path) {
  const std::string full = FullPath(path);
  journal_.push_back("OpenBinaryRead(" + full + ")");
  // The order of the tests fixes which error is reported: an unreadable drive goes before a
  // refusal, and a refusal before a missing file.
  if (DriveUnreadable(full)) return {nullptr, kErrorNotReady};
  const fs::path host = HostPath(full);
  if (ReadsRefused(full) || IsDirectory(host)) return {nullptr, kErrorAccessDenied};
  if (!IsFile(host)) {
    // Tells a missing file in an existing folder from a missing folder, as Windows does with two
    // different codes.
    return {nullptr, IsDirectory(host.parent_path()) ? kErrorFileNotFound : kErrorPathNotFound};
  }
  std::FILE* file = std::fopen(host.string().c_str(), "rb");
  if (!file) return {nullptr, kErrorAccessDenied};
  // --- Backup: one system call per block, as the real binary files do ---
  std::setvbuf(file, nullptr, _IONBF, 0);
  return {std::make_unique<FakeBinaryFile>(file, &binary_read_sizes_, std::nullopt), 0};
}

BinaryOpen FakePlatform::OpenBinaryWrite(const std::string& path) {
  const std::string full = FullPath(path);
  journal_.push_back("OpenBinaryWrite(" + full + ")");
  if (DriveUnreadable(full)) return {nullptr, kErrorNotReady};
  const fs::path host = HostPath(full);
  if (WritesRefused(full) || IsDirectory(host)) return {nullptr, kErrorAccessDenied};
  if (!IsDirectory(host.parent_path())) return {nullptr, kErrorPathNotFound};
  std::FILE* file = std::fopen(host.string().c_str(), "wb");
  if (!file) return {nullptr, kErrorAccessDenied};
  // --- Backup: unbuffered, so a block is one write and no copy into a stdio buffer ---
  std::setvbuf(file, nullptr, _IONBF, 0);
  std::optional<std::uint64_t> limit;
  for (const auto& [limited, bytes] : binary_write_limits_) {
    // The loop runs to the end, so the limit set last for a path is the one that holds.
    if (limited == Lower(full)) limit = bytes;
  }
  return {std::make_unique<FakeBinaryFile>(file, &binary_read_sizes_, limit), 0};
}

bool FakePlatform::SameFile(const std::string& a, const std::string& b) {
  std::error_code error;
  // Compares the files on disk, not the texts of the paths, so other case, "..", or a relative
  // spelling still leads to the same file. When a file is missing the result is false.
  return fs::equivalent(HostPath(a), HostPath(b), error);
}

}  // namespace tovik
