// The code library and the API browser of the real tovik.exe: pieces saved
// and read back through the clipboard, constants and declarations picked by
// mouse with Ctrl and Shift from prepared reference files.
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/windows/generators/GeneratorWindows.h"
#include "tests/windows/support/TovikDriver.h"
#include "tests/windows/support/TovikWindows.h"

namespace tovik::wine {
namespace {

// Control ids are unique only within one window: 102 is both the list of "Codelist" and the Add
// button of "ApiCons". That is why the tests look for a window by two ids together, such as 102
// with 103 or 100 with 106.
constexpr int kCodeLibraryButton = 12;
// "Codelib": 100 + the place in its creation order (menu items have no window).
constexpr int kDescriptionId = 109;
constexpr int kCodeAreaId = 110;
constexpr int kSaveId = 111;
constexpr int kRetrieveId = 112;
constexpr int kApiConstId = 113;
constexpr int kApiDecId = 114;
constexpr int kCodelibCopyId = 116;
constexpr int kCodelibCancelId = 119;
// "Codelist".
constexpr int kCodeListId = 102;
constexpr int kPreviewId = 103;
// "ApiCons".
constexpr int kSectionsId = 100;
constexpr int kSourceId = 101;
constexpr int kAddId = 102;
constexpr int kApiCopyId = 104;
constexpr int kChosenId = 106;

std::wstring ItemText(HWND list, int index) {
  const LRESULT length = SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length < 0) return L"<none>";
  // The extra character is room for the null that LB_GETTEXT writes after the text; the resize
  // below cuts it off again.
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&text[0]));
  text.resize(static_cast<size_t>(length));
  return text;
}

// Keeps the list's own order, so a comparison checks order as well as content. If the count is
// LB_ERR (-1), the loop does not run and the result is empty.
std::vector<std::wstring> Items(HWND list) {
  std::vector<std::wstring> items;
  const LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
  for (int i = 0; i < count; ++i) items.push_back(ItemText(list, i));
  return items;
}

// The screen point in the middle of a list line's text (left part).
POINT ItemPoint(HWND list, int index) {
  // One height serves for the whole list, so the lines must all be equally high.
  const int height = static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
  const int top = static_cast<int>(SendMessageW(list, LB_GETTOPINDEX, 0, 0));
  POINT point{12, (index - top) * height + height / 2};
  ClientToScreen(list, &point);
  return point;
}

// Clicks on a line, with a modifier key held (0: none), once the pointer
// rests on it: the key and the mouse go in one input, so a click cannot
// overtake the key, and the two clicks of a double-click come within the
// double-click time however busy the machine is.
void ClickLine(HWND list, int index, WORD modifier = 0, int clicks = 1) {
  const POINT point = ItemPoint(list, index);
  POINT in_list = point;
  ScreenToClient(list, &in_list);
  EXPECT_EQ(WindowFromPoint(point), list) << "line " << index << " is not seen";
  EXPECT_EQ(LOWORD(SendMessageW(list, LB_ITEMFROMPOINT, 0, MAKELPARAM(in_list.x, in_list.y))),
            index)
      << "line " << index << " is not at its point";
  EXPECT_TRUE(RestPointerAt(point)) << "the pointer does not rest on line " << index;
  auto mouse = [&](DWORD flags) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = MulDiv(point.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
    input.mi.dy = MulDiv(point.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
    input.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    return input;
  };
  std::vector<INPUT> inputs;
  if (modifier) inputs.push_back(KeyInput(modifier, false));
  inputs.push_back(mouse(0));
  for (int i = 0; i < clicks; ++i) {
    inputs.push_back(mouse(MOUSEEVENTF_LEFTDOWN));
    inputs.push_back(mouse(MOUSEEVENTF_LEFTUP));
  }
  if (modifier) inputs.push_back(KeyInput(modifier, true));
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// LB_GETSEL answers a positive number for a selected line, 0 for an unselected one and LB_ERR (-1)
// for a bad index. Comparing with "> 0" makes the error count as not selected; a plain conversion
// to bool would make it true.
bool Selected(HWND list, int index) {
  return SendMessageW(list, LB_GETSEL, static_cast<WPARAM>(index), 0) > 0;
}

std::string SelectedLines(HWND list) {
  std::string lines;
  const LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
  for (int i = 0; i < count; ++i) {
    if (Selected(list, i)) lines += " " + std::to_string(i);
  }
  return lines;
}

class CodeLibraryWineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A known clipboard: an earlier test may have left a text tovik refuses at start.
    ASSERT_TRUE(WaitFor([] { return OpenClipboard(nullptr) != FALSE; })) << "clipboard busy";
    EmptyClipboard();
    CloseClipboard();
    // The saved pieces turn up in the log file's folder and the reference files are read from the
    // "Tovik Directory". Two separate folders let a test fill one without touching the other.
    data_ = NewTempFolder(L"codelib-data");
    program_ = NewTempFolder(L"codelib-program");
    WriteSettings({{"VB Path", ""},
                   {"Xpos", "0"},
                   {"Ypos", "0"},
                   {"Log File", Narrow(data_) + "\\tovik.log"},
                   {"Tovik Directory", Narrow(program_)}});
  }

  // A constants file of one heading and 150 lines, more than the lists take one by one.
  void WriteManyConstants() {
    std::string file = "''All\r\n";
    for (int i = 0; i < 150; ++i) {
      file += "Global Const MANY_" + std::to_string(i) + " = " + std::to_string(i) + "\r\n";
    }
    WriteFileBytes(program_ + L"\\Const.dat", file);
  }

  // Shows "Codelib" from the toolbar; its code area emptied.
  HWND OpenCodelib(Tovik& tovik) {
    HWND window = ClickButtonFor(
        tovik, kCodeLibraryButton,
        [&] { return WindowWith(tovik, kDescriptionId, kCodelibCancelId); }, "Codelib");
    if (window) {
      // EXPECT rather than ASSERT: the fatal gtest macros return without a value and so cannot be
      // used in a function that returns a window. Callers check the result for null.
      EXPECT_TRUE(HasCaption(window, kSaveId, L"Save"));
      EXPECT_TRUE(HasCaption(window, kApiConstId, L"API Const."));
      EmptyBox(GetDlgItem(window, kCodeAreaId));
    }
    return window;
  }

  // Types a piece and saves it with the Save button, or with Enter in the description.
  enum class SaveBy { kButton, kEnter };
  void SavePiece(Tovik& tovik, const std::wstring& description, const std::wstring& code,
                 SaveBy save_by) {
    HWND window = OpenCodelib(tovik);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(TypeInto(GetDlgItem(window, kCodeAreaId), code));
    // The description is typed after the code so that it has the focus at the end: the kEnter way
    // sends its key to whichever control is focused.
    ASSERT_TRUE(TypeInto(GetDlgItem(window, kDescriptionId), description));
    if (save_by == SaveBy::kButton) {
      ASSERT_TRUE(ClickOn(GetDlgItem(window, kSaveId)));
    } else {
      TypeKeys(L"\n");
    }
    // Saving destroys the window, so IsWindow is the right question here. Copying a retrieved
    // piece only hides it, and the tests of that ask IsWindowVisible.
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(window); })) << "Save closes the window";
  }

  // Opens the browser by way of "Codelib"; `button` is kApiConstId or kApiDecId, and the same
  // window ids serve for both. Each way out with null has already recorded a failure, so a caller
  // only has to stop. A message box shown before the browser is not answered here.
  HWND OpenApiBrowser(Tovik& tovik, int button) {
    HWND codelib = OpenCodelib(tovik);
    if (!codelib) return nullptr;
    if (auto clicked = ClickOn(GetDlgItem(codelib, button)); !clicked) {
      ADD_FAILURE() << clicked.message();
      return nullptr;
    }
    HWND api = nullptr;
    // The predicate stores what it finds, so `api` holds the window after success and is still
    // null after a timeout.
    WaitFor([&] { return (api = WindowWith(tovik, kSectionsId, kChosenId)) != nullptr; });
    if (!api) {
      ADD_FAILURE() << "ApiCons did not appear";
      return nullptr;
    }
    EXPECT_TRUE(HasCaption(api, kAddId, L"Add"));
    // Mouse and keyboard input from SendInput reaches what is in front, so the window must be
    // there before a caller clicks on its lines.
    EXPECT_TRUE(WaitFor([&] { return GetForegroundWindow() == api; })) << "ApiCons is not in front";
    return api;
  }

  // Picks lines of the source list by mouse: a click, a Shift+click and a
  // Ctrl+click, then Add; waits for the chosen list to hold `expected_count` lines.
  void PickAndAdd(HWND api, int first, int shift_to, int ctrl_extra, int expected_count) {
    HWND source = GetDlgItem(api, kSourceId);
    ClickLine(source, first);
    ASSERT_TRUE(WaitFor([&] { return Selected(source, first); })) << "click on " << first;
    if (shift_to >= 0) {
      ClickLine(source, shift_to, VK_SHIFT);
      ASSERT_TRUE(WaitFor([&] { return Selected(source, shift_to); })) << "Shift+click";
    }
    ClickLine(source, ctrl_extra, VK_CONTROL);
    ASSERT_TRUE(WaitFor([&] { return Selected(source, ctrl_extra); })) << "Ctrl+click";
    ASSERT_TRUE(Selected(source, first))
        << "the Ctrl+click lost the earlier lines; selected:" << SelectedLines(source) << " anchor "
        << SendMessageW(source, LB_GETANCHORINDEX, 0, 0) << " caret "
        << SendMessageW(source, LB_GETCARETINDEX, 0, 0) << " Ctrl now "
        << ((GetAsyncKeyState(VK_CONTROL) & 0x8000) != 0);
    ASSERT_TRUE(ClickOn(GetDlgItem(api, kAddId)));
    HWND chosen = GetDlgItem(api, kChosenId);
    ASSERT_TRUE(WaitFor([&] { return SendMessageW(chosen, LB_GETCOUNT, 0, 0) == expected_count; }))
        << "the chosen list holds " << SendMessageW(chosen, LB_GETCOUNT, 0, 0) << " lines";
    EXPECT_EQ(SendMessageW(source, LB_GETSELCOUNT, 0, 0), 0) << "Add deselects";
  }

  // Holds the log file and, once pieces are saved, Codelog.Lst and the .DAT files.
  std::wstring data_;
  // The "Tovik Directory" of the settings, where the tests put Const.dat, decs.Dat and
  // ApiDecs.Txt.
  std::wstring program_;
};

TEST_F(CodeLibraryWineTest, ASavedPieceComesBackOnTheClipboardByDoubleClick) {
  Tovik tovik;
  ASSERT_NE(tovik.toolbar(), nullptr);
  // The comma in the description matters: Codelog.Lst separates its fields with commas, so the
  // text comes back whole only if the quotes are respected.
  SavePiece(tovik, L"First piece, with a comma", L"Sub First ()\nEnd Sub", SaveBy::kButton);
  SavePiece(tovik, L"Second piece", L"Dim x As Integer\nx = 2", SaveBy::kEnter);
  // The whole file is compared, which shows that the second save appended its line and kept the
  // first.
  EXPECT_EQ(ReadFileBytes(data_ + L"\\Codelog.Lst"),
            "\"00000002.DAT\",\"First piece, with a comma\"\r\n"
            "\"00000003.DAT\",\"Second piece\"\r\n");
  // The typed line break is stored as CR LF, and the last line gets a line end although none was
  // typed.
  EXPECT_EQ(ReadFileBytes(data_ + L"\\00000003.DAT"), "Dim x As Integer\r\nx = 2\r\n");

  HWND codelib = OpenCodelib(tovik);
  ASSERT_NE(codelib, nullptr);
  ASSERT_TRUE(ClickOn(GetDlgItem(codelib, kRetrieveId)));
  HWND list_window = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    return (list_window = WindowWith(tovik, kCodeListId, kPreviewId)) != nullptr;
  })) << "Codelist did not appear";
  HWND list = GetDlgItem(list_window, kCodeListId);
  // The extra parentheses keep the macro from taking the comma between the two strings as a
  // separator of its own arguments.
  ASSERT_EQ(Items(list),
            (std::vector<std::wstring>{L"First piece, with a comma", L"Second piece"}));
  ASSERT_TRUE(WaitFor([&] { return GetForegroundWindow() == list_window; }));

  // A click shows the piece; a double-click copies it. The click is seen to
  // land first, so the double-click's clicks both meet a list at rest.
  ClickLine(list, 1);
  ASSERT_TRUE(WaitFor([&] {
    return Narrow(WindowTextOf(GetDlgItem(list_window, kPreviewId))) ==
           "Dim x As Integer\r\nx = 2\r\n";
  })) << "the click did not show the piece";
  ClickLine(list, 1, 0, 2);
  // Both windows are hidden, not destroyed, which is why their boxes can still be read below.
  ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(list_window) && !IsWindowVisible(codelib); }))
      << "both windows are hidden after the copy";
  EXPECT_EQ(ClipboardOfAnotherProgram(), "Dim x As Integer\r\nx = 2\r\n");
  EXPECT_EQ(Narrow(WindowTextOf(GetDlgItem(list_window, kPreviewId))),
            "Dim x As Integer\r\nx = 2\r\n");
  EXPECT_EQ(Narrow(WindowTextOf(GetDlgItem(codelib, kCodeAreaId))),
            "Dim x As Integer\r\nx = 2\r\n");
}

TEST_F(CodeLibraryWineTest, EscHidesTheListAndEnterCopiesTheChosenPiece) {
  Tovik tovik;
  ASSERT_NE(tovik.toolbar(), nullptr);
  SavePiece(tovik, L"Only piece", L"Beep", SaveBy::kButton);
  HWND codelib = OpenCodelib(tovik);
  ASSERT_NE(codelib, nullptr);
  auto retrieve = [&] {
    HWND shown = nullptr;
    // Returns `shown`, still null here, rather than nullptr: all returns of a lambda without a
    // declared return type must have the same type.
    if (!ClickOn(GetDlgItem(codelib, kRetrieveId))) return shown;
    WaitFor([&] {
      shown = WindowWith(tovik, kCodeListId, kPreviewId);
      // Being visible is not enough. The test goes on with key presses, which go to the focused
      // control, so the predicate asks for the list itself to have the focus.
      return shown && IsWindowVisible(shown) && GetForegroundWindow() == shown &&
             FocusOf(shown) == GetDlgItem(shown, kCodeListId);
    });
    return shown;
  };
  HWND list_window = retrieve();
  ASSERT_NE(list_window, nullptr) << "Codelist did not come up with its list focused";
  PressChord(VK_ESCAPE);
  ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(list_window); })) << "Esc hides Codelist";
  EXPECT_TRUE(IsWindowVisible(codelib));

  // The same handle as before shows that Esc only hid the window and that Retrieve brings it back
  // instead of making a new one.
  ASSERT_EQ(retrieve(), list_window);
  HWND list = GetDlgItem(list_window, kCodeListId);
  PressChord(VK_DOWN);  // chooses the first line
  // Enter is pressed only after the preview shows that the Down key has been handled.
  ASSERT_TRUE(WaitFor([&] {
    return Narrow(WindowTextOf(GetDlgItem(list_window, kPreviewId))) == "Beep\r\n";
  })) << "the chosen piece is not shown";
  EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 0);
  PressChord(VK_RETURN);
  ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(list_window) && !IsWindowVisible(codelib); }))
      << "Enter copies the piece and hides both windows";
  EXPECT_EQ(ClipboardOfAnotherProgram(), "Beep\r\n");
}

TEST_F(CodeLibraryWineTest, CtrlTabLeavesTheCodeAreaBothWays) {
  Tovik tovik;
  ASSERT_NE(tovik.toolbar(), nullptr);
  HWND codelib = OpenCodelib(tovik);
  ASSERT_NE(codelib, nullptr);
  HWND code = GetDlgItem(codelib, kCodeAreaId);
  ASSERT_TRUE(TypeInto(code, L"a"));
  // Keys only from here: a second click on the box would make a double-click.
  PressChord(VK_TAB, {VK_CONTROL});
  EXPECT_TRUE(WaitFor([&] { return FocusOf(codelib) == GetDlgItem(codelib, kSaveId); }))
      << "Ctrl+Tab did not reach Save";
  // The tab order is description, code area, Save, so one step back from Save returns to the code
  // area.
  PressChord(VK_TAB, {VK_SHIFT});
  ASSERT_TRUE(WaitFor([&] { return FocusOf(codelib) == code; }));
  PressChord(VK_TAB, {VK_CONTROL, VK_SHIFT});
  EXPECT_TRUE(WaitFor([&] { return FocusOf(codelib) == GetDlgItem(codelib, kDescriptionId); }))
      << "Ctrl+Shift+Tab did not reach the description";
  // A plain Tab is still text in the code area; the Ctrl+Tabs typed none.
  PressChord(VK_TAB);
  ASSERT_TRUE(WaitFor([&] { return FocusOf(codelib) == code; }));
  // Entering an edit control with Tab can select its whole text, and the next Tab would then
  // replace the "a". Ctrl+End drops such a selection and puts the caret at the end.
  PressChord(VK_END, {VK_CONTROL});
  PressChord(VK_TAB);
  TypeKeys(L"b");
  // Exactly one tab is expected between the letters; a Ctrl+Tab that had also typed one would show
  // up here.
  EXPECT_TRUE(WaitFor([&] { return WindowTextOf(code) == L"a\tb"; }))
      << "the code area holds \"" << Narrow(WindowTextOf(code)) << "\"";
}

// --- The API browser --------------------------------------------------------------

// Where each line's name and value start, in pixels from the list's left:
// the first column of ink, and the start of the last run of ink that a gap of
// blank columns wider than any inside a value separates from the name (the
// same column when there is no such gap). -1 for a line without ink.
struct InkColumns {
  int name = -1;
  int value = -1;
};
// Copies the list's area from the screen and reads the pixels, because the list box has no message
// that tells where a tab stop put the text. The list must be painted, uncovered and scrolled to
// its top, and `lines` lines must fit in it: line n is looked for at n times the item height.
std::vector<InkColumns> ValueColumns(HWND list, int lines) {
  RECT client{};
  GetClientRect(list, &client);
  POINT origin{0, 0};
  ClientToScreen(list, &origin);
  const int width = client.right, height = client.bottom;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  // A negative height stores the top row first, so that pixel (x, y) is at y * width + x. With 32
  // bits for each pixel the rows need no padding.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, origin.x, origin.y, SRCCOPY);
  // GDI may hold drawing calls back in a batch. The flush makes sure that the BitBlt is done
  // before the bits are read directly.
  GdiFlush();
  const auto* pixels = static_cast<const DWORD*>(bits);
  const int item_height = static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
  std::vector<InkColumns> starts;
  for (int line = 0; line < lines; ++line) {
    std::vector<bool> ink(static_cast<size_t>(width), false);
    const int top = line * item_height;
    // Samples the line's own background near the right edge, so a selected line works too. The
    // text must not reach that far. The mask drops the high byte, which holds no colour.
    const DWORD background = pixels[top * width + width - 2] & 0xFFFFFF;
    // The second bound keeps a last line that is cut off at the bottom from being read past the
    // end of the bitmap.
    for (int y = top; y < top + item_height && y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        if ((pixels[y * width + x] & 0xFFFFFF) != background) ink[static_cast<size_t>(x)] = true;
      }
    }
    // Skips the blank columns to the right of the value, starting just left of the background
    // sample.
    int x = width - 3;
    while (x >= 0 && !ink[static_cast<size_t>(x)]) --x;
    int start = -1;
    int gap = 0;
    // Walks left through the value; up to six blank columns count as space inside it, and the
    // seventh ends it. With ink at 10 to 40 and 90 to 120, `start` comes down to 90, columns 89 to
    // 83 are blank and the walk stops, so the value starts at 90 and the name at 10. Without such
    // a gap the walk goes on to the first ink, and both are equal.
    for (; x >= 0; --x) {
      if (ink[static_cast<size_t>(x)]) {
        start = x;
        gap = 0;
      } else if (++gap > 6) {
        break;
      }
    }
    InkColumns columns;
    columns.value = start;
    for (int left = 0; left < width; ++left) {
      if (ink[static_cast<size_t>(left)]) {
        columns.name = left;
        break;
      }
    }
    starts.push_back(columns);
  }
  // The old bitmap goes back first, since a bitmap still selected into a device context cannot be
  // deleted.
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return starts;
}

TEST_F(CodeLibraryWineTest, ConstantsPickedWithCtrlAndShiftAreCopiedAsGlobalConstLines) {
  // Mixes what the reader must tell apart: headings after two quotes, hexadecimal and decimal
  // values, and a comment behind a value. The overlong name is never picked, because it would run
  // past the name column.
  WriteFileBytes(program_ + L"\\Const.dat",
                 "''Short names\r\n"
                 "Global Const A = &H1\r\n"
                 "Global Const WM_LONGERNAME = &H400 ' a comment\r\n"
                 "''Others\r\n"
                 "Global Const MID_NAME = 5\r\n"
                 "Global Const NOT_PICKED_AND_MUCH_LONGER_THAN_THE_NAME_COLUMN = 6\r\n"
                 "Global Const XYZZY_NAMES = &H7FFF\r\n");
  Tovik tovik;
  ASSERT_NE(tovik.toolbar(), nullptr);
  HWND api = OpenApiBrowser(tovik, kApiConstId);
  ASSERT_NE(api, nullptr);
  EXPECT_EQ(WindowTextOf(GetDlgItem(api, kSectionsId)), L"Others");
  HWND source = GetDlgItem(api, kSourceId);
  // The file has seven lines, but its two headings belong to the section box and are not lines of
  // the source list.
  ASSERT_EQ(Items(source).size(), 5u);
  EXPECT_EQ(ItemText(source, 0), L" A \t &H1");

  // A, WM_LONGERNAME and XYZZY_NAMES: names that fit the name column of the tab stops.
  PickAndAdd(api, 0, 1, 4, 3);
  HWND chosen = GetDlgItem(api, kChosenId);
  // The comment behind &H400 is gone, and the picked lines keep the order of the source list.
  EXPECT_EQ(Items(chosen), (std::vector<std::wstring>{L" A \t &H1", L" WM_LONGERNAME \t &H400",
                                                      L" XYZZY_NAMES \t &H7FFF"}));
  // The values line up although the names differ in length.
  RedrawWindow(chosen, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  RoundTrip(tovik);
  const std::vector<InkColumns> columns = ValueColumns(chosen, 3);
  ASSERT_EQ(columns.size(), 3u);
  for (const InkColumns& line : columns) {
    EXPECT_GE(line.name, 0) << "a line without text";
    // ValueColumns gives the same column twice when it finds no wide gap, so a value that runs
    // into its name fails here.
    EXPECT_GT(line.value, line.name) << "no gap between name and value";
    EXPECT_NEAR(line.value, columns[0].value, 1) << "the values do not line up";
  }

  ASSERT_TRUE(ClickOn(GetDlgItem(api, kApiCopyId)));
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(api); })) << "Copy closes the window";
  // Copy turns the tabbed lines of the chosen list back into declarations: " A \t &H1" becomes
  // "Global Const A = &H1".
  EXPECT_EQ(ClipboardOfAnotherProgram(),
            "Global Const A = &H1\r\n"
            "Global Const WM_LONGERNAME = &H400\r\n"
            "Global Const XYZZY_NAMES = &H7FFF\r\n");
}

TEST_F(CodeLibraryWineTest, ChoosingASectionPutsItsFirstLineOnTop) {
  std::string file;
  for (const char* section : {"First", "Second", "Third"}) {
    file += std::string("''") + section + "\r\n";
    for (int i = 0; i < 30; ++i) {
      file += std::string("Global Const ") + section + "_" + std::to_string(i) + " = " +
              std::to_string(i) + "\r\n";
    }
  }
  WriteFileBytes(program_ + L"\\Const.dat", file);
  Tovik tovik;
  ASSERT_NE(tovik.toolbar(), nullptr);
  HWND api = OpenApiBrowser(tovik, kApiConstId);
  ASSERT_NE(api, nullptr);
  HWND sections = GetDlgItem(api, kSectionsId);
  HWND source = GetDlgItem(api, kSourceId);
  // The second heading is shown, but the list has not moved.
  EXPECT_EQ(WindowTextOf(sections), L"Second");
  EXPECT_EQ(SendMessageW(source, LB_GETTOPINDEX, 0, 0), 0);

  // The section box has the focus first: the Down key chooses the next heading.
  ASSERT_TRUE(WaitFor([&] { return FocusOf(api) == sections; })) << "the section box lacks focus";
  PressChord(VK_DOWN);
  EXPECT_TRUE(WaitFor([&] { return SendMessageW(source, LB_GETTOPINDEX, 0, 0) == 60; }))
      << "the top line is " << SendMessageW(source, LB_GETTOPINDEX, 0, 0);
  EXPECT_EQ(WindowTextOf(sections), L"Third");
}

// More lines than the lists take one by one: the source list loads them in
// one fill and one Add hands them all to the chosen list, which is shown and
// drawn afterwards.
TEST_F(CodeLibraryWineTest, ManyLinesAddedAtOnceAreAllShownInTheChosenList) {
  WriteManyConstants();
  Tovik tovik;
  HWND api = OpenApiBrowser(tovik, kApiConstId);
  ASSERT_NE(api, nullptr);
  HWND source = GetDlgItem(api, kSourceId);
  const std::vector<std::wstring> lines = Items(source);
  ASSERT_EQ(lines.size(), 150u);
  EXPECT_EQ(lines[149], L" MANY_149 \t 149");

  ClickLine(source, 0);
  ASSERT_TRUE(WaitFor([&] { return Selected(source, 0) && FocusOf(api) == source; }));
  PressChord(VK_END, {VK_SHIFT});
  ASSERT_TRUE(WaitFor([&] { return SendMessageW(source, LB_GETSELCOUNT, 0, 0) == 150; }))
      << "Shift+End selected " << SendMessageW(source, LB_GETSELCOUNT, 0, 0) << " lines";
  ASSERT_TRUE(ClickOn(GetDlgItem(api, kAddId)));
  HWND chosen = GetDlgItem(api, kChosenId);
  ASSERT_TRUE(WaitFor([&] { return SendMessageW(chosen, LB_GETCOUNT, 0, 0) == 150; }))
      << "the chosen list holds " << SendMessageW(chosen, LB_GETCOUNT, 0, 0) << " lines";
  EXPECT_EQ(Items(chosen), lines);
  EXPECT_TRUE(WaitFor([&] { return SendMessageW(source, LB_GETSELCOUNT, 0, 0) == 0; }))
      << "Add deselects";
  EXPECT_TRUE(IsWindowVisible(chosen));
  RedrawWindow(chosen, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  RoundTrip(tovik);
  const std::vector<InkColumns> columns = ValueColumns(chosen, 3);
  ASSERT_EQ(columns.size(), 3u);
  for (const InkColumns& line : columns) EXPECT_GE(line.name, 0) << "a line is not drawn";
}

// Many lines added to a chosen list that already holds some keep it where the user
// scrolled it: the new lines are appended, the list is not filled anew.
TEST_F(CodeLibraryWineTest, ManyLinesAddedToAScrolledChosenListLeaveItWhereItWas) {
  WriteManyConstants();
  Tovik tovik;
  HWND api = OpenApiBrowser(tovik, kApiConstId);
  ASSERT_NE(api, nullptr);
  HWND source = GetDlgItem(api, kSourceId);
  HWND chosen = GetDlgItem(api, kChosenId);
  const std::vector<std::wstring> lines = Items(source);
  ASSERT_EQ(lines.size(), 150u);

  // The first 40 lines, then the chosen list scrolled down and its caret put on line 20.
  ClickLine(source, 0);
  ASSERT_TRUE(WaitFor([&] { return Selected(source, 0) && FocusOf(api) == source; }));
  for (int i = 0; i < 39; ++i) PressChord(VK_DOWN, {VK_SHIFT});
  ASSERT_TRUE(WaitFor([&] { return SendMessageW(source, LB_GETSELCOUNT, 0, 0) == 40; }))
      << "Shift+Down selected " << SendMessageW(source, LB_GETSELCOUNT, 0, 0) << " lines";
  ASSERT_TRUE(ClickOn(GetDlgItem(api, kAddId)));
  ASSERT_TRUE(WaitFor([&] { return SendMessageW(chosen, LB_GETCOUNT, 0, 0) == 40; }));
  SendMessageW(chosen, LB_SETTOPINDEX, 15, 0);
  SendMessageW(chosen, LB_SETCARETINDEX, 20, FALSE);
  ASSERT_EQ(SendMessageW(chosen, LB_GETTOPINDEX, 0, 0), 15);

  // The other 110 lines at once.
  SendMessageW(source, LB_SETTOPINDEX, 40, 0);
  ClickLine(source, 40);
  ASSERT_TRUE(WaitFor([&] { return Selected(source, 40) && FocusOf(api) == source; }));
  PressChord(VK_END, {VK_SHIFT});
  ASSERT_TRUE(WaitFor([&] { return SendMessageW(source, LB_GETSELCOUNT, 0, 0) == 110; }))
      << "Shift+End selected " << SendMessageW(source, LB_GETSELCOUNT, 0, 0) << " lines";
  ASSERT_TRUE(ClickOn(GetDlgItem(api, kAddId)));
  ASSERT_TRUE(WaitFor([&] { return SendMessageW(chosen, LB_GETCOUNT, 0, 0) == 150; }))
      << "the chosen list holds " << SendMessageW(chosen, LB_GETCOUNT, 0, 0) << " lines";
  EXPECT_EQ(Items(chosen), lines);
  EXPECT_EQ(SendMessageW(chosen, LB_GETTOPINDEX, 0, 0), 15);
  EXPECT_EQ(SendMessageW(chosen, LB_GETCARETINDEX, 0, 0), 20);
}

TEST_F(CodeLibraryWineTest, PickedNamesCopyTheirLinesOfTheDeclarationsText) {
  // Both files hold the same three declarations in different orders, so the order of the copied
  // lines tells which file they came from.
  WriteFileBytes(program_ + L"\\decs.Dat",
                 "Declare Function GetFocus Lib \"User\" () As Integer\r\n"
                 "Declare Sub Yield Lib \"User\" ()\r\n"
                 "Declare Function GetVersion Lib \"Kernel\" () As Long\r\n");
  // Not in the current folder: the one beside the reference files is used.
  WriteFileBytes(program_ + L"\\ApiDecs.Txt",
                 "Declare Function GetVersion Lib \"Kernel\" () As Long\r\n"
                 "Declare Sub Yield Lib \"User\" ()\r\n"
                 "Declare Function GetFocus Lib \"User\" () As Integer\r\n");
  // Starts tovik in an empty folder, so that there is no ApiDecs.Txt in its current folder.
  Tovik tovik(NewTempFolder(L"codelib-elsewhere"));
  ASSERT_NE(tovik.toolbar(), nullptr);
  HWND api = OpenApiBrowser(tovik, kApiDecId);
  ASSERT_NE(api, nullptr);
  EXPECT_EQ(Items(GetDlgItem(api, kSourceId)),
            (std::vector<std::wstring>{L"GetFocus", L"Yield", L"GetVersion"}));
  // The declarations have no headings, so the section box exists but stays empty.
  EXPECT_EQ(SendMessageW(GetDlgItem(api, kSectionsId), CB_GETCOUNT, 0, 0), 0);

  PickAndAdd(api, 0, -1, 2, 2);  // GetFocus and GetVersion
  ASSERT_TRUE(ClickOn(GetDlgItem(api, kApiCopyId)));
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(api); })) << "Copy closes the window";
  // GetVersion comes first, as in ApiDecs.Txt, although GetFocus stands before it in the source
  // list. The browser supplies the names and the text file supplies the lines and their order.
  EXPECT_EQ(ClipboardOfAnotherProgram(),
            "Declare Function GetVersion Lib \"Kernel\" () As Long\r\n"
            "Declare Function GetFocus Lib \"User\" () As Integer\r\n");
}

TEST_F(CodeLibraryWineTest, EnterOnTheSourceListAddsTheSelectedLines) {
  WriteFileBytes(program_ + L"\\decs.Dat",
                 "Declare Function GetFocus Lib \"User\" () As Integer\r\n"
                 "Declare Sub Yield Lib \"User\" ()\r\n");
  Tovik tovik;
  ASSERT_NE(tovik.toolbar(), nullptr);
  HWND api = OpenApiBrowser(tovik, kApiDecId);
  ASSERT_NE(api, nullptr);
  HWND source = GetDlgItem(api, kSourceId);
  // Picks the second line, so that the result differs from what adding the first line by default
  // would give.
  ClickLine(source, 1);
  // Enter goes to the focused control, so the list must have the focus as well as the selection
  // before the key is pressed.
  ASSERT_TRUE(WaitFor([&] { return Selected(source, 1) && FocusOf(api) == source; }));
  PressChord(VK_RETURN);
  HWND chosen = GetDlgItem(api, kChosenId);
  ASSERT_TRUE(WaitFor([&] { return SendMessageW(chosen, LB_GETCOUNT, 0, 0) == 1; }))
      << "Enter added nothing";
  EXPECT_EQ(ItemText(chosen, 0), L"Yield");
  // The selection may be cleared a moment after the line is added, so this waits instead of
  // looking once.
  EXPECT_TRUE(WaitFor([&] { return SendMessageW(source, LB_GETSELCOUNT, 0, 0) == 0; }))
      << "Add deselects";
}

TEST_F(CodeLibraryWineTest, AMissingConstantsFileIsReportedAndTheBrowserOpensEmpty) {
  Tovik tovik;
  ASSERT_NE(tovik.toolbar(), nullptr);
  HWND codelib = OpenCodelib(tovik);
  ASSERT_NE(codelib, nullptr);
  // Clicks the button directly instead of using OpenApiBrowser, which would wait for the browser
  // while the message box still needs an answer.
  ASSERT_TRUE(ClickOn(GetDlgItem(codelib, kApiConstId)));
  const std::optional<MessageBoxWindow> box = WaitForMessageBox(tovik.process().id());
  ASSERT_TRUE(box.has_value()) << "no message about the missing file";
  EXPECT_NE(box->text.find(L"Const.dat"), std::wstring::npos) << Narrow(box->text);
  EXPECT_EQ(box->title, L"Tovik");
  box->Press();
  HWND api = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (api = WindowWith(tovik, kSectionsId, kChosenId)) != nullptr; }))
      << "the browser did not open";
  // A count of 0 also shows that the control is there: a message to a missing window would fail
  // rather than report an empty list, but the window was found by its ids first.
  EXPECT_EQ(SendMessageW(GetDlgItem(api, kSourceId), LB_GETCOUNT, 0, 0), 0);
  EXPECT_EQ(SendMessageW(GetDlgItem(api, kSectionsId), CB_GETCOUNT, 0, 0), 0);
}

TEST_F(CodeLibraryWineTest, CopyTakesWhatTheUserSelectedInTheCodeArea) {
  Tovik tovik;
  ASSERT_NE(tovik.toolbar(), nullptr);
  HWND codelib = OpenCodelib(tovik);
  ASSERT_NE(codelib, nullptr);
  HWND code = GetDlgItem(codelib, kCodeAreaId);
  ASSERT_TRUE(TypeInto(code, L"keep this"));
  // Shift+Home selects the typed line, as a user does.
  PressChord(VK_HOME, {VK_SHIFT});
  // The starting values are the reverse of a real selection and cannot satisfy the wait below, so
  // it succeeds only on an answer from the box.
  DWORD start = 1, end = 0;
  ASSERT_TRUE(WaitFor([&] {
    SendMessageW(code, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    // "keep this" has nine characters, and the end position is the one after the last selected
    // character.
    return start == 0 && end == 9;
  })) << "the selection is "
      << start << ".." << end;
  // The click moves the focus to the button, but an edit control keeps its selection without the
  // focus.
  ASSERT_TRUE(ClickOn(GetDlgItem(codelib, kCodelibCopyId)));
  // Nothing visible is awaited after this Copy, so the clipboard itself is polled. SetUp emptied
  // it, so old text cannot pass for the result. The selection arrives as it is, without the line
  // end that a retrieved piece carries.
  EXPECT_TRUE(WaitFor([] { return ClipboardOfAnotherProgram() == "keep this"; }))
      << "the clipboard holds \"" << ClipboardOfAnotherProgram() << "\"";
}

}  // namespace
}  // namespace tovik::wine
