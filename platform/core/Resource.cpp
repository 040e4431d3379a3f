/*
 * Keeps the module's resource tables in one list and answers lookups by scanning it front to back.
 * RegisterResources appends a table, and both finders return the first entry that fits, so an
 * earlier table hides a duplicate in a later one. Nothing is copied: the registered arrays must
 * outlive every lookup and every span handed out.
 */
#include "core/Resource.h"

#include <strings.h>

#include <vector>

namespace netglass {
namespace {

// Tables are registered during static initialisation, before any thread can look them up,
// and never change afterwards, so lookups need no lock.
std::vector<std::span<const ResourceEntry>>& Tables()
{
    // Being local, the vector is built on the first call, so registration works whatever order the
    // static initialisers run in.
    static std::vector<std::span<const ResourceEntry>> tables;
    return tables;
}

bool SameText(const char* a, std::string_view b)
{
    // Equal sizes are required first because b may lack a terminating zero and strncasecmp alone
    // would accept a mere prefix.
    return a != nullptr && std::string_view(a).size() == b.size() && strncasecmp(a, b.data(), b.size()) == 0;
}

}  // namespace

bool RegisterResources(const ResourceEntry* entries, std::size_t count)
{
    Tables().emplace_back(entries, count);
    return true;
}

std::span<const unsigned char> FindResourceData(std::string_view type, std::string_view name)
{
    for (const auto& table : Tables())
        for (const auto& e : table)
            if (SameText(e.type, type) && SameText(e.name, name))
                return {e.data, e.size};
    // A resource of size zero gives an empty span too, so callers cannot tell it from a missing
    // one.
    return {};
}

std::span<const unsigned char> FindResourceData(std::string_view type, int id)
{
    if (id < 0)
        return {};
    for (const auto& table : Tables())
        for (const auto& e : table)
            if (e.name == nullptr && e.id == id && SameText(e.type, type))
                return {e.data, e.size};
    return {};
}

void ForEachResourceImpl(std::string_view type, void (*visit)(const ResourceEntry&, void*), void* ctx)
{
    for (const auto& table : Tables())
        for (const auto& e : table)
            if (SameText(e.type, type))
                visit(e, ctx);
}

}  // namespace netglass
