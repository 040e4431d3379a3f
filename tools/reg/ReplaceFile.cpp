#include "tools/reg/ReplaceFile.h"

#include "core/FileDescriptor.h"
#include "core/FollowedPath.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <utility>
#include <vector>

namespace regtool {
namespace {

using netglass::FileDescriptor;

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

// A file as the system tells it from any other, whatever its name.
struct FileId {
    dev_t device;
    ino_t inode;
    bool operator==(const FileId&) const = default;
};

FileId IdOf(const struct stat& info) { return FileId{info.st_dev, info.st_ino}; }

// A name in a folder, the folder told by its device and inode: the same whatever path leads to
// the folder (links, "..", a bind mount, /proc/self/cwd), and whether the file is there or not.
struct PlaceId {
    FileId folder;
    std::string name;
    bool operator==(const PlaceId&) const = default;
};

// The files that must not be written: what is there by its identity, and every place by its
// name, so that a file not made yet is kept from being made.
struct Kept {
    std::vector<FileId> files;
    std::vector<PlaceId> places;

    bool Holds(const struct stat& info) const
    {
        return std::find(files.begin(), files.end(), IdOf(info)) != files.end();
    }
    bool Holds(const PlaceId& place) const { return std::find(places.begin(), places.end(), place) != places.end(); }
};

constexpr const char* kKept = "it is a file of the registry store";

// The folder of a path ("." for a bare name) and the name in it.
std::pair<std::string, std::string> Split(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {".", path};
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

std::optional<std::string> RealPath(const std::string& path)
{
    const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
    if (!resolved)
        return std::nullopt;
    return std::string(resolved.get());
}

// The place `path` names, once its folder is found; nothing when it cannot be.
std::optional<PlaceId> PlaceOf(const std::string& path)
{
    const auto [folder, name] = Split(path);
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0)
        return std::nullopt;
    return PlaceId{IdOf(info), name};
}

Kept KeptOf(std::span<const std::string> paths)
{
    Kept kept;
    for (const std::string& path : paths) {
        if (struct stat info{}; ::stat(path.c_str(), &info) == 0)
            kept.files.push_back(IdOf(info));
        if (auto place = PlaceOf(path))
            kept.places.push_back(std::move(*place));
    }
    return kept;
}

// A whole text of decimal digits as a number that fits T, or nothing.
template <class T> std::optional<T> Decimal(std::string_view text)
{
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || text[0] == '-')
        return std::nullopt;
    return value;
}

// The process whose descriptor folder `folder` (a real path) is: /proc/PID/fd, or
// /proc/PID/task/TID/fd for one of its threads; nothing for any other folder.
std::optional<pid_t> DescriptorFolderOwner(std::string_view folder)
{
    constexpr std::string_view kProc = "/proc/";
    constexpr std::string_view kFd = "/fd";
    if (folder.substr(0, kProc.size()) != kProc || folder.size() < kProc.size() + kFd.size() ||
        folder.substr(folder.size() - kFd.size()) != kFd)
        return std::nullopt;
    std::string_view middle = folder.substr(kProc.size(), folder.size() - kProc.size() - kFd.size());
    const std::string_view pid = middle.substr(0, middle.find('/'));
    if (pid.size() < middle.size()) {
        constexpr std::string_view kTask = "/task/";
        const std::string_view rest = middle.substr(pid.size());
        if (rest.substr(0, kTask.size()) != kTask || !Decimal<pid_t>(rest.substr(kTask.size())))
            return std::nullopt;
    }
    return Decimal<pid_t>(pid);
}

// Where a path leads: into this process's descriptor folder (with the descriptor), into
// another's, or to a file by its name.
struct Route {
    enum Kind { kName, kOwnDescriptor, kOtherDescriptor } kind = kName;
    int fd = -1;
};

Route RouteOf(const std::string& path)
{
    // Its links are followed one at a time, since the folder a link lies in, not the file it
    // ends at, tells a descriptor's path; as many as the system itself follows.
    constexpr int kMostLinks = 40;
    std::string at = path;
    for (int link = 0; link <= kMostLinks; ++link) {
        const auto [folder, name] = Split(at);
        if (const auto real = RealPath(folder))
            if (const auto owner = DescriptorFolderOwner(*real)) {
                const auto fd = Decimal<int>(name);
                return *owner == ::getpid() && fd ? Route{Route::kOwnDescriptor, *fd} : Route{Route::kOtherDescriptor};
            }
        struct stat info {};
        if (::lstat(at.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return {};
        std::string target(PATH_MAX, '\0');
        const ssize_t length = ::readlink(at.c_str(), target.data(), target.size());
        if (length <= 0 || static_cast<std::size_t>(length) >= target.size())
            return {};
        target.resize(static_cast<std::size_t>(length));
        at = target[0] == '/' ? target : folder + "/" + target;
    }
    return {};
}

// Writes through a descriptor of this process, as its opener left it (appending, when the
// shell opened it with `>>`).
Written WriteThrough(int fd, std::string_view contents, const Kept& keep)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return {Reason(), true};
    if (keep.Holds(info))
        return {kKept, false};
    if (!WriteAll(fd, contents))
        return {Reason(), true};
    return {{}, true};
}

// Opens what `path` names and writes it from its start, as a shell's `>` does: the open waits
// for a pipe's reader, and a regular file is emptied first, once it is known not to be kept.
Written WriteInPlace(const std::string& path, std::string_view contents, const Kept& keep)
{
    FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
    if (fd.Get() < 0)
        return {Reason(), true};
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0)
        return {Reason(), true};
    if (keep.Holds(info))
        return {kKept, false};
    if (S_ISREG(info.st_mode) && ::ftruncate(fd.Get(), 0) != 0)
        return {Reason(), true};
    if (!WriteAll(fd.Get(), contents) || !fd.Close())
        return {Reason(), true};
    return {{}, true};
}

// When the process with `pid` started, in clock ticks since the machine did (the 22nd field of
// /proc/PID/stat); nothing when that cannot be read.
std::optional<unsigned long long> StartOf(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(in, line))
        return std::nullopt;
    // The second field, the program's name in parentheses, may hold blanks and parentheses.
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos)
        return std::nullopt;
    std::istringstream fields(line.substr(close + 1));
    std::string skipped;
    for (int field = 3; field < 22; ++field)
        fields >> skipped;
    unsigned long long start = 0;
    if (!(fields >> start))
        return std::nullopt;
    return start;
}

// Whether the process that made a new file is gone: no process has its id, or the one that
// has it started at another time (its id was given again). `start` 0 is not known (a name
// without it), and then only a free id tells. A process that cannot be looked at is taken
// to be there.
bool Gone(pid_t pid, unsigned long long start)
{
    if (pid <= 0)
        return false;
    if (::kill(pid, 0) != 0 && errno == ESRCH)
        return true;
    if (start == 0)
        return false;
    const auto now = StartOf(pid);
    return now && *now != start;
}

// Removes the new files that processes now gone left beside `base` in `folder`: named
// ".BASE.PID-START-N.tmp", or ".BASE.PID-N.tmp" as earlier versions named them.
void RemoveLeftovers(const std::string& folder, const std::string& base)
{
    struct CloseDir {
        void operator()(DIR* dir) const { ::closedir(dir); }
    };
    const std::unique_ptr<DIR, CloseDir> dir(::opendir(folder.c_str()));
    if (!dir)
        return;
    const std::string prefix = "." + base + ".";
    constexpr std::string_view kSuffix = ".tmp";
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string_view name = entry->d_name;
        if (name.size() <= prefix.size() + kSuffix.size() || name.substr(0, prefix.size()) != prefix ||
            name.substr(name.size() - kSuffix.size()) != kSuffix)
            continue;
        const std::string_view middle = name.substr(prefix.size(), name.size() - prefix.size() - kSuffix.size());
        std::vector<unsigned long long> numbers;
        bool digits = true;
        for (std::size_t at = 0; digits && at <= middle.size();) {
            const std::size_t cut = std::min(middle.find('-', at), middle.size());
            const auto number = Decimal<unsigned long long>(middle.substr(at, cut - at));
            digits = number.has_value();
            if (digits)
                numbers.push_back(*number);
            at = cut + 1;
        }
        if (!digits || (numbers.size() != 2 && numbers.size() != 3) || numbers[0] > INT_MAX)
            continue;
        const auto pid = static_cast<pid_t>(numbers[0]);
        const std::string path = folder + "/" + std::string(name);
        struct stat info {};
        if (Gone(pid, numbers.size() == 3 ? numbers[1] : 0) && ::lstat(path.c_str(), &info) == 0 &&
            S_ISREG(info.st_mode))
            ::unlink(path.c_str());
    }
}

// The mode a shell's `>` gives a file it makes: all may read and write it, less what the
// user's mask takes away.
mode_t NewFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

Written ReplaceFile(const std::string& path, std::string_view contents, std::span<const std::string> keep)
{
    const Kept kept = KeptOf(keep);
    const Route route = RouteOf(path);
    if (route.kind == Route::kOwnDescriptor)
        return WriteThrough(route.fd, contents, kept);
    if (route.kind == Route::kOtherDescriptor)
        return WriteInPlace(path, contents, kept);
    // A link is followed to the file it names, made where it is not there yet, as `>` does.
    const netglass::FollowedPath followed = netglass::FollowLinks(path);
    if (followed.error != 0)
        return {std::strerror(followed.error), false};
    const std::string& target = followed.path;
    if (const auto place = PlaceOf(target); place && kept.Holds(*place))
        return {kKept, false};
    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode))
        return WriteInPlace(target, contents, kept);
    if (exists && kept.Holds(existing))
        return {kKept, false};
    // What `>` could not open for writing is not replaced either, though its folder would let
    // a new file be renamed over it.
    if (exists && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
        return {Reason(), false};

    // The new file lies in the target's folder, since a rename is one step only within one
    // file system; its name starts with a dot, so that one left by a killed process is hidden.
    const auto [folder, base] = Split(target);
    RemoveLeftovers(folder, base);
    const std::string owner = std::to_string(::getpid()) + "-" + std::to_string(StartOf(::getpid()).value_or(0));
    int made = -1;
    std::string name;
    for (int attempt = 0; made < 0 && attempt < 100; ++attempt) {
        name = folder + "/." + base + "." + owner + "-" + std::to_string(attempt) + ".tmp";
        // Only its owner may read it until it has the mode it is to have.
        made = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (made < 0 && errno != EEXIST)
            return {Reason(), false};
    }
    if (made < 0)
        return {"no name is free for a new file beside it", false};
    FileDescriptor fd(made);
    Beside temporary(name);
    // The mode is given once the contents are written, since a write takes a set-user-ID bit
    // away.
    if (!WriteAll(fd.Get(), contents) || ::fchmod(fd.Get(), exists ? existing.st_mode & 07777 : NewFileMode()) != 0 ||
        ::fsync(fd.Get()) != 0 || !fd.Close())
        return {Reason(), false};
    if (::rename(temporary.Path().c_str(), target.c_str()) != 0)
        return {Reason(), false};
    temporary.Keep();
    // The rename itself reaches the disk with its folder; the file is whole either way, so a
    // folder that cannot be synced (some file systems refuse) changes nothing for the caller.
    if (const FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)); dir.Get() >= 0)
        ::fsync(dir.Get());
    return {};
}

}  // namespace regtool
