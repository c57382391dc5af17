// A Platform for native tests: records what the program does to the system
// and answers from a script.
//
// Files are real: every Windows path is mapped onto a private temporary
// directory that the fake creates and removes again, so tests can put,
// inspect and corrupt the files the program works on.
//
// Path rule: a path is made absolute against CurrentDirectory() (default
// "c:\"; "\x" means the current drive's root), "/" counts as "\", "." and
// ".." are resolved, and "d:\a\b" lives at <root>/d/a/b. Names compare
// case-insensitively (ASCII), as on Windows: each part of the path takes the
// on-disk spelling of an existing entry that matches it, so "C:\TOVIK\Tovik.LOG"
// is the same file as "c:\tovik\tovik.log", and a new file keeps the case it
// was created with. Drive "c:" and the folders "c:\windows",
// "c:\windows\system32" and "c:\users\tester\AppData\Roaming" exist from the start.
//
// Unscripted answers: a message box with no scripted answer returns its first
// button (OK, Abort, Yes or Retry); an open-file dialog with nothing scripted is
// cancelled; an input box with nothing scripted returns "" (cancelled).
//
// journal() lists the calls that act on the system or ask the user, in order,
// one text each ("SendKeys(%FS, wait)", "WriteTextFile(c:\tovik\tovik.log)"; see
// each method), so a test can check the order of effects. Tests may add their
// own marks with Note().
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace tovik {

// The recording host of a form: counts what the form model asks of it.
class FakeFormHost final : public FormHost {
 public:
  FakeFormHost(WindowHandle handle, Form& form, std::function<void(Form&)>* on_run_modal)
      : handle_(handle), form_(form), on_run_modal_(on_run_modal) {}
  WindowHandle Handle() const override { return handle_; }
  void Sync() override { ++sync_count_; }
  // Returns at once, after running the platform's on_run_modal hook (if set).
  void RunModal() override;
  void Destroy() override { ++destroy_count_; }

  int sync_count() const { return sync_count_; }
  int destroy_count() const { return destroy_count_; }
  int run_modal_count() const { return run_modal_count_; }

 private:
  WindowHandle handle_;
  Form& form_;
  std::function<void(Form&)>* on_run_modal_;
  int sync_count_ = 0;
  int destroy_count_ = 0;
  int run_modal_count_ = 0;
};

class FakePlatform final : public Platform {
 public:
  struct MessageBoxCall {
    std::string text;
    int style = 0;
    std::string title;
  };
  struct KeysCall {
    std::string keys;
    bool wait = false;
    WindowHandle active = 0;  // the active window when the keys were sent
  };
  struct TopmostCall {
    WindowHandle window = 0;
    bool topmost = false;
  };
  struct ProgramCall {
    std::string command_line;
    ShowState state = ShowState::kNormal;
  };
  struct InputBoxCall {
    std::string prompt;
    std::string title;
    std::string default_text;
  };
  struct ClipViewerCall {
    WindowHandle window = 0;
    int mode = 0;
  };
  struct FakeWindow {
    WindowHandle handle = 0;
    std::string window_class;
    std::string title;
  };

  FakePlatform();
  ~FakePlatform() override;
  FakePlatform(const FakePlatform&) = delete;
  FakePlatform& operator=(const FakePlatform&) = delete;

  // --- Script and inspection: windows ----------------------------------------
  // Adds a top-level window of another program; returns its handle.
  WindowHandle AddWindow(const std::string& window_class, const std::string& title);
  void RemoveWindow(WindowHandle window);
  void SetWindowTitle(WindowHandle window, const std::string& title);
  const std::vector<FakeWindow>& windows() const { return windows_; }
  // The active window, set by the program or by the test (not journaled).
  WindowHandle active_window() const { return active_window_; }
  void SetActiveWindowByUser(WindowHandle window) { active_window_ = window; }
  // Every SetActiveWindow call of the program, in order.
  const std::vector<WindowHandle>& activations() const { return activations_; }
  const std::vector<TopmostCall>& topmost_calls() const { return topmost_calls_; }
  // While refused, SetActiveWindow is recorded but the active window stays
  // as it was: Windows would not let the program bring the window forward.
  void SetActivationRefused(bool refused) { activation_refused_ = refused; }
  const std::vector<KeysCall>& keys_sent() const { return keys_sent_; }
  // SendKeys returns this (default true); the keys are recorded either way.
  void SetSendKeysResult(bool result) { send_keys_result_ = result; }
  // Runs inside each SendKeys once the keys are recorded (a test changes the
  // foreground window here, as the user would while keys go).
  std::function<void()> on_send_keys;
  void SetScreenSize(Size size) { screen_size_ = size; }
  // The monitors' work areas, primary first; by default one monitor that is
  // the whole screen.
  void SetMonitorWorkAreas(std::vector<ScreenArea> areas) { monitor_areas_ = std::move(areas); }
  int do_events_count() const { return do_events_count_; }
  // Runs inside each DoEvents call (for example to end a waited-for program).
  std::function<void()> on_do_events;
  // Runs inside FakeFormHost::RunModal, so a test can act in a modal window
  // before the caller's ShowModal returns.
  std::function<void(Form&)> on_run_modal;
  // --- Windows made ---
  // Each form's name and place at the moment its window was made, in order.
  struct MadeForm {
    std::string name;
    int left = 0;
    int top = 0;
  };
  const std::vector<MadeForm>& made_forms() const { return made_forms_; }
  // --- Activation hook ---
  // Runs inside each SetActiveWindow call, after it is recorded, so a test
  // can see what the program has done before it activates a window.
  std::function<void(WindowHandle)> on_set_active_window;

  // --- Script and inspection: dialogs -----------------------------------------
  const std::vector<MessageBoxCall>& message_boxes() const { return message_boxes_; }
  // Answers for the next message boxes, in order (answer:: codes).
  void AnswerMessageBoxes(std::initializer_list<int> answers);
  void AnswerMessageBox(int answer) { message_answers_.push_back(answer); }
  // --- Message box hook ---
  // Runs inside each MessageBox call, once it is recorded, so a test can see
  // which windows are up while the message is shown.
  std::function<void()> on_message_box;
  // Results of the next open-file dialogs, in order; nullopt cancels.
  void ScriptOpenFile(std::optional<std::string> result) { open_file_results_.push_back(result); }
  const std::vector<std::string>& open_file_filters() const { return open_file_filters_; }
  void ScriptInputBox(std::string result) { input_results_.push_back(std::move(result)); }
  const std::vector<InputBoxCall>& input_boxes() const { return input_boxes_; }
  // --- Backup ---
  // Runs inside InputBox while it is shown (its modal loop lets messages run,
  // so the session may end there).
  std::function<void()> on_input_box;

  // --- Script and inspection: system ---------------------------------------------
  void SetAnotherInstanceRunning(bool running) { another_instance_ = running; }
  const std::vector<ProgramCall>& started_programs() const { return started_programs_; }
  void SetStartProgramFails(bool fails) { start_program_fails_ = fails; }
  // Runs at each StartProcess with the new id and the call; a window handle it
  // returns (one made with AddWindow, say) is owned by that process and
  // becomes the active window, unless activation is refused. By default no
  // window appears.
  std::function<WindowHandle(ProcessId, const ProgramCall&)> on_start_process;
  // Says which process owns a window (WindowProcess answers from this).
  void SetWindowProcess(WindowHandle window, ProcessId process);
  // Runs inside WaitForProcess for a started id, before it returns (a test
  // makes the waited-for program's files here).
  std::function<void(ProcessId)> on_wait_for_process;
  // The exit code WaitForProcess reports for the process (0 unless set; may
  // be set from inside on_wait_for_process).
  void SetExitCode(ProcessId process, std::uint32_t code) { exit_codes_[process] = code; }
  // Started processes that were neither waited on nor released.
  const std::vector<ProcessId>& running_processes() const { return started_processes_; }
  // Every Pause the program made, in milliseconds, in order.
  const std::vector<int>& pauses() const { return pauses_; }
  // From now on Pause answers that the program is quitting (as a WM_QUIT would).
  void SetQuitting(bool quitting) { quitting_ = quitting; }
  int beep_count() const { return beep_count_; }
  MousePointer mouse_pointer() const { return mouse_pointer_; }
  // Every pointer set by the program, in order.
  const std::vector<MousePointer>& pointer_changes() const { return pointer_changes_; }
  void SetCurrentDirectoryByTest(const std::string& path) { current_directory_ = FullPath(path); }

  // --- Script and inspection: clipboard ---------------------------------------------
  // The clipboard's text (nullopt: no text on it); set by a test as another program would.
  const std::optional<std::string>& clipboard() const { return clipboard_; }
  void SetClipboardByUser(std::optional<std::string> text) {
    clipboard_ = std::move(text);
    clipboard_private_ = false;
  }
  // While failing, GetClipboardText returns nullopt (cannot be read) and
  // SetClipboardText false. A clipboard without text reads as "".
  void SetClipboardFails(bool fails) { clipboard_fails_ = fails; }
  // Sets the text as a password manager does: marked as not for clipboard
  // monitors. Any later SetClipboardByUser or SetClipboardText clears the mark.
  void SetPrivateClipboardByUser(std::string text) {
    clipboard_ = std::move(text);
    clipboard_private_ = true;
  }
  const std::vector<ClipViewerCall>& clip_viewer_calls() const { return clip_viewer_calls_; }
  // --- Clipboard hook ---
  // Runs inside each SetClipboardText call, once it is recorded, so a test
  // can see what the program shows while the text goes on the clipboard.
  std::function<void()> on_set_clipboard_text;
  void SetRegClipViewerResult(std::optional<std::intptr_t> result) { clip_viewer_result_ = result; }

  // --- Script and inspection: printer ---------------------------------------------
  // Finished documents, each a list of lines (a last unterminated line included).
  const std::vector<std::vector<std::string>>& documents() const { return documents_; }
  // Lines of the document being printed, the current unfinished line last (if any).
  std::vector<std::string> current_document() const;
  // While failing, EndDoc discards the document and returns false.
  void SetEndDocFails(bool fails) { end_doc_fails_ = fails; }

  // --- Script and inspection: clock --------------------------------------------------
  // Sets the clock; the weekday is computed from the date.
  void SetNow(DateTime now);
  void SetNow(int year, int month, int day, int hour, int minute, int second = 0);
  // Moves the clock forward (or back, with a negative count) across days, months, years.
  void AdvanceSeconds(long long seconds);
  void AdvanceMinutes(long long minutes) { AdvanceSeconds(minutes * 60); }
  void SetSeparators(LocaleSeparators separators) { separators_ = std::move(separators); }

  // --- Script and inspection: files -----------------------------------------------------
  // The temporary directory that holds the drives.
  const std::filesystem::path& root() const { return root_; }
  // Where a Windows path lives on the host (see the path rule above).
  std::filesystem::path HostPath(const std::string& path) const;
  // The path made absolute and tidied, in Windows form ("c:\tovik\tovik.log").
  std::string FullPath(const std::string& path) const;
  // Test set-up: writes the bytes as they are, creating missing folders.
  void PutFile(const std::string& path, const std::string& bytes);
  // Test set-up: creates the folder and its missing parents.
  void MakeDirectory(const std::string& path);
  // The file's bytes as they are on disk; nullopt when there is no such file.
  std::optional<std::string> FileBytes(const std::string& path) const;
  // Adds a drive ("a:") with an empty root folder.
  void AddDrive(const std::string& drive);
  // Refuses every write to this path and to everything below it (a file or a
  // folder): WriteTextFile, WriteProfileString, ReplaceFile and CopyFile onto it,
  // DeleteFile, CreateDirectory.
  void RefuseWrites(const std::string& path);
  // ReadTextFile (and GetProfileString) of this path fails as for an unreadable file.
  void RefuseReads(const std::string& path);
  // The next WriteTextFile writes only the first `bytes` bytes of its text and
  // returns false: a full disk or a crash half-way through the write.
  void FailNextWriteAfter(std::size_t bytes) { fail_next_write_after_ = bytes; }
  // While failing, every WriteProfileString returns false and changes nothing.
  void SetProfileWritesFail(bool fails) { profile_writes_fail_ = fails; }
  // Every WriteProfileString of this key (any section, any letter case) fails.
  void FailProfileWritesOf(std::string key) { failing_profile_keys_.push_back(std::move(key)); }
  // --- Profile files written whole ---
  // The next WriteProfileString writes only the first `bytes` bytes of the new
  // file text and returns false (the old file stays, as on the real platform).
  // The file step hook sees a profile write as it sees a saved file: the
  // temporary file's write, then its move over the profile.
  void FailNextProfileWriteAfter(std::size_t bytes) { fail_next_profile_write_after_ = bytes; }
  // Number of WriteTextFile calls so far (successful or not).
  int write_text_count() const { return write_text_count_; }
  // --- Binary files and drives ---
  // The drive stays listed but cannot be read, as a drive with no disk in it:
  // DirectoryExists, SetCurrentDirectory, the listings, CreateDirectory and
  // the binary opens under it fail (error 21, the device is not ready).
  void SetDriveUnreadable(const std::string& drive);
  // The sizes asked for by every BinaryFile::Read, in order.
  const std::vector<std::size_t>& binary_read_sizes() const { return binary_read_sizes_; }
  // Writes to binary files opened for this path fail (error 112, disk full)
  // once `bytes` bytes have been written to the file.
  void FailBinaryWritesAfter(const std::string& path, std::uint64_t bytes);
  // Points inside the file operations where a test can stop the program (to kill it
  // there, say). The hook runs at each point with the operation's full path:
  // kWriteBegins before WriteTextFile opens its file, kWriteReached once the first
  // `reached_byte` bytes of a text longer than that are on disk (flushed) and before the
  // rest is written, kWriteEnded once the whole text is, kReplaceBegins and kReplaceEnded
  // around ReplaceFile's move (with the path of the file moved).
  enum class FileStep { kWriteBegins, kWriteReached, kWriteEnded, kReplaceBegins, kReplaceEnded };
  void SetFileStepHook(std::function<void(FileStep, const std::string&)> hook,
                       std::size_t reached_byte = 0) {
    file_step_hook_ = std::move(hook);
    reached_byte_ = reached_byte;
  }

  // --- Order of effects ------------------------------------------------------------------
  const std::vector<std::string>& journal() const { return journal_; }
  void Note(std::string mark) { journal_.push_back(std::move(mark)); }
  void ClearJournal() { journal_.clear(); }

  // --- Platform ------------------------------------------------------------------------------
  // Journal: "FindWindow(class, title)".
  WindowHandle FindWindow(const std::string& window_class, const std::string& title) override;
  WindowHandle GetActiveWindow() override { return active_window_; }
  // Journal: "SetActiveWindow(handle)".
  void SetActiveWindow(WindowHandle window) override;
  // Journal: "SetTopmost(handle, true|false)".
  void SetTopmost(WindowHandle window, bool topmost) override;
  // Journal: "SendKeys(keys, wait|nowait)".
  bool SendKeys(const std::string& keys, bool wait) override;
  // SendKeys when `window` is the active window; otherwise false, nothing
  // recorded but the journal's "SendKeysTo(handle) refused".
  bool SendKeysTo(WindowHandle window, const std::string& keys, bool wait) override;
  Size ScreenSize() override { return screen_size_; }
  std::unique_ptr<FormHost> CreateFormHost(Form& form) override;
  void DoEvents() override;

  std::string GetProfileString(const std::string& section, const std::string& key,
                               const std::string& default_value, const std::string& file,
                               int size = 255) override;
  // Journal: "WriteProfileString(section, key, value, full path)".
  bool WriteProfileString(const std::string& section, const std::string& key,
                          const std::string& value, const std::string& file) override;

  std::string SystemDirectory() override { return system_directory_; }
  // What SystemDirectory reports (default "c:\windows\system32", which exists).
  void SetSystemDirectory(std::string dir) { system_directory_ = std::move(dir); }
  std::string WindowsDirectory() override { return "c:\\windows"; }
  std::string UserDataDirectory() override { return "c:\\users\\tester\\AppData\\Roaming"; }
  bool AnotherInstanceRunning() override { return another_instance_; }
  // Journal: "StartProgram(command line)".
  bool StartProgram(const std::string& command_line, ShowState state) override;
  // Journal: "StartProcess(command line)"; ids 1, 2, 3..., 0 while starts fail.
  ProcessId StartProcess(const std::string& command_line, ShowState state) override;
  // Journal: "WaitForProcess(id)"; the exit code set for it, else 0.
  std::optional<std::uint32_t> WaitForProcess(ProcessId process) override;
  // Journal: "ReleaseProcess(id)".
  void ReleaseProcess(ProcessId process) override;
  // The active window.
  WindowHandle ForegroundWindow() override { return active_window_; }
  ProcessId WindowProcess(WindowHandle window) override;
  // Journal: "Pause(ms)"; runs DoEvents once, moves no clock. True unless
  // the test has made the program quit (SetQuitting).
  bool Pause(int milliseconds) override;
  // --- Windows of other programs ---
  // The class the window was added with.
  std::string ClassOfWindow(WindowHandle window) override;
  // Whether a window that still exists is owned by the process.
  bool ProcessHasWindow(ProcessId process) override;
  // Journal: "Beep".
  void Beep() override;
  MousePointer GetMousePointer() override { return mouse_pointer_; }
  void SetMousePointer(MousePointer pointer) override;

  std::optional<std::string> GetClipboardText() override;
  ClipboardRead ReadClipboardForHistory(std::size_t max_chars) override;
  // Journal: "SetClipboardText(text)".
  bool SetClipboardText(const std::string& text) override;
  // Journal: "RegClipViewer(handle, mode)".
  std::optional<std::intptr_t> RegClipViewer(WindowHandle window, int mode) override;

  // As the real printer does: a line break in the text (CR LF, CR or LF) ends the line,
  // and a tab pads with blanks to the next multiple of eight columns.
  void PrintText(const std::string& text, bool end_line) override;
  // Pads the current line with blanks up to the column; past it, a new line is begun.
  void PrintTab(int column) override;
  // Journal: "EndDoc".
  bool EndDoc() override;
  // Journal: "AbortDoc"; the document being printed is dropped.
  void AbortDoc() override;

  // Journal: "MessageBox(text)".
  int MessageBox(const std::string& text, int style, const std::string& title) override;
  // Journal: "InputBox(prompt)".
  std::string InputBox(const std::string& prompt, const std::string& title,
                       const std::string& default_text) override;
  // Journal: "OpenFileDialog(filter)".
  std::optional<std::string> OpenFileDialog(const std::string& filter) override;

  DateTime Now() override { return now_; }
  LocaleSeparators Separators() override { return separators_; }

  // The fake's code page is Windows-1252: ASCII, Latin-1 and its other
  // printable characters (the euro sign, curly quotes, dashes, ...).
  bool FitsCodePage(const std::string& text) override;
  std::vector<ScreenArea> MonitorWorkAreas() override;
  // Journal: "ReadTextFile(full path)".
  std::optional<std::string> ReadTextFile(const std::string& path) override;
  // Fails, writing nothing, when the text does not fit the code page (see
  // FitsCodePage). Journal: "WriteTextFile(full path)".
  bool WriteTextFile(const std::string& path, const std::string& text) override;
  // Journal: "ReplaceFile(full from, full to)".
  bool ReplaceFile(const std::string& from, const std::string& to) override;
  // Journal: "DeleteFile(full path)".
  bool DeleteFile(const std::string& path) override;
  bool FileExists(const std::string& path) override;
  bool DirectoryExists(const std::string& path) override;
  // Overwrites an existing `to`. Journal: "CopyFile(full from, full to)".
  bool CopyFile(const std::string& from, const std::string& to) override;
  // One level, like Windows: fails when the parent is missing or the folder exists.
  // Journal: "CreateDirectory(full path)".
  bool CreateDirectory(const std::string& path) override;
  // Sorted case-insensitively; "*" and "?" wildcards, case-insensitive, "*.*" matches all.
  std::vector<std::string> ListFiles(const std::string& dir, const std::string& pattern) override;
  std::vector<std::string> ListDirectories(const std::string& dir) override;
  std::vector<std::string> ListDrives() override;
  std::string CurrentDirectory() override { return current_directory_; }
  // Journal: "SetCurrentDirectory(full path)".
  bool SetCurrentDirectory(const std::string& path) override;

  // --- Binary files ---
  // Error 2 for a missing file, 3 for a missing folder, 5 for a folder or a
  // path whose reads (writes) are refused. Journal: "OpenBinaryRead(full
  // path)", "OpenBinaryWrite(full path)".
  BinaryOpen OpenBinaryRead(const std::string& path) override;
  BinaryOpen OpenBinaryWrite(const std::string& path) override;
  bool SameFile(const std::string& a, const std::string& b) override;

  // --- Text files read into a kept buffer ---
  // Refused and journaled as ReadTextFile: "ReadTextFile(full path)".
  bool ReadTextFileInto(const std::string& path, std::string& text) override;
  bool ReadTextFileInParts(
      const std::string& path, std::string& buffer, std::size_t part_size,
      const std::function<bool(std::string_view, std::uint64_t)>& take) override;
  // Parts of ReadTextFileInParts this size at most, whatever size the
  // caller asks for, so tests can cut a text anywhere; 0 takes the caller's.
  void SetTextPartSize(std::size_t bytes) { text_part_size_ = bytes; }

 private:
  // --- Binary files and drives ---
  bool DriveUnreadable(const std::string& path) const;
  std::vector<std::string> unreadable_drives_;
  std::vector<std::size_t> binary_read_sizes_;
  std::vector<std::pair<std::string, std::uint64_t>> binary_write_limits_;

  bool WritesRefused(const std::string& full_path) const;
  bool ReadsRefused(const std::string& full_path) const;
  std::string ProfilePath(const std::string& file) const;

  std::filesystem::path root_;

  std::vector<FakeWindow> windows_;
  WindowHandle next_handle_ = 0x1000;
  std::vector<MadeForm> made_forms_;
  WindowHandle active_window_ = 0;
  std::vector<WindowHandle> activations_;
  std::vector<TopmostCall> topmost_calls_;
  bool activation_refused_ = false;
  std::vector<ScreenArea> monitor_areas_;
  std::vector<KeysCall> keys_sent_;
  bool send_keys_result_ = true;
  Size screen_size_{1024 * 15, 768 * 15};
  int do_events_count_ = 0;

  std::vector<MessageBoxCall> message_boxes_;
  std::deque<int> message_answers_;
  std::deque<std::optional<std::string>> open_file_results_;
  std::vector<std::string> open_file_filters_;
  std::deque<std::string> input_results_;
  std::vector<InputBoxCall> input_boxes_;

  bool another_instance_ = false;
  std::vector<ProgramCall> started_programs_;
  bool start_program_fails_ = false;
  ProcessId next_process_ = 1;
  std::vector<ProcessId> started_processes_;
  std::map<ProcessId, std::uint32_t> exit_codes_;
  std::vector<std::pair<WindowHandle, ProcessId>> window_processes_;
  bool quitting_ = false;
  std::vector<int> pauses_;
  int beep_count_ = 0;
  MousePointer mouse_pointer_ = MousePointer::kDefault;
  std::vector<MousePointer> pointer_changes_;
  std::string current_directory_ = "c:\\";

  std::optional<std::string> clipboard_;
  bool clipboard_fails_ = false;
  bool clipboard_private_ = false;
  std::vector<ClipViewerCall> clip_viewer_calls_;
  std::optional<std::intptr_t> clip_viewer_result_ = 0;

  std::vector<std::vector<std::string>> documents_;
  std::vector<std::string> printed_lines_;
  std::string print_line_;
  bool line_open_ = false;
  bool end_doc_fails_ = false;

  DateTime now_;
  LocaleSeparators separators_;

  std::vector<std::string> refused_writes_;
  std::vector<std::string> refused_reads_;
  std::optional<std::size_t> fail_next_write_after_;
  bool profile_writes_fail_ = false;
  std::vector<std::string> failing_profile_keys_;
  int write_text_count_ = 0;
  std::function<void(FileStep, const std::string&)> file_step_hook_;
  std::size_t reached_byte_ = 0;
  // --- Profile files written whole ---
  bool SaveProfileText(const std::filesystem::path& host, const std::string& full,
                       const std::string& text);
  std::optional<std::size_t> fail_next_profile_write_after_;

  std::vector<std::string> journal_;
  std::size_t text_part_size_ = 0;
  // --- System directory ---
  std::string system_directory_ = "c:\\windows\\system32";
};

}  // namespace tovik
