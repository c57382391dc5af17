// "Remark Header Tool": puts a comment block naming the programmer, the date
// and time and a free comment on the clipboard.
#pragma once

#include "generators/GeneratorForm.h"
#include "platform/SettingsFile.h"

namespace tovik {

class RemHeader : public GeneratorForm {
 public:
  RemHeader(Platform& platform, const SettingsFile& settings);

 protected:
  void OnLoad() override;

 private:
  void CopyClick();
  Control& Named(const std::string& name) const { return *Find(name); }

  const SettingsFile& settings_;
};

}  // namespace tovik
