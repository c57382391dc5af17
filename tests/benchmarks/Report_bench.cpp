// Cost of a general report run over a large log, against reading the same
// log file. A run works on the entries read when the window opened, so its
// cost is the tabulation and the text; the reading is paid once per opening.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/fake/FakePlatform.h"
#include "timetrack/ReportDatesWindow.h"
#include "timetrack/ReportViewer.h"

namespace tovik {
namespace {

constexpr const char* kLog = "c:\\tovik\\tovik.log";
constexpr int kProjects = 50;

// `count` entries over 50 projects, spread over the days of 1995.
std::string LogOf(std::int64_t count) {
  std::vector<TimeLogEntry> entries;
  entries.reserve(static_cast<std::size_t>(count));
  for (std::int64_t i = 0; i < count; ++i) {
    const int day = static_cast<int>(i % 365);
    const int month = day / 31 + 1;
    const int day_of_month = day % 28 + 1;
    char date[16];
    std::snprintf(date, sizeof date, "%02d-%02d-1995", month, day_of_month);
    entries.push_back(
        {"PROJECT" + std::to_string(i % kProjects) + ".MAK", date, "09:05", "11:47", "02:42"});
  }
  return TimeLogText(entries, entries.size());
}

double Seconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

void GeneralReport(benchmark::State& state) {
  FakePlatform platform;
  platform.PutFile(kLog, LogOf(state.range(0)));
  ReportViewer viewer(platform);
  Form wait(platform, "WaitWindow");
  ReportDatesWindow window(
      platform, viewer, wait, [] { return std::string(kLog); }, [] { return 4.5f; });

  // Reading the file alone, and opening the window (read, parse, list the projects).
  const int repeats = state.range(0) > 100000 ? 2 : 10;
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < repeats; ++i) benchmark::DoNotOptimize(platform.ReadTextFile(kLog));
  const double read = Seconds(std::chrono::steady_clock::now() - start) / repeats;
  start = std::chrono::steady_clock::now();
  for (int i = 0; i < repeats; ++i) window.Open();
  const double open = Seconds(std::chrono::steady_clock::now() - start) / repeats;
  window.from_box().SetText("03-01-1995");
  window.through_box().SetText("09-30-1995");

  start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    window.Run(ReportDatesWindow::Output::kGeneral);
    if (viewer.report().find("PROJECT49.MAK") == std::string::npos) {
      state.SkipWithError("the report lists no projects");
    }
  }
  const double run =
      Seconds(std::chrono::steady_clock::now() - start) / static_cast<double>(state.iterations());
  state.counters["report_ms"] = run * 1e3;
  state.counters["entries_per_s"] = static_cast<double>(state.range(0)) / run;
  state.counters["read_file_ms"] = read * 1e3;
  state.counters["open_window_ms"] = open * 1e3;
  state.counters["report_to_read"] = run / read;
}

BENCHMARK(GeneralReport)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(GeneralReport)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace tovik
