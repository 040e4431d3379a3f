#include "StaticFiles.h"

#include <cstring>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace netglass::webhost {

FileDescriptor::~FileDescriptor()
{
    if (m_fd >= 0)
        close(m_fd);
}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept
{
    if (this != &other) {
        FileDescriptor old(std::exchange(m_fd, other.Release()));
    }
    return *this;
}

const char* ContentTypeOf(std::string_view path)
{
    struct Type {
        const char* suffix;
        const char* type;
    };
    static const Type kTypes[] = {
        {".html", "text/html; charset=utf-8"}, {".htm", "text/html; charset=utf-8"},
        {".css", "text/css; charset=utf-8"},   {".js", "text/javascript; charset=utf-8"},
        {".txt", "text/plain; charset=utf-8"}, {".jpg", "image/jpeg"},
        {".jpeg", "image/jpeg"},               {".png", "image/png"},
        {".gif", "image/gif"},                 {".ico", "image/x-icon"},
    };
    for (const Type& t : kTypes) {
        const std::size_t n = std::strlen(t.suffix);
        if (path.size() >= n && strncasecmp(path.data() + path.size() - n, t.suffix, n) == 0)
            return t.type;
    }
    return "application/octet-stream";
}

std::optional<StaticFile> OpenStaticFile(const std::string& dir, std::string_view path)
{
    std::string relative(path);
    if (!relative.empty() && relative.back() == '/')
        relative += "index.html";
    // No segment may climb out of the folder or hide in it.
    bool safe = !relative.empty() && relative.front() == '/';
    for (std::size_t i = 0; safe && i < relative.size(); ++i)
        safe = !(relative[i] == '/' && i + 1 < relative.size() && relative[i + 1] == '.');
    if (!safe)
        return std::nullopt;
    const std::string full = dir + relative;
    FileDescriptor fd(open(full.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    struct stat st{};
    if (fd.Get() < 0 || fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return StaticFile{std::move(fd), static_cast<std::uint64_t>(st.st_size), ContentTypeOf(relative)};
}

}  // namespace netglass::webhost
