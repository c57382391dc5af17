// Cost of reading a constants file of 20,000 lines into the API browser's
// lines, and of adding every one of them to the chosen list, against simply
// reading the file.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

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

double Seconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

double ReadSeconds(FakePlatform& platform) {
  constexpr int kRepeats = 20;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kRepeats; ++i) benchmark::DoNotOptimize(platform.ReadTextFile(kConstants));
  return Seconds(std::chrono::steady_clock::now() - start) / kRepeats;
}

class WaitForm final : public Form {
 public:
  explicit WaitForm(Platform& platform) : Form(platform, "WaitWindow") {}
};

void LoadConstantsOfTheFile(benchmark::State& state) {
  FakePlatform platform;
  platform.PutFile(kConstants, ConstantsFile());
  const double read = ReadSeconds(platform);
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    ApiLines lines;
    LoadConstants(*platform.ReadTextFile(kConstants), lines);
    if (lines.lines.size() != kLines) state.SkipWithError("lines lost");
  }
  const double each =
      Seconds(std::chrono::steady_clock::now() - start) / static_cast<double>(state.iterations());
  state.counters["read_ms"] = read * 1e3;
  state.counters["load_ms"] = each * 1e3;
  state.counters["ratio"] = each / read;
}

// The browser opened on the file, every line selected and added at once.
void AddEveryLine(benchmark::State& state) {
  FakePlatform platform;
  platform.PutFile(kConstants, ConstantsFile());
  const double read = ReadSeconds(platform);
  WaitForm wait(platform);
  CodeLibraryState library;
  double adding = 0;
  for (auto _ : state) {
    ApiCons api(platform, wait, library, [] { return std::string("c:\\tovik"); });
    api.Show();
    for (int i = 0; i < kLines; ++i) api.source().SetSelected(i, true);
    const auto start = std::chrono::steady_clock::now();
    api.AddSelected();
    adding += Seconds(std::chrono::steady_clock::now() - start);
    if (api.chosen().items().size() != kLines) state.SkipWithError("lines not added");
  }
  const double each = adding / static_cast<double>(state.iterations());
  state.counters["read_ms"] = read * 1e3;
  state.counters["add_all_ms"] = each * 1e3;
  state.counters["ratio"] = each / read;
}

BENCHMARK(LoadConstantsOfTheFile)->Unit(benchmark::kMillisecond);
BENCHMARK(AddEveryLine)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace tovik
