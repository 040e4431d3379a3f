#pragma once
// A registry subtree tied to a root and a path: loaded whole into memory, saved (merged) at
// the same or another path, or removed from the registry.
#include "registry/Registry.h"
#include "setup/reg/regkey.h"
#include "setup/reg/tstring.h"

class regtree {
public:
    regtree(HKEY root, const char* path);
    virtual ~regtree();
    regtree(const regtree&) = delete;
    regtree& operator=(const regtree&) = delete;

    const tstring& path() const { return m_path; }
    // Changing the path between a load and a save copies the subtree elsewhere.
    void setPath(const tstring& path) { m_path = path; }
    regkey_t& rootKey() { return m_rootKey; }

    // Loads every subkey (with its class) and value below the path; a missing key loads
    // nothing.
    void load();
    // Creates the path and writes the loaded tree beneath it; present keys and values that
    // the tree lacks stay. True when every key and value was written; when one was not, the
    // save is taken back as far as the store lets it: the keys it made go, and the values it
    // wrote into keys that were there get back what they held.
    [[nodiscard]] bool save();
    // Deletes the key at the path with everything below it. An empty path, or one of
    // separators only, names no key: nothing is deleted, so a root is never wiped.
    void remove();

    // The shortest leading part of `path` that names no key under `root` (the part that a
    // create would make); empty when the whole path is there or when that cannot be told.
    static tstring firstMissing(HKEY root, const tstring& path);

    // Adds below `node` the subkeys (first) and values of the key `path` under `parent`.
    static void loadKey(HKEY parent, const tstring& path, regkey_t* node);

private:
    HKEY m_root;
    tstring m_path;
    regkey_t m_rootKey;
};
