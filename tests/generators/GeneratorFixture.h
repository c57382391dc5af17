// Helpers for driving the generator windows on the fake platform.
#pragma once

#include <string>
#include <vector>

#include "platform/fake/FakePlatform.h"
#include "platform/forms/Form.h"

namespace tovik::testing {

inline Control& Get(const Form& form, const std::string& name) {
  Control* control = form.Find(name);
  if (!control) throw std::runtime_error("no control " + name);
  return *control;
}

// Ctrl+Return as the keyboard gives it: the key, then its character (LF).
inline void PressCtrlReturn(Control& box) {
  box.PressKey(key::kReturn, shift::kCtrl);
  box.TypeChar(10);
}

inline std::vector<std::string> MessageTexts(const FakePlatform& platform) {
  std::vector<std::string> texts;
  for (const auto& box : platform.message_boxes()) texts.push_back(box.text);
  return texts;
}

}  // namespace tovik::testing
