#include "core/Module.h"

namespace {
// Only its address matters: one per module.
char g_moduleIdentity;
}  // namespace

HINSTANCE AfxGetInstanceHandle() { return reinterpret_cast<HINSTANCE>(&g_moduleIdentity); }

HINSTANCE AfxGetResourceHandle() { return AfxGetInstanceHandle(); }

HINSTANCE GetModuleHandleA(LPCSTR lpModuleName) { return lpModuleName == nullptr ? AfxGetInstanceHandle() : nullptr; }
