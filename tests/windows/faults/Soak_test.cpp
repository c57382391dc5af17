// A short soak of the real tovik.exe: clipboard captures, pauses and resumes
// of the clock, and openings of every window the toolbar shows leave its
// handle, GDI-object and USER-object counts where a first round left them.
// The first round comes before the counts, so what is made once on first use
// (a cached brush, a font, a window created lazily and then only hidden) is
// not taken for growth; after it, an object kept per capture, pause or
// opening grows a count by 20 or more.
#include <gtest/gtest.h>

#include "tests/windows/support/TovikDriver.h"
#include "tests/windows/support/TovikWindows.h"
#include "tools/soak/Soak.h"

namespace tovik::wine {
namespace {

constexpr int kCaptures = 200;
constexpr int kPauses = 200;
constexpr int kOpenings = 20;
// Below the growth that one object kept per opening of one window gives.
constexpr long kAllowedGrowth = 8;

class ShortSoakTest : public LoggedProjectsTest {};

TEST_F(ShortSoakTest, CountsDoNotGrowAfterTheFirstRound) {
  Tovik tovik;
  ASSERT_NE(tovik.toolbar(), nullptr);
  ASSERT_TRUE(OpenThroughTheToolbar(tovik, MakeProject(L"SOAK.MAK"), Click::kAtRest));
  ASSERT_TRUE(WaitFor([&] { return IsWindowEnabled(tovik.Button(kPauseButton)) != FALSE; }));
  soak::Soak soak(tovik.process().id(), tovik.toolbar());
  ASSERT_EQ(soak.error(), "");

  ASSERT_EQ(soak.Capture(1), "");
  ASSERT_EQ(soak.PauseAndResume(1), "");
  ASSERT_EQ(soak.OpenEveryWindow(1), "");
  const soak::Counts before = soak.Measure();
  // A count that Wine does not keep would make the comparison empty.
  ASSERT_GT(before.handles, 0u);
  ASSERT_GT(before.gdi_objects, 0u);
  ASSERT_GT(before.user_objects, 0u);

  ASSERT_EQ(soak.Capture(kCaptures), "");
  ASSERT_EQ(soak.PauseAndResume(kPauses), "");
  ASSERT_EQ(soak.OpenEveryWindow(kOpenings), "");
  const soak::Counts after = soak.Measure();

  const struct {
    const char* what;
    DWORD before;
    DWORD after;
  } counts[] = {{"handles", before.handles, after.handles},
                {"GDI objects", before.gdi_objects, after.gdi_objects},
                {"USER objects", before.user_objects, after.user_objects}};
  for (const auto& count : counts) {
    EXPECT_LE(static_cast<long>(count.after) - static_cast<long>(count.before), kAllowedGrowth)
        << count.what << ": " << count.before << " after the first round, " << count.after
        << " at the end";
  }
}

}  // namespace
}  // namespace tovik::wine
