#pragma once
// Key handles: what an HKEY stands for. A predefined root stands for its root key in the store
// the environment names at the time of the call; an opened handle keeps the store, the key
// and the access it was opened with until it is closed.
#include "registry/Registry.h"
#include "registry/RegistryStore.h"

#include <memory>

namespace netglass::registry {

struct KeyHandle {
    std::shared_ptr<Store> store;
    KeyId key = 0;
    REGSAM access = 0;
    bool root = false;
};

// The handle's state; ERROR_INVALID_HANDLE for null, closed or unknown handles, or the
// store's error for a root whose store cannot be opened.
LONG ResolveHandle(HKEY key, KeyHandle& out);

// Registers a new handle, which stays open until CloseHandle.
HKEY AddHandle(KeyHandle state);

// Forgets a handle; false when it was not open (predefined roots are never open handles).
bool CloseHandle(HKEY key);

// The root id of a predefined root, 0 for any other handle.
KeyId PredefinedRoot(HKEY key);

}  // namespace netglass::registry
