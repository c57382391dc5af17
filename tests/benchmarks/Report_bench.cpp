// The general and the detailed time report over logs of 100,000 and 1,000,000
// entries of 50 projects, as a user gets one: the dates window opened (the
// log read and parsed) and the report run over the whole year. Against
// `wc -l` of the same log and `timew summary` over as many intervals.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "SideBySide.h"
#include "Timewarrior.h"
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
    // The 365 day numbers map to valid dates, though not to the calendar: blocks of 31 give the
    // month (364 / 31 + 1 = 12) and the day stays within 1 to 28, which each month has. For i = 40
    // that is 40 / 31 + 1 = 2 and 40 % 28 + 1 = 13, so 02-13-1995. The dates do not only rise: day
    // 28 gives 01-01 again.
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

void Report(benchmark::State& state, ReportDatesWindow::Output output) {
  FakePlatform platform;
  platform.PutFile(kLog, LogOf(state.range(0)));
  ReportViewer viewer(platform);
  Form wait(platform, "WaitWindow");
  ReportDatesWindow window(
      platform, viewer, wait, [] { return std::string(kLog); }, [] { return 4.5f; });
  const bool timew = bench::HaveTimewarrior();
  // Built once and before the loop, so its cost stays out of the timings; the interval and project
  // counts match the log's.
  const std::string timew_command =
      timew ? bench::MakeTimewDatabase(platform.HostPath("c:\\timew"), state.range(0), kProjects)
            : "";
  const std::string wc = "wc -l " + bench::Quoted(platform.HostPath(kLog).string()) + " >/dev/null";

  bench::SideBySide runs;
  for (auto _ : state) {
    bench::ReadThrough(platform.HostPath(kLog));
    // Opening the window is timed with the run. The two dates take in all entries, which lie
    // between 01-01 and 12-28.
    runs.Add("tovik", bench::TimeMs([&] {
               window.Open();
               window.from_box().SetText("01-01-1995");
               window.through_box().SetText("12-31-1995");
               window.Run(output);
             }));
    // Names run from PROJECT0 to PROJECT49, as i % 50 does, so the last name missing means the
    // report did not cover the log. The search is outside the timed part.
    if (viewer.report().find("PROJECT49.MAK") == std::string::npos) {
      state.SkipWithError("the report lists no projects");
    }
    const double wc_ms = bench::ShellMs(wc);
    if (wc_ms < 0) state.SkipWithError("wc failed");
    runs.Add("wc -l", wc_ms);
    if (timew) {
      const double ms =
          bench::ShellMs(timew_command + " summary 1995-01-01 - 1996-01-01 >/dev/null");
      if (ms < 0) state.SkipWithError("timew failed");
      runs.Add("timew summary", ms);
    }
  }
  runs.Report(state);
  state.SetLabel(
      std::string(output == ReportDatesWindow::Output::kGeneral ? "general" : "detailed") +
      " report, " + bench::Thousands(state.range(0)) + " entries of 50 projects (ms)");
}

void GeneralReport(benchmark::State& state) {
  Report(state, ReportDatesWindow::Output::kGeneral);
}
void DetailedReport(benchmark::State& state) {
  Report(state, ReportDatesWindow::Output::kDetailed);
}

// The iteration counts are fixed and odd, so each median is the time of a real run and not the
// mean of two; the larger log gets fewer runs.
BENCHMARK(GeneralReport)->Arg(100000)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(GeneralReport)->Arg(1000000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(DetailedReport)->Arg(100000)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(DetailedReport)->Arg(1000000)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tovik
