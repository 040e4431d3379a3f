#pragma once
// One registry value in memory: name, type code, an owned copy of the bytes and their size.
#include "registry/Registry.h"
#include "setup/reg/regelm.h"

#include <memory>

class regval_t : public regelm {
public:
    regval_t() = default;
    regval_t(const regval_t& other);
    regval_t& operator=(const regval_t& other);
    ~regval_t() override = default;

    tstring& name() override { return m_name; }
    const tstring& name() const override { return m_name; }
    // Stores the value under the parent's open key, exactly as held; true when it was stored.
    [[nodiscard]] bool write(CRegistry& parent) override;
    // Deletes the value of this name under the parent's open key.
    void erase(CRegistry& parent) override;
    void release() override { delete this; }
    regelm* clone() const override { return new regval_t(*this); }
    // "--- Registry Value ---", name, type and data (text up to its NUL, or hexadecimal bytes).
    tstring dump() override;
    virtual void setName(const tstring& name) { m_name = name; }

    DWORD type() const { return m_type; }
    void setType(DWORD type) { m_type = type; }
    const BYTE* data() const { return m_data.get(); }
    DWORD size() const { return m_size; }
    // Takes a copy of `size` bytes; no bytes leaves the element without data.
    void setData(const BYTE* bytes, DWORD size);
    // Back to a new element: no name, type 0, no data.
    void empty();

private:
    tstring m_name;
    DWORD m_type = 0;
    std::unique_ptr<BYTE[]> m_data;
    DWORD m_size = 0;
};
