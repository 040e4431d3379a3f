// The date writer: stores the current time, as 4 bytes of seconds since 1970-01-01 UTC, in a
// value of an existing key that the installer names by its root's name and a path.
#include "registry/Registry.h"

#include <cstdint>
#include <cstring>
#include <ctime>

[[gnu::used]] static const char kIdent[] = "@(#)WriteDate.cpp Ver01.00 2026.12.16 初版";

namespace {

constexpr std::size_t kPathBufferSize = 260;

struct RootName {
    const char* name;
    HKEY key;
};

// Copies `text` into a 260-byte buffer without one leading backslash. False, with nothing
// copied, for a null text or one that does not fit with its NUL.
bool CopySkipBackslash(const char* text, char (&buffer)[kPathBufferSize])
{
    if (text == nullptr)
        return false;
    if (*text == '\\')
        ++text;
    const std::size_t length = std::strlen(text);
    if (length >= kPathBufferSize)
        return false;
    std::memcpy(buffer, text, length + 1);
    return true;
}

}  // namespace

extern "C" bool WriteDate(const char* rootName, const char* subKey, const char* valueName)
{
    try {
        const RootName roots[] = {
            {"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},     {"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
            {"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},   {"HKEY_USERS", HKEY_USERS},
            {"HKEY_CURRENT_CONFIG", HKEY_CURRENT_CONFIG}, {"HKEY_DYN_DATA", HKEY_DYN_DATA},
        };
        if (rootName == nullptr)
            return false;
        HKEY root = nullptr;
        for (const auto& row : roots)
            if (std::strcmp(rootName, row.name) == 0) {
                root = row.key;
                break;
            }
        if (root == nullptr)
            return false;

        char path[kPathBufferSize];
        char name[kPathBufferSize];
        if (!CopySkipBackslash(subKey, path) || !CopySkipBackslash(valueName, name))
            return false;
        // The stored form is a 32-bit count in the machine's (little-endian) byte order.
        const auto seconds = static_cast<std::int32_t>(static_cast<std::uint32_t>(std::time(nullptr)));
        BYTE bytes[4];
        std::memcpy(bytes, &seconds, sizeof bytes);

        HKEY key = nullptr;
        if (RegOpenKeyExA(root, path, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
            return false;
        const bool stored = RegSetValueExA(key, name, 0, REG_BINARY, bytes, sizeof bytes) == ERROR_SUCCESS;
        RegCloseKey(key);
        return stored;
    } catch (...) {
        return false;
    }
}
