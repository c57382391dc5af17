// The Win32 view of forms in this process: real windows and controls, driven
// by messages and real input, checked against the model.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "cliphistory/ViewClip.h"
#include "platform/Text.h"
#include "platform/win32/GdiCache.h"
#include "platform/win32/ViewUnits.h"
#include "platform/win32/Win32Platform.h"
#include "platform/win32/WinApi.h"
#include "platform/win32/WinText.h"
#include "shell/FormSizer.h"
#include "tests/windows/support/ThreadWindow.h"

namespace tovik {
namespace {

// Runs this thread's messages until the condition holds (or 15 s pass).
bool PumpUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds timeout = std::chrono::seconds(15)) {
  // The deadline is looked at only after the queue has been emptied and the condition tested, so
  // the condition runs at least once. PumpUntil([] { return true; }) therefore drains the pending
  // messages once and returns.
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    if (condition()) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    // Wakes for new input, or after 10 ms at the latest, because conditions such as the foreground
    // window can change without a message to this thread.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}

// The handle belongs to the window the form has now. A test that checks a window after Unload has
// to keep the HWND from before it.
HWND Hwnd(const Form& form) {
  return reinterpret_cast<HWND>(form.handle());
}
// Finds the control by its id among the direct children of the form's window, so the window must
// exist first.
HWND ControlHwnd(const Form& form, const Control& control) {
  return GetDlgItem(Hwnd(form), control.id());
}

// The program's first window, which owns the others.
class MainForm final : public Form {
 public:
  explicit MainForm(Platform& platform) : Form(platform, "Main") {
    SetTitle("Main");
    SetPlace({1440, 1440, 4000, 1000});
  }
};

// The form most tests drive. Its handlers just count or record, so a test can compare what the
// model was told with what the real windows show.
class TestForm final : public Form {
 public:
  explicit TestForm(Platform& platform) : Form(platform, "Test") {
    SetTitle("Test");
    SetPlace({2000, 2000, 6000, 4500});
    SetIcon(32513);  // IDI_HAND: this test program holds no icons of its own
    label = &Add("NameLabel", ControlKind::kLabel, {100, 100, 900, 300});
    label->SetText("&Name");
    name = &Add("Name", ControlKind::kTextBox, {1100, 100, 3000, 300});
    notes = &Add("Notes", ControlKind::kTextBox, {100, 500, 4000, 1500});
    notes->SetMultiline(true);
    list = &Add("List", ControlKind::kListBox, {100, 2100, 4000, 1200});
    save = &Add("Save", ControlKind::kButton, {100, 3500, 1200, 450});
    save->SetText("&Save");
    cancel = &Add("Cancel", ControlKind::kButton, {1500, 3500, 1200, 450});
    cancel->SetText("Cancel");
    // The tab order puts Cancel (4) right after Save (3), which the Tab key test relies on. The
    // label is given no index here.
    Control* order[] = {name, notes, list, save, cancel};
    for (int i = 0; i < 5; ++i) order[i]->SetTabIndex(i);
    SetCancelControl(*cancel);
    save->on_click = [this] { ++saves; };
    cancel->on_click = [this] { ++cancels; };
    // The key code comes by reference: what the handler leaves in it is what enters the box. The
    // code is recorded before the change, so typing é leaves 0xE9 in typed and É in the text.
    name->on_key_press = [this](int& key_ascii) {
      typed.push_back(key_ascii);
      // Upper-cases what is typed, Latin-1 letters too.
      const std::wstring one(1, static_cast<wchar_t>(key_ascii));
      // Codes from 0x100 up pass unchanged. The cast above keeps 16 bits, so 0x1F600 would
      // otherwise come back as 0xF600.
      if (key_ascii < 0x100) key_ascii = Widen(UpperCase(Narrow(one)))[0];
    };
    notes->on_change = [this] { ++notes_changes; };
    notes->on_mouse_move = [this](int, int, int, int) { ++notes_moves; };
  }
  void SessionEnding() override {
    ++session_ends;
    Unload();  // as the closing sequence does, from inside the window's own message
  }
  Control* label;
  Control* name;
  Control* notes;
  Control* list;
  Control* save;
  Control* cancel;
  int saves = 0;
  int cancels = 0;
  int notes_changes = 0;
  int notes_moves = 0;
  int session_ends = 0;
  // One entry per whole character as the key handler received it, before upper-casing.
  std::vector<int> typed;
};

// Shows both forms before each test and unloads them after it. The tests run on the thread that
// owns the windows, so posted messages and real input arrive only while a test pumps, whereas
// SendMessageW to these windows returns with the work done.
class FormViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The main form goes first because the first window becomes the owner of the later ones.
    main_.Show();
    form_.Show();
    // Input from SendInput goes to the foreground window, so no test starts before the form has
    // become that window.
    ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == Hwnd(form_); }));
  }
  void TearDown() override {
    // The owned window goes before its owner. Some tests have already unloaded the form, so Unload
    // has to accept a form without a window.
    form_.Unload();
    main_.Unload();
    // Drains what is still queued so that it does not run during the next test.
    PumpUntil([] { return true; });
  }
  HWND Of(const Control& control) { return ControlHwnd(form_, control); }

  // Declared before the forms, which are built with a reference to it, and so destroyed after
  // them.
  Win32Platform platform_;
  MainForm main_{platform_};
  TestForm form_{platform_};
};

TEST_F(FormViewTest, EveryWindowIsOwnedByTheFirstAndTheTopmostBandHolds) {
  EXPECT_EQ(GetWindow(Hwnd(form_), GW_OWNER), Hwnd(main_));
  EXPECT_EQ(GetWindow(Hwnd(main_), GW_OWNER), nullptr);
  // The toolbar records its band, then asks the platform (MainToolbar::ShowInBand).
  main_.SetTopmostFlag(true);
  platform_.SetTopmost(main_.handle(), true);
  // Hiding and showing places the owned window anew while its owner is topmost, the moment at
  // which the band could get lost.
  form_.Hide();
  form_.Show();
  PumpUntil([] { return true; });
  EXPECT_NE(GetWindowLongW(Hwnd(main_), GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
  // The owned window stays in front of its topmost owner.
  EXPECT_NE(GetWindowLongW(Hwnd(form_), GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
  main_.SetTopmostFlag(false);
  platform_.SetTopmost(main_.handle(), false);
  EXPECT_EQ(GetWindowLongW(Hwnd(main_), GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
  EXPECT_EQ(GetWindow(Hwnd(form_), GW_OWNER), Hwnd(main_));
}

// Types characters as Unicode input, as an input method or another keyboard would.
void TypeUnicode(const std::wstring& text) {
  // Each UTF-16 unit is sent as a press and a release, so a character beyond the BMP goes out as
  // two such pairs, one for each surrogate.
  for (wchar_t unit : text) {
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_KEYBOARD;
    // With KEYEVENTF_UNICODE the unit travels in wScan, and wVk must stay zero, as the initialiser
    // leaves it.
    in[0].ki.wScan = in[1].ki.wScan = unit;
    in[0].ki.dwFlags = KEYEVENTF_UNICODE;
    in[1].ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
    SendInput(2, in, sizeof(INPUT));
  }
}

TEST_F(FormViewTest, CharactersBeyondAsciiReachTheKeyRulesWhole) {
  form_.name->SetFocus();
  ASSERT_TRUE(PumpUntil([&] { return GetFocus() == Of(*form_.name); }));
  TypeUnicode(L"\u00e9a\U0001F600");  // é, a, and a character of two UTF-16 units
  // Four units are sent but three characters expected. Had the surrogates arrived apart, typed
  // would hold different values and the comparison below would fail.
  ASSERT_TRUE(PumpUntil([&] { return form_.typed.size() >= 3; }));
  EXPECT_EQ(form_.typed, (std::vector<int>{0xE9, 'a', 0x1F600}));
  // The literal is split because a hex escape takes in every hex digit that follows: "\x89A" would
  // be read as one escape.
  EXPECT_EQ(form_.name->text(),
            "\xC3\x89"
            "A"
            "\xF0\x9F\x98\x80");
  // The line above checks the model, this one the text in the real box.
  EXPECT_EQ(Narrow(WindowText(Of(*form_.name))), form_.name->text());
}

TEST_F(FormViewTest, TextSetByAnotherProgramIntoAMultiLineBoxIsSeen) {
  const int before = form_.notes_changes;
  // A multi-line edit control sends no EN_CHANGE for WM_SETTEXT, so the view cannot rely on that
  // notification to learn of this text.
  SendMessageW(Of(*form_.notes), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"set from outside"));
  EXPECT_EQ(form_.notes->text(), "set from outside");
  EXPECT_EQ(form_.notes_changes, before + 1);
  // The model's own text reaches the box without counting as a change from outside.
  form_.notes->SetText("by the program");
  EXPECT_EQ(Narrow(WindowText(Of(*form_.notes))), "by the program");
  // One more change, for the SetText call itself. If writing the text to the box were reported
  // back as well, the count would be before + 3.
  EXPECT_EQ(form_.notes_changes, before + 2);
}

TEST_F(FormViewTest, MouseMovesReachTheModelForEveryKind) {
  RECT r;
  GetWindowRect(Of(*form_.notes), &r);
  // Two different positions, so at least one of them is a real move even if the pointer already
  // stood on the other.
  SetCursorPos(r.left + 5, r.top + 5);
  SetCursorPos(r.left + 10, r.top + 10);
  EXPECT_TRUE(PumpUntil([&] { return form_.notes_moves > 0; }));
}

TEST_F(FormViewTest, TheHourglassStaysOverEveryWindowWhileBusy) {
  // Sends what the system sends when the mouse moves over a client area, then reads the resulting
  // pointer. The controls are asked too, since an edit box would set its own I-beam.
  const auto pointer_after_set_cursor = [](HWND hwnd) {
    SendMessageW(hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd),
                 MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    return GetCursor();
  };
  HCURSOR wait = LoadCursorW(nullptr, IDC_WAIT);
  platform_.SetMousePointer(MousePointer::kHourglass);
  EXPECT_EQ(pointer_after_set_cursor(Hwnd(form_)), wait);
  EXPECT_EQ(pointer_after_set_cursor(Of(*form_.name)), wait);
  EXPECT_EQ(pointer_after_set_cursor(Of(*form_.save)), wait);
  platform_.SetMousePointer(MousePointer::kDefault);
  EXPECT_NE(pointer_after_set_cursor(Of(*form_.name)), wait);
}

TEST_F(FormViewTest, ShowingAVisibleWindowAgainRestoresAndRaisesIt) {
  // Minimised behind the model's back, so Show must go by the state of the real window.
  ShowWindow(Hwnd(form_), SW_MINIMIZE);
  ASSERT_TRUE(PumpUntil([&] { return IsIconic(Hwnd(form_)); }));
  form_.Show();
  EXPECT_TRUE(PumpUntil([&] { return !IsIconic(Hwnd(form_)); }));
  SetForegroundWindow(Hwnd(main_));
  ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == Hwnd(main_); }));
  form_.Show();
  EXPECT_TRUE(PumpUntil([&] { return GetForegroundWindow() == Hwnd(form_); }));
}

// Away to another window and back: the keyboard is in the box the user left,
// not on the window itself, where typed keys would be lost.
TEST_F(FormViewTest, ComingBackToAWindowPutsTheFocusBackInItsBox) {
  form_.notes->SetFocus();
  ASSERT_TRUE(PumpUntil([&] { return GetFocus() == Of(*form_.notes); }));
  SetForegroundWindow(Hwnd(main_));
  ASSERT_TRUE(PumpUntil([&] { return GetActiveWindow() == Hwnd(main_); }));
  SetForegroundWindow(Hwnd(form_));
  ASSERT_TRUE(PumpUntil([&] { return GetActiveWindow() == Hwnd(form_); }));
  // Activation has already been seen, so the focus gets just half a second to follow.
  EXPECT_TRUE(PumpUntil([&] { return GetFocus() == Of(*form_.notes); },
                        std::chrono::milliseconds(500)))
      << "the focus is on " << GetDlgCtrlID(GetFocus());
  // Real input proves that keys land in the box. Notes has no key handler, so the x stays lower
  // case, unlike in Name.
  TypeUnicode(L"x");
  EXPECT_TRUE(PumpUntil([&] { return form_.notes->text() == "x"; })) << form_.notes->text();
}

TEST_F(FormViewTest, TheWaitWindowTakesNeitherActivationNorKeyboard) {
  form_.name->SetFocus();
  ASSERT_TRUE(PumpUntil([&] { return GetFocus() == Of(*form_.name); }));
  WaitWindow wait(platform_);
  wait.SetTitle("Busy");
  wait.Show();
  // Any activation or focus change still queued is handled before the checks.
  PumpUntil([] { return true; });
  EXPECT_TRUE(IsWindowVisible(Hwnd(wait)));
  EXPECT_EQ(GetActiveWindow(), Hwnd(form_));
  EXPECT_EQ(GetFocus(), Of(*form_.name));
  wait.Show();  // shown again: still nothing taken
  // Minimised without activation, so the next Show has to restore the window and still take
  // nothing from the form.
  ShowWindow(Hwnd(wait), SW_SHOWMINNOACTIVE);
  wait.Show();
  PumpUntil([] { return true; });
  EXPECT_FALSE(IsIconic(Hwnd(wait)));
  EXPECT_EQ(GetActiveWindow(), Hwnd(form_));
  EXPECT_EQ(GetFocus(), Of(*form_.name));
  wait.Unload();
}

TEST_F(FormViewTest, KeysOfTheWindowNavigateWhereNoRuleTakesThem) {
  // Messages as the keyboard sends them to the focused control.
  const auto type = [](HWND hwnd, UINT message, wchar_t ch) { SendMessageW(hwnd, message, ch, 1); };
  form_.save->SetFocus();
  type(Of(*form_.save), WM_CHAR, L'\r');
  EXPECT_EQ(form_.saves, 1);
  type(Of(*form_.save), WM_CHAR, L'\t');
  // The focus is compared in the model and in Windows, since either could move without the other.
  EXPECT_TRUE(form_.cancel->HasFocus());
  EXPECT_EQ(GetFocus(), Of(*form_.cancel));
  type(Of(*form_.list), WM_CHAR, 27);  // Esc from any control runs the Cancel
  type(Of(*form_.name), WM_CHAR, 27);
  EXPECT_EQ(form_.cancels, 2);
  type(Of(*form_.cancel), WM_SYSCHAR, L'n');  // Alt+N: the label hands the focus to its box
  EXPECT_TRUE(form_.name->HasFocus());
  EXPECT_EQ(GetFocus(), Of(*form_.name));
  type(Of(*form_.name), WM_SYSCHAR, L's');
  EXPECT_EQ(form_.saves, 2);
  // Neither Esc nor the S of Alt+S was entered as text in the box that received it.
  EXPECT_EQ(form_.name->text(), "");
}

TEST_F(FormViewTest, AListChangesItemByItemAndRefillsOnlyWhenCleared) {
  HWND list = Of(*form_.list);
  for (const char* item : {"one", "two", "three"}) form_.list->AddItem(item);
  ASSERT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 3);
  // A mark the model knows nothing of survives only when items are not refilled.
  SendMessageW(list, LB_SETITEMDATA, 0, 4711);
  form_.list->AddItem("four");
  form_.list->RemoveItem(1);
  // Removing index 1 from one, two, three, four leaves one, three, four, so index 2 selects
  // "four".
  form_.list->SetListIndex(2);
  std::vector<std::string> shown;
  for (int i = 0; i < SendMessageW(list, LB_GETCOUNT, 0, 0); ++i) {
    wchar_t text[32] = {};
    SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    shown.push_back(Narrow(text));
  }
  EXPECT_EQ(shown, form_.list->items());
  // The mark on "one" is still there, so adding and removing items left that row in place.
  EXPECT_EQ(SendMessageW(list, LB_GETITEMDATA, 0, 0), 4711);
  EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 2);
  form_.list->Clear();
  form_.list->AddItem("fresh");
  EXPECT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 1);
  // LB_ERR is how the list box says that nothing is selected: the selection at index 2 did not
  // survive Clear.
  EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), LB_ERR);
}

TEST_F(FormViewTest, TheSessionsEndReachesTheFormAndItMayUnloadItself) {
  // Answering TRUE lets the session end. The form is told later, by WM_ENDSESSION with a true
  // wParam.
  EXPECT_EQ(SendMessageW(Hwnd(form_), WM_QUERYENDSESSION, 0, 0), TRUE);
  SendMessageW(Hwnd(form_), WM_ENDSESSION, FALSE, 0);  // cancelled: nothing to do
  EXPECT_EQ(form_.session_ends, 0);
  HWND hwnd = Hwnd(form_);
  // SessionEnding unloads the form inside this call, so the window procedure has to return
  // properly after its own window has been destroyed.
  SendMessageW(hwnd, WM_ENDSESSION, TRUE, 0);
  EXPECT_EQ(form_.session_ends, 1);
  EXPECT_FALSE(form_.loaded());
  EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(FormViewTest, AButtonMayUnloadItsOwnWindow) {
  // Replaces the counting handler. The window, button included, is destroyed while the button's
  // click is still being handled.
  form_.save->on_click = [this] { form_.Unload(); };
  HWND hwnd = Hwnd(form_);
  SendMessageW(Of(*form_.save), BM_CLICK, 0, 0);
  EXPECT_FALSE(form_.loaded());
  EXPECT_FALSE(IsWindow(hwnd));
  form_.Show();  // and it comes back anew
  EXPECT_TRUE(IsWindow(Hwnd(form_)));
}

TEST_F(FormViewTest, ClosingAWindowFreesItsFontsButNotTheSystemsIcons) {
  HICON icon = reinterpret_cast<HICON>(SendMessageW(Hwnd(form_), WM_GETICON, ICON_BIG, 0));
  HFONT font = reinterpret_cast<HFONT>(SendMessageW(Of(*form_.name), WM_GETFONT, 0, 0));
  ASSERT_NE(icon, nullptr);
  ASSERT_NE(font, nullptr);
  LOGFONTW logfont{};
  ICONINFO info{};
  ASSERT_TRUE(GetIconInfo(icon, &info));
  // GetIconInfo hands out new bitmaps at each successful call, and the caller has to delete them.
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  // Proves that the font handle works before the unload, so that the 0 from the same call
  // afterwards means the font was freed.
  ASSERT_NE(GetObjectW(font, sizeof(logfont), &logfont), 0);
  form_.Unload();
  EXPECT_EQ(GetObjectW(font, sizeof(logfont), &logfont), 0);
  // A stock icon of the system is shared: it outlives the window.
  EXPECT_EQ(icon, LoadIconW(nullptr, IDI_HAND));
  EXPECT_TRUE(GetIconInfo(icon, &info));
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
}

// A window with a button that starts hidden and disabled.
class LateControlForm final : public Form {
 public:
  explicit LateControlForm(Platform& platform) : Form(platform, "Late") {
    SetTitle("Late");
    SetPlace({2000, 2000, 4000, 1500});
    late = &Add("Late", ControlKind::kButton, {600, 100, 2000, 300});
    late->SetText("&Late");
    // Both states are set before any window exists, so the view must take them over when it
    // creates the button.
    late->SetVisible(false);
    late->SetEnabled(false);
    late->on_click = [this] { ++clicks; };
  }
  Control* late;
  int clicks = 0;
};

TEST_F(FormViewTest, AControlMadeHiddenAndDisabledFollowsTheModelWhenShownAndEnabled) {
  LateControlForm form(platform_);
  form.Show();
  const HWND late = ControlHwnd(form, *form.late);
  // A hidden control still gets its window.
  ASSERT_NE(late, nullptr);
  EXPECT_FALSE(IsWindowVisible(late));
  EXPECT_FALSE(IsWindowEnabled(late));
  EXPECT_EQ(Narrow(WindowText(late)), "&Late");
  form.late->SetVisible(true);
  EXPECT_TRUE(IsWindowVisible(late));
  // Visibility and enabling are separate: showing the button leaves it disabled.
  EXPECT_FALSE(IsWindowEnabled(late));
  form.late->SetEnabled(true);
  EXPECT_TRUE(IsWindowEnabled(late));
  SendMessageW(late, BM_CLICK, 0, 0);
  EXPECT_EQ(form.clicks, 1);
  form.late->SetVisible(false);
  EXPECT_FALSE(IsWindowVisible(late));
  form.Unload();
}

// A window of another thread, which holds the foreground for the tests below.
class OtherThreadWindow : public wine::ThreadWindow {
 public:
  OtherThreadWindow() : ThreadWindow(L"TovikTestOtherThread", L"Other", 700, 500) {}
};

// Builds a mouse event at the centre of the window as it stands now; flags of 0 give a plain move.
// Absolute coordinates run from 0 to 65535 over the primary screen, so on a screen 1920 pixels
// wide, pixel 960 becomes 32785 and pixel 1919 becomes 65535.
INPUT MouseAt(HWND window, DWORD flags) {
  RECT r{};
  GetWindowRect(window, &r);
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dx = MulDiv((r.left + r.right) / 2, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
  input.mi.dy = MulDiv((r.top + r.bottom) / 2, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
  input.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  return input;
}

// The pointer put on `window`, pumping until the window beneath it is `window`.
bool PointAt(HWND window) {
  INPUT move = MouseAt(window, 0);
  SendInput(1, &move, sizeof(INPUT));
  return PumpUntil([&] {
    // The rectangle is read again at each try, so the test follows the window if it moves.
    RECT r{};
    GetWindowRect(window, &r);
    return WindowFromPoint({(r.left + r.right) / 2, (r.top + r.bottom) / 2}) == window;
  });
}

// `other` brought to the front, then a click on `button` (pointer first put
// on it); false when either step did not take.
bool ClickFromBehind(OtherThreadWindow& other, HWND button) {
  SetForegroundWindow(other.window());
  if (!PumpUntil([&] { return GetForegroundWindow() == other.window(); })) return false;
  if (!PointAt(button)) return false;
  // Both events carry the position, so the click lands on the button wherever the pointer was. A
  // result of true means the click was sent, not handled: callers pump until the count changes.
  INPUT click[] = {MouseAt(button, MOUSEEVENTF_LEFTDOWN), MouseAt(button, MOUSEEVENTF_LEFTUP)};
  SendInput(2, click, sizeof(INPUT));
  return true;
}

// The program's first window, or one it owns, with a picture button.
class ButtonForm final : public Form {
 public:
  ButtonForm(Platform& platform, const std::string& name, int left) : Form(platform, name) {
    SetTitle(name);
    SetPlace({left, 1440, 2000, 1000});
    button = &Add("Button", ControlKind::kPictureButton, {0, 0, 480, 480});
    button->SetPicture(32513);  // IDI_HAND
    button->on_click = [this] { ++clicks; };
  }
  Control* button;
  int clicks = 0;
};

TEST(PictureButtonViewTest, TheFirstWindowsButtonsLeaveTheActivationWhereItIs) {
  OtherThreadWindow other;
  Win32Platform platform;
  ButtonForm bar(platform, "Bar", 1440);
  ButtonForm owned(platform, "Owned", 5000);
  // Shown first, the bar becomes the program's first window and the owner of the next one.
  bar.Show();
  owned.Show();
  const HWND bar_button = ControlHwnd(bar, *bar.button);
  const HWND owned_button = ControlHwnd(owned, *owned.button);
  ASSERT_TRUE(ClickFromBehind(other, bar_button));
  ASSERT_TRUE(PumpUntil([&] { return bar.clicks == 1; }));
  // An activation that came late would be handled here, before the foreground window is checked.
  PumpUntil([] { return true; });
  EXPECT_EQ(GetForegroundWindow(), other.window());

  // A press whose pointer leaves the button is let go of, so a release that
  // ends a press made elsewhere is no click.
  INPUT press = MouseAt(bar_button, MOUSEEVENTF_LEFTDOWN);
  SendInput(1, &press, sizeof(INPUT));
  // The button captures the mouse while pressed, which shows that the press has arrived before the
  // pointer is moved away.
  ASSERT_TRUE(PumpUntil([&] { return GetCapture() == bar_button; }));
  INPUT away[] = {MouseAt(other.window(), 0), MouseAt(other.window(), MOUSEEVENTF_LEFTUP)};
  SendInput(2, away, sizeof(INPUT));
  EXPECT_TRUE(PumpUntil([&] { return GetCapture() == nullptr; }));
  // Pressed over the other window, moved onto the button and released there: the button sees a
  // release without a press of its own.
  INPUT from_elsewhere[] = {MouseAt(other.window(), MOUSEEVENTF_LEFTDOWN), MouseAt(bar_button, 0),
                            MouseAt(bar_button, MOUSEEVENTF_LEFTUP)};
  SendInput(3, from_elsewhere, sizeof(INPUT));
  // Waits until the button is the window at that point, then drains the queue, so a wrong click
  // would have been counted by now.
  ASSERT_TRUE(PointAt(bar_button));
  PumpUntil([] { return true; });
  EXPECT_EQ(bar.clicks, 1);

  // A button of an owned window is clicked as any control: its window comes in front.
  ASSERT_TRUE(ClickFromBehind(other, owned_button));
  ASSERT_TRUE(PumpUntil([&] { return owned.clicks == 1; }));
  EXPECT_TRUE(PumpUntil([&] { return GetForegroundWindow() == Hwnd(owned); }));
  owned.Unload();
  bar.Unload();
}

TEST(GdiCacheTest, TheProgramsIconsGoWithTheCacheTheSystemsStay) {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring exe(path);
  // Swaps the file name and keeps the folder: C:\out\test.exe gives C:\out\tovik.exe. The program
  // must therefore lie beside this test.
  exe = exe.substr(0, exe.rfind(L'\\')) + L"\\tovik.exe";
  // Loaded as data: the icons can be read, but none of the program's code runs.
  HMODULE program = LoadLibraryExW(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(program, nullptr);
  HICON own = nullptr;
  HICON stock = nullptr;
  ICONINFO info{};
  // GetIconInfo fails for a destroyed icon, which makes it a test of whether the handle is still
  // good.
  const auto alive = [&](HICON icon) {
    if (!GetIconInfo(icon, &info)) return false;
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return true;
  };
  {
    GdiCache cache(program);
    own = cache.IconFor(1);  // the program's icon
    stock = cache.IconFor(32513);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(cache.IconFor(1), own);  // loaded once
    EXPECT_EQ(stock, LoadIconW(nullptr, IDI_HAND));
    EXPECT_TRUE(alive(own));
  }
  EXPECT_FALSE(alive(own));
  EXPECT_TRUE(alive(stock));
  // Released after the cache, which was given this module to load icons from.
  FreeLibrary(program);
}

TEST(ViewClipWindowTest, TheTextAreaHasBothScrollBarsAndDoesNotWrap) {
  Win32Platform platform;
  MainForm main(platform);
  main.Load();
  ViewClip viewer(platform);
  // Two lines of 500 characters each, far wider than a usual window.
  viewer.SetClipText(std::string(500, 'x') + "\r\n" + std::string(500, 'y'));
  const auto style = GetWindowLongW(ControlHwnd(viewer, viewer.clip_text_control()), GWL_STYLE);
  EXPECT_NE(style & WS_HSCROLL, 0);
  EXPECT_NE(style & WS_VSCROLL, 0);
  // Without this style a multi-line edit control wraps its lines at the width of the box.
  EXPECT_NE(style & ES_AUTOHSCROLL, 0);
  viewer.Unload();
  main.Unload();
}

}  // namespace
}  // namespace tovik
