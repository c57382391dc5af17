// The files that the program rewrites whole, each behind one interface, so that
// every fault case runs against all of them: the time log (a close of the
// clock's entry), the revision history (Save in its window), the settings
// file (a key written by the configuration dialog), the code library's index
// and a data file (Save in the library's window), and the file of time entries
// that the end of a Windows session could not write to the log.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/fake/FakePlatform.h"

namespace tovik::faults {

class RewrittenFile {
 public:
  virtual ~RewrittenFile() = default;
  // The file's path on the platform.
  virtual std::string path() const = 0;
  // What the program tells the user when the rewrite fails (a part of the
  // text); empty when there is no one to tell, and nothing may be shown.
  virtual std::string failure_text() const = 0;
  // Runs the program's own operation that rewrites the file; true when the
  // program took it as done.
  virtual bool Rewrite() = 0;
  // Makes the platform cut the next write of this file after `bytes` bytes.
  virtual void CutNextWrite(FakePlatform& platform, std::size_t bytes) const {
    platform.FailNextWriteAfter(bytes);
  }
  // Names that belong beside the file in its folder (files the same operation
  // writes), as opposed to a temporary file left behind.
  virtual std::vector<std::string> companions() const { return {}; }
  // True when the operation writes another file after this one: a failure it
  // reports may then come after this file's new version is in place.
  virtual bool written_before_another() const { return false; }
};

// How much the old content holds: a few records, or several pages of them
// (so that a full disk can cut a write in its middle).
enum class Size { kSmall, kPages };

// Makes one kind of rewritten file on a platform: puts its old content there
// and builds the program's objects that rewrite it.
struct FileKind {
  std::string name;
  std::function<std::unique_ptr<RewrittenFile>(FakePlatform&, Size)> make;
};

// The time log, the revision history, the settings file, the code library's
// index and data file, and the unwritten time entries.
const std::vector<FileKind>& RewrittenFiles();

// The old and the new content of a kind, from an undisturbed run.
struct Versions {
  std::string old_text;
  std::string new_text;
};
Versions VersionsOf(const FileKind& kind, Size size);

// The names in the file's folder other than the file itself and its
// companions (a temporary file left behind).
std::vector<std::string> OtherFilesBeside(const FakePlatform& platform, const RewrittenFile& file);

}  // namespace tovik::faults
