#pragma once
// The handle of the module (library or program) this code is linked into. Each module
// carries its own copy of the platform layer, so the handle identifies the calling module.
#include "core/WinTypes.h"

HINSTANCE AfxGetInstanceHandle();
// Where the module's resources are looked up: the module itself.
HINSTANCE AfxGetResourceHandle();
