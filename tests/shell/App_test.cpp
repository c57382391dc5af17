// The closing sequence and the end of the user's session, through the model.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "shell/Settings.h"
#include "timetrack/UnsavedEntriesWindow.h"

namespace tovik::testing {
namespace {

constexpr const char* kEntry = "\"TIMER.MAK\",\"03-14-1995\",\"09:00\",\"10:30\",\"01:30\"\r\n";

// A window that App does not know of, as a later window would be before
// anyone adds it to a list. It notes what had happened when it was closed.
class Stranger : public Form {
 public:
  struct Snapshot {
    std::string name;
    std::string log;
    bool chain_left = false;
    bool toolbar_loaded = false;
    int ended = 0;
  };

  Stranger(FakePlatform& fake, std::string name, std::vector<Snapshot>& unloads, App& app,
           const int& ended)
      : Form(fake, std::move(name)), fake_(fake), unloads_(unloads), app_(app), ended_(ended) {}

  std::function<void()> on_unload;

 protected:
  void OnUnload() override {
    const auto& calls = fake_.clip_viewer_calls();
    unloads_.push_back({name(), fake_.FileBytes(settings_default::kLogFile).value_or("<none>"),
                        !calls.empty() && calls.back().mode == 0, app_.toolbar().loaded(), ended_});
    if (on_unload) on_unload();
  }

 private:
  FakePlatform& fake_;
  std::vector<Snapshot>& unloads_;
  App& app_;
  const int& ended_;
};

class AppClosingTest : public ShellTest {
 protected:
  // Starts the program and opens TIMER.MAK at 09:00: the clock runs.
  App& StartWithRunningClock() {
    fake_.SetNow(1995, 3, 14, 9, 0);
    fake_.MakeDirectory("c:\\tovik");
    App& app = Start();
    AddIde();
    fake_.PutFile("c:\\vb\\proj\\TIMER.MAK", "");
    fake_.ScriptOpenFile("c:\\vb\\proj\\TIMER.MAK");
    app.toolbar().Button(MainToolbar::kOpenProjectButton).Click();
    EXPECT_EQ(app.clock().state(), ClockState::kRunning);
    fake_.SetNow(1995, 3, 14, 10, 30);
    return app;
  }

  std::unique_ptr<Stranger> MakeStranger(const std::string& name) {
    return std::make_unique<Stranger>(fake_, name, unloads_, *app_, ended_);
  }

  std::vector<Stranger::Snapshot> unloads_;
};

TEST_F(AppClosingTest, ClosingStopsTheClockLeavesTheChainThenClosesEveryWindowNewestFirst) {
  App& app = StartWithRunningClock();
  auto older = MakeStranger("Older");
  auto newer = MakeStranger("Newer");
  older->Show();
  app.toolbar().Button(14).Click();  // a window App knows of, between the two
  newer->Load();                     // loaded, never shown

  app.Close();

  EXPECT_FALSE(older->loaded());
  EXPECT_FALSE(newer->loaded());
  EXPECT_FALSE(app.form_sizer().loaded());
  EXPECT_FALSE(app.toolbar().loaded());
  EXPECT_EQ(fake_.forms().size(), 0u);
  ASSERT_EQ(unloads_.size(), 2u);
  EXPECT_EQ(unloads_[0].name, "Newer");
  EXPECT_EQ(unloads_[1].name, "Older");
  for (const auto& unload : unloads_) {
    SCOPED_TRACE(unload.name);
    // The clock was stopped and the chain left before any window closed, the
    // toolbar closes after the others, and the program ends last.
    EXPECT_EQ(unload.log, kEntry);
    EXPECT_TRUE(unload.chain_left);
    EXPECT_TRUE(unload.toolbar_loaded);
    EXPECT_EQ(unload.ended, 0);
  }
  EXPECT_EQ(ended_, 1);
}

TEST_F(AppClosingTest, AWindowThatGoesAwayWhileAnotherClosesIsSkipped) {
  App& app = Start();
  auto first = MakeStranger("First");
  auto second = MakeStranger("Second");
  auto third = MakeStranger("Third");
  first->Show();
  second->Show();
  third->Show();
  // Closing the newest window unloads one and destroys another of those
  // still waiting to be closed.
  third->on_unload = [&] {
    second->Unload();
    first.reset();
  };

  app.Close();

  // "Second" is not unloaded twice, and the destroyed "First" is not reached.
  ASSERT_EQ(unloads_.size(), 2u);
  EXPECT_EQ(unloads_[0].name, "Third");
  EXPECT_EQ(unloads_[1].name, "Second");
  EXPECT_FALSE(second->loaded());
  EXPECT_EQ(fake_.forms().size(), 0u);
  EXPECT_EQ(ended_, 1);
}

TEST_F(AppClosingTest, SessionEndWritesTheRunningEntryAndLeavesTheChainOnce) {
  PutSettings(std::string(settings_key::kLogFile) + "=" + settings_default::kLogFile + "\r\n");
  App& app = StartWithRunningClock();
  app.toolbar().Button(20).Click();  // the exit dialog is open when Windows logs off
  auto stranger = MakeStranger("Stranger");
  stranger->Show();
  const std::string settings = SettingsText();
  const std::size_t chain_calls = fake_.clip_viewer_calls().size();

  app.toolbar().SessionEnding();

  EXPECT_EQ(fake_.FileBytes(settings_default::kLogFile), kEntry);
  ASSERT_EQ(fake_.clip_viewer_calls().size(), chain_calls + 1);
  EXPECT_EQ(fake_.clip_viewer_calls().back().mode, 0);
  EXPECT_FALSE(stranger->loaded());
  EXPECT_FALSE(app.exit_dialog().loaded());
  EXPECT_FALSE(app.toolbar().loaded());
  EXPECT_EQ(fake_.forms().size(), 0u);
  EXPECT_EQ(ended_, 1);
  // Nothing is saved that leaving the program does not save.
  EXPECT_EQ(SettingsText(), settings);
  EXPECT_TRUE(fake_.message_boxes().empty());

  // The message loop then ends and closes again; Windows may also repeat
  // the message. Nothing more happens.
  fake_.SetNow(1995, 3, 14, 11, 0);
  app.Close();
  app.toolbar().SessionEnding();
  EXPECT_EQ(fake_.FileBytes(settings_default::kLogFile), kEntry);
  EXPECT_EQ(fake_.clip_viewer_calls().size(), chain_calls + 1);
  EXPECT_EQ(unloads_.size(), 1u);
  EXPECT_EQ(ended_, 1);
}

// Windows ends the process while a window waits at the session's end: the
// entry that cannot be written is kept in the recovery file without a word,
// and the next start shows it.
TEST_F(AppClosingTest, SessionEndWithAnUnwritableLogShowsNothingAndTheNextStartShowsTheEntry) {
  const std::string recovery =
      "c:\\users\\tester\\AppData\\Roaming\\Tovik\\Unwritten time entries.log";
  std::vector<std::string> shown;
  fake_.on_run_modal = [&](Form& form) {
    auto* window = dynamic_cast<UnsavedEntriesWindow*>(&form);
    ASSERT_NE(window, nullptr) << form.name();
    shown.push_back(window->Lines().text());
    EXPECT_NE(window->Note().text().find(recovery), std::string::npos) << window->Note().text();
    window->CloseButton().Click();
  };
  fake_.MakeDirectory("c:\\users\\tester\\AppData\\Roaming");
  App& app = StartWithRunningClock();
  fake_.RefuseWrites(settings_default::kLogFile);

  app.toolbar().SessionEnding();

  EXPECT_TRUE(shown.empty());
  EXPECT_TRUE(fake_.message_boxes().empty());
  EXPECT_EQ(fake_.FileBytes(recovery), kEntry);
  EXPECT_FALSE(app.toolbar().loaded());

  Start();
  EXPECT_EQ(shown, std::vector<std::string>{kEntry});
  EXPECT_FALSE(fake_.FileExists(recovery));
}

TEST_F(AppClosingTest, SessionEndWithAPausedClockWritesNothingMore) {
  App& app = StartWithRunningClock();
  app.toolbar().Button(MainToolbar::kPauseButton).Click();
  ASSERT_EQ(fake_.FileBytes(settings_default::kLogFile), kEntry);
  fake_.SetNow(1995, 3, 14, 12, 0);

  app.toolbar().SessionEnding();

  EXPECT_EQ(fake_.FileBytes(settings_default::kLogFile), kEntry);
  EXPECT_FALSE(app.toolbar().loaded());
  EXPECT_EQ(ended_, 1);
}

}  // namespace
}  // namespace tovik::testing
