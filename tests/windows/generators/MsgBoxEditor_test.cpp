// "MsgBox Editor" of the real tovik.exe: the message and title typed with the
// keyboard, the choices clicked with the mouse, and the code that "Copy to
// Clipboard" leaves for another program.
#include <gtest/gtest.h>

#include "GeneratorWindows.h"

namespace tovik::wine {
namespace {

// Control ids: 100 + the place in the window's creation order.
constexpr int kMessageEdit = 101;
constexpr int kClear = 103;
constexpr int kTitleEdit = 105;
constexpr int kCopy = 107;
constexpr int kFirstButtonStyle = 110;  // SSOption2(0) .. (5)
constexpr int kProcedure = 117;         // SSOption1(0); SSOption1(1) follows
constexpr int kSystemModal = 119;
constexpr int kFirstDefaultLabel = 121;  // DefaultLabel(0), (256), (512)
constexpr int kFirstIconPic = 125;       // IconPic(0), (16), ..., each followed by its label

int IconPicId(int icon_value) {
  return kFirstIconPic + 2 * (icon_value / 16);
}
int DefaultLabelId(int default_button) {
  return kFirstDefaultLabel + default_button / 256;
}

bool Checked(HWND control) {
  return SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

bool Bordered(HWND control) {
  return (GetWindowLongW(control, GWL_STYLE) & WS_BORDER) != 0;
}

struct Example {
  const char* golden;
  const wchar_t* message;  // "\n": the Return key
  const wchar_t* title;
  int button_style;
  int icon_value;
  int default_button;
  bool system_modal;
  int code_type;  // 0 procedure, 1 function
};

// One session, one example after the other: the window keeps its choices
// between showings, so every choice is made afresh by a click.
TEST(MsgBoxEditorWineTest, CopyToClipboardLeavesTheCodeOfEachExample) {
  const Example examples[] = {
      {"msgbox_example1.txt", L"Save changes to the file?", L"Editor", 3, 32, 256, false, 1},
      {"msgbox_example2.txt", L"Disk full.\nRetry the copy?", L"Backup", 5, 48, 0, true, 1},
      {"msgbox_example3.txt", L"Done.", L"Report", 0, 64, 0, false, 0},
  };
  WriteSettings({{"VB Path", ""}, {"Xpos", "0"}, {"Ypos", "0"}});
  Tovik tovik;
  ASSERT_NE(tovik.toolbar(), nullptr);
  for (const Example& example : examples) {
    SCOPED_TRACE(example.golden);
    const std::string golden = Golden(example.golden);
    ASSERT_FALSE(golden.empty()) << "golden text missing";

    ASSERT_TRUE(ClickOn(tovik.Button(kMsgBoxEditorButton)));
    HWND editor = WaitForWindow(tovik.process().id(), L"MsgBox Editor");
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(HasCaption(editor, kClear, L"Clear"));
    ASSERT_TRUE(HasCaption(editor, kCopy, L"Copy to Clipboard"));
    ASSERT_TRUE(HasCaption(editor, kFirstButtonStyle + 3, L"Yes, No and Cancel Buttons"));
    ASSERT_TRUE(HasCaption(editor, kProcedure, L"Procedure"));
    ASSERT_TRUE(HasCaption(editor, kSystemModal, L"System Modal"));
    ASSERT_TRUE(HasCaption(editor, kFirstDefaultLabel + 2, L"&3rd"));
    ASSERT_TRUE(HasCaption(editor, IconPicId(48) + 1, L"Important Messages"));

    HWND message = GetDlgItem(editor, kMessageEdit);
    ASSERT_TRUE(ClickOn(GetDlgItem(editor, kClear)));
    ASSERT_TRUE(WaitFor([&] { return WindowTextOf(message).empty(); }));
    ASSERT_TRUE(TypeInto(message, example.message));
    HWND title = GetDlgItem(editor, kTitleEdit);
    EmptyBox(title);
    ASSERT_TRUE(TypeInto(title, example.title));

    HWND style = GetDlgItem(editor, kFirstButtonStyle + example.button_style);
    ASSERT_TRUE(ClickOn(style));
    ASSERT_TRUE(WaitFor([&] { return Checked(style); }));
    HWND code_type = GetDlgItem(editor, kProcedure + example.code_type);
    ASSERT_TRUE(ClickOn(code_type));
    ASSERT_TRUE(WaitFor([&] { return Checked(code_type); }));
    HWND label = GetDlgItem(editor, DefaultLabelId(example.default_button));
    ASSERT_TRUE(ClickOn(label));
    const wchar_t* const marked[] = {L"1ST", L"2ND", L"3RD"};
    ASSERT_TRUE(
        WaitFor([&] { return WindowTextOf(label) == marked[example.default_button / 256]; }));
    HWND icon = GetDlgItem(editor, IconPicId(example.icon_value));
    ASSERT_TRUE(ClickOn(icon));
    ASSERT_TRUE(WaitFor([&] { return Bordered(icon); }));
    HWND modal = GetDlgItem(editor, kSystemModal);
    if (Checked(modal) != example.system_modal) {
      ASSERT_TRUE(ClickOn(modal));
      ASSERT_TRUE(WaitFor([&] { return Checked(modal) == example.system_modal; }));
    }

    ASSERT_TRUE(ClickOn(GetDlgItem(editor, kCopy)));
    ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(editor); }));
    auto box = FindMessageBox(tovik.process().id());
    ASSERT_FALSE(box.has_value()) << Narrow(box->text);
    EXPECT_EQ(ClipboardOfAnotherProgram(), golden);
  }
}

}  // namespace
}  // namespace tovik::wine
