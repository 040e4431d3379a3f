/*
 * Resolves a path one link at a time: realpath settles the folder, lstat looks at the last name,
 * and a link there supplies the path for the next round. The last name is kept out of realpath,
 * unless it names a folder, because realpath fails on one that does not exist yet.
 */
#include "core/FollowedPath.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>

namespace netglass {

FollowedPath FollowLinks(const std::string& path)
{
    // As many links as the system itself follows in one path before it says ELOOP.
    constexpr int kMostLinks = 40;
    std::string at = path;
    // One round more than the links allowed, so the target of the 40th link is still looked at.
    for (int link = 0; link <= kMostLinks; ++link) {
        const std::size_t slash = at.rfind('/');
        const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : at.substr(0, slash);
        const std::string name = slash == std::string::npos ? at : at.substr(slash + 1);
        // A path that ends in a folder's own name ("x/", "x/.", "x/..") names that folder.
        const bool folderItself = name.empty() || name == "." || name == "..";
        const std::unique_ptr<char, decltype(&std::free)> real(
            ::realpath(folderItself ? at.c_str() : folder.c_str(), nullptr), &std::free);
        if (!real)
            return {path, errno};
        if (folderItself)
            return {real.get()};
        const std::string realFolder = real.get();
        const std::string file = (realFolder == "/" ? "" : realFolder) + "/" + name;
        struct stat info {};
        if (::lstat(file.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return {file};
        std::string target(PATH_MAX, '\0');
        const ssize_t length = ::readlink(file.c_str(), target.data(), target.size());
        if (length <= 0)
            return {path, length < 0 ? errno : ENOENT};
        // A full buffer may hold a cut-off target, since readlink truncates without an error.
        if (static_cast<std::size_t>(length) >= target.size())
            return {path, ENAMETOOLONG};
        target.resize(static_cast<std::size_t>(length));
        // A relative target counts from the link's own folder: /a/b pointing to ../c becomes
        // /a/../c, which the next round settles as /c.
        at = target[0] == '/' ? target : realFolder + "/" + target;
    }
    return {path, ELOOP};
}

}  // namespace netglass
