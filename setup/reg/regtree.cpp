/*
 * Copies a registry subtree into a tree of key and value elements and back again. Loading recurses
 * from the root key down; saving hands the same tree to its own write, with a regundo that notes
 * what to take back if a part fails. Removing loads first, so that the tree names what is to be
 * erased.
 */
#include "setup/reg/regtree.h"

#include "setup/reg/CRegistry.h"
#include "setup/reg/regval.h"

[[gnu::used]] static const char kIdent[] = "@(#)regtree.cpp Ver01.00 2026.12.16 初版";

regtree::regtree(HKEY root, const char* path) : m_root(root), m_path(path) {}

regtree::~regtree() { m_rootKey.clear(); }

void regtree::load()
{
    m_rootKey.name() = m_path;
    loadKey(m_root, m_path, &m_rootKey);
}

void regtree::loadKey(HKEY parent, const tstring& path, regkey_t* node)
{
    CRegistry key(parent);
    key.open(path);
    regkey_t scratchKey;
    // The scratch key is refilled on each pass, so the tree gets its own heap copy, and the
    // recursion opens that child under the key still open here.
    for (DWORD i = 0; key.enumKey(i, scratchKey); ++i) {
        auto* copy = new regkey_t(scratchKey);
        node->addChild(copy);
        loadKey(key.key(), copy->name(), copy);
    }
    regval_t scratchValue;
    for (DWORD i = 0; key.enumValue(i, scratchValue); ++i)
        node->addChild(scratchValue.clone());
    key.close();
}

bool regtree::save()
{
    // Both the undo and the search for a missing part must come before the write, which creates
    // keys. With only A present, A\B\C gives A\B: one step covers all below it, so the write gets
    // no undo.
    regundo undo(m_root, m_path);
    // A path that is not there yet is all the save's own, from its first missing key down.
    const tstring missing = firstMissing(m_root, m_path);
    if (!missing.empty())
        undo.keyMade(missing);
    CRegistry root(m_root);
    root.open(tstring());
    m_rootKey.name() = m_path;
    const bool whole = m_rootKey.write(root, missing.empty() ? &undo : nullptr);
    root.close();
    if (!whole)
        static_cast<void>(undo.takeBack());
    return whole;
}

tstring regtree::firstMissing(HKEY root, const tstring& path)
{
    // A\B is tried as A, then as A\B, where the search yields npos and substr takes the whole
    // path. The empty part before a leading backslash is skipped.
    for (std::size_t end = path.find('\\');; end = path.find('\\', end + 1)) {
        const tstring part = path.substr(0, end);
        if (!part.empty()) {
            HKEY key = nullptr;
            const LONG rc = RegOpenKeyExA(root, part.c_str(), 0, KEY_READ, &key);
            if (rc == ERROR_SUCCESS)
                RegCloseKey(key);
            else
                return rc == ERROR_FILE_NOT_FOUND ? part : tstring();
        }
        if (end == tstring::npos)
            return tstring();
    }
}

void regtree::remove()
{
    // Without a key name the steps below would erase the root's whole content.
    if (m_path.find_first_not_of('\\') == tstring::npos)
        return;
    load();
    CRegistry root(m_root);
    root.open(tstring());
    m_rootKey.erase(root);
    m_rootKey.name().clear();
    m_rootKey.setClass(tstring());
    m_rootKey.setLastWriteTime(FILETIME{0, 0});
    m_rootKey.clear();
    root.deleteKey(m_path);
    root.close();
}
