// The request target as the web host reads it: its path decoded, then the static folder's file
// it names opened, by the kernel's resolution and by the walk. Whatever the target, no file is
// opened but one of the folder's own plain files (never one beyond it, a hidden one, one behind
// a link or one that is no plain file), both ways of resolving open the same file, no decoded
// path holds a control character, and the query is what follows the first '?'.
#include "fuzz/FuzzExpect.h"
#include "tools/webhost/RequestPath.h"
#include "tools/webhost/StaticFiles.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

using netglass::fuzz::Expect;
using namespace netglass::webhost;

namespace {

// A file as the system tells it from any other.
struct FileId {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileId&) const = default;
};

FileId IdOf(const struct stat& info) { return {info.st_dev, info.st_ino}; }

// The static folder "www" inside a folder of the run's own, beside a file it must never serve:
//
//   secret.txt             outside the folder
//   www/index.html         served as "/"
//   www/page.txt
//   www/sub/index.html     served as "/sub/"
//   www/sub/deep.txt
//   www/.hidden            hidden: never served
//   www/fifo.txt           no plain file: never served (nor waited on)
//   www/link.txt           -> page.txt, a link: never followed
//   www/out.txt            -> ../secret.txt
//   www/up                 -> ..
//   www/sublink            -> sub
struct Fixture {
    std::filesystem::path root;
    std::string www;
    std::vector<FileId> served;  // the files a path may open
};

Fixture MakeFixture()
{
    Fixture f;
    std::string pattern = (std::filesystem::temp_directory_path() / "netglass-request-path-XXXXXX").string();
    Expect(::mkdtemp(pattern.data()) != nullptr);
    f.root = pattern;
    const std::filesystem::path www = f.root / "www";
    f.www = www.string();
    std::filesystem::create_directories(www / "sub");
    std::ofstream(f.root / "secret.txt") << "secret";
    for (const char* name : {"index.html", "page.txt", "sub/index.html", "sub/deep.txt"}) {
        std::ofstream(www / name) << name;
        struct stat info {};
        Expect(::stat((www / name).c_str(), &info) == 0);
        f.served.push_back(IdOf(info));
    }
    std::ofstream(www / ".hidden") << "hidden";
    Expect(::mkfifo((www / "fifo.txt").c_str(), 0600) == 0);
    std::filesystem::create_symlink("page.txt", www / "link.txt");
    std::filesystem::create_symlink("../secret.txt", www / "out.txt");
    std::filesystem::create_directory_symlink("..", www / "up");
    std::filesystem::create_directory_symlink("sub", www / "sublink");
    return f;
}

const Fixture& TheFixture()
{
    static const Fixture fixture = MakeFixture();
    return fixture;
}

// The file opened, if any; it must be one of those the folder serves.
std::optional<FileId> Opened(const std::optional<StaticFile>& file)
{
    if (!file)
        return std::nullopt;
    struct stat info {};
    Expect(::fstat(file->fd.Get(), &info) == 0);
    Expect(S_ISREG(info.st_mode) && static_cast<std::uint64_t>(info.st_size) == file->size);
    const FileId id = IdOf(info);
    bool served = false;
    for (const FileId& s : TheFixture().served)
        served = served || s == id;
    Expect(served);
    Expect(file->contentType != nullptr);
    return id;
}

void RemoveFixture()
{
    std::error_code ignored;
    std::filesystem::remove_all(TheFixture().root, ignored);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    TheFixture();
    std::atexit(RemoveFixture);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view target(reinterpret_cast<const char*>(data), size);
    const std::string_view query = RequestQuery(target);
    const std::size_t mark = target.find('?');
    Expect(mark == std::string_view::npos ? query.empty() : query == target.substr(mark + 1));

    const std::optional<std::string> path = DecodeRequestPath(target);
    if (!path)
        return 0;
    for (const char c : *path)
        Expect(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);
    const std::string& www = TheFixture().www;
    const std::optional<FileId> kernel = Opened(OpenStaticFile(www, *path, Resolve::Kernel));
    const std::optional<FileId> walk = Opened(OpenStaticFile(www, *path, Resolve::Walk));
    Expect(kernel == walk);
    return 0;
}
