// One open-and-close of the time log at 10,000, 100,000 and 1,000,000 entries,
// against reading and writing the same bytes (the floor of any rewrite of the
// whole log) and against Timewarrior's `timew start` + `timew stop` on a
// database of as many intervals.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "SideBySide.h"
#include "Timewarrior.h"
#include "platform/fake/FakePlatform.h"
#include "timetrack/TimeLog.h"

namespace tovik {
namespace {

constexpr const char* kLog = "c:\\tovik\\tovik.log";

// Every entry has the same date and times and only the project changes, so the text grows almost
// evenly with the count.
std::string LogOf(std::int64_t count) {
  std::vector<TimeLogEntry> entries;
  entries.reserve(static_cast<std::size_t>(count));
  for (std::int64_t i = 0; i < count; ++i) {
    entries.push_back(
        {"PROJECT" + std::to_string(i % 50) + ".MAK", "03-14-1995", "09:05", "11:47", "02:42"});
  }
  return TimeLogText(entries, entries.size());
}

void OpenAndClose(benchmark::State& state) {
  FakePlatform platform;
  // Kept past PutFile because its size becomes the log_MB counter, which thus tells the size
  // before the first iteration's entry.
  const std::string text = LogOf(state.range(0));
  platform.PutFile(kLog, text);
  TimeLog log(
      platform, [] { return std::string(kLog); }, [] {});
  const bool timew = bench::HaveTimewarrior();
  const std::string timew_command =
      timew ? bench::MakeTimewDatabase(platform.HostPath("c:\\timew"), state.range(0), 50) : "";

  bench::SideBySide runs;
  int minute = 0;
  for (auto _ : state) {
    bench::ReadThrough(platform.HostPath(kLog));
    runs.Add("tovik", bench::TimeMs([&] {
               if (!log.OpenEntry("BENCH.MAK") || !log.CloseEntry()) {
                 state.SkipWithError("the log failed");
               }
             }));
    platform.AdvanceMinutes(1);
    // The copy goes to another file, so the log that the next iteration opens is not touched by
    // this side.
    runs.Add("reading and writing the same bytes", bench::TimeMs([&] {
               const std::optional<std::string> read = platform.ReadTextFile(kLog);
               if (!read || !platform.WriteTextFile("c:\\tovik\\copy.log", *read)) {
                 state.SkipWithError("plain read and write failed");
               }
             }));
    if (timew) {
      // New intervals follow the database's last one, a minute each.
      auto at = [](int minute, int second) {
        char text[40];
        // The leading blank lets the stamp be appended straight to a command. Minute 1441 would
        // give day 1 + 1 = 2, hour 24 % 24 = 0 and minute 1, so 1996-01-02T00:01.
        std::snprintf(text, sizeof text, " 1996-01-%02dT%02d:%02d:%02d", 1 + minute / 1440,
                      minute / 60 % 24, minute % 60, second);
        return std::string(text);
      };
      // Each interval lasts 30 seconds, 00:00:00 to 00:00:30 on the first pass, and the next
      // starts at 00:01:00, so none overlap. With && the stop runs only after a start that
      // succeeded, and either one failing makes ShellMs negative.
      const double ms =
          bench::ShellMs(timew_command + " start BENCH.MAK" + at(minute, 0) + " >/dev/null && " +
                         timew_command + " stop" + at(minute, 30) + " >/dev/null");
      ++minute;
      if (ms < 0) state.SkipWithError("timew failed");
      runs.Add("timew start + stop", ms);
    }
  }
  runs.Report(state);
  state.SetLabel("time log open + close, " + bench::Thousands(state.range(0)) + " entries (ms)");
  state.counters["log_MB"] = static_cast<double>(text.size()) / 1e6;
}

// An odd number of runs makes the median one measured run.
BENCHMARK(OpenAndClose)->Arg(10000)->Iterations(15)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenAndClose)->Arg(100000)->Iterations(7)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenAndClose)->Arg(1000000)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tovik
