#pragma once
// One registry key in memory: class, name (relative to its parent, or a tree's whole path),
// last-write time as enumerated, and the children it owns, in the order they were added.
#include "core/FileTime.h"
#include "setup/reg/regelm.h"

#include <vector>

class regkey_t : public regelm {
public:
    regkey_t() = default;
    // Copies class, name and time; the copy has no children.
    regkey_t(const regkey_t& other);
    regkey_t& operator=(const regkey_t&) = delete;
    ~regkey_t() override;

    tstring& name() override { return m_name; }
    const tstring& name() const override { return m_name; }
    // Creates the key under the parent's open key and writes every child beneath it; a
    // failed create writes nothing below.
    void write(CRegistry& parent) override;
    // Deletes everything below the key (deepest keys first) and releases the children; the
    // key itself stays for its parent to delete.
    void erase(CRegistry& parent) override;
    void release() override { delete this; }
    regelm* clone() const override { return new regkey_t(*this); }
    // "--- regkey ---", class, name, last write when it converts, then each child's dump.
    tstring dump() override;

    const tstring& keyClass() const { return m_class; }
    void setClass(const tstring& keyClass) { m_class = keyClass; }
    const FILETIME& lastWriteTime() const { return m_lastWrite; }
    void setLastWriteTime(const FILETIME& time) { m_lastWrite = time; }
    const std::vector<regelm*>& children() const { return m_children; }
    // Takes ownership of a heap element.
    void addChild(regelm* child);
    // Releases every child.
    void clear();

private:
    tstring m_class;
    tstring m_name;
    FILETIME m_lastWrite{0, 0};
    std::vector<regelm*> m_children;
};
