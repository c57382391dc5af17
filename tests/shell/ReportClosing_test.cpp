// Closing Tovik while a billing statement waits for Notepad.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "ShellFixture.h"

namespace tovik::testing {
namespace {

constexpr const char* kLogLine = "\"A.MAK\",\"03-01-1995\",\"09:00\",\"10:00\",\"01:00\"\r\n";

class ReportClosingTest : public ShellTest {
 protected:
  // Starts Tovik and opens the report dates on a one-entry log. Notepad's
  // window appears when it starts, behind another program's window.
  App& StartWithReportDates() {
    App& app = Start();
    fake_.MakeDirectory("c:\\tovik");
    fake_.PutFile("c:\\tovik\\tovik.log", kLogLine);
    app.toolbar().Button(11).Click();
    EXPECT_TRUE(app.report_dates().visible());
    fake_.SetActiveWindowByUser(fake_.AddWindow("Other", "Other"));
    fake_.on_start_process = [this](ProcessId id, const FakePlatform::ProgramCall&) {
      notepad_ = fake_.AddWindow("Notepad", "Untitled - Notepad");
      fake_.SetWindowProcess(notepad_, id);
      return WindowHandle{0};
    };
    return app;
  }

  WindowHandle notepad_ = 0;
};

TEST_F(ReportClosingTest, ClosingDuringTheStatementWaitsUntilTheStatementHasEnded) {
  App& app = StartWithReportDates();
  int rounds = 0;
  bool loaded_while_typing = false;
  int ended_while_typing = -1;
  fake_.on_do_events = [&] {
    if (++rounds == 1) app.Close();  // the user closes Tovik while the statement waits
    if (rounds == 2) fake_.SetActiveWindowByUser(notepad_);
  };
  fake_.on_send_keys = [&] {
    loaded_while_typing = app.toolbar().loaded();
    ended_while_typing = ended_;
  };
  app.report_dates().notepad_statement().Click();
  EXPECT_FALSE(fake_.keys_sent().empty());
  EXPECT_TRUE(loaded_while_typing) << "nothing was unloaded under the statement";
  EXPECT_EQ(ended_while_typing, 0);
  EXPECT_FALSE(app.report_dates().busy());
  EXPECT_FALSE(app.toolbar().loaded()) << "the close asked for happened after the run";
  EXPECT_EQ(fake_.forms().size(), 0u);
  EXPECT_EQ(ended_, 1);
}

// Another window of the program: notes how many messages had been shown when it closed.
class Witness : public Form {
 public:
  Witness(FakePlatform& fake, std::size_t& messages_at_close)
      : Form(fake, "Witness"), fake_(fake), messages_at_close_(messages_at_close) {}

 protected:
  void OnUnload() override { messages_at_close_ = fake_.message_boxes().size(); }

 private:
  FakePlatform& fake_;
  std::size_t& messages_at_close_;
};

TEST_F(ReportClosingTest, ClosingWhileNotepadIsAwaitedWaitsForTheStatementsMessage) {
  App& app = StartWithReportDates();
  std::size_t messages_at_close = 99;
  Witness witness(fake_, messages_at_close);
  witness.Show();
  fake_.SetActivationRefused(true);  // Notepad never comes to the front
  fake_.on_do_events = [&] {
    if (fake_.pauses().size() == 1) app.Close();
  };
  app.report_dates().notepad_statement().Click();
  ASSERT_EQ(fake_.message_boxes().size(), 1u) << "the user was told Notepad did not come";
  EXPECT_EQ(messages_at_close, 1u) << "the windows closed after the message, not before";
  EXPECT_FALSE(app.toolbar().loaded());
  EXPECT_EQ(ended_, 1);
}

}  // namespace
}  // namespace tovik::testing
