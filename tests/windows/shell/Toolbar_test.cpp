// The real tovik.exe under Wine, driven as a user would drive it, against the
// stand-in design environment.
#include <gtest/gtest.h>

#include "tests/windows/support/StandIn.h"
#include "tests/windows/support/TovikDriver.h"
#include "tests/windows/support/TovikWindows.h"

namespace tovik::wine {
namespace {

// The keys a stand-in received, "Alt+F v Alt+R S" style.
std::string Keys(const StandIn& ide) {
  // Joins the keys with single spaces and gives "" when none arrived, so comparing with "" checks
  // that nothing was sent.
  std::string keys;
  for (const std::string& key : ide.Typed()) keys += (keys.empty() ? "" : " ") + key;
  return keys;
}

class ToolbarWineTest : public ::testing::Test {
 protected:
  // The settings are in place before a test starts Tovik. A test that needs others calls
  // WriteSettings again before it creates its own Tovik.
  void SetUp() override { WriteSettings({{"VB Path", ""}}); }
};

TEST_F(ToolbarWineTest, StartsTopmostAtTheSavedPlace) {
  WriteSettings({{"VB Path", ""}, {"Xpos", "1500"}, {"Ypos", "750"}});
  {
    // The block ends the first Tovik's life before the second one starts, because a copy that
    // finds another running only says so and ends.
    Tovik tovik;
    ASSERT_NE(tovik.toolbar(), nullptr);
    RECT r;
    GetWindowRect(tovik.toolbar(), &r);
    HDC dc = GetDC(nullptr);
    const int dpi = GetDeviceCaps(dc, LOGPIXELSX);
    ReleaseDC(nullptr, dc);
    // The saved position counts 1440 units to the inch and the window rectangle counts pixels. At
    // 96 dpi, 1500 becomes 1500 * 96 / 1440 = 100 pixels and 750 becomes 50.
    EXPECT_EQ(r.left, MulDiv(1500, dpi, 1440));
    EXPECT_EQ(r.top, MulDiv(750, dpi, 1440));
    EXPECT_TRUE(IsTopmost(tovik.toolbar()));
    EXPECT_EQ(WindowTextOf(tovik.toolbar()), L"Tovik");
    EXPECT_EQ(WindowTextOf(tovik.Control(121)), L"Right click on buttons for help");
    for (int n = 1; n <= 20; ++n) EXPECT_NE(tovik.Button(n), nullptr) << n;
    EXPECT_FALSE(IsWindowEnabled(tovik.Button(2)));
  }
  WriteSettings({{"VB Path", ""}, {"OnTop", "False"}});
  Tovik tovik;
  ASSERT_NE(tovik.toolbar(), nullptr);
  EXPECT_FALSE(IsTopmost(tovik.toolbar()));
}

TEST_F(ToolbarWineTest, EachIdeButtonMakesTheIdeLogExactlyItsKeys) {
  struct Case {
    int button;
    const char* keys;
    std::vector<std::string> commands;
  };
  const Case cases[] = {
      {3, "Alt+F v Alt+R S", {"SaveProject", "Start"}},
      {4, "Alt+F k", {"MakeExe"}},
      {5, "Alt+F V", {"SaveProject"}},
      {6, "Alt+F S", {"SaveFile"}},
      {7, "Alt+F A", {"SaveFileAs"}},
  };
  Tovik tovik;
  ASSERT_NE(tovik.toolbar(), nullptr);
  for (const Case& c : cases) {
    StandIn ide;
    ASSERT_NE(ide.window(), nullptr);
    ASSERT_TRUE(tovik.ClickButton(c.button));
    // The keys reach another process some time after the click, hence the wait. It accepts more
    // commands than expected, so that a surplus fails in the comparison below with the full list
    // instead of as a timeout.
    ASSERT_TRUE(WaitFor([&] { return ide.Values("command").size() >= c.commands.size(); }))
        << "button " << c.button << " got: " << Keys(ide);
    EXPECT_EQ(Keys(ide), c.keys) << "button " << c.button << "\n" << ide.Raw();
    EXPECT_EQ(ide.Values("command"), c.commands) << "button " << c.button;
    auto box = FindMessageBox(tovik.process().id());
    EXPECT_FALSE(box.has_value()) << Narrow(box ? box->text : L"");
    // A message box left open would stand in the way of the next button's case.
    if (box) box->Press();
  }
}

TEST_F(ToolbarWineTest, WithoutTheIdeTheButtonsReportItAndSendNothing) {
  Tovik tovik;
  ASSERT_NE(tovik.toolbar(), nullptr);
  ASSERT_TRUE(tovik.ClickButton(6));
  auto box = WaitForMessageBox(tovik.process().id());
  ASSERT_TRUE(box.has_value());
  EXPECT_EQ(box->text, L"Visual Basic is not running");
  EXPECT_EQ(box->title, L"");
  box->Press();
  // The old box must be gone before the next click, or the next WaitForMessageBox could find this
  // one again and pass without a new report.
  ASSERT_TRUE(WaitFor([&] { return !FindMessageBox(tovik.process().id()); }));

  StandIn retitled("Microsoft Visual Basic [run]");
  ASSERT_NE(retitled.window(), nullptr);
  ASSERT_TRUE(tovik.ClickButton(3));
  box = WaitForMessageBox(tovik.process().id());
  ASSERT_TRUE(box.has_value());
  EXPECT_EQ(box->text, L"Visual Basic is not running");
  box->Press();
  ASSERT_TRUE(WaitFor([&] { return !FindMessageBox(tovik.process().id()); }));
  EXPECT_EQ(Keys(retitled), "");
}

TEST_F(ToolbarWineTest, ASecondCopySaysSoAndEnds) {
  Tovik first;
  ASSERT_NE(first.toolbar(), nullptr);
  Process second(BinDirectory() + L"\\tovik.exe", L"");
  // The box is looked up by the second process's id, so a message from the first copy would not
  // satisfy this.
  auto box = WaitForMessageBox(second.id());
  ASSERT_TRUE(box.has_value());
  EXPECT_EQ(box->text, L"Tovik is already running!");
  EXPECT_EQ(box->title, L"Tovik");
  box->Press();
  EXPECT_TRUE(second.Wait().has_value());
  EXPECT_TRUE(first.process().running());
}

TEST_F(ToolbarWineTest, StartUpStartsTheIdeFromItsPath) {
  const std::wstring log = NewTempFolder(L"startide") + L"\\ide.log";
  // Unquoted: the profile functions strip quotes that open and close a value.
  WriteSettings({{"VB Path", Narrow(BinDirectory() + L"\\standin_ide.exe --log " + log)}});
  Tovik tovik;
  ASSERT_NE(tovik.toolbar(), nullptr);
  // Tovik starts this design environment itself, so there is no StandIn object to ask and the
  // window is found by its class across the desktop.
  ASSERT_TRUE(WaitFor([] { return FindWindowW(L"wndclass_desked_gsk", nullptr) != nullptr; }));
  // The user goes on once the design environment has come up in front.
  ASSERT_TRUE(WaitFor(
      [] { return GetForegroundWindow() == FindWindowW(L"wndclass_desked_gsk", nullptr); }));
  // Leave through "Close Tovik AND Visual Basic": the IDE gets its exit keys.
  ASSERT_TRUE(tovik.ClickButton(20));
  HWND exit_dialog = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    // The exit dialog has the same title as the toolbar. It is recognised as the other "Tovik"
    // window, the one that holds the close-both button.
    for (HWND w : tovik.Windows(L"Tovik")) {
      if (w != tovik.toolbar() && GetDlgItem(w, kCloseBothId)) exit_dialog = w;
    }
    return exit_dialog != nullptr;
  }));
  ASSERT_TRUE(ClickOn(GetDlgItem(exit_dialog, kCloseBothId)));
  EXPECT_TRUE(tovik.process().Wait().has_value());
  const bool ide_gone =
      WaitFor([] { return FindWindowW(L"wndclass_desked_gsk", nullptr) == nullptr; });
  // Read only after the wait for the window to go, so the exit command has had time to be logged,
  // and before the assertion, so a failure can report how many events there were. An unreadable
  // log counts as empty.
  const auto events = standin::ReadLog(Narrow(log)).value_or(std::vector<standin::Event>{});
  ASSERT_TRUE(ide_gone) << "the stand-in's log: " << events.size() << " events";
  std::vector<std::string> commands;
  for (const auto& e : standin::OfKind(events, "command")) commands.push_back(e.value);
  EXPECT_EQ(commands, std::vector<std::string>{"Exit"});
}

// The first run saves through the dialog, the settings file is checked directly, and a second run
// then has to show the same values.
TEST_F(ToolbarWineTest, SavingTheConfigurationWritesFiveKeysThatTheNextStartReads) {
  {
    Tovik tovik;
    ASSERT_NE(tovik.toolbar(), nullptr);
    HWND config = OpenConfiguration(tovik);
    ASSERT_NE(config, nullptr);
    SendMessageW(GetDlgItem(config, kPathBoxId), WM_SETTEXT, 0,
                 reinterpret_cast<LPARAM>(L"c:\\vb\\vb.exe"));
    SendMessageW(GetDlgItem(config, kRateBoxId), WM_SETTEXT, 0,
                 reinterpret_cast<LPARAM>(L"12.5 per hour"));
    SendMessageW(GetDlgItem(config, kProgrammerBoxId), WM_SETTEXT, 0,
                 reinterpret_cast<LPARAM>(L"Ann Lee"));
    // Typed into the real log box, the letters arrive as capitals.
    HWND log_box = GetDlgItem(config, kLogBoxId);
    // Emptied first so that the typed path is the whole text and is not added to what the box
    // already held.
    SendMessageW(log_box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
    ASSERT_TRUE(ClickOn(log_box));
    // Typed keys go to the window in front, so typing before the dialog is there would send them
    // elsewhere.
    ASSERT_TRUE(WaitFor([&] { return GetForegroundWindow() == config; }));
    TypeKeys(L"d:\\work\\hours.log");
    ASSERT_TRUE(WaitFor([&] { return WindowTextOf(log_box) == L"D:\\WORK\\HOURS.LOG"; }))
        << Narrow(WindowTextOf(log_box));
    HWND on_top = GetDlgItem(config, kAlwaysOnTopId);
    ASSERT_TRUE(ClickOn(on_top));  // untick
    // Makes sure the click really cleared the tick before Save stores the box's state.
    ASSERT_TRUE(WaitFor([&] { return SendMessageW(on_top, BM_GETCHECK, 0, 0) == BST_UNCHECKED; }));
    ASSERT_TRUE(ClickOn(GetDlgItem(config, kConfigSaveId)));
    ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(config); }));
    // The new setting applies to the running toolbar at once, not just from the next start.
    EXPECT_FALSE(IsTopmost(tovik.toolbar()));
  }
  EXPECT_EQ(ReadSetting("VB Path"), "c:\\vb\\vb.exe");
  EXPECT_EQ(ReadSetting("OnTop"), "False");
  // The rate is kept as the text entered, words included, and not reduced to a number.
  EXPECT_EQ(ReadSetting("Billing Rate"), "12.5 per hour");
  EXPECT_EQ(ReadSetting("Log File"), "D:\\WORK\\HOURS.LOG");
  EXPECT_EQ(ReadSetting("Programmer"), "Ann Lee");

  // Keep the stored values, but start no design environment.
  WritePrivateProfileStringW(L"Settings", L"VB Path", L"", SettingsFilePath().c_str());
  Tovik next;
  ASSERT_NE(next.toolbar(), nullptr);
  EXPECT_FALSE(IsTopmost(next.toolbar()));
  HWND config = OpenConfiguration(next);
  ASSERT_NE(config, nullptr);
  // The path box is not compared, since its stored value was just replaced.
  EXPECT_EQ(WindowTextOf(GetDlgItem(config, kRateBoxId)), L"12.5 per hour");
  EXPECT_EQ(WindowTextOf(GetDlgItem(config, kLogBoxId)), L"D:\\WORK\\HOURS.LOG");
  EXPECT_EQ(WindowTextOf(GetDlgItem(config, kProgrammerBoxId)), L"Ann Lee");
  EXPECT_EQ(SendMessageW(GetDlgItem(config, kAlwaysOnTopId), BM_GETCHECK, 0, 0), BST_UNCHECKED);
}

TEST_F(ToolbarWineTest, RightPressShowsHelpWithoutRunningTheCommand) {
  // Present so that a command run by mistake would leave keys in its log; with no design
  // environment there would be nothing to record them.
  StandIn ide;
  Tovik tovik;
  ASSERT_NE(tovik.toolbar(), nullptr);
  ASSERT_TRUE(HoverUntil(tovik.Button(6),
                         [&] { return WindowTextOf(tovik.Control(121)) == L"Save File"; }));
  ASSERT_TRUE(tovik.ClickButton(6, /*right=*/true));
  auto box = WaitForMessageBox(tovik.process().id());
  ASSERT_TRUE(box.has_value());
  EXPECT_EQ(box->text, L"Use this button to Save a File.");
  EXPECT_EQ(box->title, L"Tovik");
  box->Press();
  ASSERT_TRUE(WaitFor([&] { return !FindMessageBox(tovik.process().id()); }));
  // Checked after the help box has closed, so keys sent while it was open or as it was dismissed
  // would count as well.
  EXPECT_EQ(Keys(ide), "");
  // That the panel keeps "Save File" when the pointer then moves onto the clip box is
  // checked on the model (ToolbarTest.HoverShowsEachStatusTextAndThePanelKeepsTheLastOne):
  // from here nothing shows whether the clip box's mouse moves reached the model at all,
  // so a check here would pass whatever the program did.
}

}  // namespace
}  // namespace tovik::wine
