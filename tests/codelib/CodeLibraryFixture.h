// The code library's windows on the fake platform, as the program holds them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codelib/CodeLibrary.h"
#include "platform/fake/FakePlatform.h"

namespace tovik::testing {

inline constexpr const char* kDataDirectory = "c:\\tovik\\";
inline constexpr const char* kProgramDirectory = "c:\\tovik";
inline constexpr const char* kIndexPath = "c:\\tovik\\Codelog.Lst";

// Stands in for the shell's wait window: a form whose title tells what runs.
class WaitForm final : public Form {
 public:
  explicit WaitForm(Platform& platform) : Form(platform, "WaitWindow") {}
};

class CodeLibraryTest : public ::testing::Test {
 protected:
  CodeLibraryTest() {
    platform_.MakeDirectory(kDataDirectory);
    // What the wait window showed while the program paused.
    platform_.on_do_events = [this] {
      if (wait_.visible()) waits_seen_.push_back(wait_.title());
    };
  }

  Codelib& codelib() { return library_.codelib(); }
  Codelist& codelist() { return library_.codelist(); }
  ApiCons& api() { return library_.api_cons(); }
  Control& C(Form& form, const std::string& name) {
    Control* control = form.Find(name);
    if (!control) throw std::runtime_error("no control " + name);
    return *control;
  }
  std::string Bytes(const std::string& path) const {
    return platform_.FileBytes(path).value_or("<missing>");
  }
  std::vector<std::string> Messages() const {
    std::vector<std::string> texts;
    for (const auto& box : platform_.message_boxes()) texts.push_back(box.text);
    return texts;
  }
  // Opens the window as the toolbar does, types a piece and saves it.
  void SavePiece(const std::string& description, const std::string& code) {
    codelib().Show();
    codelib().code_area().SetText(code);
    codelib().description().Type(description);
    C(codelib(), "SSCommand1").Click();
  }

  FakePlatform platform_;
  WaitForm wait_{platform_};
  std::vector<std::string> waits_seen_;
  CodeLibrary library_{platform_, wait_, [] { return std::string(kDataDirectory); },
                       [] { return std::string(kProgramDirectory); }};
};

}  // namespace tovik::testing
