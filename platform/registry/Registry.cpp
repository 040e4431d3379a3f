/*
 * Answers each registry call with a short sequence over one Store. A call checks its arguments,
 * turns the handle into a KeyHandle through Use, does its store work in one InKey transaction, and
 * only then copies results into the caller's buffers. Paths are cut by SplitPath and followed by
 * Walk, or by the create call's own loop, which can add keys. Failures travel as LONG codes or as
 * thrown StoreErrors, and Guarded turns the latter back into codes. Argument and path checks come
 * before Use, so a malformed writing call makes no store.
 */
#include "registry/Registry.h"

#include "registry/KeyHandle.h"
#include "registry/RegistryStore.h"

#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using netglass::registry::KeyHandle;
using netglass::registry::KeyId;
using netglass::registry::Store;
using netglass::registry::StoreError;

namespace {

// Together these bits equal KEY_ALL_ACCESS (0x000F003F). GrantAccess drops whatever a caller asks
// for beyond them.
constexpr REGSAM kValidAccess = KEY_QUERY_VALUE | KEY_SET_VALUE | KEY_CREATE_SUB_KEY | KEY_ENUMERATE_SUB_KEYS |
                                KEY_NOTIFY | KEY_CREATE_LINK | KEY_DELETE | KEY_READ_CONTROL | KEY_WRITE_DAC |
                                KEY_WRITE_OWNER;
// The rights a read-only store cannot give. KEY_READ_CONTROL is left out, so KEY_READ (0x00020019)
// shares no bit with this mask and is granted there.
constexpr REGSAM kWriteAccess = KEY_SET_VALUE | KEY_CREATE_SUB_KEY | KEY_CREATE_LINK | KEY_DELETE | KEY_WRITE_DAC |
                                KEY_WRITE_OWNER;

// A key path cut at its separators. A leading separator or two in a row leave an empty name,
// which no key has; one trailing separator is allowed.
LONG SplitPath(const char* path, std::vector<std::string_view>& parts)
{
    parts.clear();
    // No names at all is a valid result: it stands for the starting key itself.
    if (path == nullptr || *path == '\0')
        return ERROR_SUCCESS;
    std::string_view rest(path);
    // "A\B\" is read as "A\B". A path of one separator becomes empty here and then fails below as
    // an empty name, and so does the second separator in "A\\".
    if (rest.back() == '\\')
        rest.remove_suffix(1);
    while (true) {
        const auto cut = rest.find('\\');
        const auto part = rest.substr(0, cut);
        if (part.empty())
            return ERROR_BAD_PATHNAME;
        if (part.size() > kMaxKeyNameLength)
            return ERROR_INVALID_PARAMETER;
        // The parts are views into the caller's path, so they may be used only while that string
        // lives, which is the length of the call.
        parts.push_back(part);
        if (cut == std::string_view::npos)
            return ERROR_SUCCESS;
        rest.remove_prefix(cut + 1);
    }
}

// The rights a new handle receives, or ERROR_ACCESS_DENIED when it asks to change a store
// that this process may only read. Where there is no store yet, this process makes it.
LONG GrantAccess(REGSAM desired, const Store* store, REGSAM& granted)
{
    const bool writable = store == nullptr || store->Writable();
    // This request never fails: it takes what the store allows and ignores the other bits asked
    // for. With KEY_SET_VALUE added, a read-only store still answers success and grants KEY_READ.
    if (desired & KEY_MAXIMUM_ALLOWED) {
        granted = writable ? KEY_ALL_ACCESS : KEY_READ;
        return ERROR_SUCCESS;
    }
    // Asking for KEY_WRITE (0x00020006) on a read-only store leaves 0x6 under kWriteAccess, so it
    // is denied rather than cut down to the readable part.
    granted = desired & kValidAccess;
    if ((granted & kWriteAccess) != 0 && !writable)
        return ERROR_ACCESS_DENIED;
    return ERROR_SUCCESS;
}

// Looks a handle up and checks that it holds `needed`. A call that only reads finds no store
// where there is none (ERROR_FILE_NOT_FOUND, as for a key that is not there) and makes none; a
// call that writes makes it.
enum class Call { kReads, kWrites };
// With `needed` 0 only the handle itself is checked. On failure `handle` must keep what
// ResolveHandle put there, because RegOpenKeyExA looks at its root flag after
// ERROR_FILE_NOT_FOUND.
LONG Use(HKEY key, REGSAM needed, KeyHandle& handle, Call call)
{
    const auto opening = call == Call::kWrites ? Store::Opening::kMayCreate : Store::Opening::kExisting;
    if (const LONG rc = netglass::registry::ResolveHandle(key, handle, opening); rc != ERROR_SUCCESS)
        return rc;
    // Every needed bit must be held, not just one of them.
    if ((handle.access & needed) != needed)
        return ERROR_ACCESS_DENIED;
    return ERROR_SUCCESS;
}

enum class Txn { kRead, kWrite };

// Runs `body` in one transaction on the handle's key, a key that still exists: one deleted
// through another handle since this one was opened answers ERROR_KEY_DELETED instead.
template <class F> LONG InKey(const KeyHandle& handle, Txn txn, F&& body)
{
    // The check shares the transaction with `body`, so no other process can delete the key between
    // the two. It can go by id alone because the keys table is AUTOINCREMENT: the id of a deleted
    // key is never given to a new one, and an old handle cannot land on a different key.
    auto checked = [&]() -> LONG {
        if (!handle.store->KeyExists(handle.key))
            return ERROR_KEY_DELETED;
        return body();
    };
    return txn == Txn::kWrite ? handle.store->Write(checked) : handle.store->Read(checked);
}

// Reads one row of the handle's key into `row`: `find` gives it or nothing, and nothing
// answers `missing`.
template <class Row, class F> LONG ReadRow(const KeyHandle& handle, Row& row, LONG missing, F&& find)
{
    return InKey(handle, Txn::kRead, [&]() -> LONG {
        auto found = find();
        if (!found)
            return missing;
        // The row owns its strings, so callers can fill their buffers after the transaction has
        // ended.
        row = std::move(*found);
        return ERROR_SUCCESS;
    });
}

// The key a path names below `from`, or ERROR_FILE_NOT_FOUND; run inside InKey on `from`.
LONG Walk(Store& store, KeyId from, const std::vector<std::string_view>& parts, KeyId& found)
{
    // An empty path finds `from` itself. `found` is written only when the whole path exists.
    KeyId at = from;
    for (const auto part : parts) {
        const auto next = store.FindChild(at, part);
        if (!next)
            return ERROR_FILE_NOT_FOUND;
        at = *next;
    }
    found = at;
    return ERROR_SUCCESS;
}

// Copies a name with its NUL into a caller's buffer of `*length` bytes; on success `*length`
// becomes the name's length without the NUL.
LONG CopyName(const std::string& text, LPSTR buffer, LPDWORD length)
{
    if (buffer == nullptr || length == nullptr)
        return ERROR_INVALID_PARAMETER;
    // The NUL counts on input: "abc" needs a length of at least 4. With 3 the call fails and
    // leaves `*length` as it was, so the caller is not told the size needed.
    if (text.size() + 1 > *length)
        return ERROR_MORE_DATA;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    *length = static_cast<DWORD>(text.size());
    return ERROR_SUCCESS;
}

// Hands data to a caller: its size always, its bytes when they fit.
LONG CopyData(const std::string& bytes, LPBYTE data, LPDWORD dataSize)
{
    if (dataSize == nullptr)
        return data == nullptr ? ERROR_SUCCESS : ERROR_INVALID_PARAMETER;
    // `*dataSize` is both input and output, so the room is saved before the size overwrites it.
    // Ten bytes for a buffer of 4 set it to 10, copy nothing and answer ERROR_MORE_DATA; with
    // `data` null the same 10 comes with success.
    const DWORD available = *dataSize;
    *dataSize = static_cast<DWORD>(bytes.size());
    if (data == nullptr)
        return ERROR_SUCCESS;
    if (bytes.size() > available)
        return ERROR_MORE_DATA;
    if (!bytes.empty())
        std::memcpy(data, bytes.data(), bytes.size());
    return ERROR_SUCCESS;
}

// A null name and an empty one give the same empty view, which is how both reach the default
// value. The view borrows the caller's string.
std::string_view ValueName(LPCSTR name) { return name == nullptr ? std::string_view() : std::string_view(name); }

// Runs a registry call so that nothing thrown inside ever reaches the caller.
template <class F> LONG Guarded(F&& body) noexcept
{
    // Store code reports its failures by throwing StoreError, whose code becomes the call's
    // answer. The function is noexcept, so an exception that slipped past these handlers would end
    // the process.
    try {
        return body();
    } catch (const StoreError& e) {
        return e.code;
    } catch (const std::bad_alloc&) {
        return ERROR_OUTOFMEMORY;
    } catch (...) {
        return ERROR_CANTREAD;
    }
}

}  // namespace

// The rights granted to the new handle depend on `desired` and on the store, not on the rights of
// `key`. KEY_CREATE_SUB_KEY on `key` matters only when a key of the path is missing.
LSTATUS RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD, LPSTR keyClass, DWORD options, REGSAM desired,
                        LPSECURITY_ATTRIBUTES, PHKEY result, LPDWORD disposition)
{
    return Guarded([&]() -> LONG {
        // The result is nulled before the other checks, so that after a later failure the caller
        // holds no stale handle.
        if (result == nullptr)
            return ERROR_INVALID_PARAMETER;
        *result = nullptr;
        if (subKey == nullptr || options != REG_OPTION_NON_VOLATILE)
            return ERROR_INVALID_PARAMETER;
        std::vector<std::string_view> parts;
        if (const LONG rc = SplitPath(subKey, parts); rc != ERROR_SUCCESS)
            return rc;
        KeyHandle parent;
        if (const LONG rc = Use(key, 0, parent, Call::kWrites); rc != ERROR_SUCCESS)
            return rc;
        REGSAM granted = 0;
        // Settled before any transaction, so that a request for rights that cannot be given adds
        // no keys.
        if (const LONG rc = GrantAccess(desired, parent.store.get(), granted); rc != ERROR_SUCCESS)
            return rc;
        KeyId opened = 0;
        bool created = false;
        // The first pass only reads; a write transaction is taken only when the path needs
        // new keys, so that opening an existing key never waits for writers.
        constexpr LONG kNeedsKeys = -1;
        // Each run starts again from the parent key. Between the read pass and the write pass
        // another process may have added the missing keys; the second pass then finds them, and
        // `created` stays false.
        auto body = [&](bool mayCreate) -> LONG {
            created = false;
            KeyId at = parent.key;
            for (std::size_t i = 0; i < parts.size(); ++i) {
                if (const auto next = parent.store->FindChild(at, parts[i])) {
                    at = *next;
                    continue;
                }
                // Tested in the read pass too, so a caller without the right is refused before a
                // write transaction is taken.
                if ((parent.access & KEY_CREATE_SUB_KEY) == 0 || !parent.store->Writable())
                    return ERROR_ACCESS_DENIED;
                if (!mayCreate)
                    return kNeedsKeys;
                // Checked once, before the first key is added, and counted over the whole path
                // from the parent. A root has depth 0; a parent at depth 510 takes two more names
                // (512), while three would make 513 and fail.
                if (!created && parent.store->Depth(parent.key) + parts.size() > kMaxKeyDepth)
                    return ERROR_BAD_PATHNAME;
                const bool last = i + 1 == parts.size();
                // Only the last name gets the caller's class. For A\B\C where just A exists, B is
                // added with an empty class and C with `keyClass`.
                at = parent.store->AddKey(at, parts[i], last && keyClass ? keyClass : "");
                created = true;
            }
            opened = at;
            return ERROR_SUCCESS;
        };
        LONG rc = InKey(parent, Txn::kRead, [&] { return body(false); });
        // The marker stays inside this call: the second run may create, so it cannot return it.
        if (rc == kNeedsKeys)
            rc = InKey(parent, Txn::kWrite, [&] { return body(true); });
        // The handle is made only after the transaction has succeeded, so no handle names a key
        // whose creation was undone.
        if (rc != ERROR_SUCCESS)
            return rc;
        *result = netglass::registry::AddHandle(KeyHandle{parent.store, opened, granted, false});
        if (disposition != nullptr)
            *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
        return ERROR_SUCCESS;
    });
}

// As in RegCreateKeyExA, the new handle's rights come from `desired` and the store, so they may
// exceed those of `key`.
LSTATUS RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD, REGSAM desired, PHKEY result)
{
    return Guarded([&]() -> LONG {
        if (result == nullptr)
            return ERROR_INVALID_PARAMETER;
        *result = nullptr;
        std::vector<std::string_view> parts;
        if (const LONG rc = SplitPath(subKey, parts); rc != ERROR_SUCCESS)
            return rc;
        KeyHandle parent;
        const LONG used = Use(key, 0, parent, Call::kReads);
        // A root is there before its store is, and opening it again reads nothing: the new
        // handle makes no store, and finds one, or makes it, when it is used.
        const bool rootWithoutStore = used == ERROR_FILE_NOT_FOUND && parent.root && parts.empty();
        // A path below a root that has no store yet ends here with ERROR_FILE_NOT_FOUND.
        if (used != ERROR_SUCCESS && !rootWithoutStore)
            return used;
        REGSAM granted = 0;
        // For a root without a store the pointer is null, which GrantAccess counts as writable.
        if (const LONG rc = GrantAccess(desired, parent.store.get(), granted); rc != ERROR_SUCCESS)
            return rc;
        if (rootWithoutStore) {
            *result = netglass::registry::AddHandle(KeyHandle{nullptr, parent.key, granted, true});
            return ERROR_SUCCESS;
        }
        KeyId found = 0;
        // The handle made from this keeps the root flag only when a root was opened again with an
        // empty path; a subkey's handle does not carry it.
        const LONG rc = InKey(parent, Txn::kRead, [&] { return Walk(*parent.store, parent.key, parts, found); });
        if (rc != ERROR_SUCCESS)
            return rc;
        *result = netglass::registry::AddHandle(KeyHandle{parent.store, found, granted, parent.root && parts.empty()});
        return ERROR_SUCCESS;
    });
}

LSTATUS RegCloseKey(HKEY key)
{
    if (netglass::registry::PredefinedRoot(key) != 0)
        return ERROR_SUCCESS;
    return netglass::registry::CloseHandle(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LSTATUS RegEnumKeyExA(HKEY key, DWORD index, LPSTR name, LPDWORD nameLength, LPDWORD, LPSTR keyClass,
                      LPDWORD classLength, PFILETIME lastWriteTime)
{
    return Guarded([&]() -> LONG {
        if (name == nullptr || nameLength == nullptr || (keyClass != nullptr && classLength == nullptr))
            return ERROR_INVALID_PARAMETER;
        KeyHandle handle;
        if (const LONG rc = Use(key, KEY_ENUMERATE_SUB_KEYS, handle, Call::kReads); rc != ERROR_SUCCESS)
            return rc;
        netglass::registry::KeyRow row;
        // Asking for 0, 1, 2 and so on is the cheap order: KeyAt then continues from the last name
        // it told, while any other index, or a change to the store in between, makes it count from
        // the first row.
        const LONG rc = ReadRow(handle, row, ERROR_NO_MORE_ITEMS,
                                [&] { return handle.store->KeyAt(handle.key, index); });
        if (rc != ERROR_SUCCESS)
            return rc;
        // Both sizes are checked before either text is copied, so ERROR_MORE_DATA leaves all
        // outputs untouched. A name buffer of kMaxKeyNameLength + 1 = 256 bytes holds any name
        // that RegCreateKeyExA accepts.
        if (row.name.size() + 1 > *nameLength)
            return ERROR_MORE_DATA;
        if (keyClass != nullptr && row.keyClass.size() + 1 > *classLength)
            return ERROR_MORE_DATA;
        // The results can be ignored, since the checks above have covered every way CopyName
        // fails.
        CopyName(row.name, name, nameLength);
        if (keyClass != nullptr)
            CopyName(row.keyClass, keyClass, classLength);
        else if (classLength != nullptr)
            *classLength = static_cast<DWORD>(row.keyClass.size());
        if (lastWriteTime != nullptr)
            *lastWriteTime = netglass::MakeFileTime(row.written);
        return ERROR_SUCCESS;
    });
}

LSTATUS RegEnumValueA(HKEY key, DWORD index, LPSTR valueName, LPDWORD valueNameLength, LPDWORD, LPDWORD type,
                      LPBYTE data, LPDWORD dataSize)
{
    return Guarded([&]() -> LONG {
        if (valueName == nullptr || valueNameLength == nullptr || (data != nullptr && dataSize == nullptr))
            return ERROR_INVALID_PARAMETER;
        KeyHandle handle;
        if (const LONG rc = Use(key, KEY_QUERY_VALUE, handle, Call::kReads); rc != ERROR_SUCCESS)
            return rc;
        netglass::registry::ValueRow row;
        const LONG rc = ReadRow(handle, row, ERROR_NO_MORE_ITEMS,
                                [&] { return handle.store->ValueAt(handle.key, index); });
        if (rc != ERROR_SUCCESS)
            return rc;
        // A name that does not fit returns before the type and data size are told. If only the
        // data does not fit, the name length has already been replaced: "abc" leaves 3, and a
        // retry that passes 3 back fails because 4 are needed. The caller must reset it before
        // each call.
        if (const LONG named = CopyName(row.name, valueName, valueNameLength); named != ERROR_SUCCESS)
            return named;
        if (type != nullptr)
            *type = row.type;
        return CopyData(row.data, data, dataSize);
    });
}

LSTATUS RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD dataSize)
{
    return Guarded([&]() -> LONG {
        if (data != nullptr && dataSize == nullptr)
            return ERROR_INVALID_PARAMETER;
        KeyHandle handle;
        if (const LONG rc = Use(key, KEY_QUERY_VALUE, handle, Call::kReads); rc != ERROR_SUCCESS)
            return rc;
        netglass::registry::ValueRow row;
        // A missing value and a missing store give the same code.
        const LONG rc = ReadRow(handle, row, ERROR_FILE_NOT_FOUND,
                                [&] { return handle.store->Value(handle.key, ValueName(valueName)); });
        if (rc != ERROR_SUCCESS)
            return rc;
        // Written before the data is tried, so the type is known even when the answer is
        // ERROR_MORE_DATA.
        if (type != nullptr)
            *type = row.type;
        return CopyData(row.data, data, dataSize);
    });
}

LSTATUS RegSetValueExA(HKEY key, LPCSTR valueName, DWORD, DWORD type, const BYTE* data, DWORD dataSize)
{
    return Guarded([&]() -> LONG {
        // Null data with size 0 is accepted and stores an empty value.
        if (data == nullptr && dataSize != 0)
            return ERROR_NOACCESS;
        const auto name = ValueName(valueName);
        if (name.size() > kMaxValueNameLength)
            return ERROR_INVALID_PARAMETER;
        KeyHandle handle;
        if (const LONG rc = Use(key, KEY_SET_VALUE, handle, Call::kWrites); rc != ERROR_SUCCESS)
            return rc;
        // Exactly `dataSize` bytes are kept, whatever the type, and no NUL is added: "hi" stored
        // as REG_SZ with size 2 comes back as two bytes without a terminator.
        const std::string_view bytes(reinterpret_cast<const char*>(data), dataSize);
        return InKey(handle, Txn::kWrite, [&]() -> LONG {
            handle.store->SetValue(handle.key, name, type, bytes);
            return ERROR_SUCCESS;
        });
    });
}

LSTATUS RegDeleteKeyA(HKEY key, LPCSTR subKey)
{
    return Guarded([&]() -> LONG {
        if (subKey == nullptr)
            return ERROR_INVALID_PARAMETER;
        std::vector<std::string_view> parts;
        if (const LONG rc = SplitPath(subKey, parts); rc != ERROR_SUCCESS)
            return rc;
        KeyHandle handle;
        // No right of the handle is asked for here, only that it resolves.
        if (const LONG rc = Use(key, 0, handle, Call::kWrites); rc != ERROR_SUCCESS)
            return rc;
        return InKey(handle, Txn::kWrite, [&]() -> LONG {
            // The path is followed and the subkeys are looked for inside the write transaction
            // that deletes, so no subkey can appear in between. The schema gives the roots ids 1
            // to 6, and created keys are numbered from 7. An empty path makes the handle's own key
            // the target.
            KeyId target = 0;
            if (const LONG rc = Walk(*handle.store, handle.key, parts, target); rc != ERROR_SUCCESS)
                return rc;
            // A root is never deleted, and a key is deleted only once its subkeys are gone.
            if (target <= 6 || handle.store->HasChildren(target))
                return ERROR_ACCESS_DENIED;
            // This also removes the key's values and moves the parent's last-write time.
            handle.store->DeleteKey(target);
            return ERROR_SUCCESS;
        });
    });
}

LSTATUS RegDeleteValueA(HKEY key, LPCSTR valueName)
{
    return Guarded([&]() -> LONG {
        KeyHandle handle;
        if (const LONG rc = Use(key, KEY_SET_VALUE, handle, Call::kWrites); rc != ERROR_SUCCESS)
            return rc;
        return InKey(handle, Txn::kWrite, [&]() -> LONG {
            return handle.store->DeleteValue(handle.key, ValueName(valueName)) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
        });
    });
}

LSTATUS RegQueryInfoKeyA(HKEY key, LPSTR keyClass, LPDWORD classLength, LPDWORD, LPDWORD subKeys,
                         LPDWORD maxSubKeyLength, LPDWORD maxClassLength, LPDWORD values, LPDWORD maxValueNameLength,
                         LPDWORD maxValueLength, LPDWORD securityDescriptorSize, PFILETIME lastWriteTime)
{
    return Guarded([&]() -> LONG {
        if (keyClass != nullptr && classLength == nullptr)
            return ERROR_INVALID_PARAMETER;
        KeyHandle handle;
        if (const LONG rc = Use(key, KEY_QUERY_VALUE, handle, Call::kReads); rc != ERROR_SUCCESS)
            return rc;
        netglass::registry::KeyInfo info;
        // All figures come from one transaction, so counts and longest lengths describe the same
        // state of the key.
        const LONG rc = InKey(handle, Txn::kRead, [&]() -> LONG {
            info = handle.store->Info(handle.key);
            return ERROR_SUCCESS;
        });
        if (rc != ERROR_SUCCESS)
            return rc;
        // A class that does not fit ends the call before any of the other outputs is written.
        if (keyClass != nullptr) {
            if (const LONG copied = CopyName(info.key.keyClass, keyClass, classLength); copied != ERROR_SUCCESS)
                return copied;
        } else if (classLength != nullptr) {
            *classLength = static_cast<DWORD>(info.key.keyClass.size());
        }
        if (subKeys != nullptr)
            *subKeys = info.subKeys;
        // The longest names and class are told in bytes without the NUL, so a longest subkey name
        // of 12 calls for a buffer of 13.
        if (maxSubKeyLength != nullptr)
            *maxSubKeyLength = info.maxSubKeyLength;
        if (maxClassLength != nullptr)
            *maxClassLength = info.maxClassLength;
        if (values != nullptr)
            *values = info.values;
        if (maxValueNameLength != nullptr)
            *maxValueNameLength = info.maxValueNameLength;
        if (maxValueLength != nullptr)
            *maxValueLength = info.maxValueLength;
        // The store keeps no security descriptors, so the size is zero for each key.
        if (securityDescriptorSize != nullptr)
            *securityDescriptorSize = 0;
        // This time moves when a value of the key is set or deleted and when a direct subkey is
        // added or removed, but not for changes deeper in the tree.
        if (lastWriteTime != nullptr)
            *lastWriteTime = netglass::MakeFileTime(info.key.written);
        return ERROR_SUCCESS;
    });
}
