#include "setup/actions/SubkeySearch.h"

#include "setup/reg/regkey.h"

namespace setupaid {

int SearchSubkeys(const char* keyPath, const std::function<std::optional<int>(CRegistry& subkey)>& test)
{
    CRegistry searched(HKEY_LOCAL_MACHINE);
    if (!searched.open(tstring(keyPath)))
        return 0;
    regkey_t entry;
    for (DWORD i = 0; searched.enumKey(i, entry); ++i) {
        // A subkey that cannot be opened fails every read and so never matches.
        CRegistry subkey(searched.key());
        subkey.open(entry.name());
        if (const auto decided = test(subkey))
            return *decided;
    }
    return 0;
}

}  // namespace setupaid
