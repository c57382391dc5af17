// Work on a large table shared out among a few threads: each call of the job
// takes one share, the shares need nothing of each other, and the caller's
// thread takes shares too. The helper threads start when work is first
// shared out and stop when the group goes, so a group lives only as long as
// the work it serves, and one that never shares costs nothing.
#pragma once

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace tovik {

class WorkGroup {
 public:
  // No more threads than this: the work is bound by memory long before.
  static constexpr unsigned kMostThreads = 4;

  // The threads this process may run at once, from 1 to kMostThreads.
  static unsigned Available();

  // `threads` threads at most, the caller's own among them (1 to kMostThreads).
  explicit WorkGroup(unsigned threads) : threads_(std::clamp(threads, 1u, kMostThreads)) {}
  ~WorkGroup();
  WorkGroup(const WorkGroup&) = delete;
  WorkGroup& operator=(const WorkGroup&) = delete;

  unsigned threads() const { return threads_; }

  // Calls job(k) once for each k from 0 to count - 1, on whichever thread is
  // free (all on the caller's when count is 1), and returns when every call
  // has returned. A helper thread that its processor serves late is not
  // waited for: the shares it would have taken are taken by the others. When
  // a call throws, the first exception is thrown again here once all have ended.
  // One thread calls Run, never from inside a share.
  void Run(std::size_t count, const std::function<void(std::size_t)>& job);

 private:
  // A Run in one word, so that a thread sees at once which Run it is, how
  // many shares it has and which is the next not taken: round << 32 |
  // count << 16 | next. A share is taken by raising `next` in that word, which
  // fails for a thread that looks at a Run gone by.
  static constexpr std::size_t kMostShares = 0xFFFF;
  static std::uint64_t Pack(std::uint32_t round, std::size_t count) {
    return static_cast<std::uint64_t>(round) << 32 | static_cast<std::uint64_t>(count) << 16;
  }
  static std::uint32_t RoundOf(std::uint64_t state) {
    return static_cast<std::uint32_t>(state >> 32);
  }
  static std::size_t CountOf(std::uint64_t state) { return (state >> 16) & 0xFFFF; }
  static std::size_t NextOf(std::uint64_t state) { return state & 0xFFFF; }

  void Start();
  void Serve();
  // Runs the shares of the Run `round` that are not taken yet.
  void TakeShares(std::uint32_t round);

  const unsigned threads_;
  bool started_ = false;
  std::uint32_t round_ = 0;  // the caller's count of its Runs
  std::atomic<std::uint64_t> state_{0};
  std::atomic<std::size_t> done_{0};  // shares of the current Run that have ended
  // The current Run's job and its first share's number; read only by a
  // thread that has taken one of its shares, so never while they change.
  const std::function<void(std::size_t)>* job_ = nullptr;
  std::size_t first_ = 0;
  std::atomic<bool> stopping_{false};
  std::mutex mutex_;
  std::condition_variable work_given_;
  std::condition_variable work_done_;
  std::exception_ptr failure_;
  std::vector<std::thread> helpers_;
};

}  // namespace tovik
