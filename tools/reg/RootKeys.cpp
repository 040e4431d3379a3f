/*
 * Turns a key path's text into a root handle and the subkey below it, and back into text. Both
 * directions share one table, so a short root name comes back in full: "hklm\X" becomes
 * "HKEY_LOCAL_MACHINE\X".
 */
#include "tools/reg/RootKeys.h"

#include <strings.h>

namespace regtool {
namespace {

struct Root {
    const char* name;
    const char* shortName;
    HKEY key;
};

const Root kRoots[] = {
    {"HKEY_CLASSES_ROOT", "HKCR", HKEY_CLASSES_ROOT},     {"HKEY_CURRENT_USER", "HKCU", HKEY_CURRENT_USER},
    {"HKEY_LOCAL_MACHINE", "HKLM", HKEY_LOCAL_MACHINE},   {"HKEY_USERS", "HKU", HKEY_USERS},
    {"HKEY_CURRENT_CONFIG", "HKCC", HKEY_CURRENT_CONFIG}, {"HKEY_DYN_DATA", nullptr, HKEY_DYN_DATA},
};

bool SameName(std::string_view a, const char* b)
{
    // The sizes are compared first, since the view need not end in a NUL and a mere prefix must
    // not match.
    return b != nullptr && a.size() == std::char_traits<char>::length(b) && strncasecmp(a.data(), b, a.size()) == 0;
}

}  // namespace

std::optional<KeyPath> ParseKeyPath(std::string_view path)
{
    const auto cut = path.find('\\');
    const std::string_view rootName = path.substr(0, cut);
    for (const auto& root : kRoots) {
        if (!SameName(rootName, root.name) && !SameName(rootName, root.shortName))
            continue;
        KeyPath key;
        key.root = root.key;
        key.rootName = root.name;
        // "HKLM" and "HKLM\" both leave the subkey empty, so they name the root itself.
        if (cut != std::string_view::npos)
            key.subKey = std::string(path.substr(cut + 1));
        return key;
    }
    return std::nullopt;
}

std::string FullPath(const KeyPath& key)
{
    return key.subKey.empty() ? key.rootName : key.rootName + "\\" + key.subKey;
}

}  // namespace regtool
