#include "platform/forms/Form.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/fake/FakePlatform.h"

namespace tovik {
namespace {

// One form serves most tests, so its layout carries their cases: two option buttons inside a panel
// and one outside it, a single-line and a multi-line box, and a list. Tests use the raw pointers
// for the form's whole life, so a reference from Add has to stay valid while later controls are
// added.
class SampleForm final : public Form {
 public:
  explicit SampleForm(Platform& platform) : Form(platform, "Sample") {
    SetPlace({0, 0, 3000, 2000});
    // The order of these Add calls fixes the control ids that a test below checks, so a new
    // control belongs after the list.
    box = &Add("Box", ControlKind::kTextBox, {0, 0, 1000, 300});
    memo = &Add("Memo", ControlKind::kTextBox, {0, 400, 1000, 900});
    memo->SetMultiline(true);
    panel = &Add("Panel", ControlKind::kPanel, {1200, 0, 1500, 1500});
    // Passing the panel makes it the container of these two, which puts them in a different option
    // group from the button added straight to the form.
    first = &Add("First", ControlKind::kOptionButton, {0, 0, 900, 300}, panel);
    second = &Add("Second", ControlKind::kOptionButton, {0, 400, 900, 300}, panel);
    other = &Add("Other", ControlKind::kOptionButton, {0, 1600, 900, 300});
    check = &Add("Check", ControlKind::kCheckBox, {0, 1400, 900, 300});
    list = &Add("List", ControlKind::kListBox, {1200, 1600, 900, 300});
    // The focus test relies on these three indexes. The controls given none are passed over when
    // the focus moves on.
    box->SetTabIndex(0);
    memo->SetTabIndex(1);
    check->SetTabIndex(2);
  }
  int loads = 0;
  Control* box;
  Control* memo;
  Control* panel;
  Control* first;
  Control* second;
  Control* other;
  Control* check;
  Control* list;

 protected:
  void OnLoad() override { ++loads; }
};

class FormTest : public ::testing::Test {
 protected:
  // Declared before the form because members are built in this order and destroyed in reverse: the
  // form takes the platform in its constructor and must go first.
  FakePlatform fake_;
  SampleForm form_{fake_};
};

TEST_F(FormTest, IsCreatedOnFirstShowAndOnlyHiddenAfterwards) {
  EXPECT_FALSE(form_.loaded());
  form_.Show();
  EXPECT_TRUE(form_.loaded());
  EXPECT_NE(form_.handle(), 0u);
  // Hiding keeps the loaded form, so the next Show does not run OnLoad again and the count stays
  // at 1. Unload ends that, and the Show after it loads a second time.
  form_.Hide();
  form_.Show();
  EXPECT_EQ(form_.loads, 1);
  form_.Unload();
  EXPECT_FALSE(form_.loaded());
  form_.Show();
  EXPECT_EQ(form_.loads, 2);
}

// Ids start at 100 and rise by one for each Add, so the list, added eighth, gets 107. Find goes by
// the name given to Add and answers null for an unknown one.
TEST_F(FormTest, ControlIdsFollowCreationOrder) {
  EXPECT_EQ(form_.box->id(), 100);
  EXPECT_EQ(form_.memo->id(), 101);
  EXPECT_EQ(form_.Find("List")->id(), 107);
  EXPECT_EQ(form_.Find("Nothing"), nullptr);
}

TEST_F(FormTest, TypingGoesThroughKeyEventsAndCanBeChangedOrSwallowed) {
  std::string downs;
  // The key-down comes before the character and is reported even for a character that is dropped
  // later, which is why the X still appears in the collected codes.
  form_.box->on_key_down = [&](int& code, int) { downs += static_cast<char>(code); };
  form_.box->on_key_press = [](int& ascii) {
    // The handler works on a reference: zero drops the character, and another value replaces it.
    if (ascii == 'x') ascii = 0;
    if (ascii == 'a') ascii = 'A';
  };
  int changes = 0;
  form_.box->on_change = [&] { ++changes; };
  // Traced: "t" stays, "a" becomes "A", "x" is dropped and "i" stays, giving "tAi". The dropped
  // character changes no text, so on_change runs three times for four keys.
  form_.box->Type("taxi");
  EXPECT_EQ(form_.box->text(), "tAi");
  EXPECT_EQ(downs, "TAXI");  // key codes are the capitals
  EXPECT_EQ(changes, 3);
  form_.box->Type("\b");
  EXPECT_EQ(form_.box->text(), "tA");
}

TEST_F(FormTest, EnterBreaksOnlyMultiLineBoxesAndPasteBypassesKeys) {
  // A single-line box ignores Enter, while the multi-line one stores it as CR LF, so one typed
  // character adds two to the text.
  form_.box->Type("a\rb");
  EXPECT_EQ(form_.box->text(), "ab");
  form_.memo->Type("a\rb");
  EXPECT_EQ(form_.memo->text(), "a\r\nb");
  // This handler would drop every typed character, yet the pasted text arrives whole. A form that
  // filters input in on_key_press must therefore check pasted text some other way.
  form_.box->on_key_press = [](int& ascii) { ascii = 0; };
  form_.box->Paste("pasted");
  EXPECT_EQ(form_.box->text(), "abpasted");
}

TEST_F(FormTest, TypingReplacesTheSelectionAndRespectsTheMaximumLength) {
  form_.box->SetText("hello world");
  // The selection covers "hello", so the J takes its place and the caret ends up right after the
  // J, where the next typing goes.
  form_.box->SetSelection(0, 5);
  form_.box->Type("J");
  EXPECT_EQ(form_.box->text(), "J world");
  // "J world" has 7 characters, so a limit of 8 leaves room for one of the three exclamation
  // marks.
  form_.box->SetMaxLength(8);
  form_.box->Type("!!!");
  EXPECT_EQ(form_.box->text(), "J! world");  // typed at the caret, cut at the limit
}

TEST_F(FormTest, DisabledOrHiddenControlsTakeNoInput) {
  int clicks = 0;
  form_.check->on_click = [&] { ++clicks; };
  form_.check->SetEnabled(false);
  form_.check->Click();
  form_.check->MouseDown(mouse::kRight);
  form_.box->SetVisible(false);
  form_.box->Type("x");
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(form_.check->checked());
  EXPECT_EQ(form_.box->text(), "");
}

// Clicking "First" and then "Other" leaves both checked, as they sit in different containers.
// "Second" shares the panel with "First" and so clears that one alone.
TEST_F(FormTest, OptionButtonsExcludeEachOtherWithinTheirContainer) {
  form_.first->Click();
  form_.other->Click();
  EXPECT_TRUE(form_.first->checked());
  EXPECT_TRUE(form_.other->checked());
  form_.second->Click();
  EXPECT_FALSE(form_.first->checked());
  EXPECT_TRUE(form_.second->checked());
  EXPECT_TRUE(form_.other->checked());
}

TEST_F(FormTest, FocusFollowsTheTabOrderAndSkipsDisabledControls) {
  // Showing the form gives the focus to the control with the lowest tab index, without a SetFocus
  // call.
  form_.Show();
  EXPECT_TRUE(form_.box->HasFocus());
  form_.memo->SetEnabled(false);
  form_.FocusNext(form_.box);
  EXPECT_TRUE(form_.check->HasFocus());
  // The order wraps: after Check, the last with a tab index, comes Box again, although the option
  // buttons and the list are enabled too.
  form_.FocusNext(form_.check);
  EXPECT_TRUE(form_.box->HasFocus());
}

TEST_F(FormTest, ListChoiceFiresClickAndRemovalKeepsTheChoiceConsistent) {
  int clicks = 0;
  form_.list->on_click = [&] { ++clicks; };
  for (const char* item : {"a", "b", "c"}) form_.list->AddItem(item);
  form_.list->Choose(2);
  EXPECT_EQ(form_.list->list_index(), 2);
  form_.list->Choose(2);  // the same entry again is still a click
  EXPECT_EQ(clicks, 2);
  // The chosen "c" moves from index 2 to 1 when "a" goes, and the choice moves with it. Removing
  // index 1 then removes the chosen item itself, which leaves -1.
  form_.list->RemoveItem(0);
  EXPECT_EQ(form_.list->list_index(), 1);
  form_.list->RemoveItem(1);
  EXPECT_EQ(form_.list->list_index(), -1);
  // One item is left, so 5 is out of range and there is still no choice.
  form_.list->SetListIndex(5);
  EXPECT_EQ(form_.list->list_index(), -1);
}

// A list's items are kept in one buffer; edits anywhere keep every item's text.
TEST(ItemListTest, EditsKeepEveryItemsText) {
  ItemList items{"alpha", "", "gamma"};
  items.Insert(1, "beta");
  items.Insert(4, "delta");
  items.Insert(0, "start");
  EXPECT_EQ(items, (std::vector<std::string>{"start", "alpha", "beta", "", "gamma", "delta"}));
  items.Erase(0);
  items.Erase(2);  // the empty item
  items.Erase(3);  // the last
  EXPECT_EQ(items, (std::vector<std::string>{"alpha", "beta", "gamma"}));
  EXPECT_EQ(items.front(), "alpha");
  EXPECT_EQ(items.back(), "gamma");
  EXPECT_EQ(items.bytes(), "alphabetagamma");

  // An item added from the list's own text is copied whole.
  items.push_back(items[1]);
  items.Insert(0, items[3]);
  EXPECT_EQ(items, (std::vector<std::string>{"beta", "alpha", "beta", "gamma", "beta"}));

  ItemList more(std::vector<std::string>{"x", "yz"});
  items.Append(more);
  items.Append(ItemList());
  EXPECT_EQ(items.ToStrings(),
            (std::vector<std::string>{"beta", "alpha", "beta", "gamma", "beta", "x", "yz"}));
  EXPECT_NE(items, (ItemList{"beta", "alpha", "beta", "gamma", "beta", "x", "yZ"}));
  // The same texts cut in other places are other items.
  EXPECT_NE((ItemList{"ab", "c"}), (ItemList{"a", "bc"}));
  EXPECT_NE((ItemList{"ab", "c"}), (std::vector<std::string>{"a", "bc"}));
  items.clear();
  EXPECT_TRUE(items.empty());
  EXPECT_EQ(items.begin(), items.end());
}

// Items written straight into the buffer, after items already there: the
// room asked for may outgrow what was reserved in the middle of an item,
// whose bytes written so far move with it, and what was written past an
// item's end is gone once the writer is.
TEST(ItemListTest, AWriterAddsItemsWithoutTheirScratch) {
  ItemList items{"first"};
  items.Reserve(1, 8);
  std::vector<std::string> expected{"first"};
  {
    ItemList::Writer writer(items);
    for (std::size_t length : {0u, 3u, 40u, 5000u, 70000u, 1u}) {
      const std::string item(length, static_cast<char>('a' + length % 26));
      // Half the item, then room for all of it and more, then the rest.
      const std::size_t half = length / 2;
      std::copy_n(item.data(), half, writer.Room(half + 7));
      char* room = writer.Room(length + 100);
      std::copy_n(item.data() + half, length - half, room + half);
      std::fill_n(room + length, 100, '#');
      writer.Add(length);
      expected.push_back(item);
    }
  }
  EXPECT_EQ(items, expected);
  EXPECT_EQ(items.bytes().find('#'), std::string_view::npos);
  items.push_back("last");
  EXPECT_EQ(items.back(), "last");
  EXPECT_EQ(items[5], expected[5]);
}

TEST_F(FormTest, ItemsAddedInBulkFollowTheOnesThere) {
  form_.list->AddItem("first");
  form_.list->AddItems(ItemList{"second", "third"});
  form_.list->AddItems(std::vector<std::string>{"fourth"});
  form_.list->AddItems(ItemList());
  EXPECT_EQ(form_.list->items(), (std::vector<std::string>{"first", "second", "third", "fourth"}));
  form_.list->RemoveItem(1);
  EXPECT_EQ(form_.list->items(), (std::vector<std::string>{"first", "third", "fourth"}));
}

TEST_F(FormTest, CentreUsesTheScreenAndTheFormsSize) {
  // Half of what the form leaves free on each axis: (15000 - 3000) / 2 = 6000 and (12000 - 2000) /
  // 2 = 5000.
  fake_.SetScreenSize({15000, 12000});
  form_.Centre();
  EXPECT_EQ(form_.place().left, 6000);
  EXPECT_EQ(form_.place().top, 5000);
}

// A small dialog for the keyboard: a label naming a box, a box, two buttons.
class KeyForm final : public Form {
 public:
  explicit KeyForm(Platform& platform) : Form(platform, "Keys") {
    label = &Add("NameLabel", ControlKind::kLabel, {0, 0, 900, 300});
    label->SetText("&Name");
    name = &Add("Name", ControlKind::kTextBox, {1000, 0, 1500, 300});
    notes = &Add("Notes", ControlKind::kTextBox, {0, 400, 2500, 900});
    notes->SetMultiline(true);
    save = &Add("Save", ControlKind::kButton, {0, 1400, 1000, 400});
    save->SetText("&Save");
    cancel = &Add("Cancel", ControlKind::kButton, {1200, 1400, 1000, 400});
    cancel->SetText("Cancel");
    Control* order[] = {name, notes, save, cancel};
    // The label gets no tab index. It is reached through its access letter instead, which hands
    // the focus to the box it names.
    for (int i = 0; i < 4; ++i) order[i]->SetTabIndex(i);
    save->on_click = [this] { ++saves; };
    cancel->on_click = [this] { ++cancels; };
  }
  // Kept out of the constructor so that a test can also try Esc while the form has no cancel
  // control.
  void MarkCancel() { SetCancelControl(*cancel); }
  Control* label;
  Control* name;
  Control* notes;
  Control* save;
  Control* cancel;
  int saves = 0;
  int cancels = 0;
};

class FormKeysTest : public ::testing::Test {
 protected:
  // Showing the form first puts the focus on the name box, which is where the keyboard tests
  // start.
  void SetUp() override { form_.Show(); }
  FakePlatform fake_;
  KeyForm form_{fake_};
};

TEST_F(FormKeysTest, TabAndShiftTabWalkTheTabOrderBothWays) {
  ASSERT_TRUE(form_.name->HasFocus());
  form_.name->TypeChar(key::kTab, shift::kShift);  // backwards from the first wraps to the last
  EXPECT_TRUE(form_.cancel->HasFocus());
  form_.cancel->TypeChar(key::kTab, shift::kShift);
  EXPECT_TRUE(form_.save->HasFocus());
  form_.save->SetEnabled(false);
  // The focus was on the button that has just been disabled, so the test sets a known starting
  // point again.
  form_.cancel->SetFocus();
  form_.cancel->TypeChar(key::kTab, shift::kShift);  // skips the disabled button
  EXPECT_TRUE(form_.notes->HasFocus());
  form_.notes->TypeChar(key::kTab);  // a multi-line box takes Tab as text
  EXPECT_EQ(form_.notes->text(), "\t");
  EXPECT_TRUE(form_.notes->HasFocus());
  form_.notes->SetReadOnly(true);
  // A read-only box cannot take the Tab as text, so the key moves the focus as it does elsewhere.
  // The save button is still disabled, hence the cancel button is next.
  form_.notes->TypeChar(key::kTab);
  EXPECT_TRUE(form_.cancel->HasFocus());
  form_.cancel->TypeChar(key::kTab);
  EXPECT_TRUE(form_.name->HasFocus());
  EXPECT_EQ(form_.name->text(), "");
}

TEST_F(FormKeysTest, EnterPressesOnlyAFocusedButtonAndEscTheCancelControl) {
  // Enter in a text box presses no button, since the focus is not on one.
  form_.name->Type("\r");
  EXPECT_EQ(form_.saves, 0);
  form_.save->SetFocus();
  form_.save->TypeChar(key::kReturn);
  EXPECT_EQ(form_.saves, 1);
  form_.name->TypeChar(key::kEscape);  // no cancel control named yet
  EXPECT_EQ(form_.cancels, 0);
  form_.MarkCancel();
  // The three presses are one from each box and one with no control at all. Esc reaches the cancel
  // button from the multi-line box too and leaves no text there.
  form_.name->TypeChar(key::kEscape);
  form_.notes->TypeChar(key::kEscape);
  EXPECT_TRUE(form_.DefaultKey(nullptr, key::kEscape, 0));  // typed on the window itself
  EXPECT_EQ(form_.cancels, 3);
  EXPECT_EQ(form_.notes->text(), "");
}

TEST_F(FormKeysTest, TheFormsOwnKeyRulesComeFirst) {
  form_.MarkCancel();
  // The control's on_key_press runs before the form acts on Enter, Tab or Esc. A handler that sets
  // the key to zero thus also stops the button press, the focus move and the cancel.
  form_.save->on_key_press = [](int& key_ascii) {
    if (key_ascii == key::kReturn) key_ascii = 0;
  };
  form_.name->on_key_press = [](int& key_ascii) {
    if (key_ascii == key::kTab || key_ascii == key::kEscape) key_ascii = 0;
  };
  form_.save->SetFocus();
  form_.save->TypeChar(key::kReturn);
  form_.name->SetFocus();
  form_.name->TypeChar(key::kTab);
  form_.name->TypeChar(key::kEscape);
  EXPECT_EQ(form_.saves, 0);
  EXPECT_EQ(form_.cancels, 0);
  EXPECT_TRUE(form_.name->HasFocus());
}

TEST_F(FormKeysTest, AltWithAnUnderlinedLetterReachesItsControl) {
  form_.notes->SetFocus();
  // The result tells whether some control took the letter. Case does not matter, as the "s" below
  // finds "&Save", and a button is both focused and clicked.
  EXPECT_TRUE(form_.AccessKey('N'));  // a label passes the focus on to the box after it
  EXPECT_TRUE(form_.name->HasFocus());
  EXPECT_TRUE(form_.AccessKey('s'));
  EXPECT_EQ(form_.saves, 1);
  EXPECT_TRUE(form_.save->HasFocus());
  EXPECT_FALSE(form_.AccessKey('c'));  // "Cancel" marks no letter
  form_.cancel->SetText("Can&&cel");   // "&&" is a plain "&"
  EXPECT_FALSE(form_.AccessKey('c'));
  // A hidden control no longer answers to its letter, so the click count stays at 1.
  form_.save->SetVisible(false);
  EXPECT_FALSE(form_.AccessKey('s'));
  EXPECT_EQ(form_.saves, 1);
}

TEST_F(FormTest, TypedCharactersAreCodePointsAndReachTheKeyRules) {
  std::vector<int> seen;
  // The handler gets whole code points, not bytes, and sees each before its own change: 0xE9 is
  // recorded although 0xC9 is what enters the text.
  form_.box->on_key_press = [&](int& key_ascii) {
    seen.push_back(key_ascii);
    if (key_ascii == 0xE9) key_ascii = 0xC9;  // é becomes É
  };
  form_.box->TypeChar(0xE9);
  form_.box->TypeChar(0x1F600);
  form_.box->Type("\xC3\xBC!");  // "ü!" as UTF-8
  EXPECT_EQ(form_.box->text(), "\xC3\x89\xF0\x9F\x98\x80\xC3\xBC!");
  EXPECT_EQ(seen, (std::vector<int>{0xE9, 0x1F600, 0xFC, '!'}));
  // Removes the "!" and then the two bytes of "ü" together. Going byte by byte would leave half a
  // character and broken UTF-8.
  form_.box->Type("\b\b");  // backspace takes whole characters
  EXPECT_EQ(form_.box->text(), "\xC3\x89\xF0\x9F\x98\x80");
  form_.box->TypeChar(0xD800);  // half a surrogate pair is no character
  EXPECT_EQ(form_.box->text(), "\xC3\x89\xF0\x9F\x98\x80");
}

TEST_F(FormTest, ListEditsTellTheViewWhatChangedNotTheWholeList) {
  using Kind = ItemEdit::Kind;
  // Cuts each edit down to its kind and index so that whole sequences can be compared at once. The
  // item text is not compared.
  auto kinds_and_indexes = [](const std::vector<ItemEdit>& edits) {
    std::vector<std::pair<Kind, int>> out;
    for (const ItemEdit& e : edits) out.emplace_back(e.kind, e.index);
    return out;
  };
  form_.list->AddItem("a");
  form_.list->AddItem("b");
  form_.list->RemoveItem(0);
  form_.list->RemoveItem(7);  // no such item: nothing to tell
  EXPECT_EQ(
      kinds_and_indexes(form_.list->TakeItemEdits()),
      (std::vector<std::pair<Kind, int>>{{Kind::kAdd, 0}, {Kind::kAdd, 1}, {Kind::kRemove, 0}}));
  EXPECT_TRUE(form_.list->TakeItemEdits().empty());  // taken once
  // Appending to a long list is one edit, however long the list.
  for (int i = 0; i < 10000; ++i) {
    form_.list->AddItem("x");
    // Taking the edits on every round keeps one pending at a time. Left to pile up, they would
    // turn into a refill, as the 500 additions below do.
    form_.list->TakeItemEdits();
  }
  // One item was left from the start and 10000 were added, filling indexes 0 to 10000, so this one
  // lands at 10001.
  form_.list->AddItem("last");
  EXPECT_EQ(kinds_and_indexes(form_.list->TakeItemEdits()),
            (std::vector<std::pair<Kind, int>>{{Kind::kAdd, 10001}}));
  // Clear refills; so do more edits than are worth replaying; later edits are in the refill.
  form_.list->AddItem("y");
  // A refill has the view read the whole list again, so it replaces the pending addition of "y"
  // and also covers "z", which comes after it.
  form_.list->Clear();
  form_.list->AddItem("z");
  EXPECT_EQ(kinds_and_indexes(form_.list->TakeItemEdits()),
            (std::vector<std::pair<Kind, int>>{{Kind::kRefill, 0}}));
  for (int i = 0; i < 500; ++i) form_.list->AddItem("w");
  EXPECT_EQ(kinds_and_indexes(form_.list->TakeItemEdits()),
            (std::vector<std::pair<Kind, int>>{{Kind::kRefill, 0}}));
  form_.list->Clear();
  form_.list->Clear();  // an empty list has nothing to clear
  EXPECT_EQ(form_.list->TakeItemEdits().size(), 1u);
  EXPECT_TRUE(form_.list->TakeItemEdits().empty());
}

TEST_F(FormTest, TheFirstFormLoadedOwnsTheOthers) {
  // Both forms share one platform, which is how the second can find the first. As a local, this
  // one is destroyed before the fixture's form, so its owner outlives it.
  SampleForm later(fake_);
  form_.Load();
  later.Load();
  EXPECT_EQ(form_.Owner(), nullptr);
  EXPECT_EQ(later.Owner(), &form_);
}

TEST_F(FormTest, ShowingAVisibleWindowAgainIsToldToTheView) {
  form_.Show();
  // The form is already visible, so visible() cannot show that Show was called again. The growing
  // count is what lets the view notice.
  const int shown = form_.show_count();
  form_.Show();  // the view brings it forward (and restores it)
  EXPECT_GT(form_.show_count(), shown);
  EXPECT_TRUE(form_.visible());
  EXPECT_FALSE(form_.shows_without_activation());
}


// --- Drive, directory and file lists -------------------------------------------

class ListingForm final : public Form {
 public:
  explicit ListingForm(Platform& platform) : Form(platform, "Listing") {
    drives = &Add("Drives", ControlKind::kDriveList, {0, 0, 1500, 300});
    dirs = &Add("Dirs", ControlKind::kDirList, {0, 400, 1500, 1500});
    files = &Add("Files", ControlKind::kFileList, {1600, 0, 1500, 1900});
    drives->on_change = [this] { events.push_back("drive " + drives->drive()); };
    dirs->on_change = [this] { events.push_back("dir " + dirs->dir_path()); };
    files->on_click = [this] {
      events.push_back("file " + std::string(files->items()[files->list_index()]));
    };
    files->on_double_click = [this] { events.push_back("open"); };
  }
  Control* drives;
  Control* dirs;
  Control* files;
  std::vector<std::string> events;
};

class ListingTest : public ::testing::Test {
 protected:
  using Kind = ItemEdit::Kind;
  // Taking the edits also empties them, so each call returns what happened since the one before.
  static std::vector<std::pair<Kind, int>> Edits(Control& c) {
    std::vector<std::pair<Kind, int>> out;
    for (const ItemEdit& e : c.TakeItemEdits()) out.emplace_back(e.kind, e.index);
    return out;
  }
  void SetUp() override {
    // The mixed case is deliberate: a plain byte order would put "Timer.MAK" and "Zed.mak" before
    // "alpha.mak", and a case-sensitive pattern would miss "Timer.MAK".
    fake_.PutFile("c:\\vb\\proj\\Timer.MAK", "");
    fake_.PutFile("c:\\vb\\proj\\alpha.mak", "");
    fake_.PutFile("c:\\vb\\proj\\Zed.mak", "");
    fake_.PutFile("c:\\vb\\proj\\form1.frm", "");
    fake_.MakeDirectory("c:\\vb\\proj\\Old");
    fake_.MakeDirectory("c:\\vb\\proj\\bin");
    fake_.MakeDirectory("c:\\vb\\samples");
  }
  FakePlatform fake_;
  ListingForm form_{fake_};
};

TEST_F(ListingTest, FileListShowsTheMatchingFilesSortedAndChangesByWhatDiffers) {
  Control& files = *form_.files;
  EXPECT_EQ(files.file_pattern(), "*.*");
  EXPECT_TRUE(files.items().empty());  // no folder yet
  files.SetFilePattern("*.mak");
  files.SetFilePath("c:\\vb\\proj");
  EXPECT_EQ(files.file_path(), "c:\\vb\\proj");
  EXPECT_EQ(files.items(), (std::vector<std::string>{"alpha.mak", "Timer.MAK", "Zed.mak"}));
  // Drops the edits from the first fill, so that the checks below see just those from each
  // refresh.
  files.TakeItemEdits();

  files.Choose(1);
  files.DoubleClick();
  EXPECT_EQ(form_.events, (std::vector<std::string>{"file Timer.MAK", "open"}));

  // A new file in the middle is one insertion; the choice stays on its file.
  fake_.PutFile("c:\\vb\\proj\\beta.mak", "");
  // "beta.mak" sorts in at index 1 and pushes the chosen "Timer.MAK" from 1 to 2. The choice
  // follows the name, not the number, and the later removal is therefore reported at 2.
  files.RefreshFiles();
  EXPECT_EQ(Edits(files), (std::vector<std::pair<Kind, int>>{{Kind::kAdd, 1}}));
  EXPECT_EQ(files.items()[files.list_index()], "Timer.MAK");
  // A file removed is one removal; removing the chosen one clears the choice.
  ASSERT_TRUE(fake_.DeleteFile("c:\\vb\\proj\\Timer.MAK"));
  files.RefreshFiles();
  EXPECT_EQ(Edits(files), (std::vector<std::pair<Kind, int>>{{Kind::kRemove, 2}}));
  EXPECT_EQ(files.list_index(), -1);

  files.SetFilePattern("*.frm");
  EXPECT_EQ(files.items(), (std::vector<std::string>{"form1.frm"}));
  // Another folder starts with nothing chosen, even where names repeat.
  files.Choose(0);
  fake_.PutFile("c:\\vb\\samples\\form1.frm", "");
  // Both folders have "form1.frm" at index 0. Keeping the choice by name would select a different
  // file that the user never picked.
  files.SetFilePath("c:\\vb\\samples");
  EXPECT_EQ(files.items(), (std::vector<std::string>{"form1.frm"}));
  EXPECT_EQ(files.list_index(), -1);
  // A folder that cannot be read empties the file list, whereas the directory list below keeps its
  // old content.
  files.SetFilePath("c:\\no\\such");
  EXPECT_TRUE(files.items().empty());
}

TEST_F(ListingTest, DirListShowsTheFoldersAboveAndBelowAndOpensWhatIsDoubleClicked) {
  Control& dirs = *form_.dirs;
  // The path is tidied on the way in: the drive letter becomes lower case and the last backslash
  // goes, while folder names keep the case they were given.
  ASSERT_TRUE(dirs.SetDirPath("C:\\VB\\proj\\"));
  EXPECT_EQ(dirs.dir_path(), "c:\\VB\\proj");
  EXPECT_EQ(dirs.items(), (std::vector<std::string>{"c:\\", "VB", "proj", "bin", "Old"}));
  EXPECT_EQ(dirs.list_index(), 2);  // the folder itself
  // Items hold bare names, so the full path is rebuilt from the index. Up to the current folder it
  // is the start of the path; beyond that, a subfolder is appended, so index 4 gives "c:\VB\proj"
  // plus "\Old". An index past the end gives an empty string.
  EXPECT_EQ(dirs.DirItemPath(0), "c:\\");
  EXPECT_EQ(dirs.DirItemPath(1), "c:\\VB");
  EXPECT_EQ(dirs.DirItemPath(4), "c:\\VB\\proj\\Old");
  EXPECT_EQ(dirs.DirItemPath(5), "");
  dirs.TakeItemEdits();

  // Opening a subfolder changes only the items that differ (here: "bin" goes).
  dirs.Choose(4);
  dirs.DoubleClick();
  EXPECT_EQ(dirs.dir_path(), "c:\\VB\\proj\\Old");
  EXPECT_EQ(dirs.items(), (std::vector<std::string>{"c:\\", "VB", "proj", "Old"}));
  EXPECT_EQ(Edits(dirs), (std::vector<std::pair<Kind, int>>{{Kind::kRemove, 3}}));
  EXPECT_EQ(dirs.list_index(), 3);
  // Opening a parent goes up; the root is listed as the drive's root.
  dirs.Choose(1);
  dirs.DoubleClick();
  EXPECT_EQ(dirs.items(), (std::vector<std::string>{"c:\\", "VB", "proj", "samples"}));
  dirs.Choose(0);
  dirs.DoubleClick();
  EXPECT_EQ(dirs.dir_path(), "c:\\");
  // SetUp makes no such folder, so this one comes from the fake platform itself and sorts before
  // "vb".
  EXPECT_EQ(dirs.DirItemPath(1), "c:\\users");
  EXPECT_EQ(form_.events, (std::vector<std::string>{"dir c:\\VB\\proj", "dir c:\\VB\\proj\\Old",
                                                    "dir c:\\VB", "dir c:\\"}));

  // A folder that cannot be read, or no full path, leaves the list as it was.
  for (const char* bad : {"c:\\no\\such", "q:", "vb\\proj", "\\vb", ""}) {
    EXPECT_FALSE(dirs.SetDirPath(bad)) << bad;
    EXPECT_EQ(dirs.dir_path(), "c:\\") << bad;
  }
  // The same path again changes nothing and fires nothing.
  form_.events.clear();
  // A bare drive counts as its root, which is already the current folder, so the call succeeds
  // without an event.
  EXPECT_TRUE(dirs.SetDirPath("c:"));
  EXPECT_TRUE(form_.events.empty());
}

TEST_F(ListingTest, DriveListChoosesAmongThePlatformsDrives) {
  Control& drives = *form_.drives;
  // Added after the form was built, so the list must not rely on drives read at that time.
  fake_.AddDrive("a:");
  ASSERT_TRUE(drives.SetDrive("C:"));
  EXPECT_EQ(drives.items(), (std::vector<std::string>{"a:", "c:"}));
  EXPECT_EQ(drives.drive(), "c:");
  EXPECT_EQ(drives.list_index(), 1);
  // Unlike the directory list, a drive list switches as soon as an entry is chosen.
  drives.Choose(0);
  EXPECT_EQ(drives.drive(), "a:");
  drives.Choose(0);  // the same drive again: no change
  EXPECT_FALSE(drives.SetDrive("x:"));
  EXPECT_EQ(drives.drive(), "a:");
  EXPECT_EQ(drives.list_index(), 0);
  EXPECT_EQ(form_.events, (std::vector<std::string>{"drive c:", "drive a:"}));
}

// A refreshed listing that lost its last files leaves the selection longer
// than the items: what lies past the items is not selected, so it is neither
// handed out as an index nor a selection to clear.
TEST_F(ListingTest, ASelectionPastTheItemsOfAShrunkListingCountsAsNone) {
  Control& files = *form_.files;
  files.SetFilePattern("*.mak");
  files.SetFilePath("c:\\vb\\proj");
  ASSERT_EQ(files.items(), (std::vector<std::string>{"alpha.mak", "Timer.MAK", "Zed.mak"}));
  files.SetSelected(2, true);
  ASSERT_EQ(files.SelectedIndexes(), std::vector<int>{2});
  ASSERT_TRUE(fake_.DeleteFile("c:\\vb\\proj\\Zed.mak"));
  files.RefreshFiles();
  ASSERT_EQ(files.items().size(), 2u);
  EXPECT_TRUE(files.SelectedIndexes().empty());
  const int version = files.selection_version();
  files.ClearSelection();
  EXPECT_EQ(files.selection_version(), version);
}

// --- List boxes: extended selection, top line, tab stops ---

TEST_F(FormTest, ExtendedSelectionFollowsItsItems) {
  Control& list = *form_.list;
  list.SetMultiSelect(true);
  for (const char* item : {"a", "b", "c", "d"}) list.AddItem(item);
  const int version = list.selection_version();
  // Set in the order 3, 1 but returned as 1, 3: the indexes come back ascending.
  list.SetSelected(3, true);
  list.SetSelected(1, true);
  list.SetSelected(9, true);  // no such item
  EXPECT_EQ(list.SelectedIndexes(), (std::vector<int>{1, 3}));
  EXPECT_GT(list.selection_version(), version);
  // Removing an item moves the selection of those after it; new items come unselected.
  list.RemoveItem(0);
  list.AddItem("e");
  EXPECT_EQ(list.SelectedIndexes(), (std::vector<int>{0, 2}));
  EXPECT_TRUE(list.selected(2));
  EXPECT_FALSE(list.selected(3));
  // What the user selected is taken without asking the view to apply it again.
  const int before_user = list.selection_version();
  // The view already shows this selection, so the version stays put. Changes made by code raise
  // it, which tells the view to apply them.
  list.SelectionChangedByView({1, 3});
  EXPECT_EQ(list.SelectedIndexes(), (std::vector<int>{1, 3}));
  EXPECT_EQ(list.selection_version(), before_user);
  list.ClearSelection();
  EXPECT_TRUE(list.SelectedIndexes().empty());
  EXPECT_GT(list.selection_version(), before_user);
  list.SetSelected(0, true);
  // Clearing drops the selection with the items; otherwise "f", the new index 0, would appear
  // selected.
  list.Clear();
  list.AddItem("f");
  EXPECT_TRUE(list.SelectedIndexes().empty());
}

TEST_F(FormTest, EachTopLineRequestIsCountedEvenWhenRepeated) {
  Control& list = *form_.list;
  // The list is empty here, yet the requested line is kept as given. The value stays 5 on the
  // second call, so the request count is what shows that it was made.
  list.SetTopIndex(5);
  list.SetTopIndex(5);  // the user may have scrolled away meanwhile
  EXPECT_EQ(list.top_index(), 5);
  EXPECT_EQ(list.top_index_requests(), 2);
}

class ComboForm final : public Form {
 public:
  explicit ComboForm(Platform& platform) : Form(platform, "ComboForm") {
    combo = &Add("Combo", ControlKind::kComboBox, {0, 0, 900, 300});
  }
  Control* combo;
};

TEST_F(FormTest, AComboShowsAnEntryWithoutAClick) {
  ComboForm form(fake_);
  Control& combo = *form.combo;
  int clicks = 0;
  combo.on_click = [&] { ++clicks; };
  combo.AddItem("one");
  combo.AddItem("two");
  // Showing an entry sets text and index together but leaves on_click alone, so code can preset a
  // combo without running the handler meant for the user's choice. An index of -1 empties the
  // text.
  combo.ShowListIndex(1);
  EXPECT_EQ(combo.text(), "two");
  EXPECT_EQ(combo.list_index(), 1);
  EXPECT_EQ(clicks, 0);
  combo.Choose(0);
  EXPECT_EQ(clicks, 1);
  combo.ShowListIndex(-1);
  EXPECT_EQ(combo.text(), "");
}

// --- Ctrl+Tab out of a multi-line box ---

// A key as the keyboard gives it: the key-down, then its character.
void Stroke(Control& control, int key_code, int shift_state) {
  control.PressKey(key_code, shift_state);
  control.TypeChar(key_code, shift_state);
}

TEST_F(FormKeysTest, CtrlTabLeavesAMultiLineBoxBothWaysAndTypesNothing) {
  form_.notes->SetFocus();
  // The key-down moves the focus, yet the character is still sent to the box just left. It must
  // add no Tab there, as the empty text below confirms.
  Stroke(*form_.notes, key::kTab, shift::kCtrl);
  EXPECT_TRUE(form_.save->HasFocus());
  form_.notes->SetFocus();
  Stroke(*form_.notes, key::kTab, shift::kCtrl | shift::kShift);
  EXPECT_TRUE(form_.name->HasFocus());
  EXPECT_EQ(form_.notes->text(), "");

  // The key-down alone is enough (Windows makes no character for Ctrl+Tab),
  // and a read-only box moves once, not once more for the character.
  form_.notes->SetFocus();
  form_.notes->PressKey(key::kTab, shift::kCtrl);
  EXPECT_TRUE(form_.save->HasFocus());
  form_.notes->SetReadOnly(true);
  form_.notes->SetFocus();
  Stroke(*form_.notes, key::kTab, shift::kCtrl);
  EXPECT_TRUE(form_.save->HasFocus());

  // Tab alone is still text, and a form's key-down rule can keep Ctrl+Tab.
  form_.notes->SetReadOnly(false);
  form_.notes->SetFocus();
  form_.notes->Type("\t");
  EXPECT_EQ(form_.notes->text(), "\t");
  // A zeroed key code stops the focus move, just as a zeroed character stops typing.
  form_.notes->on_key_down = [](int& key_code, int) { key_code = 0; };
  form_.notes->PressKey(key::kTab, shift::kCtrl);
  EXPECT_TRUE(form_.notes->HasFocus());
}

}  // namespace
}  // namespace tovik
