#include "platform/forms/Form.h"

#include <gtest/gtest.h>

#include "platform/fake/FakePlatform.h"

namespace tovik {
namespace {

class SampleForm final : public Form {
 public:
  explicit SampleForm(Platform& platform) : Form(platform, "Sample") {
    SetPlace({0, 0, 3000, 2000});
    box = &Add("Box", ControlKind::kTextBox, {0, 0, 1000, 300});
    memo = &Add("Memo", ControlKind::kTextBox, {0, 400, 1000, 900});
    memo->SetMultiline(true);
    panel = &Add("Panel", ControlKind::kPanel, {1200, 0, 1500, 1500});
    first = &Add("First", ControlKind::kOptionButton, {0, 0, 900, 300}, panel);
    second = &Add("Second", ControlKind::kOptionButton, {0, 400, 900, 300}, panel);
    other = &Add("Other", ControlKind::kOptionButton, {0, 1600, 900, 300});
    check = &Add("Check", ControlKind::kCheckBox, {0, 1400, 900, 300});
    list = &Add("List", ControlKind::kListBox, {1200, 1600, 900, 300});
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
  FakePlatform fake_;
  SampleForm form_{fake_};
};

TEST_F(FormTest, IsCreatedOnFirstShowAndOnlyHiddenAfterwards) {
  EXPECT_FALSE(form_.loaded());
  form_.Show();
  EXPECT_TRUE(form_.loaded());
  EXPECT_NE(form_.handle(), 0u);
  form_.Hide();
  form_.Show();
  EXPECT_EQ(form_.loads, 1);
  form_.Unload();
  EXPECT_FALSE(form_.loaded());
  form_.Show();
  EXPECT_EQ(form_.loads, 2);
}

TEST_F(FormTest, ControlIdsFollowCreationOrder) {
  EXPECT_EQ(form_.box->id(), 100);
  EXPECT_EQ(form_.memo->id(), 101);
  EXPECT_EQ(form_.Find("List")->id(), 107);
  EXPECT_EQ(form_.Find("Nothing"), nullptr);
}

TEST_F(FormTest, TypingGoesThroughKeyEventsAndCanBeChangedOrSwallowed) {
  std::string downs;
  form_.box->on_key_down = [&](int& code, int) { downs += static_cast<char>(code); };
  form_.box->on_key_press = [](int& ascii) {
    if (ascii == 'x') ascii = 0;
    if (ascii == 'a') ascii = 'A';
  };
  int changes = 0;
  form_.box->on_change = [&] { ++changes; };
  form_.box->Type("taxi");
  EXPECT_EQ(form_.box->text(), "tAi");
  EXPECT_EQ(downs, "TAXI");  // key codes are the capitals
  EXPECT_EQ(changes, 3);
  form_.box->Type("\b");
  EXPECT_EQ(form_.box->text(), "tA");
}

TEST_F(FormTest, EnterBreaksOnlyMultiLineBoxesAndPasteBypassesKeys) {
  form_.box->Type("a\rb");
  EXPECT_EQ(form_.box->text(), "ab");
  form_.memo->Type("a\rb");
  EXPECT_EQ(form_.memo->text(), "a\r\nb");
  form_.box->on_key_press = [](int& ascii) { ascii = 0; };
  form_.box->Paste("pasted");
  EXPECT_EQ(form_.box->text(), "abpasted");
}

TEST_F(FormTest, TypingReplacesTheSelectionAndRespectsTheMaximumLength) {
  form_.box->SetText("hello world");
  form_.box->SetSelection(0, 5);
  form_.box->Type("J");
  EXPECT_EQ(form_.box->text(), "J world");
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
  form_.Show();
  EXPECT_TRUE(form_.box->HasFocus());
  form_.memo->SetEnabled(false);
  form_.FocusNext(form_.box);
  EXPECT_TRUE(form_.check->HasFocus());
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
  form_.list->RemoveItem(0);
  EXPECT_EQ(form_.list->list_index(), 1);
  form_.list->RemoveItem(1);
  EXPECT_EQ(form_.list->list_index(), -1);
  form_.list->SetListIndex(5);
  EXPECT_EQ(form_.list->list_index(), -1);
}

TEST_F(FormTest, CentreUsesTheScreenAndTheFormsSize) {
  fake_.SetScreenSize({15000, 12000});
  form_.Centre();
  EXPECT_EQ(form_.place().left, 6000);
  EXPECT_EQ(form_.place().top, 5000);
}

}  // namespace
}  // namespace tovik
