#include "core/RegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace netglass {

const char* FileReadFailureText(FileReadFailure failure)
{
    switch (failure) {
    case FileReadFailure::NotFound: return "no such file";
    case FileReadFailure::NotARegularFile: return "not a regular file that can be read";
    case FileReadFailure::TooLarge: return "file too large";
    case FileReadFailure::ReadFailed: return "cannot read the file";
    }
    return "cannot read the file";
}

std::optional<RegularFile> RegularFile::Open(const char* path, FileReadFailure* failure)
{
    const auto fail = [failure](FileReadFailure why) {
        if (failure != nullptr)
            *failure = why;
        return std::nullopt;
    };
    if (path == nullptr || *path == '\0')
        return fail(FileReadFailure::NotFound);
    // O_NONBLOCK keeps the open of a FIFO or a device from waiting; a regular file, the only
    // kind kept, reads the same with it.
    FileDescriptor fd(::open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (fd.Get() < 0)
        // A name one of whose folders is a file names nothing, as one that is not there.
        return fail(errno == ENOENT || errno == ENOTDIR ? FileReadFailure::NotFound : FileReadFailure::NotARegularFile);
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0)
        return fail(FileReadFailure::NotARegularFile);
    return RegularFile(std::move(fd), static_cast<std::uint64_t>(info.st_size));
}

std::optional<std::size_t> RegularFile::ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) const
{
    std::size_t done = 0;
    while (done < out.size()) {
        const std::uint64_t at = offset + done;
        if (at < offset || at > static_cast<std::uint64_t>(INT64_MAX))
            break;  // past any offset a file can have
        const ssize_t got = ::pread(m_fd.Get(), out.data() + done, out.size() - done, static_cast<off_t>(at));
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
    const std::optional<RegularFile> file = RegularFile::Open(path, failure);
    if (!file)
        return std::nullopt;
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
