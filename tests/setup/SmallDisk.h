#pragma once
// A registry store on a disk of its own, a small tmpfs mounted for the test, which the test
// fills with a filler file so that the next writes run out of room part way. Mounting needs
// root; without it `Reason()` says why there is no disk and the test skips.
#include "support/TempFolder.h"

#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace netglass::test {

class SmallDisk {
public:
    explicit SmallDisk(const char* size)
    {
        if (::geteuid() != 0) {
            m_reason = "mounting a small tmpfs needs root";
            return;
        }
        const std::string options = std::string("size=") + size;
        if (::mount("tmpfs", m_folder.Path().c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
            m_reason = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
            return;
        }
        m_mounted = true;
        ::setenv("NETGLASS_REGISTRY", m_folder.File("registry.sqlite3").c_str(), 1);
    }
    ~SmallDisk()
    {
        if (!m_mounted)
            return;
        ::unsetenv("NETGLASS_REGISTRY");
        // The store keeps its file open for the rest of the process, so the disk is let go
        // lazily; the folder under it is empty again at once and goes with the TempFolder.
        ::umount2(m_folder.Path().c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    // Empty when the disk is there; else why not.
    const std::string& Reason() const { return m_reason; }

    // Takes all free room but `leave` bytes with a filler file; false when it cannot.
    bool Fill(unsigned long long leave)
    {
        const unsigned long long free = Free();
        if (free <= leave)
            return true;
        std::FILE* file = std::fopen(m_folder.File("filler").c_str(), "ab");
        if (file == nullptr)
            return false;
        const int rc = ::posix_fallocate(::fileno(file), 0, static_cast<off_t>(free - leave));
        return std::fclose(file) == 0 && rc == 0;
    }
    // Gives the filler's room back.
    void Empty() { std::filesystem::remove(m_folder.File("filler")); }
    unsigned long long Free() const
    {
        struct statvfs info {};
        if (::statvfs(m_folder.Path().c_str(), &info) != 0)
            return 0;
        return static_cast<unsigned long long>(info.f_bavail) * info.f_frsize;
    }

private:
    TempFolder m_folder{"ngdisk"};
    bool m_mounted = false;
    std::string m_reason;
};

}  // namespace netglass::test
