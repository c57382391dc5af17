// The Win32 view of a form: one real top-level window per loaded form, one
// standard control per model control (each kind's mirror in its own view,
// see ControlView.h).
#pragma once

#include <memory>

#include "platform/forms/Form.h"

namespace tovik {

class Win32Platform;

std::unique_ptr<FormHost> CreateWin32FormHost(Form& form, Win32Platform& platform);

}  // namespace tovik
