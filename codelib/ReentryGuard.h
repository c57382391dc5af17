// Keeps an operation from running again inside itself. An operation that
// pauses (and so lets clicks and keys through) holds a guard on its flag for
// its whole run; a second start while the flag is set does nothing.
#pragma once

namespace tovik {

class ReentryGuard {
 public:
  explicit ReentryGuard(bool& running) : running_(running), entered_(!running) { running_ = true; }
  ~ReentryGuard() {
    if (entered_) running_ = false;
  }
  ReentryGuard(const ReentryGuard&) = delete;
  ReentryGuard& operator=(const ReentryGuard&) = delete;

  // False when the operation was already running: the caller returns at once.
  bool entered() const { return entered_; }

 private:
  bool& running_;
  bool entered_;
};

}  // namespace tovik
