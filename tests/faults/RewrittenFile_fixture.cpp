#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "generators/Revision.h"
#include "platform/SettingsFile.h"
#include "tests/faults/RewrittenFile.h"
#include "timetrack/TimeLog.h"

namespace tovik::faults {

namespace {

int Records(Size size, int pages) {
  return size == Size::kPages ? pages : 8;
}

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

class TimeLogFile final : public RewrittenFile {
 public:
  static constexpr const char* kPath = "c:\\tovik\\tovik.log";
  TimeLogFile(FakePlatform& platform, Size size)
      : log_(
            platform, [] { return std::string(kPath); }, [] {}) {
    platform.PutFile(kPath, OldLog(size));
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
    return !window_.loaded();  // a recorded revision closes the window
  }

 private:
  SettingsFile settings_;
  Revision window_;
};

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
    platform.FailNextProfileWriteAfter(bytes);
  }

 private:
  SettingsFile settings_;
};

template <typename File>
FileKind Kind(const char* name) {
  return {name,
          [](FakePlatform& platform, Size size) { return std::make_unique<File>(platform, size); }};
}

}  // namespace

// One line per file that the program rewrites whole.
const std::vector<FileKind>& RewrittenFiles() {
  static const std::vector<FileKind> kinds = {Kind<TimeLogFile>("time log"),
                                              Kind<RevisionFile>("revision history"),
                                              Kind<SettingsFileKind>("settings")};
  return kinds;
}

Versions VersionsOf(const FileKind& kind, Size size) {
  FakePlatform platform;
  auto file = kind.make(platform, size);
  Versions versions;
  versions.old_text = platform.FileBytes(file->path()).value_or("");
  if (!file->Rewrite()) throw std::runtime_error(kind.name + ": an undisturbed rewrite failed");
  versions.new_text = platform.FileBytes(file->path()).value_or("");
  if (versions.new_text == versions.old_text) {
    throw std::runtime_error(kind.name + ": the rewrite changed nothing");
  }
  return versions;
}

std::vector<std::string> OtherFilesBeside(const FakePlatform& platform, const std::string& path) {
  const std::filesystem::path host = platform.HostPath(path);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(host.parent_path())) {
    if (entry.path().filename() != host.filename()) names.push_back(entry.path().filename());
  }
  return names;
}

}  // namespace tovik::faults
