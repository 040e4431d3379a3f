#pragma once
// The package keys of the maker's installed products, and their temporary copy.
#include "setup/reg/CRegistry.h"
#include "setup/reg/tstring.h"

#include <vector>

namespace setupaid {

inline constexpr const char* kPackagesPath = "SOFTWARE\\Quellmark\\TcpPackages";
inline constexpr const char* kPackagesPrefix = "SOFTWARE\\Quellmark\\TcpPackages\\";
inline constexpr const char* kTempPackagesPath = "SOFTWARE\\Quellmark\\~HM120Temp\\TcpPackages";
inline constexpr const char* kTempPackagesPrefix = "SOFTWARE\\Quellmark\\~HM120Temp\\TcpPackages\\";
inline constexpr const char* kMainProductName = "Harbormon";

// Appends the subkey names of `packages` whose ProductName reads and is not the main
// product's.
void collectPackages(CRegistry& packages, std::vector<tstring>& names);

// Copies one package's subtree from the temporary copy back to the live packages, merging.
void restorePackage(const tstring& name);

}  // namespace setupaid
