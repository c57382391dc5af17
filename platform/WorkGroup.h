// Work on a large table shared out among a few threads: each call of the job
// takes one share, the shares need nothing of each other, and the caller's
// thread takes shares too. The helper threads start when work is first
// shared out and stop when the group goes, so a group lives only as long as
// the work it serves, and one that never shares costs nothing.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace tovik {

class WorkGroup {
 public:
  // No more threads than this: the work is bound by memory long before.
  static constexpr unsigned kMostThreads = 4;

  // The threads this process may run at once, from 1 to kMostThreads.
  static unsigned Available();

  // `threads` threads at most, the caller's own among them (at least 1).
  explicit WorkGroup(unsigned threads) : threads_(threads < 1 ? 1 : threads) {}
  ~WorkGroup();
  WorkGroup(const WorkGroup&) = delete;
  WorkGroup& operator=(const WorkGroup&) = delete;

  unsigned threads() const { return threads_; }

  // Calls job(k) once for each k from 0 to count - 1, on whichever thread is
  // free (all on the caller's when count is 1), and returns when every call
  // has returned. When a call throws, the first exception is thrown again
  // here once all have ended.
  void Run(std::size_t count, const std::function<void(std::size_t)>& job);

 private:
  void Start();
  void Serve();
  void TakeShares();

  const unsigned threads_;
  bool started_ = false;
  std::mutex mutex_;
  std::condition_variable work_given_;
  std::condition_variable work_done_;
  const std::function<void(std::size_t)>* job_ = nullptr;
  std::size_t count_ = 0;
  std::atomic<std::size_t> next_{0};
  std::atomic<unsigned> round_{0};  // counts the Runs, so a helper knows new work
  std::atomic<unsigned> busy_{0};   // helpers still at the current Run
  bool stopping_ = false;
  std::exception_ptr failure_;
  std::vector<std::thread> helpers_;
};

}  // namespace tovik
