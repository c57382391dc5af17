// The clipboard history of the real tovik.exe: another process copies texts
// while the toolbar is not the active window; the hook in BELVANE.DLL reports
// each change and the history lists it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/windows/support/ClipPeer.h"
#include "tests/windows/support/Printouts.h"
#include "tests/windows/support/TovikDriver.h"

namespace tovik::wine {
namespace {

using cliptest::CopyInAnotherProgram;
using cliptest::RunClipPeer;

constexpr int kClipBoxId = 120;  // SSCombo1, after the twenty buttons
constexpr int kViewClipboardButton = 18;
constexpr int kPrintClipboardButton = 19;

std::vector<std::wstring> ClipBoxItems(HWND combo) {
  std::vector<std::wstring> items;
  const int count = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    const int length = static_cast<int>(SendMessageW(combo, CB_GETLBTEXTLEN, i, 0));
    std::wstring text(static_cast<std::size_t>(std::max(length, 0)) + 1, L'\0');
    SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(std::max(length, 0)));
    items.push_back(text);
  }
  return items;
}

int ItemCount(HWND combo) {
  return static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
}

// The text of the edit control of a window (WM_GETTEXT works across processes).
std::wstring EditText(HWND window) {
  HWND edit = FindWindowExW(window, nullptr, L"Edit", nullptr);
  if (edit == nullptr) return L"<no edit control>";
  const int length = static_cast<int>(SendMessageW(edit, WM_GETTEXTLENGTH, 0, 0));
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  SendMessageW(edit, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(length));
  return text;
}

class TovikClipHistory : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteSettings({{"VB Path", ""}});
    ASSERT_TRUE(peer_.joined());
    // What is on the clipboard when Tovik starts becomes its first entry.
    ASSERT_TRUE(Copy("start-up text"));
  }

  // Another program copies `text`; returns once tovik has handled that change to its end
  // (the peer after it in the chain has seen it).
  ::testing::AssertionResult Copy(const std::string& text) {
    CopyInAnotherProgram(text);
    return peer_.WaitForDraws(++changes_);
  }

  // One more change from another program, whose entry must come right after what is
  // there: had tovik anything still to add for earlier changes, it would come first.
  // Returns the clip box's items before that marker entry.
  std::vector<std::wstring> ItemsBeforeAMarker(HWND combo) {
    const std::wstring marker = L"marker " + std::to_wstring(changes_ + 1);
    const std::vector<std::wstring> before = ClipBoxItems(combo);
    EXPECT_TRUE(Copy(Narrow(marker)));
    std::vector<std::wstring> after = ClipBoxItems(combo);
    EXPECT_FALSE(after.empty());
    if (after.empty() || after.back() != marker) {
      ADD_FAILURE() << "the marker is not the last entry: " << after.size() << " entries";
      return after;
    }
    after.pop_back();
    EXPECT_EQ(after, before) << "entries arrived late";
    return after;
  }

  // Shows ViewClip with the toolbar's button and returns it; nullptr (with a failure
  // that names the step) when that did not work.
  HWND ShowViewer(Tovik& tovik) {
    const ::testing::AssertionResult clicked = tovik.ClickButton(kViewClipboardButton);
    if (!clicked) {
      ADD_FAILURE() << "clicking button " << kViewClipboardButton << ": " << clicked.message();
      return nullptr;
    }
    HWND viewer = nullptr;
    const bool shown = WaitFor([&] {
      for (HWND hwnd : tovik.Windows(L"Tovik")) {
        if (hwnd != tovik.toolbar()) viewer = hwnd;
      }
      return viewer != nullptr;
    });
    if (!shown) {
      std::string windows;
      for (HWND hwnd : WindowsOf(tovik.process().id())) {
        windows += " \"" + Narrow(WindowTextOf(hwnd)) + "\" (" + Narrow(ClassOf(hwnd)) + ")";
      }
      ADD_FAILURE() << "button " << kViewClipboardButton
                    << " was clicked but no viewer appeared; tovik's windows:" << windows;
    }
    return viewer;
  }

  // Joined before tovik starts: the viewer after tovik in the chain.
  cliptest::PeerViewer peer_;
  int changes_ = 0;  // clipboard changes made since the peer joined
};

TEST_F(TovikClipHistory, TextsCopiedElsewhereAreListedInOrder) {
  Tovik tovik;
  ASSERT_NE(tovik.toolbar(), nullptr);
  HWND combo = tovik.Control(kClipBoxId);
  ASSERT_EQ(ItemCount(combo), 1);

  for (const char* text : {"first copied line", "second copied line", "second copied line",
                           "\r\n\r\n\t  indented title\r\nbody"}) {
    ASSERT_TRUE(Copy(text));
  }
  EXPECT_EQ(ClipBoxItems(combo), (std::vector<std::wstring>{
                                     L"start-up text", L"first copied line", L"second copied line",
                                     L"second copied line", L"indented title"}));
  EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 4);

  HWND viewer = ShowViewer(tovik);
  ASSERT_NE(viewer, nullptr);
  EXPECT_EQ(EditText(viewer), L"\r\n\r\n\t  indented title\r\nbody");
  EXPECT_EQ(ItemsBeforeAMarker(combo).size(), 5u);
}

TEST_F(TovikClipHistory, ChoosingAnEntryPutsItBackAndAddsNone) {
  Tovik tovik;
  ASSERT_NE(tovik.toolbar(), nullptr);
  HWND combo = tovik.Control(kClipBoxId);
  ASSERT_EQ(ItemCount(combo), 1);
  ASSERT_TRUE(Copy("to be chosen\r\nsecond line"));
  ASSERT_TRUE(Copy("latest"));
  ASSERT_EQ(ItemCount(combo), 3);

  // A user opens the clip box (which makes the toolbar active) and clicks an entry in its
  // list. (Closing the list by a message between the press and the release of the opening
  // click left the combo box holding the mouse, and the next click went nowhere.)
  ASSERT_TRUE(ClickOn(combo));
  ASSERT_TRUE(WaitFor([&] { return SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0) != FALSE; }));
  ASSERT_EQ(GetForegroundWindow(), tovik.toolbar());
  const std::vector<HWND> lists = WindowsOf(tovik.process().id(), L"ComboLBox");
  ASSERT_EQ(lists.size(), 1u);
  // The drop-down counts as open before its list is shown in its place: the point of
  // the second line is taken once the list is the window under it.
  POINT second{};
  ASSERT_TRUE(WaitFor([&] {
    const int item_height = static_cast<int>(SendMessageW(lists[0], LB_GETITEMHEIGHT, 0, 0));
    const int top = static_cast<int>(SendMessageW(lists[0], LB_GETTOPINDEX, 0, 0));
    RECT list_area{};
    GetClientRect(lists[0], &list_area);
    second = {list_area.right / 2, (1 - top) * item_height + item_height / 2};
    ClientToScreen(lists[0], &second);
    return IsWindowVisible(lists[0]) && WindowFromPoint(second) == lists[0];
  })) << "the drop-down list is not shown";
  ASSERT_TRUE(RestPointerAt(second));
  // Resting on a line of the open list chooses nothing yet.
  EXPECT_EQ(RunClipPeer(L"get").output, "latest");
  ClickAtPoint(second);
  ASSERT_TRUE(WaitFor([&] { return SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0) == FALSE; }));
  EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 1);

  // Tovik's own copy is a change that passes the chain too: once the peer has it, tovik
  // has handled it, and it added nothing.
  ASSERT_TRUE(peer_.WaitForDraws(++changes_));
  EXPECT_EQ(RunClipPeer(L"get").output, "to be chosen\r\nsecond line");
  EXPECT_EQ(ItemCount(combo), 3);
  HWND viewer = ShowViewer(tovik);
  ASSERT_NE(viewer, nullptr);
  EXPECT_EQ(EditText(viewer), L"to be chosen\r\nsecond line");
}

TEST_F(TovikClipHistory, TakesTheLimitAndRefusesOneCharacterMore) {
  Tovik tovik;
  ASSERT_NE(tovik.toolbar(), nullptr);
  HWND combo = tovik.Control(kClipBoxId);
  ASSERT_EQ(ItemCount(combo), 1);

  ASSERT_TRUE(Copy(std::string(24576, 'a')));
  ASSERT_EQ(ItemCount(combo), 2);
  EXPECT_EQ(ClipBoxItems(combo)[1], std::wstring(60, L'a'));

  // The message comes while tovik handles the change: the peer hears of it afterwards.
  CopyInAnotherProgram(std::string(24577, 'b'));
  const auto box = WaitForMessageBox(tovik.process().id());
  ASSERT_TRUE(box.has_value());
  EXPECT_EQ(box->text, L"Selected text is too large for Clipboard.");
  EXPECT_EQ(box->title, L"Tovik");
  box->Press();
  ASSERT_TRUE(peer_.WaitForDraws(++changes_));
  EXPECT_EQ(ItemCount(combo), 2);
}

// Where `word` starts in `line` (looked for from column `from` on), counted in characters
// from the column `origin`.
int ColumnOf(const std::string& line, const std::string& word, std::size_t origin,
             std::size_t from = 0) {
  const std::size_t at = line.find(word, from);
  return at == std::string::npos ? -1000 : static_cast<int>(at) - static_cast<int>(origin);
}

// The clipboard's text as the printer shows it: each line of the text on a line of its
// own, tabs at every eighth column. Printed with button 19, then with the viewer's Print.
TEST_F(TovikClipHistory, PrintsTheClipboardTextLineByLineWithItsTabs) {
  if (!HasDefaultPrinter()) GTEST_SKIP() << "no default printer";
  if (PdfFolderOnLinux().empty()) GTEST_SKIP() << "TOVIK_PDF_DIR not set: no printout to read";
  const std::string mark = "Printed clip " + std::to_string(GetCurrentProcessId()) + "-" +
                           std::to_string(GetTickCount64());
  const std::string text = mark +
                           "\r\n0123456789abcdefghijkl"
                           "\r\na\tb"
                           "\r\nabcdefgh\tc"
                           "\r\n\tx\r\n\r\nlast line";
  Tovik tovik;
  ASSERT_NE(tovik.toolbar(), nullptr);
  ASSERT_TRUE(Copy(text));

  const auto check = [&](const std::string& printed) {
    const std::vector<std::string> lines = PrintedLinesFrom(mark, printed);
    ASSERT_EQ(lines.size(), 6u) << printed;
    const std::size_t origin = lines[1].find('0');
    ASSERT_NE(origin, std::string::npos) << printed;
    EXPECT_EQ(ColumnOf(lines[0], mark, origin), 0) << printed;
    EXPECT_EQ(lines[1].substr(origin), "0123456789abcdefghijkl");
    EXPECT_EQ(ColumnOf(lines[2], "a", origin), 0) << printed;
    EXPECT_EQ(ColumnOf(lines[2], "b", origin), 8) << printed;
    EXPECT_EQ(ColumnOf(lines[3], "abcdefgh", origin), 0) << printed;
    EXPECT_EQ(ColumnOf(lines[3], "c", origin, origin + 8), 16) << printed;  // after "abcdefgh"
    EXPECT_EQ(ColumnOf(lines[4], "x", origin), 8) << printed;
    EXPECT_EQ(ColumnOf(lines[5], "last line", origin), 0) << printed;
    EXPECT_EQ(lines[5].substr(origin), "last line");
  };

  PdfFiles before = PdfsIn(PdfFolderOnLinux());
  ASSERT_TRUE(tovik.ClickButton(kPrintClipboardButton));
  std::optional<std::string> printed = WaitForPrintout(mark, before);
  ASSERT_TRUE(printed.has_value()) << "button 19 printed nothing that holds the text";
  check(*printed);
  EXPECT_FALSE(FindMessageBox(tovik.process().id()).has_value());

  // The viewer's "&Print", chosen from its menu bar with Alt+P.
  HWND viewer = ShowViewer(tovik);
  ASSERT_NE(viewer, nullptr);
  ASSERT_TRUE(WaitFor([&] { return GetForegroundWindow() == viewer; }))
      << "the viewer is not in front";
  before = PdfsIn(PdfFolderOnLinux());
  INPUT keys[4] = {};
  for (INPUT& key : keys) key.type = INPUT_KEYBOARD;
  keys[0].ki.wVk = VK_MENU;
  keys[1].ki.wVk = 'P';
  keys[2].ki.wVk = 'P';
  keys[2].ki.dwFlags = KEYEVENTF_KEYUP;
  keys[3].ki.wVk = VK_MENU;
  keys[3].ki.dwFlags = KEYEVENTF_KEYUP;
  ASSERT_EQ(SendInput(4, keys, sizeof(INPUT)), 4u);
  printed = WaitForPrintout(mark, before);
  ASSERT_TRUE(printed.has_value()) << "the viewer's Print printed nothing that holds the text";
  check(*printed);
  EXPECT_FALSE(FindMessageBox(tovik.process().id()).has_value());
}

}  // namespace
}  // namespace tovik::wine
