// The two billing statements of a report run: printed on the default
// printer, or typed into a Notepad started for it.
#pragma once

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
  kTypingStopped,  // another window came to the front while the keys went
};

// How long the statement waits for Notepad's window to come to the front.
constexpr int kNotepadWaitMilliseconds = 15000;

// Starts a new Notepad by its full path in the system folder, waits until a
// window of that process is the foreground window, and types the lines into
// that window only, each followed by Enter; every character of the lines
// arrives as written.
NotepadOutcome NotepadStatement(Platform& platform, const std::vector<std::string>& lines);

// The keystroke text of the lines: each escaped, then Enter.
std::string NotepadKeys(const std::vector<std::string>& lines);

// What the user is told when the statement could not be typed.
std::string NotepadProblemText(NotepadOutcome outcome);

}  // namespace tovik
