#include "shell/Settings.h"

#include "platform/Text.h"
#include "shell/ConfigDialog.h"
#include "shell/MainToolbar.h"

namespace tovik {

std::string DeriveDataDirectory(const std::string& log_file_path,
                                const std::string& program_directory) {
  // Look from the second-to-last character backwards for a backslash.
  const size_t length = log_file_path.size();
  for (size_t i = 1; i < length; ++i) {
    if (log_file_path[length - 1 - i] == '\\') return log_file_path.substr(0, length - i);
  }
  return program_directory + "\\";
}

void LoadSettings(const SettingsFile& file, SettingsValues& values, MainToolbar& toolbar,
                  ConfigDialog& config) {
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
  const int left = static_cast<int>(Val(file.Read(key::kXpos, def::kXpos)));
  const int top = static_cast<int>(Val(file.Read(key::kYpos, def::kYpos)));
  toolbar.Move(left, top);
  values.on_top_text = file.Read(key::kOnTop, def::kOnTop);
  const bool on_top = values.on_top_text == "True";
  config.AlwaysOnTop().SetChecked(on_top);
  toolbar.ShowInBand(on_top);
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
  file.Write(key::kWidth, FormatNumber(toolbar.place().width, "0"));
  file.Write(key::kXpos, FormatNumber(toolbar.place().left, "0"));
  file.Write(key::kYpos, FormatNumber(toolbar.place().top, "0"));
  platform.MessageBox("Tovik's current screen position has been saved.",
                      mb::kOk | mb::kIconInformation, "Tovik");
}

}  // namespace tovik
