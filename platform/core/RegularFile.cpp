#include "core/RegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace netglass {

std::optional<RegularFile> RegularFile::Open(const char* path)
{
    if (path == nullptr || *path == '\0')
        return std::nullopt;
    // O_NONBLOCK keeps the open of a FIFO or a device from waiting; a regular file, the only
    // kind kept, reads the same with it.
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0) {
        ::close(fd);
        return std::nullopt;
    }
    return RegularFile(fd, static_cast<std::uint64_t>(info.st_size));
}

RegularFile::RegularFile(RegularFile&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_size(std::exchange(other.m_size, 0))
{
}

RegularFile& RegularFile::operator=(RegularFile&& other) noexcept
{
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = std::exchange(other.m_fd, -1);
        m_size = std::exchange(other.m_size, 0);
    }
    return *this;
}

RegularFile::~RegularFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

std::optional<std::size_t> RegularFile::ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) const
{
    std::size_t done = 0;
    while (done < out.size()) {
        const std::uint64_t at = offset + done;
        if (at < offset || at > static_cast<std::uint64_t>(INT64_MAX))
            break;  // past any offset a file can have
        const ssize_t got = ::pread(m_fd, out.data() + done, out.size() - done, static_cast<off_t>(at));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return std::nullopt;
        }
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

std::optional<std::vector<std::uint8_t>> ReadRegularFile(const char* path, std::uint64_t most, FileReadFailure* failure)
{
    const auto fail = [failure](FileReadFailure why) {
        if (failure != nullptr)
            *failure = why;
        return std::nullopt;
    };
    const std::optional<RegularFile> file = RegularFile::Open(path);
    if (!file)
        return fail(FileReadFailure::NotARegularFile);
    if (file->Size() > most)
        return fail(FileReadFailure::TooLarge);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(file->Size()));
    const std::optional<std::size_t> got = file->ReadAt(0, bytes);
    // A file that shrank since it was opened is read no more whole than one that failed.
    if (!got || *got != bytes.size())
        return fail(FileReadFailure::ReadFailed);
    return bytes;
}

}  // namespace netglass
