#pragma once
// A registry store in a fresh temporary folder, named by NETGLASS_REGISTRY for the life of
// the fixture, so every test starts from six empty roots.
#include "support/TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace netglass::test {

class TempStore {
public:
    TempStore() { ::setenv("NETGLASS_REGISTRY", m_file.c_str(), 1); }
    ~TempStore() { ::unsetenv("NETGLASS_REGISTRY"); }
    TempStore(const TempStore&) = delete;
    TempStore& operator=(const TempStore&) = delete;

    const std::filesystem::path& Folder() const { return m_folder.Path(); }
    const std::string& File() const { return m_file; }

private:
    TempFolder m_folder{"ngreg"};
    std::string m_file = m_folder.File("registry.sqlite3");
};

}  // namespace netglass::test
