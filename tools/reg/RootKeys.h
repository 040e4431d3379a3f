#pragma once
// The six roots by name, as key paths name them: "HKEY_LOCAL_MACHINE\SOFTWARE\X" or the short
// "HKLM\SOFTWARE\X".
#include "registry/Registry.h"

#include <optional>
#include <string>
#include <string_view>

namespace regtool {

struct KeyPath {
    HKEY root = nullptr;
    std::string rootName;  // the full name, for output
    std::string subKey;    // below the root; empty for the root itself
};

// Splits a key path at its first separator; nothing when the root is unknown. Root names
// compare without case, as key names do.
std::optional<KeyPath> ParseKeyPath(std::string_view path);

// The full path of a key, for output.
std::string FullPath(const KeyPath& key);

}  // namespace regtool
