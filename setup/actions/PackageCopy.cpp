#include "setup/actions/PackageCopy.h"

#include "setup/reg/regkey.h"
#include "setup/reg/regtree.h"

namespace setupaid {

void collectPackages(CRegistry& packages, std::vector<tstring>& names)
{
    regkey_t entry;
    for (DWORD i = 0; packages.enumKey(i, entry); ++i) {
        CRegistry package(packages.key());
        package.open(entry.name());
        tstring product;
        if (package.queryValue("ProductName", product) && product != kMainProductName)
            names.push_back(entry.name());
    }
}

void restorePackage(const tstring& name)
{
    regtree tree(HKEY_LOCAL_MACHINE, (tstring(kTempPackagesPrefix) + name).c_str());
    tree.load();
    tree.setPath(tstring(kPackagesPrefix) + name);
    tree.save();
}

}  // namespace setupaid
