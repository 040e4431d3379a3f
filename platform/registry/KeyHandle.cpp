#include "registry/KeyHandle.h"

#include <mutex>
#include <unordered_set>

namespace netglass::registry {
namespace {

// Handles still open when the module is unloaded are closed with it.
struct HandleTable {
    std::mutex mutex;
    std::unordered_set<KeyHandle*> open;
    ~HandleTable()
    {
        for (KeyHandle* handle : open)
            delete handle;
    }
};

HandleTable& Table()
{
    static HandleTable table;
    return table;
}

}  // namespace

KeyId PredefinedRoot(HKEY key)
{
    if (key == HKEY_CLASSES_ROOT) return 1;
    if (key == HKEY_CURRENT_USER) return 2;
    if (key == HKEY_LOCAL_MACHINE) return 3;
    if (key == HKEY_USERS) return 4;
    if (key == HKEY_CURRENT_CONFIG) return 5;
    if (key == HKEY_DYN_DATA) return 6;
    return 0;
}

LONG ResolveHandle(HKEY key, KeyHandle& out)
{
    if (const KeyId root = PredefinedRoot(key); root != 0) {
        LONG error = ERROR_SUCCESS;
        auto store = Store::Current(error);
        if (!store)
            return error;
        out = KeyHandle{std::move(store), root, KEY_ALL_ACCESS, true};
        return ERROR_SUCCESS;
    }
    auto* handle = reinterpret_cast<KeyHandle*>(key);
    auto& table = Table();
    std::lock_guard lock(table.mutex);
    if (handle == nullptr || table.open.count(handle) == 0)
        return ERROR_INVALID_HANDLE;
    out = *handle;
    return ERROR_SUCCESS;
}

HKEY AddHandle(KeyHandle state)
{
    auto* handle = new KeyHandle(std::move(state));
    auto& table = Table();
    std::lock_guard lock(table.mutex);
    table.open.insert(handle);
    return reinterpret_cast<HKEY>(handle);
}

bool CloseHandle(HKEY key)
{
    auto* handle = reinterpret_cast<KeyHandle*>(key);
    auto& table = Table();
    {
        std::lock_guard lock(table.mutex);
        if (table.open.erase(handle) == 0)
            return false;
    }
    delete handle;
    return true;
}

}  // namespace netglass::registry
