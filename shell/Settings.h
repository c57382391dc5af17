// The program's lasting preferences: the values read from the settings file
// at start-up, and the three operations that read and write them.
#pragma once

#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/SettingsFile.h"
#include "platform/forms/Form.h"

namespace tovik {

class ConfigDialog;
class MainToolbar;

// Keys of the "Settings" section and their defaults.
namespace settings_key {
constexpr const char* kProgrammer = "Programmer";
constexpr const char* kProgramDirectory = "Tovik Directory";
constexpr const char* kIdePath = "VB Path";
constexpr const char* kLogFile = "Log File";
constexpr const char* kBillingRate = "Billing Rate";
constexpr const char* kXpos = "Xpos";
constexpr const char* kYpos = "Ypos";
constexpr const char* kOnTop = "OnTop";
constexpr const char* kWidth = "Width";
}  // namespace settings_key

namespace settings_default {
constexpr const char* kProgrammer = "";
constexpr const char* kProgramDirectory = "C:\\Tovik";
constexpr const char* kIdePath = "C:\\VB\\VB.EXE";
constexpr const char* kLogFile = "c:\\tovik\\tovik.log";
constexpr const char* kBillingRate = "4.50";
constexpr const char* kXpos = "450";
constexpr const char* kYpos = "450";
constexpr const char* kOnTop = "True";
}  // namespace settings_default

// The shared settings values, one instance for the whole run.
struct SettingsValues {
  std::string programmer_name;    // ProgrammerName
  std::string program_directory;  // ProgramDirectory, no trailing backslash
  std::string ide_path;           // IdePath
  std::string log_file_path;      // LogFilePath
  std::string data_directory;     // DataDirectory, ends in a backslash
  float billing_rate = 0;         // BillingRate
  std::string on_top_text;        // OnTopText: "True" or "False"
};

// LogFilePath up to and including its last backslash; the last character
// itself is never looked at, so "d:\logs\" gives "d:\". Without such a
// backslash the program directory (with a backslash) is used.
std::string DeriveDataDirectory(const std::string& log_file_path,
                                const std::string& program_directory);

// A saved "Xpos" or "Ypos": the number as Val reads it, limited to the int
// range ("1e12" gives INT_MAX, "1e-400" gives 0).
int PositionFromText(const std::string& text);

// How much of the toolbar must lie on one monitor's work area for it to
// count as seen, and where it goes on the primary monitor otherwise.
constexpr int kPositionVisibleTwips = 300;
constexpr int kDefaultPositionTwips = 450;

// The place as it is when enough of it lies on one of the work areas
// (primary first); otherwise moved to the primary work area's top-left
// corner plus the default 450 twips.
Rect PlaceOnAMonitor(Rect place, const std::vector<ScreenArea>& work_areas);

// Start-up reads the settings in two steps, so that the toolbar is on screen
// before the configuration dialog is made:
// LoadToolbarSettings reads "Xpos", "Ypos" and "OnTop" (OnTopText) and places
// the toolbar on an attached monitor (before its window is made, so that the
// window is made there); start-up then shows it in or out of the topmost band;
void LoadToolbarSettings(const SettingsFile& file, SettingsValues& values, MainToolbar& toolbar);
// LoadSettings, after it, reads every other key and fills the values and the
// configuration dialog's boxes ("Always on top" from OnTopText).
void LoadSettings(const SettingsFile& file, SettingsValues& values, ConfigDialog& config);

// Writes "VB Path", "OnTop", "Billing Rate", "Log File" and "Programmer" from
// the dialog's boxes; sets LogFilePath and ProgrammerName first.
void SaveSettings(const SettingsFile& file, SettingsValues& values, const ConfigDialog& config);

// Writes the toolbar's "Width", "Xpos" and "Ypos" in twips and confirms
// when all three were written.
void SavePosition(const SettingsFile& file, Platform& platform, const MainToolbar& toolbar);

}  // namespace tovik
