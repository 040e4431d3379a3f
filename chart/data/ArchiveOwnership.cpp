#include "chart/data/ArchiveOwnership.h"

#include <unordered_map>
#include <unordered_set>

namespace {

struct Load {
    int depth = 0;
    std::unordered_set<const CObject*> adopted;
};

// One entry per archive being read on this thread (loads may nest, one archive inside the
// records of another never shares objects with it).
thread_local std::unordered_map<const CArchive*, Load> t_loads;

}  // namespace

ArchiveOwnership::ArchiveOwnership(CArchive& ar) : m_ar(ar) { ++t_loads[&m_ar].depth; }

ArchiveOwnership::~ArchiveOwnership()
{
    auto it = t_loads.find(&m_ar);
    if (it != t_loads.end() && --it->second.depth == 0)
        t_loads.erase(it);
}

void ArchiveOwnership::Adopt(const CObject* object)
{
    if (object == nullptr)
        return;
    if (!t_loads[&m_ar].adopted.insert(object).second)
        AfxThrowArchiveException(CArchiveException::badIndex);
}
