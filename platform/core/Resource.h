#pragma once
// The module's resources: data compiled into a library or program at build time and looked up
// by type and name (or numeric id) at run time. Each module registers its own table when it
// is loaded; a lookup searches only the calling module's tables.
#include <cstddef>
#include <span>
#include <string_view>

namespace netglass {

// One resource as the build embeds it; a numeric name has `name` null and `id` >= 0.
struct ResourceEntry {
    const char* type;
    const char* name;
    int id;
    const unsigned char* data;
    std::size_t size;
};

// Adds a module's table; called from the generated resource source at load time.
bool RegisterResources(const ResourceEntry* entries, std::size_t count);

// The bytes of the resource of this type and name, or an empty span when there is none.
// Type and name compare without case, as the platform's resource lookup does.
std::span<const unsigned char> FindResourceData(std::string_view type, std::string_view name);
std::span<const unsigned char> FindResourceData(std::string_view type, int id);

// Every resource of one type, in the order the manifests list them (string tables).
template <class F> void ForEachResource(std::string_view type, F&& visit);
void ForEachResourceImpl(std::string_view type, void (*visit)(const ResourceEntry&, void*), void* ctx);

template <class F> void ForEachResource(std::string_view type, F&& visit)
{
    ForEachResourceImpl(
        type, [](const ResourceEntry& e, void* ctx) { (*static_cast<F*>(ctx))(e); }, &visit);
}

}  // namespace netglass
