// A started program on the fake platform, for the shell's behaviour tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ide/IdeCommands.h"
#include "platform/fake/FakePlatform.h"
#include "shell/App.h"

namespace tovik::testing {

constexpr const char* kSettingsPath = "c:\\users\\tester\\AppData\\Roaming\\Tovik\\Tovik.INI";

class ShellTest : public ::testing::Test {
 protected:
  // Writes "[Settings]" with the given "key=value" lines as the settings file.
  void PutSettings(const std::string& lines) {
    fake_.PutFile(kSettingsPath, "[Settings]\r\n" + lines);
  }

  App& Start() {
    app_ = std::make_unique<App>(fake_, [this] { ++ended_; });
    started_ = app_->Start();
    return *app_;
  }

  std::string SettingsText() const { return fake_.FileBytes(kSettingsPath).value_or(""); }
  std::string Setting(const std::string& key) {
    return fake_.GetProfileString("Settings", key, "<absent>", kSettingsPath);
  }

  WindowHandle AddIde(const std::string& title = kIdeWindowTitle) {
    return fake_.AddWindow(kIdeWindowClass, title);
  }

  FakePlatform fake_;
  std::unique_ptr<App> app_;
  bool started_ = false;
  int ended_ = 0;
};

}  // namespace tovik::testing
