#include "registry/RegistryStore.h"

#include "core/FileTime.h"
#include "core/FollowedPath.h"
#include "registry/Registry.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <thread>
#include <utility>

namespace netglass::registry {
namespace {

constexpr std::chrono::milliseconds kBusyTimeout{30000};

// The wait of this thread's calls: the store's own, unless a BusyWaitLimit sets another.
thread_local std::chrono::milliseconds t_busyTimeout = kBusyTimeout;

// The application id that marks a file as a registry store ("NGRK").
constexpr std::int64_t kStoreMark = 0x4E47524B;

// A log of this many pages (SQLite's own point for folding it into the file) is folded in and
// cut back after the commit that reached it.
constexpr int kLogPagesToFold = 1000;

// Set when a write or a truncation of a store's file on this thread failed where it would have
// taken the file past the process's file-size limit; cleared when a transaction begins. SQLite
// keeps no reason of its own that tells it: the error number it reports for a failed write is
// read only after the rollback that followed, and a write cut short at the limit is reported as
// a full disk without one.
thread_local bool t_pastSizeLimit = false;

// The failure of the last call on `db` that returned `rc`.
StoreError Failure(sqlite3* db, int rc, LONG otherwise = ERROR_CANTWRITE)
{
    const int result = db != nullptr ? sqlite3_extended_errcode(db) : rc;
    const int primary = result & 0xFF;
    if (t_pastSizeLimit && (primary == SQLITE_IOERR || primary == SQLITE_FULL))
        return FailureOf(result, EFBIG, otherwise);
    return FailureOf(result, db != nullptr ? sqlite3_system_errno(db) : 0, otherwise);
}

// The store's files are opened through the system's own VFS with their writes watched: a file
// of this VFS is the system's file, placed right after it.
struct WatchedFile {
    sqlite3_file base;
    sqlite3_file* real;
};

sqlite3_vfs* g_systemVfs = nullptr;

sqlite3_file* Real(sqlite3_file* file) { return reinterpret_cast<WatchedFile*>(file)->real; }

// Whether a file that ends at `end` would be larger than the process may write.
bool PastSizeLimit(sqlite3_int64 end)
{
    rlimit limit{};
    return ::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && end > 0 &&
           static_cast<rlim_t>(end) > limit.rlim_cur;
}

int WatchedWrite(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset)
{
    const int rc = Real(file)->pMethods->xWrite(Real(file), data, amount, offset);
    if (rc != SQLITE_OK && PastSizeLimit(offset + amount))
        t_pastSizeLimit = true;
    return rc;
}

int WatchedTruncate(sqlite3_file* file, sqlite3_int64 size)
{
    const int rc = Real(file)->pMethods->xTruncate(Real(file), size);
    if (rc != SQLITE_OK && PastSizeLimit(size))
        t_pastSizeLimit = true;
    return rc;
}

// The other methods are the system file's own.
int WatchedClose(sqlite3_file* file) { return Real(file)->pMethods->xClose(Real(file)); }
int WatchedRead(sqlite3_file* file, void* data, int amount, sqlite3_int64 offset)
{
    return Real(file)->pMethods->xRead(Real(file), data, amount, offset);
}
int WatchedSync(sqlite3_file* file, int flags) { return Real(file)->pMethods->xSync(Real(file), flags); }
int WatchedFileSize(sqlite3_file* file, sqlite3_int64* size)
{
    return Real(file)->pMethods->xFileSize(Real(file), size);
}
int WatchedLock(sqlite3_file* file, int lock) { return Real(file)->pMethods->xLock(Real(file), lock); }
int WatchedUnlock(sqlite3_file* file, int lock) { return Real(file)->pMethods->xUnlock(Real(file), lock); }
int WatchedCheckReservedLock(sqlite3_file* file, int* out)
{
    return Real(file)->pMethods->xCheckReservedLock(Real(file), out);
}
int WatchedFileControl(sqlite3_file* file, int op, void* arg)
{
    return Real(file)->pMethods->xFileControl(Real(file), op, arg);
}
int WatchedSectorSize(sqlite3_file* file) { return Real(file)->pMethods->xSectorSize(Real(file)); }
int WatchedDeviceCharacteristics(sqlite3_file* file)
{
    return Real(file)->pMethods->xDeviceCharacteristics(Real(file));
}
int WatchedShmMap(sqlite3_file* file, int page, int pageSize, int extend, void volatile** out)
{
    return Real(file)->pMethods->xShmMap(Real(file), page, pageSize, extend, out);
}
int WatchedShmLock(sqlite3_file* file, int offset, int n, int flags)
{
    return Real(file)->pMethods->xShmLock(Real(file), offset, n, flags);
}
void WatchedShmBarrier(sqlite3_file* file) { Real(file)->pMethods->xShmBarrier(Real(file)); }
int WatchedShmUnmap(sqlite3_file* file, int deleteFlag)
{
    return Real(file)->pMethods->xShmUnmap(Real(file), deleteFlag);
}
int WatchedFetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** out)
{
    return Real(file)->pMethods->xFetch(Real(file), offset, amount, out);
}
int WatchedUnfetch(sqlite3_file* file, sqlite3_int64 offset, void* page)
{
    return Real(file)->pMethods->xUnfetch(Real(file), offset, page);
}

// One table for each version of the methods a system file may have, so that SQLite calls no
// method of ours whose system method is missing.
constexpr sqlite3_io_methods WatchedMethods(int version)
{
    return sqlite3_io_methods{version,
                              WatchedClose,
                              WatchedRead,
                              WatchedWrite,
                              WatchedTruncate,
                              WatchedSync,
                              WatchedFileSize,
                              WatchedLock,
                              WatchedUnlock,
                              WatchedCheckReservedLock,
                              WatchedFileControl,
                              WatchedSectorSize,
                              WatchedDeviceCharacteristics,
                              WatchedShmMap,
                              WatchedShmLock,
                              WatchedShmBarrier,
                              WatchedShmUnmap,
                              WatchedFetch,
                              WatchedUnfetch};
}
const sqlite3_io_methods kWatchedMethods[] = {WatchedMethods(1), WatchedMethods(2), WatchedMethods(3)};

int WatchedOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
{
    auto* watched = reinterpret_cast<WatchedFile*>(file);
    watched->real = reinterpret_cast<sqlite3_file*>(watched + 1);
    watched->real->pMethods = nullptr;
    const int rc = g_systemVfs->xOpen(g_systemVfs, name, watched->real, flags, outFlags);
    const sqlite3_io_methods* methods = watched->real->pMethods;
    watched->base.pMethods = methods == nullptr ? nullptr : &kWatchedMethods[std::clamp(methods->iVersion, 1, 3) - 1];
    return rc;
}

// The watched VFS of this copy of the store. A program can hold two copies (one linked in,
// one in a library it loads, as a test of the setup library does) and unload the library before
// it ends: each copy registers its VFS under a name of its own, so that no file of one copy is
// served by the other's methods, and takes it back as the copy is unloaded, so that SQLite's
// list never names a VFS that is gone. The VFS itself outlives the registration: connections
// that this copy still closes after it (its stores, at exit) keep using it.
sqlite3_vfs g_watchedVfs{};
char g_watchedVfsName[48] = {};

struct WatchedVfsRegistration {
    WatchedVfsRegistration()
    {
        g_systemVfs = sqlite3_vfs_find(nullptr);
        g_watchedVfs = *g_systemVfs;
        g_watchedVfs.szOsFile = static_cast<int>(sizeof(WatchedFile)) + g_systemVfs->szOsFile;
        std::snprintf(g_watchedVfsName, sizeof g_watchedVfsName, "netglass-watched-%p",
                      static_cast<void*>(&g_watchedVfs));
        g_watchedVfs.zName = g_watchedVfsName;
        g_watchedVfs.pNext = nullptr;
        g_watchedVfs.xOpen = WatchedOpen;
        registered = sqlite3_vfs_register(&g_watchedVfs, 0) == SQLITE_OK;
    }
    ~WatchedVfsRegistration()
    {
        if (registered)
            sqlite3_vfs_unregister(&g_watchedVfs);
    }
    WatchedVfsRegistration(const WatchedVfsRegistration&) = delete;
    WatchedVfsRegistration& operator=(const WatchedVfsRegistration&) = delete;
    bool registered = false;
};

// The name of the VFS that the store opens its files with, registered on first use; null (the
// system's VFS) when it could not be registered.
const char* WatchedVfs()
{
    static const WatchedVfsRegistration registration;
    return registration.registered ? g_watchedVfsName : nullptr;
}

constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS keys(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  parent INTEGER NOT NULL,
  name TEXT NOT NULL,
  class TEXT NOT NULL DEFAULT '',
  written INTEGER NOT NULL DEFAULT 0);
CREATE UNIQUE INDEX IF NOT EXISTS keys_by_name ON keys(parent, name COLLATE NOCASE);
CREATE TABLE IF NOT EXISTS vals(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  key INTEGER NOT NULL,
  name TEXT NOT NULL,
  type INTEGER NOT NULL,
  data BLOB NOT NULL);
CREATE UNIQUE INDEX IF NOT EXISTS vals_by_name ON vals(key, name COLLATE NOCASE);
CREATE INDEX IF NOT EXISTS vals_in_order ON vals(key);
INSERT OR IGNORE INTO keys(id, parent, name) VALUES
  (1, 0, 'HKEY_CLASSES_ROOT'), (2, 0, 'HKEY_CURRENT_USER'), (3, 0, 'HKEY_LOCAL_MACHINE'),
  (4, 0, 'HKEY_USERS'), (5, 0, 'HKEY_CURRENT_CONFIG'), (6, 0, 'HKEY_DYN_DATA');
)sql";

// True once the schema has the one index that stores made by earlier versions lack; the
// others are as old as the store.
constexpr const char* kHasIndexes =
    "SELECT count(*) = 1 FROM sqlite_master WHERE type = 'index' AND name = 'vals_in_order'";

// The statements on keys and values. Each finds its rows by a seek in an index (vals_in_order
// keeps a key's values in the order of their ids, which are rowids) and never sorts, so that a
// step of a walk costs the same however many rows the store and the key hold.
constexpr const char* kKeyExists = "SELECT 1 FROM keys WHERE id = ?1";
constexpr const char* kKeyById = "SELECT name, class, written FROM keys WHERE id = ?1";
constexpr const char* kParentOf = "SELECT parent FROM keys WHERE id = ?1";
constexpr const char* kChildByName = "SELECT id FROM keys WHERE parent = ?1 AND name = ?2 COLLATE NOCASE";
constexpr const char* kFirstChild = "SELECT 1 FROM keys WHERE parent = ?1 LIMIT 1";
constexpr const char* kChildAfter =
    "SELECT name, class, written FROM keys WHERE parent = ?1 AND name > ?2 COLLATE NOCASE "
    "ORDER BY name COLLATE NOCASE LIMIT 1";
constexpr const char* kChildAt = "SELECT name, class, written FROM keys WHERE parent = ?1 "
                                 "ORDER BY name COLLATE NOCASE LIMIT 1 OFFSET ?2";
constexpr const char* kChildCounts = "SELECT count(*), coalesce(max(length(CAST(name AS BLOB))), 0), "
                                     "coalesce(max(length(CAST(class AS BLOB))), 0) FROM keys WHERE parent = ?1";
constexpr const char* kTouchKey = "UPDATE keys SET written = ?2 WHERE id = ?1";
constexpr const char* kDeleteKeyRow = "DELETE FROM keys WHERE id = ?1";
constexpr const char* kKeyDepth = "WITH RECURSIVE up(id, depth) AS (SELECT parent, 0 FROM keys WHERE id = ?1 "
                                  "UNION ALL SELECT keys.parent, up.depth + 1 FROM keys JOIN up ON keys.id = up.id) "
                                  "SELECT max(depth) FROM up";
constexpr const char* kValueAfter =
    "SELECT name, type, data, id FROM vals WHERE key = ?1 AND id > ?2 ORDER BY id LIMIT 1";
constexpr const char* kValueAt = "SELECT name, type, data, id FROM vals WHERE key = ?1 ORDER BY id LIMIT 1 OFFSET ?2";
constexpr const char* kValueByName = "SELECT name, type, data FROM vals WHERE key = ?1 AND name = ?2 COLLATE NOCASE";
constexpr const char* kValueCounts = "SELECT count(*), coalesce(max(length(CAST(name AS BLOB))), 0), "
                                     "coalesce(max(length(data)), 0) FROM vals WHERE key = ?1";
constexpr const char* kUpdateValue = "UPDATE vals SET type = ?3, data = ?4 WHERE key = ?1 AND name = ?2 COLLATE NOCASE";
constexpr const char* kDeleteValue = "DELETE FROM vals WHERE key = ?1 AND name = ?2 COLLATE NOCASE";
constexpr const char* kDeleteValues = "DELETE FROM vals WHERE key = ?1";

constexpr StoreStatement kStatements[] = {
    {"key exists", kKeyExists},        {"key by id", kKeyById},          {"parent of a key", kParentOf},
    {"subkey by name", kChildByName},  {"has a subkey", kFirstChild},    {"next subkey", kChildAfter},
    {"subkey at an index", kChildAt},  {"subkey counts", kChildCounts},  {"touch a key", kTouchKey},
    {"delete a key", kDeleteKeyRow},   {"depth of a key", kKeyDepth},    {"next value", kValueAfter},
    {"value at an index", kValueAt},   {"value by name", kValueByName},  {"value counts", kValueCounts},
    {"replace a value", kUpdateValue}, {"delete a value", kDeleteValue}, {"delete a key's values", kDeleteValues},
};

// One prepared statement, finalised on every path.
class Statement {
public:
    Statement(sqlite3* db, const char* sql)
    {
        if (const int rc = sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr); rc != SQLITE_OK)
            throw Failure(db, rc, ERROR_CANTREAD);
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int i, std::int64_t v)
    {
        Check(sqlite3_bind_int64(m_stmt, i, v));
        return *this;
    }
    Statement& Bind(int i, std::string_view text)
    {
        // An empty text, never NULL, even from a view without storage.
        Check(sqlite3_bind_text(m_stmt, i, text.empty() ? "" : text.data(), static_cast<int>(text.size()),
                                SQLITE_TRANSIENT));
        return *this;
    }
    Statement& BindBlob(int i, std::string_view bytes)
    {
        // A zero-length blob, never NULL, so that the column's NOT NULL holds.
        Check(sqlite3_bind_blob(m_stmt, i, bytes.empty() ? "" : bytes.data(), static_cast<int>(bytes.size()),
                                SQLITE_TRANSIENT));
        return *this;
    }
    // True while a row is ready.
    bool Step()
    {
        const int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        throw Failure(sqlite3_db_handle(m_stmt), rc);
    }
    std::int64_t Int(int col) { return sqlite3_column_int64(m_stmt, col); }
    std::string Text(int col)
    {
        const auto* p = static_cast<const char*>(sqlite3_column_blob(m_stmt, col));
        const int n = sqlite3_column_bytes(m_stmt, col);
        return p != nullptr && n > 0 ? std::string(p, static_cast<std::size_t>(n)) : std::string();
    }

private:
    void Check(int rc)
    {
        if (rc != SQLITE_OK)
            throw Failure(sqlite3_db_handle(m_stmt), rc);
    }

    sqlite3_stmt* m_stmt = nullptr;
};

// Creates the folders of a path, as `mkdir -p` would; failures show when the file is opened.
void MakeFolders(const std::string& file)
{
    for (std::size_t slash = file.find('/', 1); slash != std::string::npos; slash = file.find('/', slash + 1))
        ::mkdir(file.substr(0, slash).c_str(), 0700);
}

// Destroyed when the module that holds this layer is unloaded or the process ends, which
// closes every connection that no handle still uses.
std::map<std::string, std::shared_ptr<Store>>& OpenStores()
{
    static std::map<std::string, std::shared_ptr<Store>> stores;
    return stores;
}

std::mutex& OpenStoresMutex()
{
    static std::mutex mutex;
    return mutex;
}

}  // namespace

StoreError FailureOf(int result, int systemError, LONG otherwise)
{
    if (result == SQLITE_BUSY_SNAPSHOT)
        return StoreError{ERROR_CANTWRITE, true};
    switch (result & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return StoreError{ERROR_SHARING_VIOLATION, true};
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: return StoreError{ERROR_BADDB};
    // A write cut short at the file-size limit is reported as a full disk.
    case SQLITE_FULL: return StoreError{systemError == EFBIG ? ERROR_FILE_TOO_LARGE : ERROR_DISK_FULL};
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH: return StoreError{ERROR_ACCESS_DENIED};
    case SQLITE_NOMEM: return StoreError{ERROR_OUTOFMEMORY};
    // Beneath an I/O error or a refused open lies the system's own reason; the error number
    // is looked at only there, since it may be left over from an earlier failure.
    case SQLITE_IOERR:
        if (systemError == ENOSPC)
            return StoreError{ERROR_DISK_FULL};
        if (systemError == EFBIG)
            return StoreError{ERROR_FILE_TOO_LARGE};
        return StoreError{otherwise};
    case SQLITE_CANTOPEN:
        return StoreError{systemError == EACCES || systemError == EPERM ? ERROR_ACCESS_DENIED : ERROR_CANTOPEN};
    default: return StoreError{otherwise};
    }
}

std::span<const StoreStatement> StoreStatements() { return kStatements; }

Store::~Store()
{
    if (m_db != nullptr && m_pid == ::getpid())
        sqlite3_close(m_db);
}

std::string Store::CurrentPath()
{
    if (const char* named = std::getenv("NETGLASS_REGISTRY"); named != nullptr && *named != '\0')
        return named;
    std::string base;
    if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && *data == '/')
        base = data;
    else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        base = std::string(home) + "/.local/share";
    else
        base = "/tmp";
    return base + "/netglass/registry.sqlite3";
}

std::vector<std::string> Store::CurrentFiles()
{
    // SQLite follows the links to the file and keeps its other files beside the file itself,
    // not beside a link to it.
    const std::string path = FollowLinks(CurrentPath()).path;
    return {path, path + "-journal", path + "-wal", path + "-shm"};
}

std::shared_ptr<Store> Store::Current(LONG& error, Opening opening)
{
    const std::string path = CurrentPath();
    std::shared_ptr<Store> store;
    {
        std::lock_guard lock(OpenStoresMutex());
        auto& slot = OpenStores()[path];
        if (!slot)
            slot.reset(new Store(path));
        store = slot;
    }
    // Taken once the list is let go: a thread inside a Read or Write holds the store's lock
    // while its calls look the store up here, and another thread waiting for that lock must
    // not hold the list meanwhile.
    std::lock_guard storeLock(store->m_mutex);
    error = store->Open(opening);
    return error == ERROR_SUCCESS ? store : nullptr;
}

LONG Store::Open(Opening opening)
{
    // A child process must not use its parent's connection, nor close it: closing could
    // remove the parent's WAL files under it. It leaves it behind and opens its own.
    if (m_db != nullptr && m_pid == ::getpid())
        return ERROR_SUCCESS;
    m_db = nullptr;
    m_pid = ::getpid();

    // Only a file that is not there is missing: one in a folder this user may not search is
    // there, and its open says why it cannot be read.
    struct stat info {};
    const bool exists = ::stat(m_path.c_str(), &info) == 0 || (errno != ENOENT && errno != ENOTDIR);
    if (!exists && opening == Opening::kExisting)
        return ERROR_FILE_NOT_FOUND;
    if (!exists && (std::getenv("NETGLASS_REGISTRY") == nullptr || *std::getenv("NETGLASS_REGISTRY") == '\0'))
        MakeFolders(m_path);
    m_writable = !exists || ::access(m_path.c_str(), W_OK) == 0;
    const int flags = SQLITE_OPEN_NOMUTEX | (m_writable ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY) |
                      (exists ? 0 : SQLITE_OPEN_CREATE);
    sqlite3* db = nullptr;
    t_pastSizeLimit = false;
    if (const int rc = sqlite3_open_v2(m_path.c_str(), &db, flags, WatchedVfs()); rc != SQLITE_OK) {
        const StoreError failure = Failure(db, rc, ERROR_CANTOPEN);
        sqlite3_close(db);
        return failure.code;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_handler(db, &Store::OnBusy, this);
    m_db = db;
    m_keyCursor = Cursor();
    m_valueCursor = Cursor();
    BusyWait wait;
    while (true) {
        try {
            Prepare();
            return ERROR_SUCCESS;
        } catch (const StoreError& e) {
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
            if (e.busy && wait.Again())
                continue;
            sqlite3_close(m_db);
            m_db = nullptr;
            return e.code == ERROR_CANTREAD || e.code == ERROR_CANTWRITE ? ERROR_CANTOPEN : e.code;
        }
    }
}

// Makes the open file ready for calls, or throws. Everything is read before anything is
// written, so that opening a store that is already made never waits for a writer, and a file
// that is not a registry store is refused before a byte of it changes.
void Store::Prepare()
{
    // A file with no tables is a new store; one with the two tables of the store and no mark
    // was made before stores were marked, and is ours too.
    constexpr const char* kUnmarkedStore =
        "SELECT count(*) = 0 OR (count(*) = 2 AND sum(name IN ('keys', 'vals')) = 2) FROM sqlite_master "
        "WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'";
    constexpr const char* kNoTables = "SELECT count(*) = 0 FROM sqlite_master";
    const std::int64_t mark = QueryInt("PRAGMA application_id");
    if (mark != kStoreMark && (mark != 0 || QueryInt(kUnmarkedStore) == 0))
        throw StoreError{ERROR_NOT_REGISTRY_FILE};
    if (!m_writable) {
        if (QueryInt(kNoTables) != 0)
            throw StoreError{ERROR_CANTOPEN};
        return;
    }
    // WAL lets readers run beside one writer; NORMAL synchronisation still keeps every
    // committed call when a process dies, which is the promise the store makes. The mode is
    // changed only when it must be, since changing it needs the file to itself.
    if (Text("PRAGMA journal_mode") != "wal" && Text("PRAGMA journal_mode=WAL") != "wal")
        throw StoreError{ERROR_CANTOPEN};
    // The WAL files stay when the last writer closes, so that a user who may only read the
    // store still finds the index that reading needs.
    int persist = 1;
    sqlite3_file_control(m_db, "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
    Exec("PRAGMA synchronous=NORMAL");
    // In place of SQLite's own folding of the log at this size, which leaves the log as large as
    // the largest transaction made it, for good.
    sqlite3_wal_hook(m_db, &Store::OnCommit, this);
    // A store made before its walks had every index they seek in gains them here, once.
    if (mark == kStoreMark && QueryInt(kHasIndexes) != 0)
        return;
    Exec("BEGIN IMMEDIATE");
    // Another process may have made the store, or something else, since the first look.
    const std::int64_t markNow = QueryInt("PRAGMA application_id");
    if (markNow != kStoreMark && (markNow != 0 || QueryInt(kUnmarkedStore) == 0))
        throw StoreError{ERROR_NOT_REGISTRY_FILE};
    Exec(kSchema);
    Exec("PRAGMA application_id=" + std::to_string(kStoreMark));
    Exec("COMMIT");
}

int Store::OnBusy(void* self, int count)
{
    // SQLite's own time-out sleeps up to 100 ms between looks, which makes many processes
    // that meet at once wait far longer than the lock is held; this one looks every
    // millisecond or two, within the store's bounded wait.
    if (static_cast<Store*>(self)->m_waitless)
        return 0;
    auto& wait = static_cast<Store*>(self)->m_busyWait;
    if (count == 0)
        wait = BusyWait();
    return wait.Again() ? 1 : 0;
}

int Store::OnCommit(void* self, sqlite3* db, const char* name, int frames)
{
    if (frames < kLogPagesToFold)
        return SQLITE_OK;
    // The commit is made; folding the log in is extra work that must not keep the caller
    // waiting for readers: when one still reads from the log, what can be folded is, and the
    // log is cut back after a later commit.
    auto* store = static_cast<Store*>(self);
    store->m_waitless = true;
    sqlite3_wal_checkpoint_v2(db, name, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    store->m_waitless = false;
    return SQLITE_OK;
}

std::int64_t Store::QueryInt(const char* sql)
{
    Statement s(m_db, sql);
    return s.Step() ? s.Int(0) : 0;
}

std::string Store::Text(const char* sql)
{
    Statement s(m_db, sql);
    return s.Step() ? s.Text(0) : std::string();
}

sqlite3* Store::Db()
{
    // Only Current opens a store that is not open yet, which it does with what the caller may
    // do; a transaction reopens only a store a forked process inherited, which exists.
    if (const LONG rc = Open(Opening::kExisting); rc != ERROR_SUCCESS)
        throw StoreError{rc};
    return m_db;
}

void Store::Exec(const std::string& sql)
{
    char* message = nullptr;
    const int rc = sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &message);
    sqlite3_free(message);
    if (rc != SQLITE_OK)
        throw Failure(m_db, rc);
}

void Store::Begin(bool write)
{
    Db();
    if (write && !m_writable)
        throw StoreError{ERROR_ACCESS_DENIED};
    // A read takes no lock that a writer holds: in WAL it reads the last committed state.
    if (m_depth == 0)
        t_pastSizeLimit = false;
    Exec(m_depth > 0 ? "SAVEPOINT call" : write ? "BEGIN IMMEDIATE" : "BEGIN DEFERRED");
    ++m_depth;
}

void Store::Finish(bool commit)
{
    if (--m_depth > 0) {
        // A savepoint: released into the outer transaction, or its changes undone first.
        if (!commit)
            sqlite3_exec(m_db, "ROLLBACK TO call", nullptr, nullptr, nullptr);
        Exec("RELEASE call");
        return;
    }
    if (commit) {
        try {
            Exec("COMMIT");
            return;
        } catch (const StoreError&) {
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }
    sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

BusyWait::BusyWait()
    : m_deadline(
          std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
              .count() +
          t_busyTimeout.count())
{
}

BusyWaitLimit::BusyWaitLimit(std::chrono::milliseconds wait) : m_outer(std::exchange(t_busyTimeout, wait)) {}

BusyWaitLimit::~BusyWaitLimit() { t_busyTimeout = m_outer; }

bool BusyWait::Again()
{
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::steady_clock::now().time_since_epoch())
                         .count();
    if (now >= m_deadline)
        return false;
    // Processes that met at once look again at different times, so that they do not meet again.
    const int ceiling = 1 << std::min(m_tries++, 2);
    std::this_thread::sleep_for(std::chrono::microseconds(500 * (1 + std::rand() % ceiling)));
    return true;
}

bool Store::KeyExists(KeyId id)
{
    Statement s(m_db, kKeyExists);
    return s.Bind(1, id).Step();
}

std::optional<KeyId> Store::FindChild(KeyId parent, std::string_view name)
{
    Statement s(m_db, kChildByName);
    if (!s.Bind(1, parent).Bind(2, name).Step())
        return std::nullopt;
    return s.Int(0);
}

namespace {

// A name with a NUL inside could never be asked for again by the calls, which take names
// as texts that end at their first NUL.
void CheckName(std::string_view name)
{
    if (name.find('\0') != std::string_view::npos)
        throw StoreError{ERROR_INVALID_PARAMETER};
}

}  // namespace

KeyId Store::AddKey(KeyId parent, std::string_view name, std::string_view keyClass)
{
    CheckName(name);
    const auto now = static_cast<std::int64_t>(FileTimeValue(FileTimeNow()));
    Statement s(m_db, "INSERT INTO keys(parent, name, class, written) VALUES (?1, ?2, ?3, ?4)");
    s.Bind(1, parent).Bind(2, name).Bind(3, keyClass).Bind(4, now).Step();
    const KeyId id = sqlite3_last_insert_rowid(m_db);
    Touch(parent);
    return id;
}

KeyRow Store::Key(KeyId id)
{
    Statement s(m_db, kKeyById);
    if (!s.Bind(1, id).Step())
        throw StoreError{ERROR_KEY_DELETED};
    return KeyRow{s.Text(0), s.Text(1), static_cast<std::uint64_t>(s.Int(2))};
}

std::int64_t Store::Version()
{
    // data_version moves when another connection commits, the change count when this one does.
    return QueryInt("PRAGMA data_version") * 0x100000000LL + sqlite3_total_changes64(m_db);
}

bool Store::Follows(const Cursor& cursor, KeyId owner, DWORD index, std::int64_t version)
{
    return index > 0 && cursor.owner == owner && cursor.index + 1 == index && cursor.version == version;
}

std::optional<KeyRow> Store::KeyAt(KeyId parent, DWORD index)
{
    // An enumeration asks for 0, 1, 2, ... in turn: while nothing changed in between, the next
    // row is found through the index after the last one told, instead of counting past all the
    // rows before it, so that a whole enumeration costs time linear in its length.
    const std::int64_t version = Version();
    const bool next = Follows(m_keyCursor, parent, index, version);
    Statement s(m_db, next ? kChildAfter : kChildAt);
    s.Bind(1, parent);
    if (next)
        s.Bind(2, std::string_view(m_keyCursor.after));
    else
        s.Bind(2, static_cast<std::int64_t>(index));
    if (!s.Step())
        return std::nullopt;
    KeyRow row{s.Text(0), s.Text(1), static_cast<std::uint64_t>(s.Int(2))};
    m_keyCursor = Cursor{parent, index, version, row.name, 0};
    return row;
}

bool Store::HasChildren(KeyId id)
{
    Statement s(m_db, kFirstChild);
    return s.Bind(1, id).Step();
}

void Store::DeleteKey(KeyId id)
{
    Statement parent(m_db, kParentOf);
    if (!parent.Bind(1, id).Step())
        return;
    const KeyId parentId = parent.Int(0);
    Statement(m_db, kDeleteValues).Bind(1, id).Step();
    Statement(m_db, kDeleteKeyRow).Bind(1, id).Step();
    Touch(parentId);
}

void Store::Touch(KeyId id)
{
    const auto now = static_cast<std::int64_t>(FileTimeValue(FileTimeNow()));
    Statement(m_db, kTouchKey).Bind(1, id).Bind(2, now).Step();
}

std::optional<ValueRow> Store::ValueAt(KeyId key, DWORD index)
{
    // As for subkeys: the next value after the last one told, while nothing changed.
    const std::int64_t version = Version();
    const bool next = Follows(m_valueCursor, key, index, version);
    Statement s(m_db, next ? kValueAfter : kValueAt);
    s.Bind(1, key).Bind(2, next ? m_valueCursor.afterId : static_cast<std::int64_t>(index));
    if (!s.Step())
        return std::nullopt;
    m_valueCursor = Cursor{key, index, version, {}, s.Int(3)};
    return ValueRow{s.Text(0), static_cast<DWORD>(s.Int(1)), s.Text(2)};
}

std::optional<ValueRow> Store::Value(KeyId key, std::string_view name)
{
    Statement s(m_db, kValueByName);
    if (!s.Bind(1, key).Bind(2, name).Step())
        return std::nullopt;
    return ValueRow{s.Text(0), static_cast<DWORD>(s.Int(1)), s.Text(2)};
}

void Store::SetValue(KeyId key, std::string_view name, DWORD type, std::string_view data)
{
    CheckName(name);
    // An existing value keeps its place in the enumeration and the case of its name.
    Statement update(m_db, kUpdateValue);
    update.Bind(1, key).Bind(2, name).Bind(3, static_cast<std::int64_t>(type)).BindBlob(4, data);
    update.Step();
    if (sqlite3_changes(m_db) == 0) {
        Statement insert(m_db, "INSERT INTO vals(key, name, type, data) VALUES (?1, ?2, ?3, ?4)");
        insert.Bind(1, key).Bind(2, name).Bind(3, static_cast<std::int64_t>(type)).BindBlob(4, data);
        insert.Step();
    }
    Touch(key);
}

bool Store::DeleteValue(KeyId key, std::string_view name)
{
    Statement s(m_db, kDeleteValue);
    s.Bind(1, key).Bind(2, name).Step();
    if (sqlite3_changes(m_db) == 0)
        return false;
    Touch(key);
    return true;
}

DWORD Store::Depth(KeyId id)
{
    Statement s(m_db, kKeyDepth);
    if (!s.Bind(1, id).Step())
        throw StoreError{ERROR_KEY_DELETED};
    return static_cast<DWORD>(s.Int(0));
}

KeyInfo Store::Info(KeyId id)
{
    KeyInfo info;
    info.key = Key(id);
    Statement keys(m_db, kChildCounts);
    if (keys.Bind(1, id).Step()) {
        info.subKeys = static_cast<DWORD>(keys.Int(0));
        info.maxSubKeyLength = static_cast<DWORD>(keys.Int(1));
        info.maxClassLength = static_cast<DWORD>(keys.Int(2));
    }
    Statement vals(m_db, kValueCounts);
    if (vals.Bind(1, id).Step()) {
        info.values = static_cast<DWORD>(vals.Int(0));
        info.maxValueNameLength = static_cast<DWORD>(vals.Int(1));
        info.maxValueLength = static_cast<DWORD>(vals.Int(2));
    }
    return info;
}

}  // namespace netglass::registry
