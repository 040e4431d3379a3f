#pragma once
// The search that three setup actions share: the subkeys of one key under
// HKEY_LOCAL_MACHINE, in enumeration order, until one decides.
#include "setup/reg/CRegistry.h"

#include <functional>
#include <optional>

namespace setupaid {

// Opens `keyPath` and hands each subkey, opened below it, to `test`; the first result that
// `test` gives decides. 0 when the key cannot be opened or no subkey decides.
int SearchSubkeys(const char* keyPath, const std::function<std::optional<int>(CRegistry& subkey)>& test);

}  // namespace setupaid
