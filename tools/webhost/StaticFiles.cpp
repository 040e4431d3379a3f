#include "StaticFiles.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/openat2.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <utility>

namespace netglass::webhost {

const char* ContentTypeOf(std::string_view path)
{
    struct Type {
        const char* suffix;
        const char* type;
    };
    static const Type kTypes[] = {
        {".html", "text/html; charset=utf-8"},
        {".htm", "text/html; charset=utf-8"},
        {".css", "text/css; charset=utf-8"},
        {".js", "text/javascript; charset=utf-8"},
        {".txt", "text/plain; charset=utf-8"},
        {".jpg", "image/jpeg"},
        {".jpeg", "image/jpeg"},
        {".png", "image/png"},
        {".gif", "image/gif"},
        {".ico", "image/x-icon"},
    };
    for (const Type& t : kTypes) {
        const std::size_t n = std::strlen(t.suffix);
        if (path.size() >= n && strncasecmp(path.data() + path.size() - n, t.suffix, n) == 0)
            return t.type;
    }
    return "application/octet-stream";
}

namespace {

constexpr int kFileFlags = O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;

// Opens `relative` below the folder `dir` one part at a time, every folder on the way and the
// file itself without following a link (a link at any part fails the open).
FileDescriptor OpenByWalk(int dir, std::string_view relative)
{
    FileDescriptor at(fcntl(dir, F_DUPFD_CLOEXEC, 0));
    while (at.Get() >= 0) {
        const std::size_t slash = relative.find('/');
        const std::string part(relative.substr(0, slash));
        if (slash == std::string_view::npos)
            return FileDescriptor(openat(at.Get(), part.c_str(), kFileFlags));
        relative.remove_prefix(slash + 1);
        if (part.empty())
            continue;  // "a//b" names what "a/b" names
        at = FileDescriptor(openat(at.Get(), part.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    }
    return at;
}

// The same through openat2, which refuses links and escapes from the folder by itself; the
// walk where the kernel does not have it.
FileDescriptor OpenByKernel(int dir, std::string_view relative)
{
    open_how how{};
    how.flags = static_cast<std::uint64_t>(kFileFlags);
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    const std::string path(relative);
    const long fd = syscall(SYS_openat2, dir, path.c_str(), &how, sizeof how);
    if (fd < 0 && errno == ENOSYS)
        return OpenByWalk(dir, relative);
    return FileDescriptor(static_cast<int>(fd));
}

}  // namespace

std::optional<StaticFile> OpenStaticFile(const std::string& dir, std::string_view path, Resolve resolve)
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
    // The folder itself is the operator's choice and may be reached through a link.
    const FileDescriptor folder(open(dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (folder.Get() < 0)
        return std::nullopt;
    const std::string_view below = std::string_view(relative).substr(relative.find_first_not_of('/'));
    FileDescriptor fd = resolve == Resolve::Kernel ? OpenByKernel(folder.Get(), below)
                                                   : OpenByWalk(folder.Get(), below);
    struct stat st {};
    if (fd.Get() < 0 || fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return StaticFile{std::move(fd), static_cast<std::uint64_t>(st.st_size), ContentTypeOf(relative)};
}

}  // namespace netglass::webhost
