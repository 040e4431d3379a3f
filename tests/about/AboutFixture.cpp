/*
 * Sets up the registry store and splash files that the about box tests read, and can lock that
 * store from another process. AboutStore points the environment at its file, so it must exist
 * before the code under test opens the registry. StoreHold runs two children in turn: one fills
 * the store and ends, the next takes the lock, reports over one pipe and waits on another until
 * the destructor closes it.
 */
#include "AboutFixture.h"

#include "BmpFile.h"
#include "registry/Registry.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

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
    // The size counts the closing NUL, which REG_SZ data is expected to include.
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
    // Gives the index into the four-colour table: pixel (10, 7) is 2 + 1 = 3, the bottom right
    // colour.
    spec.pixel = [](int x, int y) { return static_cast<std::uint32_t>((y >= 6 ? 2 : 0) + (x >= 8 ? 1 : 0)); };
    auto bytes = MakeBmp(spec);
    // The headers still describe the full image, so the pixel data ends one byte early.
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

StoreHold::StoreHold(const std::string& file, const std::function<void()>& fill)
{
    // The fill's connections end with this child. It leaves through _exit, so the test program's
    // exit handlers do not run twice, and its exit code carries a failed assertion back.
    const pid_t filler = ::fork();
    if (filler == 0) {
        fill();
        ::_exit(testing::Test::HasFailure() ? 1 : 0);
    }
    int filled = -1;
    // Returning here leaves m_pid at -1 and m_held false, so the destructor has no child to wait
    // for.
    if (filler < 0 || ::waitpid(filler, &filled, 0) != filler || !WIFEXITED(filled) || WEXITSTATUS(filled) != 0)
        return;
    int ready[2];
    int release[2];
    if (::pipe2(ready, O_CLOEXEC) != 0)
        return;
    if (::pipe2(release, O_CLOEXEC) != 0) {
        ::close(ready[0]);
        ::close(ready[1]);
        return;
    }
    m_pid = ::fork();
    if (m_pid == 0) {
        // Only the test's end of the pipe keeps it open, so that its close lets the store go.
        ::close(release[1]);
        ::close(ready[0]);
        // Exclusive locking keeps the file locked from the first write until the connection
        // closes; in that mode even a reader of the log is kept out.
        sqlite3* db = nullptr;
        char byte = 1;
        // Setting the column to itself changes no data but is still a write, which the exclusive
        // lock needs.
        const bool held = sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
                          sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK &&
                          sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK &&
                          sqlite3_exec(db, "UPDATE keys SET written = written", nullptr, nullptr, nullptr) == SQLITE_OK;
        if (!held || ::write(ready[1], &byte, 1) != 1)
            ::_exit(1);
        // Held until the test closes its end of the pipe.
        while (::read(release[0], &byte, 1) > 0) {}
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(release[0]);
    m_release = release[1];
    char byte = 0;
    // This end's copy of ready[1] is closed by now, so a child that exits without reporting makes
    // the read return 0 instead of blocking.
    m_held = m_pid > 0 && ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
}

// The pipe must close before the wait: the child ends when its read meets the end of the pipe, and
// waiting first would never return.
StoreHold::~StoreHold()
{
    ::close(m_release);
    if (m_pid > 0) {
        int status = 0;
        ::waitpid(m_pid, &status, 0);
    }
}

}  // namespace netglass::test
