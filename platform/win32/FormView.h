// The Win32 view: turns a form of the model into a real top-level window.
#pragma once

#include <memory>

#include "platform/forms/Form.h"

namespace tovik {

class Win32Platform;

std::unique_ptr<FormHost> CreateWin32FormHost(Form& form, Win32Platform& platform);

}  // namespace tovik
