#pragma once
// The ANSI registry calls, over one SQLite store per user (see RegistryStore.h for where it
// lies). Keys form a tree under six predefined roots; names compare without case and keep
// their case; values keep their type, bytes and size. Every call is one transaction, so a
// process that dies mid-call leaves the store as it was before the call. The calls that write
// (create, set, delete) make the store's file when there is none; the calls that only read
// (open, enumerate, query) never do, and fail there with ERROR_FILE_NOT_FOUND, as for a key that
// is not there. A root is there before its store is: it opens, and a write through the handle
// makes the store.
#include "core/FileTime.h"
#include "core/WinTypes.h"

#include <chrono>
#include <cstdint>

struct HKEY__;
using HKEY = HKEY__*;
using PHKEY = HKEY*;
using REGSAM = DWORD;
using LSTATUS = LONG;
struct SECURITY_ATTRIBUTES;
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;

// The predefined roots. They are always open; closing one does nothing.
inline HKEY const HKEY_CLASSES_ROOT = reinterpret_cast<HKEY>(std::uintptr_t{0x80000000});
inline HKEY const HKEY_CURRENT_USER = reinterpret_cast<HKEY>(std::uintptr_t{0x80000001});
inline HKEY const HKEY_LOCAL_MACHINE = reinterpret_cast<HKEY>(std::uintptr_t{0x80000002});
inline HKEY const HKEY_USERS = reinterpret_cast<HKEY>(std::uintptr_t{0x80000003});
inline HKEY const HKEY_CURRENT_CONFIG = reinterpret_cast<HKEY>(std::uintptr_t{0x80000005});
inline HKEY const HKEY_DYN_DATA = reinterpret_cast<HKEY>(std::uintptr_t{0x80000006});

// Value types; any other code is kept as it is.
inline constexpr DWORD REG_NONE = 0;
inline constexpr DWORD REG_SZ = 1;
inline constexpr DWORD REG_EXPAND_SZ = 2;
inline constexpr DWORD REG_BINARY = 3;
inline constexpr DWORD REG_DWORD = 4;
inline constexpr DWORD REG_DWORD_BIG_ENDIAN = 5;
inline constexpr DWORD REG_LINK = 6;
inline constexpr DWORD REG_MULTI_SZ = 7;
inline constexpr DWORD REG_QWORD = 11;

// Access rights of a key handle.
inline constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
inline constexpr REGSAM KEY_SET_VALUE = 0x0002;
inline constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
inline constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
inline constexpr REGSAM KEY_NOTIFY = 0x0010;
inline constexpr REGSAM KEY_CREATE_LINK = 0x0020;
inline constexpr REGSAM KEY_DELETE = 0x00010000;
inline constexpr REGSAM KEY_READ_CONTROL = 0x00020000;
inline constexpr REGSAM KEY_WRITE_DAC = 0x00040000;
inline constexpr REGSAM KEY_WRITE_OWNER = 0x00080000;
inline constexpr REGSAM KEY_READ = 0x00020019;
inline constexpr REGSAM KEY_WRITE = 0x00020006;
inline constexpr REGSAM KEY_EXECUTE = KEY_READ;
inline constexpr REGSAM KEY_ALL_ACCESS = 0x000F003F;
inline constexpr REGSAM KEY_MAXIMUM_ALLOWED = 0x02000000;

inline constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
inline constexpr DWORD REG_CREATED_NEW_KEY = 1;
inline constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

// The error codes the calls return; macros so that another layer may define them as well.
#ifndef ERROR_SUCCESS
#define ERROR_SUCCESS 0
#endif
#ifndef ERROR_FILE_NOT_FOUND
#define ERROR_FILE_NOT_FOUND 2
#endif
#ifndef ERROR_ACCESS_DENIED
#define ERROR_ACCESS_DENIED 5
#endif
#ifndef ERROR_INVALID_HANDLE
#define ERROR_INVALID_HANDLE 6
#endif
#ifndef ERROR_OUTOFMEMORY
#define ERROR_OUTOFMEMORY 14
#endif
#ifndef ERROR_SHARING_VIOLATION
#define ERROR_SHARING_VIOLATION 32
#endif
#ifndef ERROR_DISK_FULL
#define ERROR_DISK_FULL 112
#endif
#ifndef ERROR_INVALID_PARAMETER
#define ERROR_INVALID_PARAMETER 87
#endif
#ifndef ERROR_BAD_PATHNAME
#define ERROR_BAD_PATHNAME 161
#endif
#ifndef ERROR_FILE_TOO_LARGE
#define ERROR_FILE_TOO_LARGE 223
#endif
#ifndef ERROR_MORE_DATA
#define ERROR_MORE_DATA 234
#endif
#ifndef ERROR_NO_MORE_ITEMS
#define ERROR_NO_MORE_ITEMS 259
#endif
#ifndef ERROR_NOACCESS
#define ERROR_NOACCESS 998
#endif
#ifndef ERROR_BADDB
#define ERROR_BADDB 1009
#endif
#ifndef ERROR_CANTOPEN
#define ERROR_CANTOPEN 1011
#endif
#ifndef ERROR_CANTREAD
#define ERROR_CANTREAD 1012
#endif
#ifndef ERROR_CANTWRITE
#define ERROR_CANTWRITE 1013
#endif
#ifndef ERROR_NOT_REGISTRY_FILE
#define ERROR_NOT_REGISTRY_FILE 1017
#endif
#ifndef ERROR_KEY_DELETED
#define ERROR_KEY_DELETED 1018
#endif

// Limits of names, in bytes without the terminating NUL, and of how many keys deep a path
// below a root may go.
inline constexpr DWORD kMaxKeyNameLength = 255;
inline constexpr DWORD kMaxValueNameLength = 16383;
inline constexpr DWORD kMaxKeyDepth = 512;

// Opens, creating every missing key of the path, the key `subKey` below `key` ("" opens `key`
// itself again). An existing key keeps its class; a new last key gets `keyClass` (null: none).
// Access beyond reading fails with ERROR_ACCESS_DENIED where the store may not be written.
LSTATUS RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD reserved, LPSTR keyClass, DWORD options, REGSAM desired,
                        LPSECURITY_ATTRIBUTES security, PHKEY result, LPDWORD disposition);

// Opens the existing key `subKey` below `key` (null or "" opens `key` itself again).
LSTATUS RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD options, REGSAM desired, PHKEY result);

// Closes a handle; a predefined root is left open.
LSTATUS RegCloseKey(HKEY key);

// The subkey at `index` in name order: its name, class and last-write time. ERROR_MORE_DATA
// when the name or class does not fit its buffer (counts in bytes with the NUL on input,
// without it on output); ERROR_NO_MORE_ITEMS past the last subkey.
LSTATUS RegEnumKeyExA(HKEY key, DWORD index, LPSTR name, LPDWORD nameLength, LPDWORD reserved, LPSTR keyClass,
                      LPDWORD classLength, PFILETIME lastWriteTime);

// The value at `index` in the order values were first stored. ERROR_MORE_DATA when the name or
// the data does not fit; then `dataSize` tells the size the data needs.
LSTATUS RegEnumValueA(HKEY key, DWORD index, LPSTR valueName, LPDWORD valueNameLength, LPDWORD reserved, LPDWORD type,
                      LPBYTE data, LPDWORD dataSize);

// Reads a value (null or "" names the default value). With `data` null only the type and size
// are told; ERROR_MORE_DATA when the data does not fit, with the size it needs.
LSTATUS RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD dataSize);

// Stores a value with its type and exactly `dataSize` bytes, replacing one of the same name.
LSTATUS RegSetValueExA(HKEY key, LPCSTR valueName, DWORD reserved, DWORD type, const BYTE* data, DWORD dataSize);

// Deletes the key `subKey` below `key` with its values. A key that still has subkeys, and a
// predefined root, are refused with ERROR_ACCESS_DENIED.
LSTATUS RegDeleteKeyA(HKEY key, LPCSTR subKey);

// Deletes one value (null or "" names the default value).
LSTATUS RegDeleteValueA(HKEY key, LPCSTR valueName);

// Tells a key's class, counts of subkeys and values, longest names, class and data, and
// last-write time; every output may be null.
LSTATUS RegQueryInfoKeyA(HKEY key, LPSTR keyClass, LPDWORD classLength, LPDWORD reserved, LPDWORD subKeys,
                         LPDWORD maxSubKeyLength, LPDWORD maxClassLength, LPDWORD values, LPDWORD maxValueNameLength,
                         LPDWORD maxValueLength, LPDWORD securityDescriptorSize, PFILETIME lastWriteTime);

namespace netglass::registry {

// While an object of this kind lives, the registry calls that this thread makes wait at most
// `wait` for a store that another process holds, in place of the store's own wait of 30 s,
// and then fail with ERROR_SHARING_VIOLATION as they would after that one. For a window that
// must show whoever holds the store; the tools that change the store keep its own wait. Limits
// nest: the innermost one holds until it goes.
class BusyWaitLimit {
public:
    explicit BusyWaitLimit(std::chrono::milliseconds wait);
    ~BusyWaitLimit();
    BusyWaitLimit(const BusyWaitLimit&) = delete;
    BusyWaitLimit& operator=(const BusyWaitLimit&) = delete;

private:
    std::chrono::milliseconds m_outer;
};

}  // namespace netglass::registry
