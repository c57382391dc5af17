// The clipboard history's own cost, on the fake platform: one capture with 1,000 and
// 10,000 entries in the history against one capture at 10 entries, and the heap that
// 10,000 texts of 24 KB take against the texts' size.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <memory>
#include <string>

#include "SideBySide.h"
#include "cliphistory/ClipHistory.h"
#include "platform/fake/FakePlatform.h"

namespace tovik {
namespace {

class Toolbar final : public Form {
 public:
  explicit Toolbar(Platform& platform)
      : Form(platform, "MainToolbar"),
        clip_box(Add("SSCombo1", ControlKind::kComboBox, {0, 408, 3720, 288})) {}
  Control& clip_box;
};

// A history as the toolbar holds it, filled with `entries` short texts.
struct History {
  FakePlatform platform;
  Toolbar toolbar{platform};
  ClipHistory history{platform, toolbar.clip_box};
  int serial = 0;

  explicit History(int entries) {
    for (int i = 0; i < entries; ++i) Capture();
  }
  void Capture(std::string text = "") {
    if (text.empty()) text = "capture " + std::to_string(++serial) + "\r\nsecond line";
    platform.SetClipboardByUser(std::move(text));
    history.CaptureClipboard();
  }
};

void CaptureWithEntries(benchmark::State& state) {
  // Both histories live through the whole loop: making and removing a fake platform
  // between runs would slow whichever capture comes next.
  History large(static_cast<int>(state.range(0)) - 1);
  History small(9);
  bench::SideBySide runs;
  for (auto _ : state) {
    runs.Add("tovik", bench::TimeMs([&] { large.Capture(); }));
    runs.Add("one capture at 10-30 entries", bench::TimeMs([&] { small.Capture(); }));
  }
  if (large.history.ClipCount() != state.range(0) - 1 + static_cast<int>(state.iterations())) {
    state.SkipWithError("captures were lost");
  }
  runs.Report(state);
  state.SetLabel("model: clipboard capture, " + bench::Thousands(state.range(0)) + " entries (ms)");
}

void MemoryOfLargeTexts(benchmark::State& state) {
  constexpr int kTexts = 10000;
  constexpr std::size_t kChars = 24576;
  bench::SideBySide runs;
  for (auto _ : state) {
    auto history = std::make_unique<History>(1);
    const std::size_t before = mallinfo2().uordblks;
    for (int i = 0; i < kTexts; ++i) {
      std::string text = "large " + std::to_string(i) + "\r\n";
      text.resize(kChars, 'x');
      history->Capture(std::move(text));
    }
    const std::size_t grown = mallinfo2().uordblks - before;
    if (history->history.ClipCount() != kTexts + 1) state.SkipWithError("texts were lost");
    runs.Add("tovik", static_cast<double>(grown) / 1e6);
    runs.Add("the payload's size", static_cast<double>(kTexts) * kChars / 1e6);
  }
  runs.Report(state);
  state.SetLabel("model: heap of 10,000 texts of 24 KB (MB)");
}

BENCHMARK(CaptureWithEntries)->Arg(1000)->Arg(10000)->Iterations(21);
BENCHMARK(MemoryOfLargeTexts)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tovik
