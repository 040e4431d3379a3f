#pragma once
// A registry store in a fresh temporary folder, named by NETGLASS_REGISTRY for the life of
// the fixture, so every test starts from six empty roots.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace netglass::test {

class TempStore {
public:
    TempStore()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "ngreg.XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        m_folder = pattern;
        m_file = (m_folder / "registry.sqlite3").string();
        ::setenv("NETGLASS_REGISTRY", m_file.c_str(), 1);
    }
    ~TempStore()
    {
        ::unsetenv("NETGLASS_REGISTRY");
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    TempStore(const TempStore&) = delete;
    TempStore& operator=(const TempStore&) = delete;

    const std::filesystem::path& Folder() const { return m_folder; }
    const std::string& File() const { return m_file; }

private:
    std::filesystem::path m_folder;
    std::string m_file;
};

}  // namespace netglass::test
