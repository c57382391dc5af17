// Timing helpers of the benchmarks: every measure is taken with its floor or
// peer in the same loop, one run of each after the other, and reported as the
// medians of those runs. The counters a benchmark sets are read by
// tools/bench.sh: "tovik" is Tovik's median, and every "vs <label>" is the
// median of one floor or peer, printed as a row with the ratio to it; the
// benchmark's label names the measure and its unit.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tovik::bench {

// Reads a host file through and drops its bytes, untimed, before each pair of
// runs: the system may page out a file's cached pages while it lies unused
// (this machine's kernel does, seconds after), and the side that read first
// would otherwise pay for bringing them back while the other found them cached.
inline void ReadThrough(const std::filesystem::path& path) {
  if (std::FILE* file = std::fopen(path.string().c_str(), "rb")) {
    static char buffer[1 << 20];
    while (std::fread(buffer, 1, sizeof buffer, file) == sizeof buffer) {
    }
    std::fclose(file);
  }
}

inline double Ms(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

inline double TimeMs(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return Ms(std::chrono::steady_clock::now() - start);
}

inline double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t mid = values.size() / 2;
  return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// 1000000 as "1,000,000".
inline std::string Thousands(long long n) {
  std::string digits = std::to_string(n), text;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
    text += digits[i];
  }
  return text;
}

// A shell command's time, or a negative one when it failed.
inline double ShellMs(const std::string& command) {
  double ms = 0;
  int status = 0;
  ms = TimeMs([&] { status = std::system(command.c_str()); });
  return status == 0 ? ms : -1;
}

inline std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Collects each side's run times over the benchmark's iterations.
class SideBySide {
 public:
  void Add(const std::string& side, double ms) { runs_[side].push_back(ms); }
  // Sets the counters tools/bench.sh reads; "tovik" is Tovik's side.
  void Report(benchmark::State& state) const {
    for (const auto& [side, times] : runs_) {
      state.counters[side == "tovik" ? side : "vs " + side] = Median(times);
    }
  }

 private:
  std::map<std::string, std::vector<double>> runs_;
};

}  // namespace tovik::bench
