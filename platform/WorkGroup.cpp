#include "platform/WorkGroup.h"

#include <algorithm>
#include <chrono>

#if defined(__linux__)
#include <sched.h>
#endif

namespace tovik {

namespace {

// How long a thread that waits for the others, or for work, looks for it
// before it sleeps: work shared out part after part comes again within this,
// and waking a sleeping thread costs some tens of microseconds each time.
constexpr auto kSpin = std::chrono::microseconds(200);

// Calls `done()` until it is true or kSpin has passed; true when it became true.
template <typename Done>
bool SpinUntil(Done&& done) {
  const auto until = std::chrono::steady_clock::now() + kSpin;
  for (;;) {
    for (int i = 0; i < 64; ++i) {
      if (done()) return true;
#if defined(__x86_64__) || defined(__i386__)
      __builtin_ia32_pause();
#endif
    }
    if (std::chrono::steady_clock::now() >= until) return false;
  }
}

}  // namespace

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
    busy_.store(static_cast<unsigned>(helpers_.size()), std::memory_order_relaxed);
    failure_ = nullptr;
    round_.fetch_add(1, std::memory_order_release);
  }
  work_given_.notify_all();
  TakeShares();
  const auto all_done = [this] { return busy_.load(std::memory_order_acquire) == 0; };
  SpinUntil(all_done);
  std::unique_lock<std::mutex> lock(mutex_);
  work_done_.wait(lock, all_done);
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
    // Stopping is only asked for when no Run goes on, so the spin needs not
    // look for it; a sleeping helper learns of it under the lock.
    const auto given = [&] { return round_.load(std::memory_order_acquire) != seen; };
    if (!SpinUntil(given)) {
      std::unique_lock<std::mutex> lock(mutex_);
      work_given_.wait(lock, [&] { return stopping_ || given(); });
      if (stopping_ && !given()) return;
    }
    seen = round_.load(std::memory_order_acquire);
    TakeShares();
    if (busy_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
      // Under the lock, so the caller cannot miss it between its look and its sleep.
      const std::lock_guard<std::mutex> lock(mutex_);
      work_done_.notify_one();
    }
  }
}

}  // namespace tovik
