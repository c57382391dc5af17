/*
 * Puts six operations of the program that rewrite a file behind one interface, so that a fault
 * test can treat them alike. A constructor lays down the old content and builds the real objects,
 * a test then arms its fault, and Rewrite runs the operation and reports whether the program took
 * it as done. VersionsOf makes the same run undisturbed on a platform of its own to learn the old
 * and new bytes. That comparison holds only while the content is the same from run to run, hence
 * the fixed clock times and texts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "codelib/CodeLibrary.h"
#include "generators/Revision.h"
#include "platform/Files.h"
#include "platform/SettingsFile.h"
#include "tests/faults/RewrittenFile.h"
#include "timetrack/TimeLog.h"
#include "timetrack/UnsavedEntriesWindow.h"

namespace tovik::faults {

namespace {

// The second argument is a number of records, not of pages: each kind passes as many as it needs
// to fill several pages. With kSmall it is ignored and the result is 8.
int Records(Size size, int pages) {
  return size == Size::kPages ? pages : 8;
}

// The running number makes the records differ, so a lost or repeated part of the file changes its
// bytes.
std::string OldLog(Size size) {
  std::vector<TimeLogEntry> entries;
  for (int i = 0; i < Records(size, 300); ++i) {
    entries.push_back(
        {"LEDGER" + std::to_string(i) + ".MAK", "03-14-1995", "09:05", "11:47", "02:42"});
  }
  return TimeLogText(entries, entries.size());
}

std::string OldHistory(Size size) {
  std::string text;
  for (int i = 0; i < Records(size, 120); ++i) {
    text += "09/22/94 3:07:05 pm\r\nJ. Smith\r\n\r\nChange number " + std::to_string(i) +
            " of the report printing routine.\r\n--------------------------------\r\n";
  }
  return text;
}

std::string OldSettings(Size size) {
  std::string text = "[Settings]\r\nProgrammer=J. Smith\r\nLog File=c:\\tovik\\tovik.log\r\n";
  // Sections of other programs' keys share the file by hand-editing; they must survive too.
  for (int i = 0; i < Records(size, 250); ++i)
    text += "[Other" + std::to_string(i) + "]\r\nKey=some value\r\n";
  return text;
}

// The entry is opened in the constructor, before a test arms its fault, so that the fault meets
// the close. Whatever the opening does to the log belongs to the old content, since VersionsOf
// reads that after construction.
class TimeLogFile final : public RewrittenFile {
 public:
  static constexpr const char* kPath = "c:\\tovik\\tovik.log";
  TimeLogFile(FakePlatform& platform, Size size)
      : log_(
            platform, [] { return std::string(kPath); }, [] {}) {
    platform.PutFile(kPath, OldLog(size));
    // Sets the clock anew each time, because tests build this object repeatedly on one platform
    // and the 25 minutes added below would otherwise pile up. The entry thus runs from 12:00 to
    // 12:25 in each run.
    platform.SetNow(1995, 3, 14, 12, 0);
    if (!log_.OpenEntry("NEW.MAK")) throw std::runtime_error("the time log did not open");
    platform.AdvanceMinutes(25);
  }
  std::string path() const override { return kPath; }
  std::string failure_text() const override { return "could not be written"; }
  bool Rewrite() override { return log_.CloseEntry(); }

 private:
  TimeLog log_;
};

class RevisionFile final : public RewrittenFile {
 public:
  static constexpr const char* kPath = "c:\\project\\Revision.Hst";
  RevisionFile(FakePlatform& platform, Size size)
      : settings_(platform, "c:\\tovik\\Tovik.INI"), window_(platform, settings_) {
    platform.PutFile(kPath, OldHistory(size));
    // The settings lie in another folder than the history, so they do not count as a file left
    // beside it.
    platform.PutFile(settings_.path(), "[Settings]\r\nProgrammer=J. Smith\r\n");
    platform.SetNow(1994, 9, 22, 15, 7, 5);
    window_.SetHistoryFolder([] { return std::string("c:\\project"); });
  }
  std::string path() const override { return kPath; }
  std::string failure_text() const override { return "could not be written"; }
  bool Rewrite() override {
    if (!window_.loaded()) window_.Show();
    window_.Find("MessageEdit")->Type("Corrected the hours total.");
    window_.Find("SSCommand3")->Click();
    // The click returns no result, so success is read from the window.
    return !window_.loaded();  // a recorded revision closes the window
  }

 private:
  // Declared before window_, which is built with a reference to it.
  SettingsFile settings_;
  Revision window_;
};

// Rewrite changes the value of one key that is there already. The other sections make up most of
// the file and have to come through unchanged.
class SettingsFileKind final : public RewrittenFile {
 public:
  static constexpr const char* kPath = "c:\\tovik\\Tovik.INI";
  SettingsFileKind(FakePlatform& platform, Size size) : settings_(platform, kPath) {
    platform.PutFile(kPath, OldSettings(size));
  }
  std::string path() const override { return kPath; }
  std::string failure_text() const override { return "Error updating INI file!"; }
  bool Rewrite() override { return settings_.Write("Log File", "d:\\logs\\new.log"); }
  void CutNextWrite(FakePlatform& platform, std::size_t bytes) const override {
    // This file is written through the platform's profile call, which has a fault switch of its
    // own; the one in the base class is for ordinary writes.
    platform.FailNextProfileWriteAfter(bytes);
  }

 private:
  SettingsFile settings_;
};

// The library's index with `count` pieces (the data files are not read by a save).
std::string OldIndex(int count) {
  std::vector<CodeEntry> entries;
  for (int n = 0; n < count; ++n) {
    // Numbering starts at 2, so `count` pieces take 2 to count + 1 and the next save gets count +
    // 2, with no clash to step over.
    entries.push_back({CodeDataFileName(n + 2), "Piece " + std::to_string(n) +
                                                    ": window helpers, part " + std::to_string(n) +
                                                    ", with commas"});
  }
  return FormatCodeIndex(entries);
}

// The code of the piece a save adds: a few lines, or several pages of them.
std::string PieceCode(Size size) {
  // Line ends go in front of the added lines, so the text ends without one; the save adds the
  // last.
  std::string code = "Sub Beep3()";
  for (int i = 0; i < Records(size, 600); ++i)
    code += "\r\n  Beep: Beep: Beep ' " + std::to_string(i);
  return code + "\r\nEnd Sub";
}

// Stands in for the shell's wait window.
class WaitForm final : public Form {
 public:
  explicit WaitForm(Platform& platform) : Form(platform, "WaitWindow") {}
};

// A piece saved in the library's window: its data file first, then the index.
class CodeLibrarySave {
 public:
  static constexpr const char* kDirectory = "c:\\tovik\\";
  CodeLibrarySave(FakePlatform& platform, std::string code)
      : code_(std::move(code)),
        wait_(platform),
        library_(
            platform, wait_, [] { return std::string(kDirectory); },
            [] { return std::string("c:\\tovik"); }) {
    platform.MakeDirectory(kDirectory);
  }
  bool Save() {
    Codelib& window = library_.codelib();
    if (!window.loaded()) window.Show();
    window.code_area().SetText(code_);
    // A failed save leaves the window open with its texts, so the description is emptied before
    // typing; a second try would otherwise start from the old one.
    window.description().SetText("");
    window.description().Type("Three beeps");
    window.Find("SSCommand1")->Click();
    return !window.loaded();  // a saved piece closes the window
  }

 private:
  // The order of these members matters: library_ is built with a reference to wait_, so wait_ must
  // exist first and be destroyed last.
  std::string code_;
  WaitForm wait_;
  CodeLibrary library_;
};

class CodeIndexFile final : public RewrittenFile {
 public:
  static constexpr const char* kPath = "c:\\tovik\\Codelog.Lst";
  // Only the index grows with the size asked for. The piece itself stays small, so that its data
  // file takes little of the room on a nearly full disk.
  CodeIndexFile(FakePlatform& platform, Size size)
      : pieces_(Records(size, 400)), save_(platform, PieceCode(Size::kSmall)) {
    platform.PutFile(kPath, OldIndex(pieces_));
  }
  std::string path() const override { return kPath; }
  std::string failure_text() const override { return "could not be written"; }
  bool Rewrite() override { return save_.Save(); }
  // The data file is written first: cut the write of the index's own text.
  void CutNextWrite(FakePlatform& platform, std::size_t bytes) const override {
    // The new index is first written to a temporary file beside the old one, so the hook has to
    // watch for that path and not for kPath.
    const std::string index = SaveTemporaryPath(platform.FullPath(kPath));
    // The hook outlives this call, so the flag is held by a shared pointer that the hook keeps. It
    // makes the cut happen once, leaving later writes of the index alone.
    auto armed = std::make_shared<bool>(true);
    platform.SetFileStepHook(
        [&platform, index, armed, bytes](FakePlatform::FileStep step, const std::string& path) {
          if (*armed && step == FakePlatform::FileStep::kWriteBegins && path == index) {
            *armed = false;
            // Arming the cut only now, as the index's write begins, keeps the data file's earlier
            // write from using it up.
            platform.FailNextWriteAfter(bytes);
          }
        });
  }
  // The new piece's data file, written before the index.
  std::vector<std::string> companions() const override { return {CodeDataFileName(pieces_ + 2)}; }

 private:
  // Pieces listed before the save. With 8 of them the new data file is number 8 + 2, named
  // 00000010.DAT, and it may lie beside the index even when the save fails.
  int pieces_;
  CodeLibrarySave save_;
};

// A data file that is there already: an earlier save wrote it and then failed
// to rewrite the index, so the next save writes the same number over it.
class CodeDataFile final : public RewrittenFile {
 public:
  CodeDataFile(FakePlatform& platform, Size size)
      : path_(std::string(CodeLibrarySave::kDirectory) + CodeDataFileName(3)),
        save_(platform, PieceCode(size)) {
    // One listed piece at either size, so the save picks 1 + 2 = 3, the number in path_.
    platform.PutFile(std::string(CodeLibrarySave::kDirectory) + kCodeIndexFile, OldIndex(1));
    std::string stale;
    // The stale text is longer than the new piece at both sizes, 272 bytes against 214 for the
    // small one, so a tail of it left behind would show.
    for (int i = 0; i < Records(size, 2500); ++i) {
      stale += "Declare Sub Stale" + std::to_string(i) + " Lib \"User\" ()\r\n";
    }
    platform.PutFile(path_, stale);
  }
  std::string path() const override { return path_; }
  std::string failure_text() const override { return "could not be written"; }
  bool Rewrite() override { return save_.Save(); }
  std::vector<std::string> companions() const override { return {kCodeIndexFile}; }
  // The index is written after this file. If that second write fails, the save reports failure
  // although the new piece is already in place, so a test must accept either version then.
  bool written_before_another() const override { return true; }

 private:
  std::string path_;
  CodeLibrarySave save_;
};

// The file of time entries that the end of a Windows session could not write
// to the log: the entries of a second such end are added to those of the first.
class RecoveryFile final : public RewrittenFile {
 public:
  RecoveryFile(FakePlatform& platform, Size size)
      : platform_(platform), path_(RecoveryFilePath(platform)) {
    std::vector<TimeLogEntry> entries;
    for (int i = 0; i < Records(size, 300); ++i) {
      entries.push_back(
          {"LOST" + std::to_string(i) + ".MAK", "03-13-1995", "09:05", "11:47", "02:42"});
    }
    // Creates the folder, which is the path up to its last backslash, before the file is put
    // there.
    platform.MakeDirectory(path_.substr(0, path_.find_last_of('\\')));
    platform.PutFile(path_, TimeLogText(entries, entries.size()));
  }
  std::string path() const override { return path_; }
  // The session is ending: there is no one to tell.
  std::string failure_text() const override { return ""; }
  // Calls the program's function directly, as no window takes part. The text passed in is a whole
  // log line with its line end, and its times are constants, so the clock plays no part.
  bool Rewrite() override {
    return SaveToRecoveryFile(platform_,
                              TimeLogLine({"NEW.MAK", "03-14-1995", "12:00", "12:25", "00:25"}) +
                                  "\r\n");
  }

 private:
  FakePlatform& platform_;
  std::string path_;
};

// Works for a class that can be built from a platform and a size. The object made keeps references
// into the platform, so the platform has to outlive it.
template <typename File>
FileKind Kind(const char* name) {
  return {name,
          [](FakePlatform& platform, Size size) { return std::make_unique<File>(platform, size); }};
}

}  // namespace

// One line per file that the program rewrites whole.
const std::vector<FileKind>& RewrittenFiles() {
  // Built on the first call and kept, so the returned reference stays valid. A kind added here is
  // picked up by each test that loops over the list, and the kill test divides its fixed number of
  // runs among the kinds.
  static const std::vector<FileKind> kinds = {
      Kind<TimeLogFile>("time log"), Kind<RevisionFile>("revision history"),
      Kind<SettingsFileKind>("settings"), Kind<CodeIndexFile>("code library index"),
      Kind<CodeDataFile>("code library data file"),
      Kind<RecoveryFile>("unwritten time entries")};
  return kinds;
}

Versions VersionsOf(const FileKind& kind, Size size) {
  // Declared before the file object, so that it is destroyed after it.
  FakePlatform platform;
  auto file = kind.make(platform, size);
  Versions versions;
  versions.old_text = platform.FileBytes(file->path()).value_or("");
  if (!file->Rewrite()) throw std::runtime_error(kind.name + ": an undisturbed rewrite failed");
  versions.new_text = platform.FileBytes(file->path()).value_or("");
  // If both versions were equal, a test could not tell a kept file from a rewritten one, so this
  // stops the run instead of letting such checks pass.
  if (versions.new_text == versions.old_text) {
    throw std::runtime_error(kind.name + ": the rewrite changed nothing");
  }
  return versions;
}

std::vector<std::string> OtherFilesBeside(const FakePlatform& platform, const RewrittenFile& file) {
  const std::filesystem::path host = platform.HostPath(file.path());
  const std::vector<std::string> companions = file.companions();
  std::vector<std::string> names;
  // Looks at the host folder behind the fake drive, without going into subfolders. The order of
  // the names is unspecified, and a folder that is missing makes the iterator throw.
  for (const auto& entry : std::filesystem::directory_iterator(host.parent_path())) {
    const std::string name = entry.path().filename();
    if (name == host.filename()) continue;
    if (std::find(companions.begin(), companions.end(), name) != companions.end()) continue;
    names.push_back(name);
  }
  return names;
}

}  // namespace tovik::faults
