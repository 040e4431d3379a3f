#pragma once
// A fresh folder of a test's own under the system's temporary folder, removed with everything
// in it when the object goes, on every way out of the test (a failed assertion included).
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace netglass::test {

class TempFolder {
public:
    // `prefix` starts the folder's name so that a folder left by a killed run tells whose it
    // is; throws when no folder can be made.
    explicit TempFolder(const std::string& prefix = "netglass-test")
    {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot make a temporary folder " + pattern);
        m_path = pattern;
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    // The path of `name` inside the folder, as text.
    std::string File(const std::string& name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

}  // namespace netglass::test
