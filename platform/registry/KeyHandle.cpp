#include "registry/KeyHandle.h"

#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>

namespace netglass::registry {
namespace {

// The table owns every open handle; an HKEY is the address of one. Handles still open when
// the module is unloaded go with the table.
struct HandleTable {
    std::mutex mutex;
    std::unordered_map<KeyHandle*, std::unique_ptr<KeyHandle>> open;
};

HandleTable& Table()
{
    static HandleTable table;
    return table;
}

}  // namespace

KeyId PredefinedRoot(HKEY key)
{
    if (key == HKEY_CLASSES_ROOT)
        return 1;
    if (key == HKEY_CURRENT_USER)
        return 2;
    if (key == HKEY_LOCAL_MACHINE)
        return 3;
    if (key == HKEY_USERS)
        return 4;
    if (key == HKEY_CURRENT_CONFIG)
        return 5;
    if (key == HKEY_DYN_DATA)
        return 6;
    return 0;
}

LONG ResolveHandle(HKEY key, KeyHandle& out, Store::Opening opening)
{
    auto& table = Table();
    const KeyId predefined = PredefinedRoot(key);
    if (predefined != 0) {
        out = KeyHandle{nullptr, predefined, KEY_ALL_ACCESS, true};
    } else {
        std::lock_guard lock(table.mutex);
        const auto found = table.open.find(reinterpret_cast<KeyHandle*>(key));
        if (found == table.open.end())
            return ERROR_INVALID_HANDLE;
        out = *found->second;
    }
    if (out.store != nullptr)
        return ERROR_SUCCESS;
    LONG error = ERROR_SUCCESS;
    out.store = Store::Current(error, opening);
    if (!out.store)
        return error;
    if (predefined == 0) {
        // An opened root keeps the store from the first call that found one.
        std::lock_guard lock(table.mutex);
        if (const auto found = table.open.find(reinterpret_cast<KeyHandle*>(key));
            found != table.open.end() && found->second->store == nullptr)
            found->second->store = out.store;
    }
    return ERROR_SUCCESS;
}

HKEY AddHandle(KeyHandle state)
{
    auto handle = std::make_unique<KeyHandle>(std::move(state));
    KeyHandle* address = handle.get();
    auto& table = Table();
    std::lock_guard lock(table.mutex);
    table.open.emplace(address, std::move(handle));
    return reinterpret_cast<HKEY>(address);
}

bool CloseHandle(HKEY key)
{
    // Taken out of the table under the lock, destroyed after it.
    decltype(HandleTable::open)::node_type closed;
    auto& table = Table();
    {
        std::lock_guard lock(table.mutex);
        closed = table.open.extract(reinterpret_cast<KeyHandle*>(key));
    }
    return !closed.empty();
}

}  // namespace netglass::registry
