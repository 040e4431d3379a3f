#pragma once
// Counts the opens of the files in one folder, by leaf name, as the kernel reports them: a test
// that means to show a file read once (or at all) watches its folder while the code runs, so
// that every way of opening it counts, whatever reader the code under test chose.
#include <sys/inotify.h>

#include <cerrno>
#include <cstddef>
#include <map>
#include <stdexcept>
#include <string>

#include "core/FileDescriptor.h"

namespace netglass::test {

class OpenedFiles {
public:
    // Throws when the folder cannot be watched.
    explicit OpenedFiles(const std::string& folder) : m_inotify(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        // Closes are watched too: the kernel merges an event with the one queued before it when
        // both are alike, so two opens in a row would count once without the close between.
        if (m_inotify.Get() < 0 || ::inotify_add_watch(m_inotify.Get(), folder.c_str(), IN_OPEN | IN_CLOSE) < 0)
            throw std::runtime_error("cannot watch the opens in " + folder);
    }

    // The opens of `leaf` in the folder since the watch began. The kernel queues an open's
    // event before the open returns, so every open made before the call is counted.
    int Count(const std::string& leaf)
    {
        Drain();
        const auto it = m_opens.find(leaf);
        return it != m_opens.end() ? it->second : 0;
    }

    // The opens of every file in the folder, by leaf name.
    const std::map<std::string, int>& All()
    {
        Drain();
        return m_opens;
    }

private:
    void Drain()
    {
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(m_inotify.Get(), buffer, sizeof buffer);
            if (n <= 0) {
                if (n < 0 && errno != EAGAIN && errno != EINTR)
                    throw std::runtime_error("cannot read the opens watched");
                if (n < 0 && errno == EINTR)
                    continue;
                return;
            }
            for (std::size_t at = 0; at < static_cast<std::size_t>(n);) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0 && (event->mask & IN_OPEN) != 0 && (event->mask & IN_ISDIR) == 0)
                    ++m_opens[event->name];
                if ((event->mask & IN_Q_OVERFLOW) != 0)
                    throw std::runtime_error("too many opens to count");
                at += sizeof(inotify_event) + event->len;
            }
        }
    }

    FileDescriptor m_inotify;
    std::map<std::string, int> m_opens;
};

}  // namespace netglass::test
