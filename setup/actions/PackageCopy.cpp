/*
 * Finds package keys by their ProductName, copies one back from the temporary copy, and judges
 * whether a path may take a backup. A restore loads the subtree into memory, reorders it, and only
 * then points the tree at the live path, so the load reads the copy and the save writes the live
 * key.
 */
#include "setup/actions/PackageCopy.h"

#include "core/CString.h"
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
        if (package.queryValue(kProductNameValue, product) && product != kMainProductName)
            names.push_back(entry.name());
    }
}

void productNameLast(regkey_t& package) { package.moveLast(kProductNameValue); }

bool restorePackage(const tstring& name)
{
    regtree tree(HKEY_LOCAL_MACHINE, (tstring(kTempPackagesPrefix) + name).c_str());
    tree.load();
    productNameLast(tree.rootKey());
    tree.setPath(tstring(kPackagesPrefix) + name);
    return tree.save();
}

namespace {

// The non-empty names of a key path, in order.
std::vector<tstring> KeyNames(const tstring& path)
{
    std::vector<tstring> names;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('\\', start);
        if (end == tstring::npos)
            end = path.size();
        if (end > start)
            names.push_back(path.substr(start, end - start));
        // For a path of 3 characters such as a\b, start goes 0, 2, 4 and the loop ends.
        start = end + 1;
    }
    return names;
}

}  // namespace

bool canHoldBackup(const tstring& destination)
{
    const std::vector<tstring> names = KeyNames(destination);
    const std::vector<tstring> packages = KeyNames(kPackagesPath);
    if (names.empty())
        return false;
    // A path with fewer names can at most be a parent of the packages' key, never inside it.
    if (names.size() < packages.size())
        return true;
    for (std::size_t i = 0; i < packages.size(); ++i)
        if (CString(names[i].c_str()).CompareNoCase(packages[i].c_str()) != 0)
            return true;
    return false;
}

}  // namespace setupaid
