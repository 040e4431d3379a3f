#include "tools/reg/ReplaceFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace regtool {
namespace {

// The reason of the last failed system call, as a reader sees it.
std::string Reason() { return std::strerror(errno); }

// Writes all of `contents`; false, with errno set, when the file takes no more.
bool WriteAll(int fd, std::string_view contents)
{
    while (!contents.empty()) {
        const ssize_t n = ::write(fd, contents.data(), contents.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        contents.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// A file descriptor, closed on every path that did not close it itself.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return m_fd; }
    // Closes now, since a close can be where a write's failure shows; false, with errno set,
    // when it fails.
    bool Close()
    {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

// The new file beside the target, removed unless it was renamed over the target.
class Beside {
public:
    explicit Beside(std::string path) : m_path(std::move(path)) {}
    ~Beside()
    {
        if (!m_kept)
            ::unlink(m_path.c_str());
    }
    Beside(const Beside&) = delete;
    Beside& operator=(const Beside&) = delete;
    const std::string& Path() const { return m_path; }
    void Keep() { m_kept = true; }

private:
    std::string m_path;
    bool m_kept = false;
};

std::string WriteInPlace(const std::string& path, std::string_view contents)
{
    Descriptor fd(::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC));
    if (fd.Get() < 0 || !WriteAll(fd.Get(), contents) || !fd.Close())
        return Reason();
    return {};
}

}  // namespace

std::string ReplaceFile(const std::string& path, std::string_view contents)
{
    std::string target = path;
    if (const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
        resolved)
        target = resolved.get();
    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode))
        return WriteInPlace(target, contents);

    // The new file lies in the target's folder, since a rename is one step only within one
    // file system; its name starts with a dot and ends in the process id, so that one left by
    // a killed process is hidden and never taken for another's.
    const std::size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    int made = -1;
    std::string name;
    for (int attempt = 0; made < 0 && attempt < 100; ++attempt) {
        name = folder + "/." + base + "." + std::to_string(::getpid()) + "-" + std::to_string(attempt) + ".tmp";
        made = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (made < 0 && errno != EEXIST)
            return Reason();
    }
    if (made < 0)
        return "no name is free for a new file beside it";
    Descriptor fd(made);
    Beside temporary(name);
    if (exists)
        ::fchmod(fd.Get(), existing.st_mode & 07777);
    if (!WriteAll(fd.Get(), contents) || ::fsync(fd.Get()) != 0 || !fd.Close())
        return Reason();
    if (::rename(temporary.Path().c_str(), target.c_str()) != 0)
        return Reason();
    temporary.Keep();
    // The rename itself reaches the disk with its folder; the file is whole either way, so a
    // folder that cannot be synced (some file systems refuse) changes nothing for the caller.
    if (const Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)); dir.Get() >= 0)
        ::fsync(dir.Get());
    return {};
}

}  // namespace regtool
