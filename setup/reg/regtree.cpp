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

void regtree::save()
{
    CRegistry root(m_root);
    root.open(tstring());
    m_rootKey.name() = m_path;
    m_rootKey.write(root);
    root.close();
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
