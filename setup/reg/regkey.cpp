/*
 * Holds one key with the children it owns, and writes, erases or prints them by walking down the
 * tree. Write and erase open each key below its parent's open key, so names resolve relative to
 * the parent, whose handle must stay open during the walk.
 */
#include "setup/reg/regkey.h"

#include "core/CString.h"
#include "setup/reg/CRegistry.h"

#include <algorithm>
#include <cstdio>

[[gnu::used]] static const char kIdent[] = "@(#)regkey.cpp Ver01.00 2026.12.16 初版";

regkey_t::regkey_t(const regkey_t& other)
    : regelm(other), m_class(other.m_class), m_name(other.m_name), m_lastWrite(other.m_lastWrite)
{
}

regkey_t::~regkey_t() { clear(); }

void regkey_t::addChild(regelm* child)
{
    if (child != nullptr)
        m_children.push_back(child);
}

void regkey_t::moveLast(const tstring& name)
{
    // The order within both groups is kept: A, ProductName, B becomes A, B, ProductName.
    std::stable_partition(m_children.begin(), m_children.end(), [&](regelm* child) {
        return CString(child->name().c_str()).CompareNoCase(name.c_str()) != 0;
    });
}

void regkey_t::clear()
{
    for (regelm* child : m_children)
        child->release();
    m_children.clear();
}

bool regkey_t::write(CRegistry& parent, regundo* undo)
{
    CRegistry self(parent.key());
    bool made = false;
    if (!self.create(*this, 0, &made))
        return false;
    // Everything below a new key is new too, and goes when the key goes.
    if (undo != nullptr && made) {
        undo->keyMade(undo->path());
        undo = nullptr;
    }
    for (regelm* child : m_children) {
        auto* key = dynamic_cast<regkey_t*>(child);
        if (key != nullptr) {
            const regundo::Below below(undo, key->name());
            if (!key->write(self, undo))
                return false;
            continue;
        }
        // Must come before the child's write, while the key still holds the earlier value.
        if (undo != nullptr)
            undo->valueBefore(self, child->name());
        if (!child->write(self))
            return false;
    }
    self.close();
    return true;
}

void regkey_t::erase(CRegistry& parent)
{
    CRegistry self(parent.key());
    if (!self.open(m_name))
        return;
    std::vector<regelm*> keys;
    std::vector<regelm*> others;
    for (regelm* child : m_children)
        (dynamic_cast<regkey_t*>(child) != nullptr ? keys : others).push_back(child);
    // Each subkey is emptied before it is deleted, because deleteKey fails on a key that still has
    // subkeys.
    for (regelm* key : keys) {
        key->erase(self);
        self.deleteKey(key->name());
    }
    for (regelm* other : others)
        other->erase(self);
    clear();
}

tstring regkey_t::dump()
{
    tstring text("--- regkey ---\n");
    text += tstring().format("Class Name: %s\n", m_class.c_str());
    text += tstring().format("Name: \"%s\"\n", m_name.c_str());
    WORD date = 0;
    WORD time = 0;
    // The packed date 0x5C65 gives 46 + 1980, 3 and 5, printed as 2026/3/5; seconds are held in
    // steps of two.
    if (FileTimeToDosDateTime(&m_lastWrite, &date, &time))
        text += tstring().format("Last Write: %d/%d/%d %d:%d:%d\n", ((date >> 9) & 0x7F) + 1980, (date >> 5) & 0x0F,
                                 date & 0x1F, (time >> 11) & 0x1F, (time >> 5) & 0x3F, (time & 0x1F) * 2);
    // Only this key's own lines are printed here, since each child prints itself; the returned
    // text holds the whole subtree.
    std::fputs(text.c_str(), stdout);
    for (regelm* child : m_children)
        text += child->dump();
    return text;
}
