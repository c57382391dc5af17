// The two billing statements of a report run: printed on the default
// printer, or typed into a Notepad started for it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "timetrack/ReportText.h"

namespace tovik {

// Columns of the printed entry lines, in the printer font's average widths.
constexpr int kStatementDateColumn = 35;
constexpr int kStatementDurationColumn = 55;

// Prints the statement as one document and ends it. Project names are
// printed as stored. A name that reaches the date's column (34 characters or
// more) puts the date on the next line, at its column. A document left
// unfinished (the run stopped half-way) is discarded, never printed with the
// next one. False when the printer failed.
bool PrintStatement(Platform& platform, const ReportRun& run, const Tabulation& tab, float rate);

enum class NotepadOutcome {
  kTyped,
  kNotStarted,     // Notepad could not be started
  kNotInFront,     // its window never became the foreground window: nothing typed
  kTypingStopped,  // a line could not be typed into Notepad: the rest was not typed
  kQuitting,       // the program is quitting: nothing typed, nothing to tell
};

struct NotepadResult {
  NotepadOutcome outcome = NotepadOutcome::kTyped;
  // The lines typed whole, from the first.
  std::size_t lines_typed = 0;
};

// The class of Notepad's main window.
constexpr const char* kNotepadWindowClass = "Notepad";

// How long the statement waits for Notepad's window to come to the front.
constexpr int kNotepadWaitMilliseconds = 15000;

// Starts a new Notepad by its full path in the system folder and waits until
// its window is the foreground window: a window of the started process, or,
// once that process owns no window (it handed over to another Notepad and
// ended), a window of Notepad's class that was not in front when the wait
// began and is not one of Tovik's own. Then types the lines, each followed by
// Enter, one line at a time and only while that window stays in front; every
// character of the lines arrives as written.
NotepadResult NotepadStatement(Platform& platform, const std::vector<std::string>& lines);

// What the user is told when the statement was not typed whole ("" when
// there is nothing to tell).
std::string NotepadProblemText(const NotepadResult& result);

}  // namespace tovik
