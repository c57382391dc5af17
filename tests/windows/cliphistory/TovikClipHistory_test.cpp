// The clipboard history of the real tovik.exe: another process copies texts
// while the toolbar is not the active window; the hook in BELVANE.DLL reports
// each change and the history lists it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/windows/support/ClipPeer.h"
#include "tests/windows/support/TovikDriver.h"

namespace tovik::wine {
namespace {

using cliptest::CopyInAnotherProgram;
using cliptest::RunClipPeer;

constexpr int kClipBoxId = 120;  // SSCombo1, after the twenty buttons
constexpr int kViewClipboardButton = 18;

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
    // What is on the clipboard when Tovik starts becomes its first entry.
    CopyInAnotherProgram("start-up text");
  }

  // Waits until the clip box holds `count` titles, then a moment longer to
  // see that no more arrive.
  bool WaitForItems(HWND combo, int count) {
    const bool reached = WaitFor([&] { return ItemCount(combo) >= count; });
    Sleep(300);
    return reached && ItemCount(combo) == count;
  }

  // Shows ViewClip with the toolbar's button and returns it.
  HWND ShowViewer(Tovik& tovik) {
    tovik.ClickButton(kViewClipboardButton);
    HWND viewer = nullptr;
    WaitFor([&] {
      for (HWND hwnd : tovik.Windows(L"Tovik")) {
        if (hwnd != tovik.toolbar()) viewer = hwnd;
      }
      return viewer != nullptr;
    });
    return viewer;
  }
};

TEST_F(TovikClipHistory, TextsCopiedElsewhereAreListedInOrder) {
  Tovik tovik;
  ASSERT_NE(tovik.toolbar(), nullptr);
  HWND combo = tovik.Control(kClipBoxId);
  ASSERT_TRUE(WaitForItems(combo, 1));

  CopyInAnotherProgram("first copied line");
  ASSERT_TRUE(WaitForItems(combo, 2));
  CopyInAnotherProgram("second copied line");
  ASSERT_TRUE(WaitForItems(combo, 3));
  CopyInAnotherProgram("second copied line");
  ASSERT_TRUE(WaitForItems(combo, 4));
  CopyInAnotherProgram("\r\n\r\n\t  indented title\r\nbody");
  ASSERT_TRUE(WaitForItems(combo, 5));

  EXPECT_EQ(ClipBoxItems(combo), (std::vector<std::wstring>{
                                     L"start-up text", L"first copied line", L"second copied line",
                                     L"second copied line", L"indented title"}));
  EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 4);

  HWND viewer = ShowViewer(tovik);
  ASSERT_NE(viewer, nullptr);
  EXPECT_EQ(EditText(viewer), L"\r\n\r\n\t  indented title\r\nbody");
}

TEST_F(TovikClipHistory, ChoosingAnEntryPutsItBackAndAddsNone) {
  Tovik tovik;
  ASSERT_NE(tovik.toolbar(), nullptr);
  HWND combo = tovik.Control(kClipBoxId);
  ASSERT_TRUE(WaitForItems(combo, 1));
  CopyInAnotherProgram("to be chosen\r\nsecond line");
  ASSERT_TRUE(WaitForItems(combo, 2));
  CopyInAnotherProgram("latest");
  ASSERT_TRUE(WaitForItems(combo, 3));

  // A user opens the clip box (which makes the toolbar active) and picks an entry.
  ClickAt(combo);
  ASSERT_TRUE(WaitFor([&] { return SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0) != FALSE; }));
  ASSERT_EQ(GetForegroundWindow(), tovik.toolbar());
  SendMessageW(combo, CB_SHOWDROPDOWN, FALSE, 0);
  ASSERT_TRUE(WaitFor([&] { return SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0) == FALSE; }));
  SendMessageW(combo, CB_SETCURSEL, 1, 0);
  SendMessageW(tovik.toolbar(), WM_COMMAND, MAKEWPARAM(kClipBoxId, CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(combo));

  EXPECT_TRUE(WaitFor([] { return RunClipPeer(L"get").output == "to be chosen\r\nsecond line"; }));
  EXPECT_TRUE(WaitForItems(combo, 3));
  HWND viewer = ShowViewer(tovik);
  ASSERT_NE(viewer, nullptr);
  EXPECT_EQ(EditText(viewer), L"to be chosen\r\nsecond line");
}

TEST_F(TovikClipHistory, TakesTheLimitAndRefusesOneCharacterMore) {
  Tovik tovik;
  ASSERT_NE(tovik.toolbar(), nullptr);
  HWND combo = tovik.Control(kClipBoxId);
  ASSERT_TRUE(WaitForItems(combo, 1));

  CopyInAnotherProgram(std::string(24576, 'a'));
  ASSERT_TRUE(WaitForItems(combo, 2));
  EXPECT_EQ(ClipBoxItems(combo)[1], std::wstring(60, L'a'));

  CopyInAnotherProgram(std::string(24577, 'b'));
  const auto box = WaitForMessageBox(tovik.process().id());
  ASSERT_TRUE(box.has_value());
  EXPECT_EQ(box->text, L"Selected text is too large for Clipboard.");
  EXPECT_EQ(box->title, L"Tovik");
  box->Press();
  EXPECT_TRUE(WaitForItems(combo, 2));
}

}  // namespace
}  // namespace tovik::wine
