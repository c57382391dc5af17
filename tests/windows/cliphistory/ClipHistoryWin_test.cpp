// The clipboard history on the real platform: real windows, the real
// clipboard, texts put there and read back by another process (clip_peer).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "cliphistory/ClipHistory.h"
#include "platform/win32/Win32Platform.h"
#include "platform/win32/WinApi.h"
#include "tests/windows/support/ClipPeer.h"

namespace tovik {
namespace {

using cliptest::CopyInAnotherProgram;
using cliptest::RunClipPeer;
using wine::RunResult;

// Presses OK on the message boxes this process shows, from another thread,
// and keeps their texts.
class MessageBoxAnswerer {
 public:
  MessageBoxAnswerer() : thread_([this] { Run(); }) {}
  ~MessageBoxAnswerer() { Stop(); }
  // Stops answering; the texts of the boxes answered so far.
  std::vector<std::wstring> texts() {
    // Joining the thread first is what lets texts_ be read without a lock. It also means that no
    // box shown after this call gets an answer.
    Stop();
    return texts_;
  }

 private:
  void Stop() {
    // The flag is looked at between sweeps, so the join can wait for a sweep and its 20 ms sleep.
    // The joinable check lets the destructor call this again after texts() has already joined.
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
  void Run() {
    while (!stop_) {
      // The callback is a lambda without captures, as a Windows callback must be a plain function,
      // so the object travels through the LPARAM. EnumWindows calls it on this same thread before
      // returning.
      EnumWindows(
          [](HWND hwnd, LPARAM self) -> BOOL {
            DWORD process = 0;
            GetWindowThreadProcessId(hwnd, &process);
            wchar_t cls[32] = {};
            GetClassNameW(hwnd, cls, 32);
            // #32770 is the window class of Windows dialogs, message boxes included. The process
            // check keeps other programs' dialogs from being pressed.
            if (process == GetCurrentProcessId() && IsWindowVisible(hwnd) &&
                std::wstring(cls) == L"#32770") {
              reinterpret_cast<MessageBoxAnswerer*>(self)->Answer(hwnd);
            }
            return TRUE;
          },
          reinterpret_cast<LPARAM>(this));
      Sleep(20);
    }
  }
  void Answer(HWND box) {
    // A box already answered may still be closing: it is answered once.
    if (std::find(answered_.begin(), answered_.end(), box) != answered_.end()) return;
    answered_.push_back(box);
    wchar_t text[512] = {};
    // The message is read from the child with this id. If there is none, an empty text is still
    // recorded, so the number of texts matches the number of boxes answered.
    HWND label = GetDlgItem(box, 0xFFFF);
    if (label != nullptr) SendMessageW(label, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text));
    texts_.push_back(text);
    // Posted after the text is stored, because the box may close as soon as it handles the
    // command. Posting also spares this thread from waiting for that.
    PostMessageW(box, WM_COMMAND, IDOK, 0);
  }

  std::atomic<bool> stop_{false};
  std::vector<std::wstring> texts_;
  std::vector<HWND> answered_;
  // Declared last because members are initialised in declaration order and the thread enters Run
  // at once: the flag and both lists must already exist.
  std::thread thread_;
};

class ToolbarStandIn : public Form {
 public:
  explicit ToolbarStandIn(Platform& platform)
      : Form(platform, "MainToolbar"),
        clip_box(Add("SSCombo1", ControlKind::kComboBox, {0, 0, 3720, 288})) {
    SetTitle("Tovik clip history test");
    SetPlace({600, 600, 4000, 1200});
  }
  Control& clip_box;
};

std::wstring ControlText(HWND control) {
  const int length = static_cast<int>(SendMessageW(control, WM_GETTEXTLENGTH, 0, 0));
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  // The reported length leaves out the terminating null, but the buffer size passed here must
  // include it. For "beta" the length is 4, the buffer 5, and the resize below drops the null
  // again.
  SendMessageW(control, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(length));
  return text;
}

std::wstring ComboItem(HWND combo, int index) {
  const int length = static_cast<int>(SendMessageW(combo, CB_GETLBTEXTLEN, index, 0));
  // CB_GETLBTEXTLEN answers CB_ERR, which is -1, for an index outside the list. CB_GETLBTEXT takes
  // no buffer size, so the length has to be known before the text is fetched.
  if (length < 0) return L"<none>";
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  SendMessageW(combo, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(length));
  return text;
}

class ClipHistoryOnWindows : public ::testing::Test {
 protected:
  void SetUp() override { toolbar.Show(); }

  HWND Child(Form& form, const Control& control) {
    return GetDlgItem(reinterpret_cast<HWND>(form.handle()), control.id());
  }

  // The order matters: the toolbar is built on the platform, and the history on both. They are
  // destroyed in reverse.
  Win32Platform os;
  ToolbarStandIn toolbar{os};
  ClipHistory history{os, toolbar.clip_box};
};

TEST_F(ClipHistoryOnWindows, TextsCopiedElsewhereBecomeEntries) {
  CopyInAnotherProgram("first one-line text");
  // The clipboard holds one text at a time, so each copy is captured before the next replaces it.
  history.CaptureClipboard();
  CopyInAnotherProgram("\r\n\r\n   second \xE2\x80\x94 text\r\nand its body");
  history.CaptureClipboard();
  os.DoEvents();

  ASSERT_EQ(history.ClipCount(), 2);
  // The title is the first line with text on it, without its leading spaces. The bytes E2 80 94
  // are the UTF-8 form of U+2014, which the combo box returns as one UTF-16 unit.
  EXPECT_EQ(history.ClipTitles()[1], "second \xE2\x80\x94 text");
  HWND combo = Child(toolbar, toolbar.clip_box);
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), 2);
  EXPECT_EQ(ComboItem(combo, 0), L"first one-line text");
  EXPECT_EQ(ComboItem(combo, 1), L"second \x2014 text");
  EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 1);

  HWND text_area = Child(history.viewer(), history.viewer().clip_text_control());
  ASSERT_NE(text_area, nullptr);
  // Unlike the title, the viewer's text keeps the blank lines and spaces, and it is filled in
  // while the window is still hidden.
  EXPECT_EQ(ControlText(text_area), L"\r\n\r\n   second \x2014 text\r\nand its body");
  EXPECT_FALSE(IsWindowVisible(reinterpret_cast<HWND>(history.viewer().handle())));
}

TEST_F(ClipHistoryOnWindows, ChosenEntryIsReadBackByAnotherProgram) {
  CopyInAnotherProgram("alpha\r\nsecond line");
  history.CaptureClipboard();
  CopyInAnotherProgram("beta");
  history.CaptureClipboard();

  // The clipboard holds "beta" at this point, so reading "alpha" back proves that the choice wrote
  // to it. The second line shows that the whole text was put there, not just the title.
  toolbar.clip_box.Choose(0);
  const RunResult read_back = RunClipPeer(L"get");
  EXPECT_EQ(read_back.exit_code, 0u);
  EXPECT_EQ(read_back.output, "alpha\r\nsecond line");
  EXPECT_EQ(history.ClipCount(), 2);
}

TEST_F(ClipHistoryOnWindows, LimitOfTheRealClipboardText) {
  CopyInAnotherProgram(std::string(24576, 'x'));
  history.CaptureClipboard();
  EXPECT_EQ(history.ClipCount(), 1);

  CopyInAnotherProgram(std::string(24577, 'y'));
  MessageBoxAnswerer answerer;
  history.CaptureClipboard();
  EXPECT_EQ(answerer.texts(),
            std::vector<std::wstring>{L"Selected text is too large for Clipboard."});
  EXPECT_EQ(history.ClipCount(), 1);
  // A later test's Tovik would meet the text too large at its start and say so.
  CopyInAnotherProgram("short");
}

TEST_F(ClipHistoryOnWindows, ViewerTextAreaFollowsTheWindow) {
  ViewClip& viewer = history.viewer();
  viewer.SetClipText("line 1\r\nline 2");
  history.View();
  os.DoEvents();
  HWND window = reinterpret_cast<HWND>(viewer.handle());
  HWND text_area = Child(viewer, viewer.clip_text_control());
  ASSERT_NE(text_area, nullptr);
  EXPECT_TRUE(IsWindowVisible(window));
  const LONG style = GetWindowLongW(text_area, GWL_STYLE);
  EXPECT_TRUE(style & ES_MULTILINE);
  EXPECT_TRUE(style & WS_VSCROLL);

  // The font really used: Fixedsys (the test prefix holds Wine's raster fonts).
  HFONT font = reinterpret_cast<HFONT>(SendMessageW(text_area, WM_GETFONT, 0, 0));
  ASSERT_NE(font, nullptr);
  HDC dc = GetDC(text_area);
  HGDIOBJ old_font = SelectObject(dc, font);
  wchar_t face[LF_FACESIZE] = {};
  // Asks for the face Windows selected into the device context, which can differ from the name
  // requested when the font was created.
  GetTextFaceW(dc, LF_FACESIZE, face);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  // The control still uses this font, so it is taken out of the device context and not deleted.
  SelectObject(dc, old_font);
  ReleaseDC(text_area, dc);
  EXPECT_STREQ(face, L"Fixedsys");
  // The flag's name is misleading: TMPF_FIXED_PITCH is set for a variable-pitch font, so zero here
  // means fixed pitch.
  EXPECT_EQ(metrics.tmPitchAndFamily & TMPF_FIXED_PITCH, 0) << "a variable-pitch font";

  // The second size is smaller than the first, so the text area has to shrink as well as fit a
  // given size.
  for (const SIZE outer : {SIZE{700, 500}, SIZE{420, 260}}) {
    SetWindowPos(window, nullptr, 0, 0, outer.cx, outer.cy, SWP_NOMOVE | SWP_NOZORDER);
    os.DoEvents();
    RECT client{};
    GetClientRect(window, &client);
    RECT area{};
    GetWindowRect(text_area, &area);
    // Converts from screen to client coordinates. The count of 2 treats the RECT as its two corner
    // points, so an area starting at the client origin gets left 0.
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&area), 2);
    EXPECT_EQ(area.left, 0);
    EXPECT_NEAR(area.right, client.right, 1) << outer.cx;
    EXPECT_NEAR(area.bottom, client.bottom, 1) << outer.cy;
  }

  viewer.exit_menu().Click();
  os.DoEvents();
  EXPECT_FALSE(IsWindowVisible(window));
  // The menu hides the window without destroying it, so the handle taken earlier still works and
  // the text is kept.
  EXPECT_EQ(ControlText(text_area), L"line 1\r\nline 2");
}

}  // namespace
}  // namespace tovik
