#include "timetrack/BillingStatement.h"

#include <string>

#include "platform/SendKeys.h"
#include "platform/Text.h"
#include "platform/forms/Form.h"
#include "platform/forms/FormRegistry.h"

namespace tovik {

namespace {

constexpr int kNotepadPollMilliseconds = 50;

// The document being printed: discarded when it goes without being ended.
class PrintDocument {
 public:
  explicit PrintDocument(Platform& platform) : platform_(platform) {}
  ~PrintDocument() {
    if (!ended_) platform_.AbortDoc();
  }
  PrintDocument(const PrintDocument&) = delete;
  PrintDocument& operator=(const PrintDocument&) = delete;

  void Line(const std::string& text) { platform_.PrintText(text, true); }
  bool End() {
    ended_ = true;
    return platform_.EndDoc();
  }

 private:
  Platform& platform_;
  bool ended_ = false;
};

}  // namespace

bool PrintStatement(Platform& platform, const ReportRun& run, const Tabulation& tab, float rate) {
  PrintDocument document(platform);
  for (const std::string& line : PrintStatementHeading(run.choice)) document.Line(line);
  const ReportEntries& log = *run.log;
  ReportEntries::FieldsRoom room;
  for (std::size_t i = 0; i < log.size(); ++i) {
    if (!run.Listed(i)) continue;
    const TimeLogReader::Fields fields = log.fields(i, room);
    const std::string project(fields[ReportEntries::kProject]);
    platform.PrintText(project, false);
    // A name that fills the columns before the date would run into it.
    if (CharCount(project) >= kStatementDateColumn - 1) platform.PrintText("", true);
    platform.PrintTab(kStatementDateColumn);
    platform.PrintText(std::string(fields[ReportEntries::kDate]), false);
    platform.PrintTab(kStatementDurationColumn);
    platform.PrintText(std::string(fields[ReportEntries::kDuration]), true);
  }
  for (const std::string& line : PrintStatementTotals(tab, rate)) document.Line(line);
  return document.End();
}

namespace {

// A window of one of Tovik's own forms.
bool IsOwnWindow(Platform& platform, WindowHandle window) {
  for (const Form* form : platform.forms().NewestFirst()) {
    if (form->handle() == window) return true;
  }
  return false;
}

// The window the statement may be typed into, or 0: Notepad's, once it is
// the foreground window.
WindowHandle NotepadInFront(Platform& platform, ProcessId notepad, WindowHandle front_at_start) {
  const WindowHandle front = platform.ForegroundWindow();
  if (front == 0) return 0;
  if (platform.WindowProcess(front) == notepad) return front;
  // The program started may hand over to another Notepad and end: then a
  // Notepad that has newly come to the front is the one it opened.
  if (front == front_at_start || platform.ProcessHasWindow(notepad)) return 0;
  if (platform.ClassOfWindow(front) != kNotepadWindowClass) return 0;
  if (IsOwnWindow(platform, front)) return 0;
  return front;
}

std::string LinesText(std::size_t lines) {
  return lines == 1 ? "the first line" : "the first " + std::to_string(lines) + " lines";
}

}  // namespace

NotepadResult NotepadStatement(Platform& platform, const std::vector<std::string>& lines) {
  const WindowHandle front_at_start = platform.ForegroundWindow();
  const ProcessId notepad =
      platform.StartProcess(platform.SystemDirectory() + "\\notepad.exe", ShowState::kNormal);
  if (notepad == 0) return {NotepadOutcome::kNotStarted};
  // Notepad stays open for the user; nothing waits for it to end.
  platform.ReleaseProcess(notepad);
  WindowHandle window = 0;
  for (int waited = 0;; waited += kNotepadPollMilliseconds) {
    window = NotepadInFront(platform, notepad, front_at_start);
    if (window != 0) break;
    if (waited >= kNotepadWaitMilliseconds) return {NotepadOutcome::kNotInFront};
    // Closing the program ends the wait; its windows may be gone by now.
    if (!platform.Pause(kNotepadPollMilliseconds)) return {NotepadOutcome::kQuitting};
  }
  // One line at a time: each goes only while Notepad is still in front.
  NotepadResult result;
  for (const std::string& line : lines) {
    if (!platform.SendKeysTo(window, EscapeSendKeys(line) + "{Enter}", true)) {
      result.outcome = NotepadOutcome::kTypingStopped;
      return result;
    }
    ++result.lines_typed;
  }
  return result;
}

std::string NotepadProblemText(const NotepadResult& result) {
  switch (result.outcome) {
    case NotepadOutcome::kNotInFront:
      return "Notepad did not come to the front, so the billing statement was not typed. "
             "Nothing was typed into any other window.";
    case NotepadOutcome::kTypingStopped:
      if (result.lines_typed == 0) {
        return "Nothing of the billing statement could be typed into Notepad. "
               "Nothing was typed into any other window.";
      }
      return "Notepad holds only " + LinesText(result.lines_typed) +
             " of the billing statement (perhaps with part of the next): the rest could not be "
             "typed into it. Nothing was typed into any other window.";
    case NotepadOutcome::kTyped:
    case NotepadOutcome::kNotStarted:
    case NotepadOutcome::kQuitting:
      break;
  }
  return "";
}

}  // namespace tovik
