#pragma once
// What the about box's tests share: a registry store of their own in a temporary folder,
// package keys written into it, and a splash bitmap in four coloured quadrants.
#include "core/WinTypes.h"
#include "support/TempFolder.h"

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace netglass::test {

inline constexpr COLORREF kSplashTopLeft = RGB(230, 20, 10);
inline constexpr COLORREF kSplashTopRight = RGB(10, 200, 40);
inline constexpr COLORREF kSplashBottomLeft = RGB(20, 30, 220);
inline constexpr COLORREF kSplashBottomRight = RGB(250, 240, 5);

using Values = std::vector<std::pair<std::string, std::string>>;

class AboutStore {
public:
    // A new folder with an empty store that NETGLASS_REGISTRY names from now on.
    explicit AboutStore(const std::string& name);

    const std::filesystem::path& Folder() const { return m_folder.Path(); }
    const std::string& RegistryFile() const { return m_registry; }

    // Writes string values into SOFTWARE\Quellmark\TcpPackages\<subkey> under
    // HKEY_LOCAL_MACHINE, making the keys.
    void AddPackage(const std::string& subkey, const Values& values);
    // Writes an 8-bit splash bitmap into <target>/Web/splash.bmp and returns the target
    // folder as the installer stores it, with backslashes.
    std::string AddSplash(const std::string& target, bool malformed = false);

private:
    TempFolder m_folder;
    std::string m_registry;
};

// Another process that holds the store's file exclusively, so that no other process may read
// it, from when the object is made until it goes. The store is written first by `fill`, run in
// a process of its own that has ended before the hold is taken: a process that has the store
// open keeps an exclusive hold from being taken, so the test's own process must not open it
// before.
class StoreHold {
public:
    StoreHold(const std::string& file, const std::function<void()>& fill);
    ~StoreHold();
    StoreHold(const StoreHold&) = delete;
    StoreHold& operator=(const StoreHold&) = delete;

    // False when the process could not take the store.
    bool Held() const { return m_held; }

private:
    int m_pid = -1;
    int m_release = -1;  // closed to let the store go
    bool m_held = false;
};

}  // namespace netglass::test
