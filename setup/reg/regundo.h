#pragma once
// What a save changed, noted step by step, so that a save that fails part way can be taken
// back: a key that the save made goes with everything below it, and a value written into a key
// that was there before gets back what it held, or goes when it was new. Paths are relative
// to the save's root.
#include "registry/Registry.h"
#include "setup/reg/regval.h"
#include "setup/reg/tstring.h"

#include <vector>

class CRegistry;

class regundo {
public:
    // Notes changes at and below `path` under `root`.
    regundo(HKEY root, const tstring& path) : m_root(root), m_path(path) {}

    // The key at the path being written now.
    const tstring& path() const { return m_path; }
    // The key at `path` did not exist before the save.
    void keyMade(const tstring& path);
    // Reads what the value `name` holds under `key` (the key at the current path) before the
    // save writes it.
    void valueBefore(CRegistry& key, const tstring& name);
    // Takes back every noted change, newest first; true when each step succeeded.
    [[nodiscard]] bool takeBack();

    // Moves the current path one key down for the guard's life; does nothing without an undo.
    class Below {
    public:
        Below(regundo* undo, const tstring& name);
        ~Below();
        Below(const Below&) = delete;
        Below& operator=(const Below&) = delete;

    private:
        regundo* m_undo;
        std::size_t m_length = 0;
    };

private:
    struct Step {
        tstring path;
        bool keyMade = false;
        bool existed = false;  // for a value: whether `before` holds what it had
        bool known = true;     // for a value: whether it is known to have been there or not
        regval_t before;       // for a value: its name, and what it held
    };
    bool takeBack(const Step& step);

    HKEY m_root;
    tstring m_path;
    std::vector<Step> m_steps;
};
