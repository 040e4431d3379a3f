#pragma once
// A handle on one registry key: a root under which paths are resolved (a predefined root or
// another CRegistry's open key) and at most one open key, closed by the destructor. Each
// operation wraps one registry call and is true exactly when that call succeeded; a failed
// create or open leaves no key, so later reads fail in turn.
#include "registry/Registry.h"
#include "setup/reg/tstring.h"

class regkey_t;
class regval_t;

class CRegistry {
public:
    // Size of the fixed read buffers: names, classes and text reads up to 1023 bytes.
    static constexpr DWORD kBufferSize = 1024;

    explicit CRegistry(HKEY root) : m_root(root) {}
    virtual ~CRegistry();
    CRegistry(const CRegistry&) = delete;
    CRegistry& operator=(const CRegistry&) = delete;

    // A key the object still holds is closed before another is created or opened.
    // Creates the missing keys of `path` below the root and opens the last, with full access.
    bool create(const tstring& path, DWORD options = 0);
    // Creates (or opens) the key an element names, with its class when it has one; `made`,
    // when given, tells whether the key was new.
    bool create(const regkey_t& key, DWORD options = 0, bool* made = nullptr);
    // Opens `path` below the root with full access; an empty path opens the root itself.
    bool open(const tstring& path);
    // Closes the open key; afterwards there is none, whatever the close returned.
    bool close();

    // Reads a value as text, up to its first NUL and at most 1023 bytes; whatever its type.
    // The output stays as it was when the read fails (also for values over 1024 bytes).
    bool queryValue(const tstring& name, tstring& out);
    // Reads a value whole: name, type, bytes and size; the element stays as it was when the
    // read fails.
    bool queryValue(const tstring& name, regval_t& out);
    // Stores `data` as REG_SZ with its terminating NUL.
    bool setValue(const tstring& name, const tstring& data);
    // Stores an element's name, type, bytes and size as held, after a trace line.
    bool setValue(const regval_t& value);
    // The value at `index`, whole whatever its size, after a trace line; false (the element
    // emptied) past the last value.
    bool enumValue(DWORD index, regval_t& out);
    // Name, class and last-write time of the subkey at `index`; the element's children are
    // never touched, and it stays as it was when the call fails.
    bool enumKey(DWORD index, regkey_t& out);
    bool deleteValue(const tstring& name);
    // Deletes one subkey that has no subkeys of its own.
    bool deleteKey(const tstring& name);

    // The open key (null when none), to serve as another object's root.
    HKEY key() const { return m_key; }
    const tstring& path() const { return m_path; }

private:
    void drop();

    HKEY m_root;
    HKEY m_key = nullptr;
    tstring m_path;
};
