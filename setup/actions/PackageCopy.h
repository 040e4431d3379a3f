#pragma once
// The package keys of the maker's installed products, and their temporary copy.
#include "setup/reg/CRegistry.h"
#include "setup/reg/regkey.h"
#include "setup/reg/tstring.h"

#include <vector>

namespace setupaid {

inline constexpr const char* kPackagesPath = "SOFTWARE\\Quellmark\\TcpPackages";
inline constexpr const char* kPackagesPrefix = "SOFTWARE\\Quellmark\\TcpPackages\\";
inline constexpr const char* kTempPackagesPath = "SOFTWARE\\Quellmark\\~HM120Temp\\TcpPackages";
inline constexpr const char* kTempPackagesPrefix = "SOFTWARE\\Quellmark\\~HM120Temp\\TcpPackages\\";
inline constexpr const char* kMainProductName = "Harbormon";
inline constexpr const char* kProductNameValue = "ProductName";

// Appends the subkey names of `packages` whose ProductName reads and is not the main
// product's.
void collectPackages(CRegistry& packages, std::vector<tstring>& names);

// Puts the ProductName of `package` behind everything else of it in a copy, so that a copy cut
// short holds no ProductName and never counts as a package: a restore neither takes it from
// the temporary copy nor skips it as present in the live packages.
void productNameLast(regkey_t& package);

// Copies one package's subtree from the temporary copy back to the live packages, merging;
// true when all of it was written. A package that could not be copied whole is taken back out
// of the live packages, so that it does not count as present to a later restore.
[[nodiscard]] bool restorePackage(const tstring& name);

// Whether a backup may be written to `destination`: not to an empty path, which would put the
// packages straight under the root, nor to the packages' own key or a key inside it, where the
// copy would nest in itself. Names compare as the registry compares them: without case, with
// empty parts (doubled or trailing separators) left out.
bool canHoldBackup(const tstring& destination);

}  // namespace setupaid
