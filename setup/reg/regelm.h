#pragma once
// An element of a registry subtree held in memory: a key (regkey_t) or a value (regval_t).
// Keys own their children and release them through `release`.
#include "setup/reg/tstring.h"

class CRegistry;

class regelm {
public:
    virtual ~regelm() = default;
    virtual tstring& name() = 0;
    virtual const tstring& name() const = 0;
    // Stores the element under the parent's open key; true when all of it was written.
    [[nodiscard]] virtual bool write(CRegistry&) { return true; }
    // Deletes the element's content under the parent's open key.
    virtual void erase(CRegistry&) {}
    // Destroys the element.
    virtual void release() {}
    // A new heap copy owned by the caller; a key's copy has no children.
    virtual regelm* clone() const { return nullptr; }
    // A printable description, which is also printed on standard output.
    virtual tstring dump() { return tstring(); }

protected:
    regelm() = default;
    regelm(const regelm&) = default;
    regelm& operator=(const regelm&) = default;
};
