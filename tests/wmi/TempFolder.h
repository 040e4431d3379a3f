#pragma once
// A folder of its own for one test, removed with everything in it when the test ends.
#include <cstdlib>
#include <filesystem>
#include <string>

class CTempFolder {
public:
    CTempFolder()
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "netglass-wmi-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr)
            m_path = pattern;
    }
    ~CTempFolder()
    {
        std::error_code ec;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ec);
    }
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;

    std::string File(const std::string& name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};
