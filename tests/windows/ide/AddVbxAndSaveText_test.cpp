// "Add VBX File" and "Save Project in Text Format" with the real tovik.exe
// under Wine: a custom-control file of the system directory, double-clicked
// in the list or chosen with Enter, arrives in the stand-in IDE as its full
// path; the globals of the text files in the program's "toviktmp" folder
// appear in "Form6", which Esc hides.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "tests/windows/support/StandIn.h"
#include "tests/windows/support/TovikDriver.h"
#include "tests/windows/support/TovikWindows.h"

namespace tovik::wine {
namespace {

constexpr int kSaveAsTextButton = 8;
constexpr int kAddVbxButton = 9;
// "VBXList": its two menu items come first, then the file list.
constexpr int kVbxFileListId = 102;
// "Form6": its list.
constexpr int kVariableListId = 100;

// The items of another process's list box.
std::vector<std::wstring> ListItems(HWND list) {
  std::vector<std::wstring> items;
  const LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    const LRESULT length = SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
    if (length == LB_ERR) break;
    std::wstring item(static_cast<std::size_t>(length) + 1, L'\0');
    SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item.data()));
    item.resize(static_cast<std::size_t>(length));
    items.push_back(item);
  }
  return items;
}

// A window of tovik other than the toolbar, with this title and a list box of this id.
HWND WindowWithList(Tovik& tovik, const std::wstring& title, int list_id) {
  for (HWND hwnd : tovik.Windows(title)) {
    if (hwnd == tovik.toolbar()) continue;
    HWND list = GetDlgItem(hwnd, list_id);
    if (list != nullptr && _wcsicmp(ClassOf(list).c_str(), L"ListBox") == 0) return hwnd;
  }
  return nullptr;
}

// The screen point at the middle of a list box's item, once the item is seen
// there; nullopt when it is not.
std::optional<POINT> ItemPoint(HWND list, int index) {
  const auto height = static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
  const auto top = static_cast<int>(SendMessageW(list, LB_GETTOPINDEX, 0, 0));
  RECT client{};
  GetClientRect(list, &client);
  POINT point{client.right / 2, (index - top) * height + height / 2};
  ClientToScreen(list, &point);
  if (!WaitFor([&] { return IsWindowVisible(list) && WindowFromPoint(point) == list; })) {
    return std::nullopt;
  }
  return point;
}

// Two left clicks at once at the middle of a list box's item, a double-click,
// once the item is seen there.
::testing::AssertionResult DoubleClickItem(HWND list, int index) {
  const std::optional<POINT> point = ItemPoint(list, index);
  if (!point) {
    return ::testing::AssertionFailure()
           << "item " << index << " is not seen: " << PointerReport(list);
  }
  INPUT inputs[5] = {};
  const DWORD buttons[5] = {0, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, MOUSEEVENTF_LEFTDOWN,
                            MOUSEEVENTF_LEFTUP};
  for (int i = 0; i < 5; ++i) {
    inputs[i].type = INPUT_MOUSE;
    inputs[i].mi.dx = MulDiv(point->x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
    inputs[i].mi.dy = MulDiv(point->y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
    inputs[i].mi.dwFlags = buttons[i] | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  }
  if (SendInput(5, inputs, sizeof(INPUT)) != 5) {
    return ::testing::AssertionFailure() << Win32Failure("SendInput", GetLastError());
  }
  return ::testing::AssertionSuccess();
}

// A file made for the test, removed again when it ends.
class TestFile {
 public:
  TestFile(std::wstring path, const std::string& bytes) : path_(std::move(path)) {
    WriteFileBytes(path_, bytes);
  }
  ~TestFile() { DeleteFileW(path_.c_str()); }
  TestFile(const TestFile&) = delete;
  TestFile& operator=(const TestFile&) = delete;

 private:
  std::wstring path_;
};

using AddVbxAndSaveTextWineTest = LoggedProjectsTest;

TEST_F(AddVbxAndSaveTextWineTest,
       AVbxFileDoubleClickedOrChosenWithEnterArrivesInTheIdeAsItsFullPath) {
  wchar_t system[MAX_PATH] = {};
  const UINT length = GetSystemDirectoryW(system, MAX_PATH);
  ASSERT_GT(length, 0u);
  const std::wstring system_dir(system, length);
  TestFile vbx(system_dir + L"\\MYCTRL.VBX", "VBX");
  StandIn ide;
  ASSERT_NE(ide.window(), nullptr);
  Tovik tovik;
  ASSERT_NE(tovik.toolbar(), nullptr);

  HWND window = ClickButtonFor(
      tovik, kAddVbxButton, [&] { return WindowWithList(tovik, L"Tovik", kVbxFileListId); },
      "VBXList window");
  ASSERT_NE(window, nullptr);
  HWND list = GetDlgItem(window, kVbxFileListId);
  const std::vector<std::wstring> items = ListItems(list);
  const auto found = std::find(items.begin(), items.end(), L"MYCTRL.VBX");
  ASSERT_NE(found, items.end()) << "the list holds " << items.size() << " files";
  for (const std::wstring& item : items) {
    EXPECT_EQ(_wcsicmp(item.c_str() + (item.size() >= 4 ? item.size() - 4 : 0), L".vbx"), 0)
        << Narrow(item);
  }
  EXPECT_TRUE(std::is_sorted(items.begin(), items.end(), [](const auto& a, const auto& b) {
    return _wcsicmp(a.c_str(), b.c_str()) < 0;
  }));

  const int index = static_cast<int>(found - items.begin());
  ASSERT_TRUE(DoubleClickItem(list, index));
  ASSERT_TRUE(WaitFor([&] { return !ide.Values("add").empty(); })) << ide.Raw();
  EXPECT_EQ(ide.Values("command"), std::vector<std::string>{"AddFile"}) << ide.Raw();
  EXPECT_EQ(ide.Values("add"), std::vector<std::string>{Narrow(system_dir) + "\\MYCTRL.VBX"})
      << ide.Raw();
  std::vector<std::string> expected_typed = {"Alt+F", "D"};
  for (const char c : Narrow(system_dir) + "\\MYCTRL.VBX") expected_typed.push_back({c});
  expected_typed.push_back("{Enter}");
  EXPECT_EQ(ide.Typed(), expected_typed) << ide.Raw();
  ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(window); })) << "the list stays shown";

  // Shown again, it keeps the choice; Enter in the list adds the file once more.
  ASSERT_TRUE(tovik.ClickButton(kAddVbxButton));
  ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(window) && FocusOf(window) == list; }))
      << "focus on " << Narrow(ClassOf(FocusOf(window)));
  EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), index);
  PressChord(VK_RETURN);
  ASSERT_TRUE(WaitFor([&] { return ide.Values("add").size() == 2; })) << ide.Raw();
  EXPECT_EQ(ide.Values("add")[1], Narrow(system_dir) + "\\MYCTRL.VBX") << ide.Raw();
  EXPECT_TRUE(WaitFor([&] { return !IsWindowVisible(window); })) << "the list stays shown";
}

TEST_F(AddVbxAndSaveTextWineTest, SavingAsTextShowsTheVariablesOfTheTextFilesInForm6) {
  const std::wstring program_dir = NewTempFolder(L"tovikdir");
  ASSERT_TRUE(CreateDirectoryW((program_dir + L"\\toviktmp").c_str(), nullptr));
  WriteFileBytes(program_dir + L"\\toviktmp\\Module1.tmp",
                 "Attribute VB_Name = \"Module1\"\r\n"
                 "Global Foo As Integer\r\n"
                 "Global Const LIMIT = 9\r\n"
                 "Global MyAsset As Long\r\n"
                 "Sub Main ()\r\n"
                 "  h = GlobalAlloc(2, 512)\r\n"
                 "End Sub\r\n");
  WriteFileBytes(program_dir + L"\\toviktmp\\calc.tmp", "Global Assets As Currency\r\n");
  WriteFileBytes(program_dir + L"\\toviktmp\\Form1.frm", "Global Skipped As Integer\r\n");
  StartLogAndProjects({{"Tovik Directory", Narrow(program_dir)}});
  StandIn ide;
  ASSERT_NE(ide.window(), nullptr);
  Tovik tovik;
  ASSERT_NE(tovik.toolbar(), nullptr);

  ASSERT_TRUE(tovik.ClickButton(kSaveAsTextButton));
  const auto box = WaitForMessageBox(tovik.process().id());
  ASSERT_TRUE(box.has_value());
  EXPECT_EQ(box->text, L"Project has been saved as text.");
  EXPECT_EQ(box->title, L"Tovik");
  box->Press();

  HWND form6 = nullptr;
  ASSERT_TRUE(WaitFor(
      [&] { return (form6 = WindowWithList(tovik, L"Form6", kVariableListId)) != nullptr; }));
  const std::vector<std::wstring> expected = {L"calc.tmp", L"Assets~ Currency", L"Module1.tmp",
                                              L"Foo~ Integer", L"MyAsset~ Long"};
  HWND list = GetDlgItem(form6, kVariableListId);
  EXPECT_EQ(ListItems(list), expected);
  EXPECT_TRUE(ide.Typed().empty()) << "no keys go to the IDE: " << ide.Raw();

  // Esc in the list hides the window.
  ASSERT_TRUE(ClickOn(list));
  ASSERT_TRUE(WaitFor([&] { return FocusOf(form6) == list; }));
  PressChord(VK_ESCAPE);
  EXPECT_TRUE(WaitFor([&] { return !IsWindowVisible(form6); })) << "Form6 stays shown";
}

}  // namespace
}  // namespace tovik::wine
