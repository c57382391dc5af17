#include "platform/WorkGroup.h"

#include <algorithm>

#if defined(__linux__)
#include <sched.h>
#endif

namespace tovik {

unsigned WorkGroup::Available() {
  unsigned count = std::thread::hardware_concurrency();
#if defined(__linux__)
  // The processors this process is bound to, which hardware_concurrency does
  // not count in: more threads than those would wait on each other.
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) count = static_cast<unsigned>(CPU_COUNT(&set));
#endif
  return std::clamp(count, 1u, kMostThreads);
}

void WorkGroup::Start() {
  started_ = true;
  helpers_.reserve(threads_ - 1);
  try {
    for (unsigned i = 1; i < threads_; ++i) helpers_.emplace_back([this] { Serve(); });
  } catch (const std::system_error&) {
    // Fewer threads than asked for still do all the work.
  }
}

WorkGroup::~WorkGroup() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  work_given_.notify_all();
  for (std::thread& helper : helpers_) helper.join();
}

void WorkGroup::Run(std::size_t count, const std::function<void(std::size_t)>& job) {
  if (count == 0) return;
  if (count > 1 && !started_) Start();
  if (helpers_.empty() || count == 1) {
    for (std::size_t k = 0; k < count; ++k) job(k);
    return;
  }
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    job_ = &job;
    count_ = count;
    next_.store(0, std::memory_order_relaxed);
    busy_ = static_cast<unsigned>(helpers_.size());
    failure_ = nullptr;
    ++round_;
  }
  work_given_.notify_all();
  TakeShares();
  std::unique_lock<std::mutex> lock(mutex_);
  work_done_.wait(lock, [this] { return busy_ == 0; });
  job_ = nullptr;
  if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
}

void WorkGroup::TakeShares() {
  for (;;) {
    const std::size_t k = next_.fetch_add(1, std::memory_order_relaxed);
    if (k >= count_) return;
    try {
      (*job_)(k);
    } catch (...) {
      const std::lock_guard<std::mutex> lock(mutex_);
      if (!failure_) failure_ = std::current_exception();
    }
  }
}

void WorkGroup::Serve() {
  unsigned seen = 0;
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      work_given_.wait(lock, [&] { return stopping_ || round_ != seen; });
      if (stopping_) return;
      seen = round_;
    }
    TakeShares();
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      if (--busy_ == 0) work_done_.notify_one();
    }
  }
}

}  // namespace tovik
