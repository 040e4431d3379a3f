#pragma once
// A file descriptor of the reg tool's own, closed on every path that did not close it itself.
#include <unistd.h>

namespace regtool {

class Descriptor {
public:
    // Takes `fd`, which may be -1 (a failed open), as the owner.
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

}  // namespace regtool
