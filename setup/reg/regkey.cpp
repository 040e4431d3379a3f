#include "setup/reg/regkey.h"

#include "setup/reg/CRegistry.h"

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

void regkey_t::clear()
{
    for (regelm* child : m_children)
        child->release();
    m_children.clear();
}

void regkey_t::write(CRegistry& parent)
{
    CRegistry self(parent.key());
    if (!self.create(*this))
        return;
    for (regelm* child : m_children)
        child->write(self);
    self.close();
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
    if (FileTimeToDosDateTime(&m_lastWrite, &date, &time))
        text += tstring().format("Last Write: %d/%d/%d %d:%d:%d\n", ((date >> 9) & 0x7F) + 1980, (date >> 5) & 0x0F,
                                 date & 0x1F, (time >> 11) & 0x1F, (time >> 5) & 0x3F, (time & 0x1F) * 2);
    std::fputs(text.c_str(), stdout);
    for (regelm* child : m_children)
        text += child->dump();
    return text;
}
