/*
 * Exercises the window that lists the .vbx files of the system directory and types the chosen
 * file's path into the Visual Basic IDE as keystrokes. The tests run on a fake platform that holds
 * the files and windows and records activations, keys and message boxes. A typical run shows the
 * list over the IDE, chooses a file, gives a command and then reads those records. Keys may go out
 * only while the IDE is in front, so some tests take the IDE away or refuse its activation between
 * the steps.
 */
#include "ide/VbxList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ide/IdeCommands.h"
#include "platform/fake/FakePlatform.h"

namespace tovik {
namespace {

// The system directory the fake reports unless a test sets another. It has no trailing backslash;
// the expected strings add it.
const std::string kSystem = "c:\\windows\\system32";

class VbxListTest : public testing::Test {
 protected:
  VbxListTest() {
    toolbar_ = platform_.AddWindow("ThunderForm", "Tovik");
    ide_ = platform_.AddWindow(kIdeWindowClass, kIdeWindowTitle);
    // Another window than the IDE is in front at first, as when the user has just clicked the
    // toolbar.
    platform_.SetActiveWindowByUser(toolbar_);
    platform_.PutFile(kSystem + "\\Threed.vbx", "");
    platform_.PutFile(kSystem + "\\MYCTRL.VBX", "");
    platform_.PutFile(kSystem + "\\cmdialog.vbx", "");
    // Not a .vbx file: its absence from the expected items shows that the names are filtered.
    platform_.PutFile(kSystem + "\\user32.dll", "");
  }

  // Shows the list through the toolbar's button and chooses the file.
  void Choose(const std::string& name) {
    list_.ShowOverIde();
    const auto& items = list_.file_list().items();
    const auto found = std::find(items.begin(), items.end(), name);
    // The position found becomes the index for the choice below, so it must not be the end. A
    // failure here leaves only this helper; the calling test goes on.
    ASSERT_NE(found, items.end()) << name;
    list_.file_list().Choose(static_cast<int>(found - items.begin()));
  }
  std::vector<std::string> KeysSent() const {
    std::vector<std::string> keys;
    for (const auto& call : platform_.keys_sent()) keys.push_back(call.keys);
    return keys;
  }
  void ExpectNotRunningMessage() {
    // Asserted, not merely expected: the lines below index the first box, so it must exist.
    ASSERT_EQ(platform_.message_boxes().size(), 1u);
    EXPECT_EQ(platform_.message_boxes()[0].text, "Visual Basic is not running");
    EXPECT_EQ(platform_.message_boxes()[0].style, mb::kOk);
    EXPECT_EQ(platform_.message_boxes()[0].title, "");
  }

  FakePlatform platform_;
  WindowHandle toolbar_ = 0;
  WindowHandle ide_ = 0;
  // Declared after platform_, so it is built later and destroyed earlier than the platform it
  // works on. It exists before the fixture's constructor adds the files, so it can list them only
  // if it reads the directory after its own construction.
  VbxList list_{platform_};
};

TEST(SystemDirectoryPathTest, EndsInExactlyOneBackslash) {
  // None, one or two trailing backslashes all come out as one, so a file name can be appended
  // directly.
  for (const std::string reported :
       {"C:\\WINDOWS\\SYSTEM", "C:\\WINDOWS\\SYSTEM\\", "C:\\WINDOWS\\SYSTEM\\\\"}) {
    EXPECT_EQ(WithOneTrailingBackslash(reported), "C:\\WINDOWS\\SYSTEM\\") << reported;
  }
  FakePlatform platform;
  EXPECT_EQ(SystemDirectoryPath(platform), kSystem + "\\");
}

TEST_F(VbxListTest, TheButtonActivatesTheIdeAndShowsTheSortedVbxFilesOverIt) {
  // The IDE comes first, so that the list comes up over it; then the list is
  // brought forward, in case the IDE took the front only after it showed.
  std::vector<bool> shown_at_activation;
  platform_.on_set_active_window = [&](WindowHandle) {
    // loaded() is asked first, so visible() is not consulted while the window is not loaded yet.
    shown_at_activation.push_back(list_.loaded() && list_.visible());
  };
  list_.ShowOverIde();
  EXPECT_EQ(platform_.activations(), (std::vector<WindowHandle>{ide_, list_.handle()}));
  EXPECT_EQ(shown_at_activation, (std::vector<bool>{false, true}));
  EXPECT_TRUE(list_.visible());
  EXPECT_TRUE(platform_.message_boxes().empty());

  EXPECT_EQ(list_.title(), "Tovik");
  const Size screen = platform_.ScreenSize();
  const Rect place = list_.place();
  EXPECT_EQ(place.width, 3660);
  EXPECT_EQ(place.height, 5145);
  EXPECT_EQ(place.left, (screen.width - 3660) / 2);
  EXPECT_EQ(place.top, (screen.height - 5145) / 2);
  const Rect file_list = list_.file_list().place();
  EXPECT_EQ(file_list.left, 0);
  EXPECT_EQ(file_list.top, 0);
  EXPECT_EQ(file_list.width, 3660);
  EXPECT_EQ(file_list.height, 5145);

  EXPECT_EQ(list_.file_list().file_path(), kSystem);
  // The order ignores case: by character code "MYCTRL.VBX" and "Threed.vbx" would come before
  // "cmdialog.vbx".
  EXPECT_EQ(list_.file_list().items(),
            (std::vector<std::string>{"cmdialog.vbx", "MYCTRL.VBX", "Threed.vbx"}));
  EXPECT_EQ(list_.add_menu().text(), "&Add");
  EXPECT_EQ(list_.cancel_menu().text(), "&Cancel");
}

TEST_F(VbxListTest, WithoutTheIdeTheButtonShowsNoWindow) {
  platform_.RemoveWindow(ide_);
  list_.ShowOverIde();
  ExpectNotRunningMessage();
  // Not merely hidden: without an IDE at the start no window is left loaded, unlike when the IDE
  // vanishes later.
  EXPECT_FALSE(list_.loaded());
  EXPECT_TRUE(platform_.activations().empty());
}

TEST(VbxListAddTest, TypesTheFullPathInCapitalsIntoTheIde) {
  enum class How { kAddMenu, kDoubleClick, kEnter };
  struct Case {
    const char* why;
    std::string system;  // as reported, without a trailing backslash
    std::string chosen;  // empty: nothing chosen
    How how;
    // "%FD" is Alt+F, then D; the path follows, and "\r" ends it. Only the file name goes in
    // capitals, the directory keeps its spelling: "cmdialog.vbx" is typed as
    // "c:\windows\system32\CMDIALOG.VBX".
    std::string keys;
  };
  // In this key notation a bare "~" means Enter and "+" means Shift, so both need braces to arrive
  // as characters.
  const std::string special = "c:\\prog~1\\sys+tem";
  const Case cases[] = {
      {"double-click", kSystem, "MYCTRL.VBX", How::kDoubleClick,
       "%FD" + kSystem + "\\MYCTRL.VBX\r"},
      {"small letters go in capitals", kSystem, "cmdialog.vbx", How::kAddMenu,
       "%FD" + kSystem + "\\CMDIALOG.VBX\r"},
      {"nothing chosen", kSystem, "", How::kAddMenu, "%FD" + kSystem + "\\\r"},
      {"Enter in the list", kSystem, "MYCTRL.VBX", How::kEnter, "%FD" + kSystem + "\\MYCTRL.VBX\r"},
      {"the directory's special characters escaped", special, "MYCTRL.VBX", How::kAddMenu,
       "%FDc:\\prog{~}1\\sys{+}tem\\MYCTRL.VBX\r"},
  };
  for (const Case& c : cases) {
    // The system directory may be reported with or without its backslash.
    for (const std::string& reported : {c.system, c.system + "\\"}) {
      SCOPED_TRACE(std::string(c.why) + ", reported as " + reported);
      // A new platform and list for each of the ten runs (five cases, two spellings), so the
      // recorded keys belong to one command.
      FakePlatform platform;
      platform.SetSystemDirectory(reported);
      const WindowHandle ide = platform.AddWindow(kIdeWindowClass, kIdeWindowTitle);
      platform.PutFile(c.system + "\\MYCTRL.VBX", "");
      platform.PutFile(c.system + "\\cmdialog.vbx", "");
      VbxList list(platform);
      list.ShowOverIde();
      ASSERT_EQ(list.file_list().items(), (std::vector<std::string>{"cmdialog.vbx", "MYCTRL.VBX"}));
      // With nothing chosen the directory and its backslash are still typed, followed by Enter.
      if (!c.chosen.empty()) {
        const auto& items = list.file_list().items();
        const auto found = std::find(items.begin(), items.end(), c.chosen);
        ASSERT_NE(found, items.end());
        list.file_list().Choose(static_cast<int>(found - items.begin()));
      }
      // The list window has the activation while the user picks a file.
      platform.SetActiveWindowByUser(list.handle());
      switch (c.how) {
        case How::kAddMenu:
          list.add_menu().Click();
          break;
        case How::kDoubleClick:
          list.file_list().DoubleClick();
          break;
        case How::kEnter: {
          // Seen after the list's own handling: Enter goes no further.
          int key_left = -1;
          // Copied before it is replaced below, so that the wrapper can still run the list's own
          // handler.
          const auto handler = list.file_list().on_key_press;
          // A handler consumes the key by setting it to 0 through the reference. key_left starts
          // at -1, so a 0 also proves that the wrapper ran. The wrapper refers to locals of this
          // block, so no key may be typed into the list after the block ends.
          list.file_list().on_key_press = [&](int& key_ascii) {
            if (handler) handler(key_ascii);
            key_left = key_ascii;
          };
          list.file_list().Type("\r");
          EXPECT_EQ(key_left, 0) << "Enter is consumed";
          break;
        }
      }
      // Menu keys, path and Enter travel in one single call.
      ASSERT_EQ(platform.keys_sent().size(), 1u);
      EXPECT_EQ(platform.keys_sent()[0].keys, c.keys);
      EXPECT_TRUE(platform.keys_sent()[0].wait);
      // The window in front when the keys were sent. The list was in front just before the
      // command, so this holds only if the command activated the IDE first.
      EXPECT_EQ(platform.keys_sent()[0].active, ide) << "the keys go to the IDE";
      EXPECT_FALSE(list.visible());
      EXPECT_TRUE(platform.message_boxes().empty());
    }
  }
}

TEST_F(VbxListTest, SpecialCharactersOfThePathAreTypedAsListed) {
  platform_.PutFile("c:\\windows\\system32\\A+B~{1}%(x)^.vbx", "");
  Choose("A+B~{1}%(x)^.vbx");
  list_.add_menu().Click();
  // Each special character gets its own pair of braces, and braces are no exception: "{1}" becomes
  // "{{}1{}}". Escaping and capitals combine, so "(x)" becomes "{(}X{)}".
  EXPECT_EQ(KeysSent(),
            std::vector<std::string>{"%FD" + kSystem + "\\A{+}B{~}{{}1{}}{%}{(}X{)}{^}.VBX\r"});
}

TEST_F(VbxListTest, AnIdeGoneMeanwhileGetsNoKeysAndTheWindowHides) {
  Choose("MYCTRL.VBX");
  // The IDE was there when the list came up, so the command must look for it again instead of
  // relying on the earlier find.
  platform_.RemoveWindow(ide_);
  list_.file_list().DoubleClick();
  ExpectNotRunningMessage();
  EXPECT_TRUE(platform_.keys_sent().empty());
  EXPECT_FALSE(list_.visible());
  EXPECT_TRUE(list_.loaded()) << "hidden, not closed";
}

TEST_F(VbxListTest, AnIdeThatCannotBeBroughtForwardGetsNoKeys) {
  Choose("MYCTRL.VBX");
  platform_.SetActiveWindowByUser(list_.handle());
  // Refused only from here on, since Choose still had to bring the IDE and the list forward. The
  // list now stays in front, and keys sent in this state would land in it.
  platform_.SetActivationRefused(true);
  list_.add_menu().Click();
  EXPECT_TRUE(platform_.keys_sent().empty());
  ASSERT_EQ(platform_.message_boxes().size(), 1u);
  EXPECT_EQ(platform_.message_boxes()[0].text, kIdeNotInFrontText);
  EXPECT_FALSE(list_.visible());
}

TEST_F(VbxListTest, CancelHidesAndTheNextShowKeepsTheListAndTheChoice) {
  Choose("Threed.vbx");
  list_.cancel_menu().Click();
  EXPECT_FALSE(list_.visible());
  EXPECT_TRUE(platform_.keys_sent().empty());

  // Created once: moved by the user, it is not centred again, nor listed anew.
  list_.Move(15, 30);
  // A fourth .vbx file; the count of 3 below shows that the second show did not read the directory
  // again.
  platform_.PutFile(kSystem + "\\NEWONE.VBX", "");
  list_.ShowOverIde();
  EXPECT_TRUE(list_.visible());
  EXPECT_EQ(list_.place().left, 15);
  EXPECT_EQ(list_.file_list().items().size(), 3u);
  list_.add_menu().Click();
  // The choice made before Cancel still holds, as nothing was chosen after the second show.
  EXPECT_EQ(KeysSent(), std::vector<std::string>{"%FD" + kSystem + "\\THREED.VBX\r"});

  // Esc is Cancel.
  list_.ShowOverIde();
  list_.file_list().TypeChar(key::kEscape);
  EXPECT_FALSE(list_.visible());
  // Still the one call made by Add above; Esc sent nothing.
  EXPECT_EQ(platform_.keys_sent().size(), 1u);
}

}  // namespace
}  // namespace tovik
