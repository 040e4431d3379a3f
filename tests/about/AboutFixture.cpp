#include "AboutFixture.h"

#include "BmpFile.h"
#include "registry/Registry.h"

#include <cstdlib>
#include <fstream>

#include <gtest/gtest.h>

namespace netglass::test {

AboutStore::AboutStore(const std::string& name)
    : m_folder("netglass-about-" + name), m_registry(m_folder.File("registry.sqlite3"))
{
    setenv("NETGLASS_REGISTRY", m_registry.c_str(), 1);
}

void AboutStore::AddPackage(const std::string& subkey, const Values& values)
{
    HKEY key = nullptr;
    const std::string path = "SOFTWARE\\Quellmark\\TcpPackages\\" + subkey;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    for (const auto& [name, value] : values)
        ASSERT_EQ(RegSetValueExA(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                 static_cast<DWORD>(value.size() + 1)),
                  ERROR_SUCCESS);
    RegCloseKey(key);
}

std::string AboutStore::AddSplash(const std::string& target, bool malformed)
{
    const std::filesystem::path web = m_folder.Path() / target / "Web";
    std::filesystem::create_directories(web);
    BmpSpec spec;
    spec.width = 16;
    spec.height = 12;
    spec.bitCount = 8;
    spec.table = {kSplashTopLeft, kSplashTopRight, kSplashBottomLeft, kSplashBottomRight};
    spec.colorsUsed = 4;
    spec.pixel = [](int x, int y) { return static_cast<std::uint32_t>((y >= 6 ? 2 : 0) + (x >= 8 ? 1 : 0)); };
    auto bytes = MakeBmp(spec);
    if (malformed)
        bytes.resize(bytes.size() - 1);
    std::ofstream out(web / "splash.bmp", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    std::string stored = (m_folder.Path() / target).string();
    for (char& c : stored)
        if (c == '/')
            c = '\\';
    return stored;
}

}  // namespace netglass::test
