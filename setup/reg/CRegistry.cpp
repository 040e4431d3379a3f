/*
 * Wraps the registry calls around one open key that the object owns. Create and open resolve a
 * path below the root handle and replace the held key; reads, writes, enumeration and deletion
 * then work on that key. The root handle is borrowed: only m_key is closed here. Results come back
 * as a bool, so the system's error code is not kept.
 */
#include "setup/reg/CRegistry.h"

#include "setup/reg/regkey.h"
#include "setup/reg/regval.h"

#include <cstdio>
#include <cstring>
#include <vector>

[[gnu::used]] static const char kIdent[] = "@(#)CRegistry.cpp Ver01.00 2026.12.16 初版";

CRegistry::~CRegistry()
{
    if (m_key != nullptr)
        RegCloseKey(m_key);
}

// A key still held when another is made or opened is closed, so that no handle is lost.
void CRegistry::drop()
{
    if (m_key != nullptr)
        RegCloseKey(m_key);
    // Without the null, a create or open that fails next would leave the closed handle here for
    // the destructor to close again.
    m_key = nullptr;
}

bool CRegistry::create(const tstring& path, DWORD options)
{
    m_path = path;
    drop();
    return RegCreateKeyExA(m_root, path.c_str(), 0, nullptr, options, KEY_ALL_ACCESS, nullptr, &m_key, nullptr) ==
           ERROR_SUCCESS;
}

bool CRegistry::create(const regkey_t& key, DWORD options, bool* made)
{
    drop();
    // The call takes a writable class pointer, hence the local copy; an empty class goes in as
    // null.
    tstring keyClass = key.keyClass();
    DWORD disposition = 0;
    const LONG rc = RegCreateKeyExA(m_root, key.name().c_str(), 0, keyClass.empty() ? nullptr : keyClass.data(),
                                    options, KEY_ALL_ACCESS, nullptr, &m_key, &disposition);
    if (rc != ERROR_SUCCESS)
        return false;
    // Set only on success, whereas the path overloads record the path before they try.
    m_path = key.name();
    if (made != nullptr)
        *made = disposition == REG_CREATED_NEW_KEY;
    return true;
}

bool CRegistry::open(const tstring& path)
{
    m_path = path;
    drop();
    return RegOpenKeyExA(m_root, path.empty() ? nullptr : path.c_str(), 0, KEY_ALL_ACCESS, &m_key) == ERROR_SUCCESS;
}

bool CRegistry::close()
{
    // With no open key the system call fails, so a second close returns false.
    const LONG rc = RegCloseKey(m_key);
    m_key = nullptr;
    return rc == ERROR_SUCCESS;
}

bool CRegistry::queryValue(const tstring& name, tstring& out)
{
    char buffer[kBufferSize];
    buffer[0] = '\0';
    DWORD size = sizeof buffer;
    if (RegQueryValueExA(m_key, name.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size) !=
        ERROR_SUCCESS)
        return false;
    // Up to the first NUL; data that fills the buffer without one gives its first 1023 bytes.
    const std::size_t limit = size < kBufferSize ? size : kBufferSize - 1;
    // Registry text need not end in a NUL, so the scan is bounded: "1.2" stored with its NUL has
    // size 4 and gives 3 characters.
    out.assign(buffer, strnlen(buffer, limit));
    return true;
}

bool CRegistry::queryValue(const tstring& name, regval_t& out)
{
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExA(m_key, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return false;
    // At least one byte keeps the data pointer valid for an empty value.
    std::vector<BYTE> data(size > 0 ? size : 1, 0);
    // The second call sets size to the bytes really read; a value that grew since the first call
    // no longer fits and the read fails.
    if (RegQueryValueExA(m_key, name.c_str(), nullptr, &type, data.data(), &size) != ERROR_SUCCESS)
        return false;
    out.setName(name);
    out.setType(type);
    out.setData(data.data(), size);
    return true;
}

bool CRegistry::setValue(const tstring& name, const tstring& data)
{
    // The size counts the NUL, so "abc" is stored as 4 bytes.
    return RegSetValueExA(m_key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                          static_cast<DWORD>(data.size() + 1)) == ERROR_SUCCESS;
}

bool CRegistry::setValue(const regval_t& value)
{
    std::printf("set - valname %s, type %d, size %d\n", value.name().c_str(), static_cast<int>(value.type()),
                static_cast<int>(value.size()));
    return RegSetValueExA(m_key, value.name().c_str(), 0, value.type(), value.data(), value.size()) == ERROR_SUCCESS;
}

bool CRegistry::enumValue(DWORD index, regval_t& out)
{
    // Emptied before the first call, so every false return leaves an empty element.
    out.empty();
    std::vector<char> name(kBufferSize, '\0');
    std::vector<BYTE> data(kBufferSize, 0);
    DWORD nameLength = kBufferSize;
    DWORD type = 0;
    DWORD size = kBufferSize;
    LONG rc = RegEnumValueA(m_key, index, name.data(), &nameLength, nullptr, &type, data.data(), &size);
    if (rc == ERROR_MORE_DATA) {
        // A value larger than the fixed buffers is read whole, so that copies lose nothing.
        DWORD maxName = 0;
        // These are the maxima over all values of the key, so they suffice for whichever one sits
        // at this index.
        DWORD maxData = 0;
        if (RegQueryInfoKeyA(m_key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &maxName, &maxData,
                             nullptr, nullptr) != ERROR_SUCCESS)
            return false;
        // The reported name length leaves out the NUL: a longest name of 2000 characters needs
        // 2001.
        name.assign(static_cast<std::size_t>(maxName) + 1, '\0');
        data.assign(maxData > 0 ? maxData : 1, 0);
        nameLength = maxName + 1;
        size = static_cast<DWORD>(data.size());
        rc = RegEnumValueA(m_key, index, name.data(), &nameLength, nullptr, &type, data.data(), &size);
    }
    if (rc != ERROR_SUCCESS)
        return false;
    std::printf("enumValue - valname %s, type %d, size %d\n", name.data(), static_cast<int>(type),
                static_cast<int>(size));
    out.setName(tstring(name.data()));
    out.setType(type);
    out.setData(data.data(), size);
    return true;
}

bool CRegistry::enumKey(DWORD index, regkey_t& out)
{
    char name[kBufferSize];
    char keyClass[kBufferSize];
    DWORD nameLength = kBufferSize;
    DWORD classLength = kBufferSize;
    FILETIME written{0, 0};
    if (RegEnumKeyExA(m_key, index, name, &nameLength, nullptr, keyClass, &classLength, &written) != ERROR_SUCCESS)
        return false;
    out.name() = tstring(name);
    out.setClass(tstring(keyClass));
    out.setLastWriteTime(written);
    return true;
}

bool CRegistry::deleteValue(const tstring& name) { return RegDeleteValueA(m_key, name.c_str()) == ERROR_SUCCESS; }

bool CRegistry::deleteKey(const tstring& name) { return RegDeleteKeyA(m_key, name.c_str()) == ERROR_SUCCESS; }
