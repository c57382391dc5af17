// A short soak of the real tovik.exe: clipboard captures, pauses and resumes
// of the clock, and openings of every window the toolbar shows and of those
// shown from them (the report viewer, the code list, ...) leave its
// handle, GDI-object and window counts where a first round left them (Wine
// answers 0 to GetProcessHandleCount and GetGuiResources; the soak counts
// where the system keeps them, see tools/soak/Soak.h).
// The first round comes before the counts, so what is made once on first use
// (a cached brush, a font, a window created lazily and then only hidden) is
// not taken for growth; after it, an object kept per capture, pause or
// opening grows a count by 20 or more.
#include "tools/soak/Soak.h"

#include <gtest/gtest.h>

#include "tests/windows/support/StandIn.h"
#include "tests/windows/support/TovikDriver.h"
#include "tests/windows/support/TovikWindows.h"

namespace tovik::wine {
namespace {

constexpr int kCaptures = 200;
constexpr int kPauses = 200;
constexpr int kOpenings = 20;
// Below the growth that one object kept per opening of one window gives.
constexpr long kAllowedGrowth = 8;

// Each window shown from another one is opened this often by itself. Wine's
// message box keeps a few GDI objects now and then (3 at a time, up to 14 seen
// in 20 openings, 7 in 150), so this allowance is wider; one object kept per
// opening (30) still exceeds it.
constexpr int kNestedOpenings = 30;
constexpr long kAllowedNestedGrowth = 16;

class ShortSoakTest : public LoggedProjectsTest {
 protected:
  // The code library beside the log and the API files in the program's folder,
  // for the windows shown from other windows.
  void SetUp() override {
    const std::wstring program = NewTempFolder(L"soak-program");
    StartLogAndProjects({{"Tovik Directory", Narrow(program)}});
    const std::wstring log_folder = log_path_.substr(0, log_path_.rfind(L'\\'));
    ASSERT_TRUE(soak::WriteNestedWindowFiles(log_folder, program));
  }
};

TEST_F(ShortSoakTest, CountsDoNotGrowAfterTheFirstRound) {
  StandIn ide;  // the design environment the project opens in
  ASSERT_NE(ide.window(), nullptr);
  Tovik tovik;
  ASSERT_NE(tovik.toolbar(), nullptr);
  ASSERT_TRUE(OpenThroughTheToolbar(tovik, MakeProject(L"SOAK.MAK"), Click::kAtRest));
  ASSERT_TRUE(WaitFor([&] { return IsWindowEnabled(tovik.Button(kPauseButton)) != FALSE; }));
  soak::Soak soak(tovik.process().id(), tovik.toolbar(), ide.window());
  ASSERT_EQ(soak.error(), "");

  ASSERT_EQ(soak.Capture(1), "");
  ASSERT_EQ(soak.PauseAndResume(1), "");
  ASSERT_EQ(soak.OpenEveryWindow(1), "");
  ASSERT_EQ(soak.OpenNestedWindows(1), "");
  const soak::Counts before = soak.Measure();
  // A count that could not be taken would make the comparison empty.
  ASSERT_GT(before.handles, 0);
  ASSERT_GT(before.gdi_objects, 0);
  ASSERT_GT(before.windows, 0);

  ASSERT_EQ(soak.Capture(kCaptures), "");
  ASSERT_EQ(soak.PauseAndResume(kPauses), "");
  ASSERT_EQ(soak.OpenEveryWindow(kOpenings), "");
  const soak::Counts after = soak.Measure();

  const struct {
    const char* what;
    long before;
    long after;
  } counts[] = {{"handles", before.handles, after.handles},
                {"GDI objects", before.gdi_objects, after.gdi_objects},
                {"windows", before.windows, after.windows}};
  for (const auto& count : counts) {
    EXPECT_LE(count.after - count.before, kAllowedGrowth)
        << count.what << ": " << count.before << " after the first round, " << count.after
        << " at the end";
  }

  // Each window shown from another one by itself, so that a count that grows
  // names the window.
  for (const soak::NestedWindow& nested : soak::NestedWindows()) {
    const soak::Counts first = soak.Measure();
    ASSERT_EQ(soak.OpenNestedWindow(nested, kNestedOpenings), "");
    const soak::Counts last = soak.Measure();
    for (const auto& count : {std::pair{"handles", last.handles - first.handles},
                              std::pair{"GDI objects", last.gdi_objects - first.gdi_objects},
                              std::pair{"windows", last.windows - first.windows}}) {
      EXPECT_LE(count.second, kAllowedNestedGrowth)
          << nested.what << ": " << count.first << " grew by " << count.second << " in "
          << kNestedOpenings << " openings";
    }
  }
}

}  // namespace
}  // namespace tovik::wine
