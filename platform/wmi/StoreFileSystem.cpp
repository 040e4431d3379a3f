#include "wmi/StoreFileSystem.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* kName = "netglass-store";

// The default file system, which does the work; and the open(2) it called before ours.
sqlite3_vfs* g_base = nullptr;
sqlite3_syscall_ptr g_baseOpen = nullptr;
sqlite3_vfs g_store{};

// SQLite names the file it opens by path, and its default file system opens it by that path
// itself. While this file system's xOpen runs on a thread, the open(2) of the default file
// system treats the file of that one path as a store's (OpenStoreFile); every other open, of
// any connection, goes on as before.
thread_local const char* t_storePath = nullptr;

using OpenCall = int (*)(const char*, int, int);

// O_NONBLOCK keeps the open of a FIFO or a device from waiting; it means nothing to a regular
// file, the only kind kept, so the descriptor reads and writes as one opened without it.
int OpenStoreFile(const char* path, int flags, int mode)
{
    const auto open = reinterpret_cast<OpenCall>(g_baseOpen);
    if (t_storePath == nullptr || path == nullptr || std::strcmp(path, t_storePath) != 0)
        return open(path, flags, mode);
    const int fd = open(path, flags | O_NONBLOCK | O_NOCTTY, mode);
    if (fd < 0)
        return fd;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        errno = kStoreFileNotRegular;
        return -1;
    }
    return fd;
}

// Marks the path as a store's while the default file system opens it; the mark goes however
// the open ends.
class StorePathMark {
public:
    explicit StorePathMark(const char* path) : m_previous(t_storePath) { t_storePath = path; }
    ~StorePathMark() { t_storePath = m_previous; }
    StorePathMark(const StorePathMark&) = delete;
    StorePathMark& operator=(const StorePathMark&) = delete;

private:
    const char* m_previous;
};

int StoreOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
{
    // A file without a name is a temporary one of SQLite's own making.
    const StorePathMark mark(name);
    return g_base->xOpen(g_base, name, file, flags, outFlags);
}

// The store's file system: its own open, and the default file system's calls for everything
// else (the default's open(2) is ours from here on, for the marked path only).
void Register()
{
    g_base = sqlite3_vfs_find(nullptr);
    if (g_base == nullptr || g_base->iVersion < 3 || g_base->xGetSystemCall == nullptr)
        return;
    g_baseOpen = g_base->xGetSystemCall(g_base, "open");
    if (g_baseOpen == nullptr ||
        g_base->xSetSystemCall(g_base, "open", reinterpret_cast<sqlite3_syscall_ptr>(&OpenStoreFile)) != SQLITE_OK)
        return;
    g_store.iVersion = 3;
    g_store.szOsFile = g_base->szOsFile;
    g_store.mxPathname = g_base->mxPathname;
    g_store.zName = kName;
    g_store.xOpen = &StoreOpen;
    g_store.xDelete = [](sqlite3_vfs*, const char* name, int syncDir) {
        return g_base->xDelete(g_base, name, syncDir);
    };
    g_store.xAccess = [](sqlite3_vfs*, const char* name, int flags, int* result) {
        return g_base->xAccess(g_base, name, flags, result);
    };
    g_store.xFullPathname = [](sqlite3_vfs*, const char* name, int size, char* out) {
        return g_base->xFullPathname(g_base, name, size, out);
    };
    g_store.xDlOpen = [](sqlite3_vfs*, const char* name) { return g_base->xDlOpen(g_base, name); };
    g_store.xDlError = [](sqlite3_vfs*, int size, char* out) { g_base->xDlError(g_base, size, out); };
    g_store.xDlSym = [](sqlite3_vfs*, void* library, const char* symbol) {
        return g_base->xDlSym(g_base, library, symbol);
    };
    g_store.xDlClose = [](sqlite3_vfs*, void* library) { g_base->xDlClose(g_base, library); };
    g_store.xRandomness = [](sqlite3_vfs*, int size, char* out) { return g_base->xRandomness(g_base, size, out); };
    g_store.xSleep = [](sqlite3_vfs*, int micros) { return g_base->xSleep(g_base, micros); };
    g_store.xCurrentTime = [](sqlite3_vfs*, double* now) { return g_base->xCurrentTime(g_base, now); };
    g_store.xGetLastError = [](sqlite3_vfs*, int size, char* out) { return g_base->xGetLastError(g_base, size, out); };
    g_store.xCurrentTimeInt64 = [](sqlite3_vfs*, sqlite3_int64* now) { return g_base->xCurrentTimeInt64(g_base, now); };
    g_store.xSetSystemCall = [](sqlite3_vfs*, const char* name, sqlite3_syscall_ptr call) {
        return g_base->xSetSystemCall(g_base, name, call);
    };
    g_store.xGetSystemCall = [](sqlite3_vfs*, const char* name) { return g_base->xGetSystemCall(g_base, name); };
    g_store.xNextSystemCall = [](sqlite3_vfs*, const char* name) { return g_base->xNextSystemCall(g_base, name); };
    if (sqlite3_vfs_register(&g_store, 0) != SQLITE_OK)
        g_store.zName = nullptr;
}

}  // namespace

const char* StoreFileSystemName()
{
    static std::once_flag registered;
    std::call_once(registered, Register);
    return g_store.zName;
}
