// The program started on a settings file of any content: every key is read
// from hand-edited text (the billing rate through Val into a float, the
// toolbar's position, the log file and the folders), and the start must go
// through without fault and leave the toolbar on the monitor.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/fake/FakePlatform.h"
#include "shell/App.h"
#include "shell/Settings.h"
#include "tests/fuzz/FuzzCheck.h"

using namespace tovik;

namespace {

constexpr const char* kSettingsPath = "c:\\users\\tester\\AppData\\Roaming\\Tovik\\Tovik.INI";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FakePlatform platform;
  platform.PutFile(kSettingsPath, std::string(reinterpret_cast<const char*>(data), size));
  App app(platform, [] {});
  FUZZ_CHECK(app.Start());

  const SettingsValues& values = app.settings();
  FUZZ_CHECK(!std::isnan(values.billing_rate));
  FUZZ_CHECK(!values.data_directory.empty() && values.data_directory.back() == '\\');
  // Wherever the saved position was, enough of the toolbar is on a monitor.
  const Rect place = app.toolbar().place();
  FUZZ_CHECK(PlaceOnAMonitor(place, platform.MonitorWorkAreas()).left == place.left);
  FUZZ_CHECK(PlaceOnAMonitor(place, platform.MonitorWorkAreas()).top == place.top);
  return 0;
}
