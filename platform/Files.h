// Writing files without risking what they held, and finding the program
// file that a command line names.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace tovik {

// Writes `text` to a temporary file beside `path` ("<path>.tovik-tmp") and
// moves it over `path`. On any failure the temporary file is removed, `path`
// keeps its old content untouched, and false is returned.
bool SaveFileWhole(Platform& platform, const std::string& path, const std::string& text);

// The name of the temporary file that SaveFileWhole writes for `path`.
std::string SaveTemporaryPath(const std::string& path);

// Whether a file name matches a pattern as Windows matches long names: "*"
// any run of characters, "?" one, letters (ASCII) in either case; "*.*" and
// "*" match every name. Never a match through a name's 8.3 short form.
bool WildcardMatch(const std::string& name, const std::string& pattern);

// A program to start: the file to run, and the command line it is given
// (the file's path in quotes, then the arguments as they were written).
struct ProgramLaunch {
  std::string application;
  std::string command_line;
};

// The program that `command_line` names, found without guessing where a path
// with blanks ends:
// - when the whole line (blanks around it aside) names a program file, that
//   file is the program and there are no arguments ("D:\My Tools\vb.exe");
// - otherwise the first word is the program (a quoted path, or the text up to
//   the first blank) and the rest are its arguments ("NotePad.exe a.txt").
// A full path ("C:\x\a.exe", "\\server\share\a.exe") must name an existing
// file as it is written. Any other name ("NotePad.exe", "LHA", "sub\a.exe")
// is looked for in `search_folders` in order, never in the current directory;
// a bare name without an extension gets ".exe". A path relative to the
// current drive ("\x\a.exe", "D:a.exe") is refused. nullopt when no file fits.
std::optional<ProgramLaunch> ResolveProgram(
    const std::string& command_line, const std::vector<std::string>& search_folders,
    const std::function<bool(const std::string&)>& file_exists);

// --- Backup ---
// The folders that ResolveProgram searches for a program named without a
// path, in order: the program's own folder, the system folder, the Windows
// folder, then each entry of `path_variable` (the PATH: entries split at ';',
// blanks and quotes around one dropped) that is a full path. Empty and
// relative entries ("." or "bin") are skipped: the current directory is never
// searched.
std::vector<std::string> ProgramSearchFolders(const std::string& program_folder,
                                              const std::string& system_folder,
                                              const std::string& windows_folder,
                                              const std::string& path_variable);

}  // namespace tovik
