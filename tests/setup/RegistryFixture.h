/*
 * Lets a test prepare and inspect the registry without the classes under test. Writing goes
 * through Put, which creates the path as needed and throws when the store refuses, so a broken
 * setup ends the test. The readers open a key for reading, close it before they return, and report
 * a missing key in their result instead of throwing. They all use the store named by the
 * environment at the time of the call, so a TempStore must be alive.
 */
#pragma once
// Small helpers that fill and read a test's registry store through the registry calls.
#include "registry/Registry.h"
#include "registry/TempStore.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace netglass::test {

// The raw content of a value. Equality covers the type and each byte, so abc with its NUL and abc
// without it are different values.
struct StoredValue {
    DWORD type = 0;
    std::string bytes;
    bool operator==(const StoredValue&) const = default;
};

// Adds the NUL as a counted character: Text("abc") has size 4, which Put then stores in full.
inline std::string Text(const std::string& s) { return s + '\0'; }

// Creates the key (with its class for a new last key) and stores one value when `name` is set.
inline void Put(HKEY root, const std::string& path, const char* name = nullptr, DWORD type = REG_SZ,
                const std::string& bytes = {}, const char* keyClass = nullptr)
{
    HKEY key = nullptr;
    // Opens the key if it exists, and then the class has no effect.
    if (RegCreateKeyExA(root, path.c_str(), 0, const_cast<char*>(keyClass), 0, KEY_ALL_ACCESS, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        throw std::runtime_error("cannot create " + path);
    // Without a name only the key is made. The size is taken from the string, so zero bytes inside
    // the data are stored.
    if (name != nullptr && RegSetValueExA(key, name, 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                                          static_cast<DWORD>(bytes.size())) != ERROR_SUCCESS)
        throw std::runtime_error("cannot set " + path + " " + name);
    RegCloseKey(key);
}

// A REG_SZ value of `text` with its NUL, under HKEY_LOCAL_MACHINE.
inline void PutText(const std::string& path, const char* name, const std::string& text)
{
    Put(HKEY_LOCAL_MACHINE, path, name, REG_SZ, Text(text));
}

// Gives nullopt both for a missing key and for a missing value.
inline std::optional<StoredValue> Get(HKEY root, const std::string& path, const char* name)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return std::nullopt;
    StoredValue v;
    DWORD size = 0;
    // The first call has no buffer and only asks for the type and size; the second fetches the
    // data into a string of that size.
    LONG rc = RegQueryValueExA(key, name, nullptr, &v.type, nullptr, &size);
    if (rc == ERROR_SUCCESS) {
        v.bytes.resize(size);
        rc = RegQueryValueExA(key, name, nullptr, &v.type, reinterpret_cast<BYTE*>(v.bytes.data()), &size);
    }
    RegCloseKey(key);
    if (rc != ERROR_SUCCESS)
        return std::nullopt;
    return v;
}

inline std::optional<StoredValue> GetLm(const std::string& path, const char* name)
{
    return Get(HKEY_LOCAL_MACHINE, path, name);
}

inline bool Exists(HKEY root, const std::string& path)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

// The list is empty for a missing key as well as for one without subkeys. Use Exists to tell the
// two apart.
inline std::vector<std::string> Subkeys(HKEY root, const std::string& path)
{
    std::vector<std::string> names;
    HKEY key = nullptr;
    if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return names;
    char name[256];
    for (DWORD i = 0;; ++i) {
        // The call reads the buffer size from here and overwrites it with the length of the name,
        // so it must be set again for each index.
        DWORD length = sizeof name;
        // The end of the list is reported as a status other than success, which ends the loop.
        if (RegEnumKeyExA(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        names.emplace_back(name, length);
    }
    RegCloseKey(key);
    return names;
}

// Names come in the order in which the store lists them; callers that do not care about it must
// sort.
inline std::vector<std::string> ValueNames(HKEY root, const std::string& path)
{
    std::vector<std::string> names;
    HKEY key = nullptr;
    if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return names;
    char name[1024];
    for (DWORD i = 0;; ++i) {
        DWORD length = sizeof name;
        if (RegEnumValueA(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        names.emplace_back(name, length);
    }
    RegCloseKey(key);
    return names;
}

inline std::string KeyClass(HKEY root, const std::string& path)
{
    HKEY key = nullptr;
    // A marker instead of an empty string, since an empty string means a key without a class.
    if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return "<missing>";
    // Zeroed, so it reads as an empty class if the query writes nothing.
    char keyClass[256] = {};
    DWORD length = sizeof keyClass;
    RegQueryInfoKeyA(key, keyClass, &length, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                     nullptr);
    RegCloseKey(key);
    return keyClass;
}

}  // namespace netglass::test
