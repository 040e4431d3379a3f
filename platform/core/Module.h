#pragma once
// The handle of the module (library or program) this code is linked into. Each module
// carries its own copy of the platform layer, so the handle identifies the calling module.
#include "core/WinTypes.h"

HINSTANCE AfxGetInstanceHandle();
// Where the module's resources are looked up: the module itself.
HINSTANCE AfxGetResourceHandle();
// The handle of a loaded module by file name; a null name gives the calling module itself.
// Other modules are not looked up by name here, so any name gives null.
HINSTANCE GetModuleHandleA(LPCSTR lpModuleName);
