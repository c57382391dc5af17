// Cost of one open-and-close of the time log against simply reading and
// writing a file of the same size. Both read and rewrite the whole log.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/fake/FakePlatform.h"
#include "timetrack/TimeLog.h"

namespace tovik {
namespace {

constexpr const char* kLog = "c:\\tovik\\tovik.log";

std::string LogOf(std::int64_t count) {
  std::vector<TimeLogEntry> entries;
  entries.reserve(static_cast<std::size_t>(count));
  for (std::int64_t i = 0; i < count; ++i) {
    entries.push_back(
        {"PROJECT" + std::to_string(i % 37) + ".MAK", "03-14-1995", "09:05", "11:47", "02:42"});
  }
  return TimeLogText(entries, entries.size());
}

double Seconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

// Reading the log and writing the same bytes to another file, the floor
// that any rewrite of the whole log costs.
double PlainReadWriteSeconds(FakePlatform& platform, int repeats) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < repeats; ++i) {
    const std::optional<std::string> text = platform.ReadTextFile(kLog);
    platform.WriteTextFile("c:\\tovik\\copy.log", *text);
  }
  return Seconds(std::chrono::steady_clock::now() - start) / repeats;
}

void OpenAndClose(benchmark::State& state) {
  FakePlatform platform;
  const std::string text = LogOf(state.range(0));
  platform.PutFile(kLog, text);
  TimeLog log(
      platform, [] { return std::string(kLog); }, [] {});
  const double plain = PlainReadWriteSeconds(platform, state.range(0) > 100000 ? 2 : 20);

  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    if (!log.OpenEntry("BENCH.MAK") || !log.CloseEntry()) state.SkipWithError("log failed");
    platform.AdvanceMinutes(1);
  }
  const double each =
      Seconds(std::chrono::steady_clock::now() - start) / static_cast<double>(state.iterations());
  state.counters["log_MB"] = static_cast<double>(text.size()) / 1e6;
  state.counters["open_close_ms"] = each * 1e3;
  state.counters["read_write_ms"] = plain * 1e3;
  state.counters["ratio"] = each / plain;
}

BENCHMARK(OpenAndClose)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenAndClose)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace tovik
