// The program's lasting preferences: the values read from the settings file
// at start-up, and the three operations that read and write them.
#pragma once

#include <string>

#include "platform/Platform.h"
#include "platform/SettingsFile.h"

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

// Reads every key, fills the values and the configuration dialog's boxes,
// places the toolbar and shows it in or out of the topmost band.
void LoadSettings(const SettingsFile& file, SettingsValues& values, MainToolbar& toolbar,
                  ConfigDialog& config);

// Writes "VB Path", "OnTop", "Billing Rate", "Log File" and "Programmer" from
// the dialog's boxes; sets LogFilePath and ProgrammerName first.
void SaveSettings(const SettingsFile& file, SettingsValues& values, const ConfigDialog& config);

// Writes the toolbar's "Width", "Xpos" and "Ypos" in twips and confirms.
void SavePosition(const SettingsFile& file, Platform& platform, const MainToolbar& toolbar);

}  // namespace tovik
