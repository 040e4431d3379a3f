/*
 * Keeps a list of steps, each either a key made or a value's earlier state, and replays it
 * backwards to undo a save. The Below guards keep the current path in step with the descent, and
 * valueBefore files each value under that path, so it must be called before the value is written.
 */
#include "setup/reg/regundo.h"

#include "setup/reg/CRegistry.h"
#include "setup/reg/regtree.h"

void regundo::keyMade(const tstring& path)
{
    Step step;
    step.path = path;
    step.keyMade = true;
    m_steps.push_back(std::move(step));
}

void regundo::valueBefore(CRegistry& key, const tstring& name)
{
    Step step;
    step.path = m_path;
    step.existed = key.queryValue(name, step.before);
    // A value that could not be read for another reason than its absence may be there: it is
    // never deleted, and taking back its write fails.
    step.known = step.existed ||
                 RegQueryValueExA(key.key(), name.c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_FILE_NOT_FOUND;
    step.before.setName(name);
    m_steps.push_back(std::move(step));
}

bool regundo::takeBack()
{
    bool whole = true;
    // Newest first, so a value noted twice ends with its oldest content. The step runs before the
    // && is tested, so one failure does not stop the rest.
    for (auto step = m_steps.rbegin(); step != m_steps.rend(); ++step)
        whole = takeBack(*step) && whole;
    m_steps.clear();
    return whole;
}

bool regundo::takeBack(const Step& step)
{
    if (step.keyMade) {
        regtree(m_root, step.path.c_str()).remove();
        CRegistry left(m_root);
        return !left.open(step.path);
    }
    CRegistry key(m_root);
    if (!step.known || !key.open(step.path))
        return false;
    return step.existed ? key.setValue(step.before) : key.deleteValue(step.before.name());
}

regundo::Below::Below(regundo* undo, const tstring& name) : m_undo(undo)
{
    if (m_undo == nullptr)
        return;
    // Guards nest: from A, a guard for B makes A\B, and its end cuts the path back to length 1.
    m_length = m_undo->m_path.size();
    m_undo->m_path += "\\";
    m_undo->m_path += name;
}

regundo::Below::~Below()
{
    if (m_undo != nullptr)
        m_undo->m_path.resize(m_length);
}
