// The backup's one-file copy (28672-byte blocks through the platform's binary
// files) of a 1 GiB file, against cp copying the same file. Prints both times
// and their ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "backup/FileCopy.h"
#include "platform/fake/FakePlatform.h"

namespace tovik {
namespace {

constexpr std::uint64_t kSize = 1ull << 30;

double Seconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

void WriteBigFile(const std::filesystem::path& path) {
  std::ofstream out(path, std::ios::binary);
  std::string chunk(1 << 20, '\0');
  for (std::size_t i = 0; i < chunk.size(); ++i) chunk[i] = static_cast<char>(i * 131 % 251);
  for (std::uint64_t done = 0; done < kSize; done += chunk.size())
    out.write(chunk.data(), chunk.size());
}

void BM_CopyOneFileAgainstCp(benchmark::State& state) {
  FakePlatform fake;
  fake.MakeDirectory("c:\\src");
  fake.MakeDirectory("c:\\dst");
  const std::filesystem::path source = fake.HostPath("c:\\src\\big.bin");
  WriteBigFile(source);
  double copy_seconds = 0, cp_seconds = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    const CopyOutcome outcome = CopyOneFile(fake, "c:\\src\\big.bin", "c:\\dst\\big.bin");
    copy_seconds += Seconds(std::chrono::steady_clock::now() - start);
    if (!outcome.ok) state.SkipWithError("CopyOneFile failed");

    const std::string command =
        "cp '" + source.string() + "' '" + fake.HostPath("c:\\dst\\by-cp.bin").string() + "'";
    start = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0) state.SkipWithError("cp failed");
    cp_seconds += Seconds(std::chrono::steady_clock::now() - start);
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["CopyOneFile_s"] = copy_seconds / runs;
  state.counters["cp_s"] = cp_seconds / runs;
  state.counters["ratio"] = cp_seconds > 0 ? copy_seconds / cp_seconds : 0;
  state.SetBytesProcessed(static_cast<std::int64_t>(kSize) * state.iterations());
}
BENCHMARK(BM_CopyOneFileAgainstCp)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tovik
