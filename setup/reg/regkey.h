#pragma once
// One registry key in memory: class, name (relative to its parent, or a tree's whole path),
// last-write time as enumerated, and the children it owns, in the order they were added.
#include "core/FileTime.h"
#include "setup/reg/regelm.h"
#include "setup/reg/regundo.h"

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
    // Creates the key under the parent's open key and writes its children beneath it; true
    // when every key and value was written. The first failure ends the write.
    [[nodiscard]] bool write(CRegistry& parent) override { return write(parent, nullptr); }
    // The same, noting in `undo` (when given) what each step changes; `undo` names the key by
    // the path that it records.
    [[nodiscard]] bool write(CRegistry& parent, regundo* undo);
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
    // Moves the children named `name` (compared without case, as the registry compares
    // names) behind the others, so that a write stores them last.
    void moveLast(const tstring& name);

private:
    tstring m_class;
    tstring m_name;
    FILETIME m_lastWrite{0, 0};
    std::vector<regelm*> m_children;
};
