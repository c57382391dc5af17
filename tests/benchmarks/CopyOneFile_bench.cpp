// The backup's one-file copy (runs of 28672-byte blocks through the platform's
// binary files) of a 1 GiB file, against cp copying the same file.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "SideBySide.h"
#include "backup/FileCopy.h"
#include "platform/fake/FakePlatform.h"

namespace tovik {
namespace {

constexpr std::uint64_t kSize = 1ull << 30;

void WriteBigFile(const std::filesystem::path& path) {
  std::ofstream out(path, std::ios::binary);
  std::string chunk(1 << 20, '\0');
  // Byte i is i * 131 % 251, so the chunk begins 0, 131, 262 % 251 = 11, and the pattern repeats
  // every 251 bytes.
  for (std::size_t i = 0; i < chunk.size(); ++i) chunk[i] = static_cast<char>(i * 131 % 251);
  // Whole chunks are written until the size is reached: 2^30 / 2^20 = 1024 writes end exactly on 1
  // GiB. A size that is no multiple of the chunk would come out rounded up.
  for (std::uint64_t done = 0; done < kSize; done += chunk.size())
    out.write(chunk.data(), chunk.size());
}

void CopyOneFileAgainstCp(benchmark::State& state) {
  FakePlatform fake;
  fake.MakeDirectory("c:\\src");
  fake.MakeDirectory("c:\\dst");
  const std::filesystem::path source = fake.HostPath("c:\\src\\big.bin");
  WriteBigFile(source);
  // cp works on host paths and gets a destination of its own, so neither side writes over the
  // other's copy. Nothing here deletes the two copies between iterations, so later runs start with
  // them in place.
  const std::string cp = "cp " + bench::Quoted(source.string()) + " " +
                         bench::Quoted(fake.HostPath("c:\\dst\\by-cp.bin").string());
  bench::SideBySide runs;
  for (auto _ : state) {
    bench::ReadThrough(source);
    runs.Add("tovik", bench::TimeMs([&] {
               if (!CopyOneFile(fake, "c:\\src\\big.bin", "c:\\dst\\big.bin").ok) {
                 state.SkipWithError("CopyOneFile failed");
               }
             }));
    const double cp_ms = bench::ShellMs(cp);
    if (cp_ms < 0) state.SkipWithError("cp failed");
    runs.Add("cp", cp_ms);
  }
  runs.Report(state);
  state.SetLabel("backup copy of a 1 GiB file (ms)");
  state.SetBytesProcessed(static_cast<std::int64_t>(kSize) * state.iterations());
}
BENCHMARK(CopyOneFileAgainstCp)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tovik
