// The stand-in design environment (standin_ide.exe) started for one test, and
// what it logged: keys, menu commands and the texts accepted in its dialogs.
#pragma once

#include <string>
#include <vector>

#include "tests/windows/support/TovikDriver.h"
#include "tools/stand_in_ide/StandInLog.h"

namespace tovik::wine {

class StandIn {
 public:
  static constexpr const char* kDesignTitle = "Microsoft Visual Basic [design]";

  // `options`: more of the stand-in's command-line options, such as
  // L"--open-delay-ms 10000" or L"--refuse-activation" (see StandInIde.cpp).
  explicit StandIn(const std::string& title = kDesignTitle, const std::wstring& options = L"")
      : title_(Widen(title)) {
    log_ = NewTempFolder(L"ide") + L"\\ide.log";
    process_ = Process(BinDirectory() + L"\\standin_ide.exe",
                       L"--log \"" + log_ + L"\" --title \"" + title_ + L"\" " + options);
    WaitFor([&] { return FindWindowW(L"wndclass_desked_gsk", title_.c_str()) != nullptr; });
    window_ = FindWindowW(L"wndclass_desked_gsk", title_.c_str());
  }
  ~StandIn() { Quit(); }
  StandIn(const StandIn&) = delete;
  StandIn& operator=(const StandIn&) = delete;

  HWND window() const { return window_; }

  // Ends the stand-in and waits until its window is gone, so that nothing
  // can find it any more.
  void Quit() {
    process_.Kill();
    WaitFor([&] { return window_ == nullptr || !IsWindow(window_); });
  }

  std::vector<standin::Event> Events() const {
    return standin::ReadLog(Narrow(log_)).value_or(std::vector<standin::Event>{});
  }
  std::vector<std::string> Values(const std::string& kind) const {
    std::vector<std::string> values;
    for (const auto& e : standin::OfKind(Events(), kind)) values.push_back(e.value);
    return values;
  }
  // What was typed, one item per key: the characters received ("Alt+" before
  // those typed with Alt), and "{Enter}" for each Enter pressed. Enter counts
  // by its key going down: in a dialog the dialog takes it before it turns
  // into a character.
  std::vector<std::string> Typed() const {
    std::vector<std::string> typed;
    for (const auto& e : Events()) {
      if (e.kind == "down" && e.value == "0D") {
        typed.push_back("{Enter}");
      } else if (e.kind == "char" && e.value != "{Enter}") {
        typed.push_back((e.alt ? "Alt+" : "") + e.value);
      }
    }
    return typed;
  }
  // The whole log as one line, for failure messages.
  std::string Raw() const {
    std::string raw;
    for (const auto& e : Events()) raw += e.kind + " " + e.value + (e.alt ? " alt" : "") + "; ";
    return raw;
  }

 private:
  std::wstring title_;
  std::wstring log_;
  Process process_;
  HWND window_ = nullptr;
};

}  // namespace tovik::wine
