#pragma once
// Files that a reader of a file given by name meets besides the one it wants, made by the test:
// a FIFO without a writer, whose open would wait for one, and a sparse file of any size, which
// takes no room on the disk; and the bytes the process has read from files, to show that a
// reader left most of a large file unread without timing it.
#include <cstdint>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <span>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace netglass::test {

// Makes a FIFO at path; false when it cannot be made.
inline bool MakeFifo(const std::string& path) { return ::mkfifo(path.c_str(), 0600) == 0; }

// Writes a file of `size` bytes at path that holds `start` at its beginning and `later` at
// offset `laterAt`, and reads as zeros elsewhere without taking room for them; false on a
// failure.
inline bool MakeSparseFile(const std::string& path, std::uint64_t size, std::span<const std::uint8_t> start = {},
                           std::span<const std::uint8_t> later = {}, std::uint64_t laterAt = 0)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    bool ok = ::ftruncate(fd, static_cast<off_t>(size)) == 0;
    ok = ok && ::pwrite(fd, start.data(), start.size(), 0) == static_cast<ssize_t>(start.size());
    ok = ok &&
         ::pwrite(fd, later.data(), later.size(), static_cast<off_t>(laterAt)) == static_cast<ssize_t>(later.size());
    return ::close(fd) == 0 && ok;
}

// The bytes this process has read from files so far, as the system counts them; nothing where
// it does not.
inline std::optional<long long> BytesRead()
{
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value = 0;
    while (io >> key >> value)
        if (key == "rchar:")
            return value;
    return std::nullopt;
}

}  // namespace netglass::test
