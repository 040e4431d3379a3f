#pragma once
// The registry store: one SQLite file that holds every key and value of the six roots.
//
//   keys(id, parent, name, class, written)   parent 0 for the roots, whose ids are 1..6;
//                                            (parent, name) unique without case
//   vals(id, key, name, type, data)          (key, name) unique without case; id gives the
//                                            order in which values were first stored
//
// The file is named by NETGLASS_REGISTRY, else $XDG_DATA_HOME/netglass/registry.sqlite3 (with
// ~/.local/share when XDG_DATA_HOME is unset). It runs in WAL mode with a busy time-out, so
// several processes share it; each registry call is one transaction.
#include "core/WinTypes.h"
#include "registry/Registry.h"

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace netglass::registry {

using KeyId = std::int64_t;

// Thrown inside the layer only; each registry call turns it into its return code.
struct StoreError {
    LONG code;
};

struct KeyRow {
    std::string name;
    std::string keyClass;
    std::uint64_t written = 0;
};

struct ValueRow {
    std::string name;
    DWORD type = 0;
    std::string data;
};

struct KeyInfo {
    KeyRow key;
    DWORD subKeys = 0;
    DWORD maxSubKeyLength = 0;
    DWORD maxClassLength = 0;
    DWORD values = 0;
    DWORD maxValueNameLength = 0;
    DWORD maxValueLength = 0;
};

class Store {
public:
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // The store that the environment names now, opened once per process and path; null with
    // `error` set when the file cannot be opened or made.
    [[nodiscard]] static std::shared_ptr<Store> Current(LONG& error);

    // The file the environment names.
    static std::string CurrentPath();

    // False when this process may only read the file.
    bool Writable() const { return m_writable; }

    // Runs `body` as one transaction under the store's lock; a StoreError or any exception it
    // throws rolls the transaction back and becomes the result.
    template <class F> LONG Read(F&& body) { return Run(false, body); }
    template <class F> LONG Write(F&& body) { return Run(true, body); }

    // The operations below run inside Read or Write and throw StoreError on failure.
    bool KeyExists(KeyId id);
    std::optional<KeyId> FindChild(KeyId parent, std::string_view name);
    KeyId AddKey(KeyId parent, std::string_view name, std::string_view keyClass);
    KeyRow Key(KeyId id);
    std::optional<KeyRow> KeyAt(KeyId parent, DWORD index);
    bool HasChildren(KeyId id);
    void DeleteKey(KeyId id);
    void Touch(KeyId id);
    std::optional<ValueRow> ValueAt(KeyId key, DWORD index);
    std::optional<ValueRow> Value(KeyId key, std::string_view name);
    void SetValue(KeyId key, std::string_view name, DWORD type, std::string_view data);
    bool DeleteValue(KeyId key, std::string_view name);
    KeyInfo Info(KeyId id);

private:
    explicit Store(std::string path) : m_path(std::move(path)) {}
    LONG Open();
    sqlite3* Db();
    void Exec(const char* sql);
    template <class F> LONG Run(bool write, F& body);
    void Begin(bool write);
    void Finish(bool commit);

    std::string m_path;
    sqlite3* m_db = nullptr;
    int m_pid = 0;
    bool m_writable = false;
    std::recursive_mutex m_mutex;
};

template <class F> LONG Store::Run(bool write, F& body)
{
    std::lock_guard lock(m_mutex);
    try {
        Begin(write);
    } catch (const StoreError& e) {
        return e.code;
    }
    LONG result = ERROR_CANTREAD;
    try {
        result = body();
    } catch (const StoreError& e) {
        result = e.code;
    } catch (const std::bad_alloc&) {
        result = ERROR_OUTOFMEMORY;
    } catch (...) {
        result = write ? ERROR_CANTWRITE : ERROR_CANTREAD;
    }
    try {
        Finish(result == ERROR_SUCCESS);
    } catch (const StoreError& e) {
        if (result == ERROR_SUCCESS)
            result = e.code;
    }
    return result;
}

}  // namespace netglass::registry
