/*
 * Drives the code library's window through its own controls on a fake platform, then compares the
 * bytes, messages, pauses, clipboard and printed lines that result. A save goes from SavePiece
 * through the window to a numbered data file and a record in the index, which the tests read back
 * as exact text. A successful save unloads the window, while a refused or failed one leaves it
 * visible, so the window's state tells the outcome too. The expected file names rest on the
 * numbering rule: a new piece tries the count of listed records plus 2.
 */
#include "codelib/Codelib.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/codelib/CodeLibraryFixture.h"

namespace tovik {
namespace {

using testing::CodeLibraryTest;
using testing::kIndexPath;

// An empty library gives its first piece number 0 + 2 = 2, and with one record listed the next is
// 1 + 2 = 3.
constexpr const char* kFirstData = "c:\\tovik\\00000002.DAT";
constexpr const char* kSecondData = "c:\\tovik\\00000003.DAT";

// Covers the plain path twice on one library, so the second save has to append to the index that
// the first one made. The commas in the first description stay inside its quotes and do not split
// the record.
TEST_F(CodeLibraryTest, SavedPiecesAreStoredByteForByte) {
  SavePiece("Window helpers, first set, with commas", "Sub Main ()\r\nEnd Sub");
  EXPECT_FALSE(codelib().loaded());
  SavePiece("Empty", "");

  EXPECT_EQ(Bytes(kIndexPath),
            "\"00000002.DAT\",\"Window helpers, first set, with commas\"\r\n"
            "\"00000003.DAT\",\"Empty\"\r\n");
  // Storing adds a line end after the code, which is why the empty piece below becomes a file of
  // two bytes, not an empty one.
  EXPECT_EQ(Bytes(kFirstData), "Sub Main ()\r\nEnd Sub\r\n");
  EXPECT_EQ(Bytes(kSecondData), "\r\n");
  EXPECT_EQ(library_.state().entries.size(), 2u);
  EXPECT_TRUE(Messages().empty());
  // The wait window was up, with its caption, through each pause.
  EXPECT_EQ(waits_seen_, (std::vector<std::string>{"Saving Code Segment", "Saving Code Segment"}));
  EXPECT_EQ(platform_.pauses(), (std::vector<int>{kCodeWaitPauseMs, kCodeWaitPauseMs}));
  EXPECT_FALSE(wait_.visible());
  EXPECT_EQ(platform_.mouse_pointer(), MousePointer::kDefault);
}

// The number comes from the count of records, not from the highest name: one record gives 1 + 2 =
// 3, although 7 is listed. The old record must come back with its name unchanged.
TEST_F(CodeLibraryTest, ExistingRecordsKeepTheirNamesAndTheNewOneIsNumberedByPosition) {
  platform_.PutFile(kIndexPath, "\"00000007.DAT\",\"Old\"\r\n");
  SavePiece("New", "x = 1");
  EXPECT_EQ(Bytes(kIndexPath), "\"00000007.DAT\",\"Old\"\r\n\"00000003.DAT\",\"New\"\r\n");
  EXPECT_EQ(Bytes(kSecondData), "x = 1\r\n");
}

TEST_F(CodeLibraryTest, ANewPieceNeverTakesTheFileOfAListedOne) {
  // A hand edit removed the first record; numbering by place would give the
  // new piece the second record's file.
  platform_.PutFile(kIndexPath, "\"00000003.DAT\",\"Kept\"\r\n");
  platform_.PutFile(kSecondData, "kept piece\r\n");
  SavePiece("New", "x = 1");
  // One record leads to number 3, but that name is listed already, so the piece gets 4 and the
  // file of the kept piece stays as it was.
  EXPECT_EQ(Bytes(kIndexPath), "\"00000003.DAT\",\"Kept\"\r\n\"00000004.DAT\",\"New\"\r\n");
  EXPECT_EQ(Bytes(kSecondData), "kept piece\r\n");
  EXPECT_EQ(Bytes("c:\\tovik\\00000004.DAT"), "x = 1\r\n");
}

TEST_F(CodeLibraryTest, EnterInTheDescriptionSavesAndIsNotTyped) {
  codelib().Show();
  codelib().code_area().SetText("Beep");
  // The carriage return stands for the Enter key. The save runs while Type is still at work, and
  // the index shows that the character did not become part of the description.
  codelib().description().Type("Make a noise\r");
  EXPECT_EQ(Bytes(kIndexPath), "\"00000002.DAT\",\"Make a noise\"\r\n");
  EXPECT_FALSE(codelib().loaded());
}

TEST_F(CodeLibraryTest, AnEmptyDescriptionIsRefusedAndEnterInsertsNothing) {
  codelib().Show();
  codelib().code_area().SetText("Beep");
  codelib().description().Type("\r");
  EXPECT_EQ(Messages(),
            std::vector<std::string>{"You must enter a description of the code before saving."});
  EXPECT_EQ(platform_.message_boxes()[0].style, mb::kOk);
  EXPECT_EQ(codelib().description().text(), "");
  EXPECT_TRUE(codelib().visible());
  EXPECT_FALSE(platform_.FileExists(kIndexPath));
  EXPECT_EQ(platform_.mouse_pointer(), MousePointer::kDefault);
  // The refusal comes before the wait window and its pause, so the recorder in the fixture has
  // nothing to note.
  EXPECT_TRUE(waits_seen_.empty());
}

// The index sets descriptions between double quotes, so a quote inside one would blur where the
// field ends. The refusal must come before either file is written.
TEST_F(CodeLibraryTest, ADescriptionWithADoubleQuoteIsRefused) {
  SavePiece("The \"best\" routine", "Beep");
  EXPECT_EQ(Messages(), std::vector<std::string>{"A description cannot contain a double quote."});
  EXPECT_FALSE(platform_.FileExists(kIndexPath));
  EXPECT_FALSE(platform_.FileExists(kFirstData));
  EXPECT_TRUE(codelib().visible());
}

TEST_F(CodeLibraryTest, ADescriptionOfMoreThanOneLineIsRefused) {
  // The index holds one record to a line, so a break of any of these forms would split it. The
  // third case shows that a lone carriage return at the very end counts as well.
  for (const char* description : {"First\r\nsecond", "First\nsecond", "First\r"}) {
    codelib().Show();
    codelib().code_area().SetText("Beep");
    codelib().description().SetText(description);  // as a paste puts it there
    C(codelib(), "SSCommand1").Click();
    EXPECT_EQ(Messages().back(), "A description must be a single line.") << description;
    EXPECT_TRUE(codelib().visible());
    // A refused save leaves the window open; closing it here lets the next round begin with a
    // fresh one. The messages are kept across rounds, hence back() above and the count of three
    // below.
    C(codelib(), "SSCommand9").Click();  // Cancel
  }
  EXPECT_EQ(Messages().size(), 3u);
  EXPECT_FALSE(platform_.FileExists(kIndexPath));
  EXPECT_FALSE(platform_.FileExists(kFirstData));
}

TEST_F(CodeLibraryTest, AFullLibraryRefusesTheNextPieceAndKeepsItsIndex) {
  std::string library;
  // Lists the numbers 2 to kMaxCodeEntries, which is one record short of the limit. The next piece
  // then takes number kMaxCodeEntries + 1, the 32001 expected below, so the limit is 32000
  // records.
  for (int n = 2; n < kMaxCodeEntries + 1; ++n) {
    library += "\"" + CodeDataFileName(n) + "\",\"Piece " + std::to_string(n) + "\"\r\n";
  }
  platform_.PutFile(kIndexPath, library);
  SavePiece("The last one", "End");  // fills the last place
  // These checks are fatal because the second half means nothing unless the library really is
  // full.
  ASSERT_TRUE(Messages().empty());
  EXPECT_EQ(Bytes("c:\\tovik\\00032001.DAT"), "End\r\n");
  library += "\"00032001.DAT\",\"The last one\"\r\n";
  ASSERT_EQ(Bytes(kIndexPath), library);

  SavePiece("One too many", "Beep");
  EXPECT_EQ(Messages(),
            std::vector<std::string>{"The code was not saved: the code library is full."});
  EXPECT_EQ(Bytes(kIndexPath), library);
  // This is the number the refused piece would have had, so its absence shows that the limit is
  // tested before the data file is written.
  EXPECT_FALSE(platform_.FileExists("c:\\tovik\\00032002.DAT"));
  EXPECT_TRUE(codelib().visible());
  EXPECT_EQ(codelib().code_area().text(), "Beep");
  EXPECT_FALSE(wait_.visible());
}

TEST_F(CodeLibraryTest, SaveCannotRunAgainDuringItsPause) {
  // The pause lets input through: the user presses Save once more.
  bool pressed = false;
  // Replaces the fixture's recorder, so waits_seen_ stays empty in this test.
  platform_.on_do_events = [&] {
    if (pressed) return;
    // Set before the click: if the save did run again, its own pause would come back here and
    // click without end.
    pressed = true;
    C(codelib(), "SSCommand1").Click();
  };
  SavePiece("Once", "Beep");
  ASSERT_TRUE(pressed);
  EXPECT_EQ(Bytes(kIndexPath), "\"00000002.DAT\",\"Once\"\r\n");
  EXPECT_FALSE(platform_.FileExists(kSecondData));
  // A single pause shows that the second click was turned away before it reached the pause.
  EXPECT_EQ(platform_.pauses().size(), 1u);
  EXPECT_FALSE(codelib().loaded());

  // Once it is over, Save runs again as before.
  SavePiece("Twice", "Beep");
  // The guard has to be released when a save ends, or this second piece would be dropped without a
  // word.
  EXPECT_EQ(Bytes(kIndexPath), "\"00000002.DAT\",\"Once\"\r\n\"00000003.DAT\",\"Twice\"\r\n");
}

// A failed read must not pass for an empty library, since the save would then replace the index
// with one that lists the new piece alone.
TEST_F(CodeLibraryTest, AnUnreadableIndexIsReportedAndNeverWrittenOver) {
  const std::string library = "\"00000002.DAT\",\"Precious\"\r\n";
  platform_.PutFile(kIndexPath, library);
  platform_.RefuseReads(kIndexPath);
  SavePiece("New", "Beep");
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_NE(Messages()[0].find("could not be read"), std::string::npos) << Messages()[0];
  EXPECT_EQ(Bytes(kIndexPath), library);
  EXPECT_FALSE(platform_.FileExists(kSecondData));
  EXPECT_TRUE(codelib().visible());
  EXPECT_EQ(codelib().code_area().text(), "Beep");
  EXPECT_FALSE(wait_.visible());
}

// One way for a save to fail. With no refused path, the failure has to come from the code text
// itself.
struct FailedSave {
  const char* what;          // also the test's name
  const char* refused_path;  // writes refused here (none: nullptr)
  std::string code;
  const char* message_part;
};

class FailedSaveTest : public CodeLibraryTest, public ::testing::WithParamInterface<FailedSave> {};

// In the index case the new data file has been written by the time the save fails, so the test
// makes no claim about it. What must hold is that the index and the old piece are untouched and
// the user's texts are still in the window for another try.
TEST_P(FailedSaveTest, LeavesTheIndexAsItWasAndTheWindowOpen) {
  const std::string library = "\"00000002.DAT\",\"Old\"\r\n";
  platform_.PutFile(kIndexPath, library);
  platform_.PutFile(kFirstData, "Old code\r\n");
  if (GetParam().refused_path) platform_.RefuseWrites(GetParam().refused_path);
  SavePiece("New", GetParam().code);

  ASSERT_EQ(Messages().size(), 1u) << GetParam().what;
  EXPECT_NE(Messages()[0].find(GetParam().message_part), std::string::npos) << Messages()[0];
  EXPECT_EQ(Bytes(kIndexPath), library) << GetParam().what;
  EXPECT_EQ(Bytes(kFirstData), "Old code\r\n");
  EXPECT_TRUE(codelib().visible()) << GetParam().what;
  EXPECT_EQ(codelib().code_area().text(), GetParam().code);
  EXPECT_EQ(codelib().description().text(), "New");
  EXPECT_FALSE(wait_.visible());
  EXPECT_EQ(platform_.mouse_pointer(), MousePointer::kDefault);
}

// The field `what` serves as the test's name, and GoogleTest accepts only letters, digits and
// underscores there.
INSTANTIATE_TEST_SUITE_P(
    Paths, FailedSaveTest,
    ::testing::Values(FailedSave{"DataFile", "c:\\tovik\\00000003.DAT", "Beep", "00000003.DAT"},
                      FailedSave{"Index", kIndexPath, "Beep", "could not be written"},
                      // Greek is not in the fake's Western code page.
                      FailedSave{"CodePage", nullptr, "Print \"\xCE\xA9\"", "cannot be stored"}),
    [](const auto& info) { return std::string(info.param.what); });

// Show fills the code area from the clipboard, which is why SavePiece sets its code after Show.
// The second Show proves that neither the typed description nor the earlier paste outlives Cancel.
TEST_F(CodeLibraryTest, LoadPastesTheClipboardWithTheCaretAtItsStart) {
  platform_.SetClipboardByUser("Dim a As Integer");
  codelib().Show();
  EXPECT_EQ(codelib().code_area().text(), "Dim a As Integer");
  EXPECT_EQ(codelib().code_area().sel_start(), 0);
  codelib().description().Type("typed");
  C(codelib(), "SSCommand9").Click();  // Cancel
  EXPECT_FALSE(codelib().loaded());
  EXPECT_FALSE(platform_.FileExists(kIndexPath));

  platform_.SetClipboardByUser(std::nullopt);  // no text on the clipboard
  codelib().Show();
  EXPECT_EQ(codelib().description().text(), "");
  EXPECT_EQ(codelib().code_area().text(), "");
}

// Positions count from 0 in the text "abcdef", so start 1 with length 3 selects "bcd".
struct EditCase {
  const char* what;
  const char* button;  // "Cut", "Copy" or "Paste"
  int start;
  int length;
  const char* clipboard_before;
  const char* text_after;
  int caret_after;
  int length_after;
  const char* clipboard_after;
};

class EditTest : public CodeLibraryTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(EditTest, WorksOnTheSelection) {
  const EditCase& c = GetParam();
  codelib().Show();
  codelib().code_area().SetText("abcdef");
  codelib().code_area().SetSelection(c.start, c.length);
  platform_.SetClipboardByUser(std::string(c.clipboard_before));
  // The button is found by its caption. If none matched, nothing would be clicked and the case
  // would fail, because each case expects the text or the clipboard to change.
  for (const auto& control : codelib().controls()) {
    if (control->kind() == ControlKind::kButton && control->text() == c.button) control->Click();
  }
  EXPECT_EQ(codelib().code_area().text(), c.text_after) << c.what;
  EXPECT_EQ(codelib().code_area().sel_start(), c.caret_after) << c.what;
  EXPECT_EQ(codelib().code_area().sel_length(), c.length_after) << c.what;
  EXPECT_EQ(platform_.clipboard().value_or("<none>"), c.clipboard_after) << c.what;
}

// Cutting or copying with nothing selected empties the clipboard. A copy keeps the selection,
// while a paste leaves the caret in front of the new text: "XY" over "bc" gives "aXYdef" with the
// caret at 1. These names use the index because the descriptions contain spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, EditTest,
    ::testing::Values(EditCase{"cut a middle part", "Cut", 1, 3, "x", "aef", 1, 0, "bcd"},
                      EditCase{"cut nothing", "Cut", 2, 0, "x", "abcdef", 2, 0, ""},
                      EditCase{"copy a part", "Copy", 2, 2, "x", "abcdef", 2, 2, "cd"},
                      EditCase{"copy nothing", "Copy", 4, 0, "x", "abcdef", 4, 0, ""},
                      EditCase{"paste over a selection", "Paste", 1, 2, "XY", "aXYdef", 1, 0, "XY"},
                      EditCase{"paste at the caret", "Paste", 6, 0, "!", "abcdef!", 6, 0, "!"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// Cut leaves the caret at 0, where "ab" was, so the paste restores the text, and the clipboard
// still holds "ab" afterwards.
TEST_F(CodeLibraryTest, TheEditMenuDoesWhatTheButtonsDo) {
  codelib().Show();
  codelib().code_area().SetText("abcdef");
  codelib().code_area().SetSelection(0, 2);
  C(codelib(), "CutMenu").Click();
  EXPECT_EQ(codelib().code_area().text(), "cdef");
  C(codelib(), "PasteMenu").Click();
  EXPECT_EQ(codelib().code_area().text(), "abcdef");
  EXPECT_EQ(platform_.clipboard(), "ab");
}

TEST_F(CodeLibraryTest, PrintAsksFirstAndPrintsTheWholeCode) {
  codelib().Show();
  codelib().code_area().SetText("Sub A ()\r\nEnd Sub");
  C(codelib(), "SSCommand8").Click();
  ASSERT_EQ(Messages(), std::vector<std::string>{"Make Sure Printer is Ready and Select OK"});
  EXPECT_EQ(platform_.message_boxes()[0].style, mb::kOk);
  ASSERT_EQ(platform_.documents().size(), 1u);
  // The code is printed as lines without their line ends, and the last one counts although no line
  // end follows it.
  EXPECT_EQ(platform_.documents()[0], (std::vector<std::string>{"Sub A ()", "End Sub"}));
  EXPECT_EQ(platform_.mouse_pointer(), MousePointer::kDefault);
  // The final pointer alone would not show that the hourglass ever appeared, so the history of
  // changes is searched.
  EXPECT_NE(std::find(platform_.pointer_changes().begin(), platform_.pointer_changes().end(),
                      MousePointer::kHourglass),
            platform_.pointer_changes().end());
}

}  // namespace
}  // namespace tovik
