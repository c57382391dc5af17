#include "timetrack/BillingStatement.h"

#include "platform/SendKeys.h"
#include "platform/Text.h"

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
  for (std::size_t i = 0; i < log.size(); ++i) {
    if (!run.Listed(i)) continue;
    const TimeLogEntry& entry = log.entries[i];
    platform.PrintText(entry.project, false);
    // A name that fills the columns before the date would run into it.
    if (CharCount(entry.project) >= kStatementDateColumn - 1) platform.PrintText("", true);
    platform.PrintTab(kStatementDateColumn);
    platform.PrintText(entry.date, false);
    platform.PrintTab(kStatementDurationColumn);
    platform.PrintText(entry.duration, true);
  }
  for (const std::string& line : PrintStatementTotals(tab, rate)) document.Line(line);
  return document.End();
}

std::string NotepadKeys(const std::vector<std::string>& lines) {
  std::string keys;
  for (const std::string& line : lines) keys += EscapeSendKeys(line) + "{Enter}";
  return keys;
}

NotepadOutcome NotepadStatement(Platform& platform, const std::vector<std::string>& lines) {
  const ProcessId notepad =
      platform.StartProcess(platform.SystemDirectory() + "\\notepad.exe", ShowState::kNormal);
  if (notepad == 0) return NotepadOutcome::kNotStarted;
  // Notepad stays open for the user; nothing waits for it to end.
  platform.ReleaseProcess(notepad);
  WindowHandle window = 0;
  for (int waited = 0;; waited += kNotepadPollMilliseconds) {
    const WindowHandle front = platform.ForegroundWindow();
    if (front != 0 && platform.WindowProcess(front) == notepad) {
      window = front;
      break;
    }
    if (waited >= kNotepadWaitMilliseconds) return NotepadOutcome::kNotInFront;
    platform.Pause(kNotepadPollMilliseconds);
  }
  if (!platform.SendKeysTo(window, NotepadKeys(lines), true)) {
    return NotepadOutcome::kTypingStopped;
  }
  return NotepadOutcome::kTyped;
}

std::string NotepadProblemText(NotepadOutcome outcome) {
  switch (outcome) {
    case NotepadOutcome::kNotInFront:
      return "Notepad did not come to the front, so the billing statement was not typed. "
             "Nothing was typed into any other window.";
    case NotepadOutcome::kTypingStopped:
      return "Another window came to the front while the billing statement was being typed into "
             "Notepad, so Notepad holds only part of it. Nothing was typed into the other window.";
    case NotepadOutcome::kTyped:
    case NotepadOutcome::kNotStarted:
      break;
  }
  return "";
}

}  // namespace tovik
