// The parts of the fake whose behaviour other tests rely on and that are not
// obvious from its header: path mapping, profile files, write failures, clock.
#include "platform/fake/FakePlatform.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tovik {
namespace {

TEST(FakePlatformPaths, NamesMatchWithoutCaseAndKeepTheirSpelling) {
  FakePlatform platform;
  // The first spelling wins: the folder stays "Tovik" although the next line writes through
  // "TOVIK".
  ASSERT_TRUE(platform.CreateDirectory("c:\\Tovik"));
  ASSERT_TRUE(platform.WriteTextFile("C:\\TOVIK\\Tovik.Log", "x"));
  EXPECT_EQ(platform.ReadTextFile("c:\\tovik\\tovik.log"), "x");
  // Forward slashes work too, and "sub\.." is resolved from the text alone, since no folder "sub"
  // exists here.
  EXPECT_TRUE(platform.FileExists("c:/tovik/./sub/../TOVIK.LOG"));
  // On the host a drive is a folder under root() named by its letter, and the parts below it carry
  // the spelling they were created with, not that of the query.
  EXPECT_EQ(platform.HostPath("c:\\tovik\\tovik.log"),
            platform.root() / "c" / "Tovik" / "Tovik.Log");
  EXPECT_EQ(platform.ListFiles("c:\\TOVIK", "*.LOG"), std::vector<std::string>{"Tovik.Log"});
  // A new fake already holds "users" and "windows", so listings of the drive's root include them.
  EXPECT_EQ(platform.ListDirectories("c:\\"),
            (std::vector<std::string>{"Tovik", "users", "windows"}));
}

TEST(FakePlatformPaths, RelativePathsFollowTheCurrentDirectory) {
  FakePlatform platform;
  // Creates the whole chain of folders, unlike CreateDirectory, which makes one level at a time.
  platform.MakeDirectory("c:\\vb\\proj");
  EXPECT_FALSE(platform.SetCurrentDirectory("c:\\nowhere"));
  ASSERT_TRUE(platform.SetCurrentDirectory("c:\\VB\\proj\\"));
  // The caller's spelling "VB" is kept although the folder was made as "vb", and the trailing
  // backslash is dropped.
  EXPECT_EQ(platform.CurrentDirectory(), "c:\\VB\\proj");
  EXPECT_EQ(platform.FullPath("Revision.Hst"), "c:\\VB\\proj\\Revision.Hst");
  EXPECT_EQ(platform.FullPath("..\\x"), "c:\\VB\\x");
  // A leading backslash goes to the root of the current drive, while a bare "C:" means the current
  // directory on it.
  EXPECT_EQ(platform.FullPath("\\x"), "c:\\x");
  EXPECT_EQ(platform.FullPath("C:"), "c:\\VB\\proj");
  // Drive a: has no current directory of its own here, so a drive-relative path on it starts at
  // its root.
  EXPECT_EQ(platform.FullPath("a:x"), "a:\\x");
}

TEST(FakePlatformPaths, TheTemporaryRootIsRemoved) {
  std::filesystem::path root;
  {
    FakePlatform platform;
    // Kept outside the block, because the folder can be checked for removal only after the
    // platform is destroyed.
    root = platform.root();
    // PutFile makes the missing folders "deep" and "er" itself, so tests can place a file without
    // preparing its path.
    platform.PutFile("c:\\deep\\er\\file.txt", "data");
    ASSERT_TRUE(std::filesystem::exists(root / "c" / "deep" / "er" / "file.txt"));
  }
  EXPECT_FALSE(std::filesystem::exists(root));
}

TEST(FakePlatformFiles, WindowsFileOperationRules) {
  FakePlatform platform;
  EXPECT_FALSE(platform.WriteTextFile("c:\\missing\\a.txt", "x")) << "no folder, no file";
  EXPECT_FALSE(platform.CreateDirectory("c:\\a\\b")) << "one level at a time";
  ASSERT_TRUE(platform.CreateDirectory("c:\\a"));
  EXPECT_FALSE(platform.CreateDirectory("c:\\A")) << "exists already";
  ASSERT_TRUE(platform.WriteTextFile("c:\\a\\old.txt", "old"));
  ASSERT_TRUE(platform.WriteTextFile("c:\\a\\new.txt", "new"));
  // Acts as a move over an existing target: the content arrives under the old name and the source
  // disappears, so a second call with the same source fails.
  EXPECT_TRUE(platform.ReplaceFile("c:\\a\\new.txt", "c:\\a\\OLD.TXT"));
  EXPECT_EQ(platform.FileBytes("c:\\a\\old.txt"), "new");
  EXPECT_FALSE(platform.FileExists("c:\\a\\new.txt"));
  EXPECT_FALSE(platform.ReplaceFile("c:\\a\\new.txt", "c:\\a\\old.txt")) << "source gone";
  // Reading, writing and deleting as a file all fail on a folder, and the read reports nullopt
  // instead of an empty text.
  EXPECT_EQ(platform.ReadTextFile("c:\\a"), std::nullopt) << "a folder is no text file";
  EXPECT_FALSE(platform.WriteTextFile("c:\\a", "x"));
  EXPECT_FALSE(platform.DeleteFile("c:\\a"));
}

TEST(FakePlatformFiles, RefusedWritesCoverThePathAndWhatIsBelowIt) {
  FakePlatform platform;
  platform.PutFile("c:\\ro\\kept.txt", "kept");
  platform.PutFile("c:\\rw\\src.txt", "src");
  // Set after the files are in place; the path is matched without regard to case, like other
  // paths.
  platform.RefuseWrites("C:\\RO");
  EXPECT_FALSE(platform.WriteTextFile("c:\\ro\\kept.txt", "lost"));
  // The target decides: copying or moving a readable source into the refused folder fails as well.
  EXPECT_FALSE(platform.CopyFile("c:\\rw\\src.txt", "c:\\ro\\kept.txt"));
  EXPECT_FALSE(platform.ReplaceFile("c:\\rw\\src.txt", "c:\\ro\\kept.txt"));
  EXPECT_FALSE(platform.DeleteFile("c:\\ro\\kept.txt"));
  EXPECT_FALSE(platform.CreateDirectory("c:\\ro\\sub"));
  EXPECT_FALSE(platform.WriteProfileString("S", "k", "v", "c:\\ro\\x.ini"));
  EXPECT_EQ(platform.FileBytes("c:\\ro\\kept.txt"), "kept");
  // "c:\ro" covers whole path parts only, so "c:\rock.txt" stays writable.
  EXPECT_TRUE(platform.WriteTextFile("c:\\rock.txt", "x")) << "a name that merely starts alike";
}

TEST(FakePlatformFiles, AWriteCanStopPartWay) {
  FakePlatform platform;
  // Three of the six bytes reach the file before the call reports failure, so a caller sees false
  // and a shortened file together. The setting is used up by that one write.
  platform.FailNextWriteAfter(3);
  EXPECT_FALSE(platform.WriteTextFile("c:\\a.txt", "abcdef"));
  EXPECT_EQ(platform.FileBytes("c:\\a.txt"), "abc");
  EXPECT_TRUE(platform.WriteTextFile("c:\\a.txt", "abcdef")) << "only the next write fails";
  EXPECT_EQ(platform.FileBytes("c:\\a.txt"), "abcdef");
}

TEST(FakePlatformFiles, RefusedReadsLookUnreadable) {
  FakePlatform platform;
  platform.PutFile("c:\\t\\a.txt", "x");
  platform.RefuseReads("c:\\t\\a.txt");
  // The file still exists for FileExists; only reading fails. Code that checks for existence first
  // must therefore still handle nullopt.
  EXPECT_TRUE(platform.FileExists("c:\\t\\a.txt"));
  EXPECT_EQ(platform.ReadTextFile("c:\\t\\a.txt"), std::nullopt);
}

TEST(FakePlatformProfile, ReadsWithWindowsRules) {
  FakePlatform platform;
  // The wrong section comes first with the same key, so a search that ignored sections would
  // return "wrong". Blanks stand inside the section's brackets and around key and value, and the
  // lookups below must see past them.
  platform.PutFile("c:\\t\\s.ini",
                   "[Other]\r\nName=wrong\r\n[ settings ]\r\n  Name =  Ada Lovelace  \r\n"
                   "Quoted=\"  padded  \"\r\nEmpty=\r\n");
  const std::string file = "c:\\t\\s.ini";
  EXPECT_EQ(platform.GetProfileString("Settings", "NAME", "d", file), "Ada Lovelace");
  // Quotes are removed but protect the blanks inside them, which would otherwise be trimmed.
  EXPECT_EQ(platform.GetProfileString("Settings", "Quoted", "d", file), "  padded  ");
  // A key with nothing after "=" yields the empty text; the default is only for a missing key,
  // section or file.
  EXPECT_EQ(platform.GetProfileString("Settings", "Empty", "d", file), "");
  EXPECT_EQ(platform.GetProfileString("Settings", "Missing", "d", file), "d");
  EXPECT_EQ(platform.GetProfileString("Nowhere", "Name", "d", file), "d");
  EXPECT_EQ(platform.GetProfileString("Settings", "Name", "d", "c:\\t\\none.ini"), "d");
  // The size counts a closing null as in the Windows call, so size 4 leaves three characters.
  EXPECT_EQ(platform.GetProfileString("Settings", "Name", "d", file, 4), "Ada") << "size - 1 kept";
  // The default is cut by the same rule: the file does not exist, and "default" comes back as
  // "def".
  EXPECT_EQ(platform.GetProfileString("Settings", "Name", "default", file + "x", 4), "def");
}

TEST(FakePlatformProfile, WritesCreateUpdateAndAppendWithCrLf) {
  FakePlatform platform;
  const std::string file = "c:\\t\\s.ini";
  // A missing folder is not created, so the write fails until MakeDirectory has run.
  EXPECT_FALSE(platform.WriteProfileString("Settings", "A", "1", file)) << "folder missing";
  platform.MakeDirectory("c:\\t");
  ASSERT_TRUE(platform.WriteProfileString("Settings", "A", "1", file));
  ASSERT_TRUE(platform.WriteProfileString("Settings", "B", "2", file));
  // Matches section and key without regard to case and replaces the line in place: "A=1" becomes
  // "a=one" with the new spelling of the key, while the header stays "[Settings]" and "B" keeps
  // its position.
  ASSERT_TRUE(platform.WriteProfileString("SETTINGS", "a", "one", file));
  ASSERT_TRUE(platform.WriteProfileString("More", "C", "3", file));
  EXPECT_EQ(platform.FileBytes(file), "[Settings]\r\na=one\r\nB=2\r\n[More]\r\nC=3\r\n");

  // Later writes fail without touching the file, so the old value 3 can still be read.
  platform.SetProfileWritesFail(true);
  EXPECT_FALSE(platform.WriteProfileString("More", "C", "4", file));
  EXPECT_EQ(platform.GetProfileString("More", "C", "", file), "3");
}

TEST(FakePlatformProfile, ABareFileNameLivesInTheWindowsDirectory) {
  FakePlatform platform;
  // A name without a folder does not follow the current directory; reading it back by its full
  // path in the Windows directory finds the same file.
  ASSERT_TRUE(platform.WriteProfileString("Settings", "Log File", "c:\\x.log", "Tovik.INI"));
  EXPECT_TRUE(platform.FileExists("c:\\windows\\tovik.ini"));
  EXPECT_EQ(platform.GetProfileString("settings", "log file", "", "c:\\WINDOWS\\Tovik.INI"),
            "c:\\x.log");
}

TEST(FakePlatformClock, AdvancingCarriesIntoDaysMonthsAndYears) {
  FakePlatform platform;
  platform.SetNow(1996, 2, 28, 23, 59, 30);
  // Weekdays count from Sunday as 1, so Wednesday is 4.
  EXPECT_EQ(platform.Now().weekday, 4) << "28 Feb 1996 was a Wednesday";
  platform.AdvanceSeconds(30);
  EXPECT_EQ(platform.Now().month, 2);
  EXPECT_EQ(platform.Now().day, 29) << "1996 is a leap year";
  // 307 whole days: 29 February is day 60 of 1996, and 60 + 307 = 367 is one past that year's 366
  // days, hence 1 January 1997 at midnight.
  platform.AdvanceMinutes(24 * 60 * 307);
  const DateTime now = platform.Now();
  EXPECT_EQ(now.year, 1997);
  EXPECT_EQ(now.month, 1);
  EXPECT_EQ(now.day, 1);
  EXPECT_EQ(now.hour, 0);
  EXPECT_EQ(now.weekday, 4) << "1 Jan 1997 was a Wednesday";
  // Going back works too: one second before midnight is 31 December 1996, 23:59:59.
  platform.AdvanceSeconds(-1);
  EXPECT_EQ(platform.Now().year, 1996);
  EXPECT_EQ(platform.Now().second, 59);
}

TEST(FakePlatformPrinter, TabsPadAndDocumentsClose) {
  FakePlatform platform;
  // The flag tells whether the line ends after the text; with false the next output continues on
  // the same line.
  platform.PrintText("ab", false);
  // Columns count from 1: after "ab" two blanks are added, so that "c" lands in column 5.
  platform.PrintTab(5);
  platform.PrintText("c", true);
  platform.PrintText("long text", false);
  // "long text" already fills nine columns, so the tab starts a new line and pads it with two
  // blanks to column 3.
  platform.PrintTab(3);  // past the column: a new line
  platform.PrintText("d", false);
  EXPECT_EQ(platform.current_document(), (std::vector<std::string>{"ab  c", "long text", "  d"}));
  // Closes the document: it moves to documents(), including the last line that was never ended,
  // and current_document() is empty again.
  EXPECT_TRUE(platform.EndDoc());
  ASSERT_EQ(platform.documents().size(), 1u);
  EXPECT_EQ(platform.documents()[0].back(), "  d");
  EXPECT_TRUE(platform.current_document().empty());
}

TEST(FakePlatformPrinter, LineBreaksEndLinesAndTabsGoToEveryEighthColumn) {
  FakePlatform platform;
  // CR LF counts as one line break, and a lone CR or LF as one each, so the doubled CR LF leaves
  // one empty line. After "b" in column 9 the two tabs lead to columns 17 and 25; after eight full
  // columns a tab still moves on, to column 17.
  platform.PrintText("one\r\ntwo\rthree\nfour\r\n\r\na\tb\t\tc\n12345678\tx", true);
  platform.PrintText("\xC3\xA9\tend", false);  // columns count characters, not bytes
  EXPECT_EQ(
      platform.current_document(),
      (std::vector<std::string>{"one", "two", "three", "four", "", "a       b               c",
                                "12345678        x", "\xC3\xA9       end"}));
}

TEST(FakePlatformPrinter, AnAbortedDocumentIsDroppedAndTheNextStartsAfresh) {
  FakePlatform platform;
  platform.PrintText("heading", true);
  // Nothing of the aborted document reaches documents(), nor does "heading" run into the next one.
  platform.AbortDoc();
  platform.PrintText("kept", true);
  EXPECT_TRUE(platform.EndDoc());
  ASSERT_EQ(platform.documents().size(), 1u);
  EXPECT_EQ(platform.documents()[0], (std::vector<std::string>{"kept"}));
}

TEST(FakePlatformPrograms, AStartedProcessOwnsTheWindowItBringsAndIsWaitedOnOnce) {
  FakePlatform platform;
  const WindowHandle before = platform.AddWindow("Other", "Other");
  platform.SetActiveWindowByUser(before);
  WindowHandle notepad = 0;
  // The hook stands in for the program: it returns the window the program opens, or 0 for none.
  // The fake then makes the new process the owner of that window and tries to bring it to the
  // front.
  platform.on_start_process = [&](ProcessId, const FakePlatform::ProgramCall& call) {
    if (call.command_line.find("notepad") == std::string::npos) return WindowHandle{0};
    notepad = platform.AddWindow("Notepad", "Untitled - Notepad");
    return notepad;
  };
  std::vector<ProcessId> waited;
  platform.on_wait_for_process = [&](ProcessId id) { waited.push_back(id); };

  const ProcessId first = platform.StartProcess("lha a x.lzh", ShowState::kHidden);
  EXPECT_EQ(platform.ForegroundWindow(), before) << "a program without a window changes nothing";
  const ProcessId second = platform.StartProcess("c:\\windows\\notepad.exe", ShowState::kNormal);
  EXPECT_NE(first, 0u);
  EXPECT_NE(second, first);
  EXPECT_EQ(platform.ForegroundWindow(), notepad);
  EXPECT_EQ(platform.WindowProcess(notepad), second);
  // A window added directly belongs to no process, which reads as 0.
  EXPECT_EQ(platform.WindowProcess(before), 0u);

  platform.SetExitCode(first, 3);
  // The first wait returns the exit code and finishes with the process; waiting again, or on an
  // unknown id, gives nullopt.
  EXPECT_EQ(platform.WaitForProcess(first), 3u);
  EXPECT_EQ(platform.WaitForProcess(first), std::nullopt) << "already waited on";
  EXPECT_EQ(platform.WaitForProcess(99), std::nullopt);
  // Gives the process up without waiting, after which it can no longer be waited on.
  platform.ReleaseProcess(second);
  EXPECT_EQ(platform.WaitForProcess(second), std::nullopt) << "released";
  EXPECT_TRUE(platform.running_processes().empty());
  // The wait hook ran for the successful wait only, not for the three that returned nullopt.
  EXPECT_EQ(waited, (std::vector<ProcessId>{first}));
  ASSERT_EQ(platform.started_programs().size(), 2u);
  EXPECT_EQ(platform.started_programs()[0].state, ShowState::kHidden);

  platform.SetStartProgramFails(true);
  // A failed start returns 0 as the id and is not recorded, so the count stays at 2.
  EXPECT_EQ(platform.StartProcess("lha s x.lzh", ShowState::kHidden), 0u);
  EXPECT_EQ(platform.started_programs().size(), 2u);
}

TEST(FakePlatformPrograms, ARefusedActivationLeavesTheNewWindowBehind) {
  FakePlatform platform;
  const WindowHandle before = platform.AddWindow("Other", "Other");
  platform.SetActiveWindowByUser(before);
  platform.SetActivationRefused(true);
  platform.on_start_process = [&](ProcessId, const FakePlatform::ProgramCall&) {
    return platform.AddWindow("Notepad", "Untitled - Notepad");
  };
  const ProcessId id = platform.StartProcess("notepad.exe", ShowState::kNormal);
  // Starting the program still succeeds; only the change of the front window is refused, so code
  // must not take a started program for one in front.
  EXPECT_EQ(platform.ForegroundWindow(), before);
  // The window added last is the one the hook made, and it belongs to the new process although it
  // never came forward.
  EXPECT_EQ(platform.WindowProcess(platform.windows().back().handle), id);
}

TEST(FakePlatformDialogs, UnscriptedMessageBoxesAnswerTheirFirstButton) {
  FakePlatform platform;
  // A scripted answer serves one box only; the next box with the same buttons falls back to its
  // first, Yes.
  platform.AnswerMessageBox(answer::kNo);
  EXPECT_EQ(platform.MessageBox("q", mb::kYesNo, "t"), answer::kNo);
  // The icon bits do not affect which button is first, but they are kept in the recorded style.
  EXPECT_EQ(platform.MessageBox("q", mb::kYesNo | mb::kIconQuestion, "t"), answer::kYes);
  EXPECT_EQ(platform.MessageBox("q", mb::kRetryCancel, "t"), answer::kRetry);
  EXPECT_EQ(platform.MessageBox("q", mb::kOk, "t"), answer::kOk);
  EXPECT_EQ(platform.OpenFileDialog("f"), std::nullopt) << "unscripted dialogs cancel";
  // Scripted and unscripted boxes are both recorded; the file dialog is not among them.
  ASSERT_EQ(platform.message_boxes().size(), 4u);
  EXPECT_EQ(platform.message_boxes()[1].style, mb::kYesNo | mb::kIconQuestion);
}

}  // namespace
}  // namespace tovik
