/*
 * Holds one registry value and moves it to and from an open key through CRegistry. The copy
 * constructor, assignment and setData keep one rule between them: each element owns its bytes, and
 * a null buffer goes with size 0.
 */
#include "setup/reg/regval.h"

#include "setup/reg/CRegistry.h"

#include <cstdio>
#include <cstring>

[[gnu::used]] static const char kIdent[] = "@(#)regval.cpp Ver01.00 2026.12.16 初版";

regval_t::regval_t(const regval_t& other) : regelm(other), m_name(other.m_name), m_type(other.m_type)
{
    if (other.m_data)
        setData(other.m_data.get(), other.m_size);
}

regval_t& regval_t::operator=(const regval_t& other)
{
    if (this != &other) {
        m_name = other.m_name;
        m_type = other.m_type;
        setData(other.m_data.get(), other.m_size);
    }
    return *this;
}

void regval_t::setData(const BYTE* bytes, DWORD size)
{
    // Null means no data at all, whereas a non-null pointer with size 0 gets a one-byte buffer, so
    // data() stays non-null and copies keep the difference.
    if (bytes == nullptr) {
        m_data.reset();
        m_size = 0;
        return;
    }
    auto copy = std::make_unique<BYTE[]>(size > 0 ? size : 1);
    if (size > 0)
        std::memcpy(copy.get(), bytes, size);
    // The old buffer goes after the copy is made, so bytes may point into this element's own data.
    m_data = std::move(copy);
    m_size = size;
}

void regval_t::empty()
{
    m_name.clear();
    m_type = 0;
    m_data.reset();
    m_size = 0;
}

bool regval_t::write(CRegistry& parent) { return parent.setValue(*this); }

void regval_t::erase(CRegistry& parent) { parent.deleteValue(m_name); }

tstring regval_t::dump()
{
    tstring text("--- Registry Value ---\n");
    text += tstring().format("Name: %s\n", m_name.c_str());
    text += "Type: ";
    switch (m_type) {
    case REG_SZ: text += "REG_SZ\n"; break;
    case REG_EXPAND_SZ: text += "REG_EXPAND_SZ\n"; break;
    case REG_BINARY: text += "REG_BINARY\n"; break;
    case REG_DWORD: text += "REG_DWORD\n"; break;
    case REG_MULTI_SZ: text += "REG_MULTI_SZ\n"; break;
    default: text += "REG_NONE\n"; break;
    }
    text += "Data: ";
    // The bytes need not end in NUL, so the size bounds the text. A REG_MULTI_SZ holding a, NUL,
    // b, NUL, NUL shows just a.
    const char* bytes = reinterpret_cast<const char*>(m_data.get());
    if (m_type == REG_SZ || m_type == REG_EXPAND_SZ || m_type == REG_MULTI_SZ) {
        // Up to the first NUL, or the whole data when it has none.
        if (bytes != nullptr)
            text.append(bytes, strnlen(bytes, m_size));
        text += "\n";
    } else {
        // A REG_DWORD of 1 appears in stored order as 01 00 00 00.
        for (DWORD i = 0; i < m_size; ++i)
            text += tstring().format("%02X ", static_cast<unsigned>(m_data[i]));
        text += "\n";
    }
    std::fputs(text.c_str(), stdout);
    return text;
}
