#pragma once
// The registry store: one SQLite file that holds every key and value of the six roots.
//
//   keys(id, parent, name, class, written)   parent 0 for the roots, whose ids are 1..6;
//                                            (parent, name) unique without case, which
//                                            also walks a key's subkeys in name order
//   vals(id, key, name, type, data)          (key, name) unique without case; id gives the
//                                            order in which values were first stored, and
//                                            an index on key walks a key's values in it
//
// The file is named by NETGLASS_REGISTRY, else $XDG_DATA_HOME/netglass/registry.sqlite3 (with
// ~/.local/share when XDG_DATA_HOME is unset). It runs in WAL mode with a busy time-out, so
// several processes share it; each registry call is one transaction, and a read never waits
// for a writer. A caller that must change several keys all or none (an import, a delete of a
// tree) makes its calls inside Write: each call is then a savepoint of that one transaction.
// A caller that must read several keys as one state (an export) makes its calls inside Read:
// every call then sees the store as the first one did, whatever other processes commit
// meanwhile, so what another process writes in one transaction is seen whole or not at all.
// The file carries the store's mark in its application id: any other SQLite file is refused
// and left as it is. Only a caller that writes makes the file: where there is none, a reader is
// told so and leaves none behind. Once the log has grown past what a few thousand small calls
// write, a commit folds it into the file and cuts it back to nothing, unless another process is
// reading from it just then, in which case a later commit does.
#include "core/WinTypes.h"
#include "registry/Registry.h"

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace netglass::registry {

using KeyId = std::int64_t;

// Thrown inside the layer only; each registry call turns it into its return code. `busy` is
// set when another process held the file past SQLite's own wait, and the call may be tried
// again while the store's bounded wait lasts.
struct StoreError {
    LONG code;
    bool busy = false;
};

// What a failed SQLite call means for the registry's callers, from its (extended) result code
// and the error number of the system call beneath it (0 when there was none): held by another
// process past the wait (ERROR_SHARING_VIOLATION, marked busy), damaged (ERROR_BADDB), a full
// disk (ERROR_DISK_FULL), past the file-size limit (ERROR_FILE_TOO_LARGE, from an I/O error or
// a full disk with EFBIG beneath it: a write cut short at the limit is reported as the latter), access denied
// (ERROR_ACCESS_DENIED), out of memory; `otherwise` for any other failure. A write inside a Read
// that another process overtook is ERROR_CANTWRITE: trying again cannot make it land.
StoreError FailureOf(int result, int systemError, LONG otherwise);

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

// A statement that the store runs on keys and values, with a name for what it does.
struct StoreStatement {
    const char* name;
    const char* sql;
};

// Every statement that finds rows of keys or values. Each must find them by a seek in an index
// of the schema, never by a scan of a table or a sort, or a walk of a key's subkeys or values
// costs time with the square of their number; they are listed so that a test can hold SQLite's
// plans for them to that.
std::span<const StoreStatement> StoreStatements();

// The store's bounded wait for a file that other processes hold: each Again() sleeps a
// millisecond or two and says false once the wait, which starts when the object is made,
// is over. It lasts 30 s, or what a BusyWaitLimit of the thread that makes it sets.
class BusyWait {
public:
    BusyWait();
    [[nodiscard]] bool Again();

private:
    std::int64_t m_deadline;
    int m_tries = 0;
};

class Store {
public:
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // Whether a caller may make the store's file when there is none: only one that writes.
    enum class Opening { kExisting, kMayCreate };

    // The store that the environment names now, opened once per process and path; null with
    // `error` set when the file cannot be opened or made. With kExisting a missing file is
    // ERROR_FILE_NOT_FOUND and nothing is made.
    [[nodiscard]] static std::shared_ptr<Store> Current(LONG& error, Opening opening);

    // The file the environment names.
    static std::string CurrentPath();

    // The files of the store the environment names: the file that its path leads to through
    // any links, and the journal, log and shared-memory files that SQLite keeps beside that
    // file, whether they exist or not.
    static std::vector<std::string> CurrentFiles();

    // False when this process may only read the file.
    bool Writable() const { return m_writable; }

    // Runs `body` as one transaction under the store's lock; a StoreError or any exception it
    // throws, or a result other than ERROR_SUCCESS, rolls the transaction back and becomes the
    // result. Run inside another one (on the same thread), it is a savepoint of that one; the
    // registry calls that `body` makes on this store are such savepoints, while calls from
    // other threads wait for the lock, since they would share the one connection. A change
    // inside a Read lands only when no other process has committed since the Read first read;
    // otherwise it fails with ERROR_CANTWRITE.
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
    // The number of keys on the path from a root down to `id` (a root itself is 0).
    DWORD Depth(KeyId id);

private:
    explicit Store(std::string path) : m_path(std::move(path)) {}
    LONG Open(Opening opening);
    void Prepare();
    // Where the last enumeration of one key's subkeys or values stopped.
    struct Cursor {
        KeyId owner = 0;
        DWORD index = 0;
        std::int64_t version = -1;
        std::string after;
        std::int64_t afterId = 0;
    };
    std::int64_t Version();
    static bool Follows(const Cursor& cursor, KeyId owner, DWORD index, std::int64_t version);
    static int OnBusy(void* self, int count);
    static int OnCommit(void* self, sqlite3* db, const char* name, int frames);
    std::int64_t QueryInt(const char* sql);
    std::string Text(const char* sql);
    sqlite3* Db();
    void Exec(const std::string& sql);
    template <class F> LONG Run(bool write, F& body);
    template <class F> LONG RunOnce(bool write, F& body, bool& busy);
    void Begin(bool write);
    void Finish(bool commit);

    std::string m_path;
    sqlite3* m_db = nullptr;
    int m_depth = 0;  // transactions open on this thread: the outer one and its savepoints
    int m_pid = 0;
    bool m_writable = false;
    bool m_waitless = false;  // while a commit folds the log in: other processes are not waited for
    BusyWait m_busyWait;
    Cursor m_keyCursor;
    Cursor m_valueCursor;
    std::recursive_mutex m_mutex;
};

template <class F> LONG Store::Run(bool write, F& body)
{
    std::lock_guard lock(m_mutex);
    // Inside another transaction: one try, since the outer one already holds the file.
    if (m_depth > 0) {
        bool busy = false;
        return RunOnce(write, body, busy);
    }
    BusyWait wait;
    while (true) {
        bool busy = false;
        const LONG result = RunOnce(write, body, busy);
        if (!busy || !wait.Again())
            return result;
    }
}

// One try of a transaction; `busy` tells that it failed only because the file was held.
template <class F> LONG Store::RunOnce(bool write, F& body, bool& busy)
{
    try {
        Begin(write);
    } catch (const StoreError& e) {
        busy = e.busy;
        return e.code;
    }
    LONG result = ERROR_CANTREAD;
    try {
        result = body();
    } catch (const StoreError& e) {
        result = e.code;
        busy = e.busy;
    } catch (const std::bad_alloc&) {
        result = ERROR_OUTOFMEMORY;
    } catch (...) {
        result = write ? ERROR_CANTWRITE : ERROR_CANTREAD;
    }
    try {
        Finish(result == ERROR_SUCCESS);
    } catch (const StoreError& e) {
        if (result == ERROR_SUCCESS) {
            result = e.code;
            busy = e.busy;
        }
    }
    return result;
}

}  // namespace netglass::registry
