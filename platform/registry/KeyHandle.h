#pragma once
// Key handles: what an HKEY stands for. A predefined root stands for its root key in the store
// the environment names at the time of the call; an opened handle keeps the store, the key
// and the access it was opened with until it is closed. A root is there before its store is:
// a handle to one opened where there was no store yet has none, and finds the store the
// environment names at each call until one is there, which it keeps from then on.
#include "registry/Registry.h"
#include "registry/RegistryStore.h"

#include <memory>

namespace netglass::registry {

struct KeyHandle {
    std::shared_ptr<Store> store;  // null only for a root while there is no store
    KeyId key = 0;
    REGSAM access = 0;
    bool root = false;  // it stands for a root key
};

// The handle's state; ERROR_INVALID_HANDLE for null, closed or unknown handles, or the
// store's error for a root whose store cannot be opened (or, with Store::Opening::kExisting,
// is not there: ERROR_FILE_NOT_FOUND), with `out` then telling the root without a store.
LONG ResolveHandle(HKEY key, KeyHandle& out, Store::Opening opening);

// Registers a new handle, which stays open until CloseHandle.
HKEY AddHandle(KeyHandle state);

// Forgets a handle; false when it was not open (predefined roots are never open handles).
bool CloseHandle(HKEY key);

// The root id of a predefined root, 0 for any other handle.
KeyId PredefinedRoot(HKEY key);

}  // namespace netglass::registry
