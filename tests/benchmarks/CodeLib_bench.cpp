// A constants file of 20,000 lines loaded into the API browser and every line
// of it added to the chosen list, against reading the file.
#include <benchmark/benchmark.h>

#include <string>

#include "SideBySide.h"
#include "codelib/ApiCons.h"
#include "codelib/ApiParsers.h"
#include "platform/fake/FakePlatform.h"

namespace tovik {
namespace {

constexpr const char* kConstants = "c:\\tovik\\Const.dat";
constexpr int kLines = 20000;

std::string ConstantsFile() {
  std::string text;
  for (int i = 0; i < kLines; ++i) {
    if (i % 500 == 0) text += "''Section " + std::to_string(i / 500) + "\r\n";
    text += "Global Const API_CONSTANT_" + std::to_string(i) + " = &H" + std::to_string(i) +
            "  ' what it is for\r\n";
  }
  return text;
}

class WaitForm final : public Form {
 public:
  explicit WaitForm(Platform& platform) : Form(platform, "WaitWindow") {}
};

// The browser opened on the file (which loads it), every line selected and
// added at once; the selecting is the user's part and is not timed.
void LoadAndAddEveryLine(benchmark::State& state) {
  FakePlatform platform;
  platform.PutFile(kConstants, ConstantsFile());
  WaitForm wait(platform);
  CodeLibraryState library;
  bench::SideBySide runs;
  for (auto _ : state) {
    bench::ReadThrough(platform.HostPath(kConstants));
    ApiCons api(platform, wait, library, [] { return std::string("c:\\tovik"); });
    double ms = bench::TimeMs([&] { api.Show(); });
    for (int i = 0; i < kLines; ++i) api.source().SetSelected(i, true);
    ms += bench::TimeMs([&] { api.AddSelected(); });
    if (api.chosen().items().size() != kLines) state.SkipWithError("lines not added");
    runs.Add("tovik", ms);
    runs.Add("reading the file",
             bench::TimeMs([&] { benchmark::DoNotOptimize(platform.ReadTextFile(kConstants)); }));
  }
  runs.Report(state);
  state.SetLabel("constants file of 20,000 lines loaded, then every line added (ms)");
}

// Parsing alone, for a profile of the load.
void LoadConstantsOfTheFile(benchmark::State& state) {
  FakePlatform platform;
  platform.PutFile(kConstants, ConstantsFile());
  bench::SideBySide runs;
  for (auto _ : state) {
    bench::ReadThrough(platform.HostPath(kConstants));
    runs.Add("tovik", bench::TimeMs([&] {
               ApiLines lines;
               LoadConstants(*platform.ReadTextFile(kConstants), lines);
               if (lines.lines.size() != kLines) state.SkipWithError("lines lost");
             }));
    runs.Add("reading the file",
             bench::TimeMs([&] { benchmark::DoNotOptimize(platform.ReadTextFile(kConstants)); }));
  }
  runs.Report(state);
  state.SetLabel("constants file of 20,000 lines parsed alone (ms)");
}

BENCHMARK(LoadAndAddEveryLine)->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK(LoadConstantsOfTheFile)->Unit(benchmark::kMillisecond)->Iterations(15);

}  // namespace
}  // namespace tovik
