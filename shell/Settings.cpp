/*
 * Moves the program's preferences between the settings file, the shared SettingsValues and the
 * toolbar and configuration dialog. Saved text is made usable on the way: positions are limited to
 * int, an unseen toolbar is brought back, and the data directory is derived from the log path.
 * LoadToolbarSettings must run before LoadSettings on the same values, because the second sets its
 * check box from the on_top_text that the first one read.
 */
#include "shell/Settings.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "platform/Text.h"
#include "shell/ConfigDialog.h"
#include "shell/MainToolbar.h"

namespace tovik {

std::string DeriveDataDirectory(const std::string& log_file_path,
                                const std::string& program_directory) {
  // Look from the second-to-last character backwards for a backslash.
  const size_t length = log_file_path.size();
  // The result keeps the backslash found: in "c:\tovik\tovik.log", 18 characters, the last one is
  // at index 8, reached at i = 9, and substr(0, 9) gives "c:\tovik\". An empty or one-character
  // path skips the loop.
  for (size_t i = 1; i < length; ++i) {
    if (log_file_path[length - 1 - i] == '\\') return log_file_path.substr(0, length - i);
  }
  return program_directory + "\\";
}

int PositionFromText(const std::string& text) {
  // Val reads "1e12" or "1e-400" as well; a value outside int cannot be converted.
  const double value = Val(text);
  // NaN compares false with both limits, so without this test it would reach the cast, which is
  // undefined for it.
  if (std::isnan(value)) return 0;
  if (value <= INT_MIN) return INT_MIN;
  if (value >= INT_MAX) return INT_MAX;
  return static_cast<int>(value);
}

Rect PlaceOnAMonitor(Rect place, const std::vector<ScreenArea>& work_areas) {
  if (work_areas.empty()) return place;
  // Seen: at least this much of the window (or all of a smaller one) lies on one monitor.
  const long long need_width = std::min(place.width, kPositionVisibleTwips);
  const long long need_height = std::min(place.height, kPositionVisibleTwips);
  for (const ScreenArea& area : work_areas) {
    const long long left = std::max<long long>(place.left, area.left);
    const long long top = std::max<long long>(place.top, area.top);
    // Widened before adding, since a saved position limited to INT_MAX plus the width would
    // overflow int.
    const long long right = std::min<long long>(static_cast<long long>(place.left) + place.width,
                                                static_cast<long long>(area.left) + area.width);
    const long long bottom = std::min<long long>(static_cast<long long>(place.top) + place.height,
                                                 static_cast<long long>(area.top) + area.height);
    // Both overlaps must be met on the same monitor. On an area from 0 to 15000, a toolbar 3000
    // wide at left 14800 overlaps by 200, less than 300, and is moved. A window wholly outside
    // gives a negative overlap.
    if (right - left >= need_width && bottom - top >= need_height) return place;
  }
  const ScreenArea& primary = work_areas.front();
  place.left = primary.left + kDefaultPositionTwips;
  place.top = primary.top + kDefaultPositionTwips;
  return place;
}

void LoadToolbarSettings(const SettingsFile& file, SettingsValues& values, MainToolbar& toolbar) {
  namespace key = settings_key;
  namespace def = settings_default;
  // Starts from the current place because the monitor check needs the width and height, which are
  // not read from the file here.
  Rect place = toolbar.place();
  place.left = PositionFromText(file.Read(key::kXpos, def::kXpos));
  place.top = PositionFromText(file.Read(key::kYpos, def::kYpos));
  // A position saved on a monitor that is gone would leave the toolbar unseen.
  place = PlaceOnAMonitor(place, toolbar.platform().MonitorWorkAreas());
  toolbar.Move(place.left, place.top);
  values.on_top_text = file.Read(key::kOnTop, def::kOnTop);
}

void LoadSettings(const SettingsFile& file, SettingsValues& values, ConfigDialog& config) {
  namespace key = settings_key;
  namespace def = settings_default;
  values.programmer_name = file.Read(key::kProgrammer, def::kProgrammer);
  values.program_directory = file.Read(key::kProgramDirectory, def::kProgramDirectory);
  values.ide_path = file.Read(key::kIdePath, def::kIdePath);
  config.Load();
  config.PathBox().SetText(values.ide_path);
  values.log_file_path = file.Read(key::kLogFile, def::kLogFile);
  config.LogBox().SetText(values.log_file_path);
  values.data_directory = DeriveDataDirectory(values.log_file_path, values.program_directory);
  const std::string rate = file.Read(key::kBillingRate, def::kBillingRate);
  config.RateBox().SetText(rate);
  values.billing_rate = static_cast<float>(Val(rate));
  // The comparison is exact, so "true" or "1" leaves the box unticked.
  config.AlwaysOnTop().SetChecked(values.on_top_text == "True");
}

void SaveSettings(const SettingsFile& file, SettingsValues& values, const ConfigDialog& config) {
  namespace key = settings_key;
  file.Write(key::kIdePath, config.PathBox().text());
  file.Write(key::kOnTop, values.on_top_text);
  file.Write(key::kBillingRate, config.RateBox().text());
  values.log_file_path = config.LogBox().text();
  file.Write(key::kLogFile, values.log_file_path);
  values.programmer_name = config.ProgrammerBox().text();
  file.Write(key::kProgrammer, values.programmer_name);
}

void SavePosition(const SettingsFile& file, Platform& platform, const MainToolbar& toolbar) {
  namespace key = settings_key;
  // Each failed write has shown its own "Error updating INI file!"; the
  // confirmation is shown only when every key was written.
  bool saved = file.Write(key::kWidth, FormatNumber(toolbar.place().width, "0"));
  // Write stands left of && so that it still runs after an earlier failure; the other way round,
  // the remaining keys would be skipped.
  saved = file.Write(key::kXpos, FormatNumber(toolbar.place().left, "0")) && saved;
  saved = file.Write(key::kYpos, FormatNumber(toolbar.place().top, "0")) && saved;
  if (!saved) return;
  platform.MessageBox("Tovik's current screen position has been saved.",
                      mb::kOk | mb::kIconInformation, "Tovik");
}

}  // namespace tovik
