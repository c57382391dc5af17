// The Win32 view of forms: see FormHost.h.
#pragma once

#include "platform/win32/FormHost.h"
