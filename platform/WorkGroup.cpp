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
  try {
    helpers_.reserve(threads_ - 1);
    for (unsigned i = 1; i < threads_; ++i) helpers_.emplace_back([this] { Serve(); });
  } catch (const std::exception&) {
    // A thread that could not be made (no resources, no memory for it):
    // fewer threads than asked for still do all the work.
  }
}

WorkGroup::~WorkGroup() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stopping_.store(true);
  }
  work_given_.notify_all();
  for (std::thread& helper : helpers_) helper.join();
}

void WorkGroup::Run(std::size_t count, const std::function<void(std::size_t)>& job) {
  if (count == 0) return;
  if (count > 1 && !started_) Start();
  if (helpers_.empty() || count == 1) {
    std::exception_ptr failure;
    for (std::size_t k = 0; k < count; ++k) {
      try {
        job(k);
      } catch (...) {
        if (!failure) failure = std::current_exception();
      }
    }
    if (failure) std::rethrow_exception(failure);
    return;
  }
  std::exception_ptr failure;
  for (std::size_t first = 0; first < count; first += kMostShares) {
    const std::size_t shares = std::min(count - first, kMostShares);
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      job_ = &job;
      first_ = first;
      failure_ = nullptr;
      done_.store(0, std::memory_order_relaxed);
      state_.store(Pack(++round_, shares), std::memory_order_release);
    }
    work_given_.notify_all();
    TakeShares(round_);
    const auto all_done = [&] { return done_.load(std::memory_order_acquire) == shares; };
    SpinUntil(all_done);
    std::unique_lock<std::mutex> lock(mutex_);
    work_done_.wait(lock, all_done);
    if (failure_ && !failure) failure = failure_;
    failure_ = nullptr;
  }
  if (failure) std::rethrow_exception(failure);
}

void WorkGroup::TakeShares(std::uint32_t round) {
  std::uint64_t state = state_.load(std::memory_order_acquire);
  while (RoundOf(state) == round && NextOf(state) < CountOf(state)) {
    if (!state_.compare_exchange_weak(state, state + 1, std::memory_order_acq_rel,
                                      std::memory_order_acquire)) {
      continue;
    }
    // The share is this thread's: the Run cannot end before it does.
    const std::size_t shares = CountOf(state);
    try {
      (*job_)(first_ + NextOf(state));
    } catch (...) {
      const std::lock_guard<std::mutex> lock(mutex_);
      if (!failure_) failure_ = std::current_exception();
    }
    if (done_.fetch_add(1, std::memory_order_acq_rel) + 1 == shares) {
      // Under the lock, so the caller cannot miss it between its look and its sleep.
      const std::lock_guard<std::mutex> lock(mutex_);
      work_done_.notify_one();
    }
    state = state_.load(std::memory_order_acquire);
  }
}

void WorkGroup::Serve() {
  std::uint32_t seen = 0;
  for (;;) {
    const auto called = [&] {
      return stopping_.load(std::memory_order_acquire) ||
             RoundOf(state_.load(std::memory_order_acquire)) != seen;
    };
    if (!SpinUntil(called)) {
      std::unique_lock<std::mutex> lock(mutex_);
      work_given_.wait(lock, called);
    }
    if (stopping_.load(std::memory_order_acquire)) return;
    seen = RoundOf(state_.load(std::memory_order_acquire));
    TakeShares(seen);
  }
}

}  // namespace tovik
