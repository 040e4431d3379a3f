#pragma once
// An open file descriptor with one owner, closed when the owner goes unless it was closed or
// handed over before.
#include <unistd.h>

#include <utility>

namespace netglass {

class FileDescriptor {
public:
    // Takes `fd` into the object's keeping; -1 (what a failed open gives) keeps nothing.
    explicit FileDescriptor(int fd = -1) : m_fd(fd) {}
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(FileDescriptor&& other) noexcept : m_fd(other.Release()) {}
    // Closes the descriptor kept so far and keeps the one `other` kept.
    FileDescriptor& operator=(FileDescriptor&& other) noexcept
    {
        if (this != &other) {
            const FileDescriptor old(std::exchange(m_fd, other.Release()));
        }
        return *this;
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    // The descriptor kept; -1 when none is.
    int Get() const { return m_fd; }
    // Hands the descriptor over to the caller; the object keeps none afterwards.
    int Release() { return std::exchange(m_fd, -1); }
    // Closes now, since a close can be where a write's failure shows; false, with errno set,
    // when the close fails or none was kept.
    bool Close() { return ::close(Release()) == 0; }

private:
    int m_fd;
};

}  // namespace netglass
