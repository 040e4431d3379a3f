/*
 * Builds real folders, files, links and a FIFO on disk and checks which request paths open a file
 * and which are refused. An opened file is read back through its own descriptor and compared with
 * the text written for it, so opening the wrong file shows as well as opening none. The link cases
 * run once for each way of resolving a path, and both must give the same results. Content types
 * are checked from the path's text alone, with no file behind it.
 */
#include "tools/webhost/StaticFiles.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace netglass::webhost;
using netglass::test::TempFolder;

namespace {

// The bytes a static file's descriptor reads.
std::string ReadAll(const StaticFile& file)
{
    // The buffer is as long as the size the file reports, so a size that is too small cuts the
    // text and fails the comparison.
    std::string text(file.size, '\0');
    const ssize_t n = pread(file.fd.Get(), text.data(), text.size(), 0);
    // A failed read returns -1, which becomes an empty text here; cast straight to size_t it would
    // ask for a huge string.
    text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return text;
}

TEST(StaticFiles, OpensOnlyPlainFilesInsideTheFolder)
{
    const TempFolder folder("netglass-static");
    const std::filesystem::path& dir = folder.Path();
    std::filesystem::create_directories(dir / "sub");
    std::ofstream(dir / "index.html") << "home";
    std::ofstream(dir / "page.txt") << "text";
    std::ofstream(dir / "sub" / "index.html") << "sub home";
    std::ofstream(dir / ".hidden") << "secret";
    // The target lies inside the folder, so a refusal of this path comes from the link itself and
    // not from where it leads.
    std::filesystem::create_symlink(dir / "page.txt", dir / "link.txt");
    struct Case {
        const char* name;
        const char* path;
        const char* content;  // nullptr: refused
    };
    // Both climbing rows name a file that exists once the dots are worked out: "/sub/../page.txt"
    // comes to "/page.txt", and so does "/../page.txt" if the climb stops at the root. They must
    // still be refused, not tidied up and served.
    const Case cases[] = {
        {"a file", "/page.txt", "text"},
        {"the folder's index", "/", "home"},
        {"a subfolder's index", "/sub/", "sub home"},
        {"a missing file", "/none.txt", nullptr},
        // Not a plain file, or not the folder's own.
        {"a folder", "/sub", nullptr},
        {"climbing out", "/../page.txt", nullptr},
        {"climbing out below", "/sub/../page.txt", nullptr},
        {"a hidden file", "/.hidden", nullptr},
        {"no leading slash", "page.txt", nullptr},
        {"empty", "", nullptr},
        {"a link to a file", "/link.txt", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<StaticFile> file = OpenStaticFile(dir.string(), c.path);
        if (c.content == nullptr) {
            EXPECT_FALSE(file);
            continue;
        }
        // Ends the test here when nothing was opened, since the next line dereferences the
        // optional.
        ASSERT_TRUE(file);
        EXPECT_EQ(ReadAll(*file), c.content);
    }
}

TEST(StaticFiles, NoLinkIsFollowedAtAnyPartOfThePath)
{
    const TempFolder outside("netglass-outside");
    std::ofstream(outside.Path() / "secret.txt") << "secret";
    const TempFolder folder("netglass-static");
    const std::filesystem::path& dir = folder.Path();
    std::filesystem::create_directories(dir / "real" / "deeper");
    std::ofstream(dir / "real" / "page.txt") << "inside";
    std::ofstream(dir / "real" / "deeper" / "page.txt") << "deeper";
    std::filesystem::create_directory_symlink(outside.Path(), dir / "out");
    std::filesystem::create_directory_symlink(dir / "real", dir / "alias");
    // A relative target is resolved from the folder holding the link, so "real/down" leads to
    // "real/deeper", where page.txt does exist.
    std::filesystem::create_directory_symlink("deeper", dir / "real" / "down");
    std::filesystem::create_symlink(outside.Path() / "secret.txt", dir / "real" / "secret.txt");
    // Opening a FIFO for reading normally blocks until a writer comes. None does here, so an open
    // that waits would hang the test instead of failing it.
    mkfifo((dir / "real" / "fifo").c_str(), 0600);
    struct Case {
        const char* name;
        const char* path;
        const char* content;  // nullptr: refused
    };
    const Case cases[] = {
        {"a file", "/real/page.txt", "inside"},
        {"a file two folders down", "/real/deeper/page.txt", "deeper"},
        {"a doubled slash", "/real//page.txt", "inside"},
        // Each row reaches its file through a link somewhere on the path.
        {"a folder link out of the folder", "/out/secret.txt", nullptr},
        {"a folder link within the folder", "/alias/page.txt", nullptr},
        {"a relative folder link in a subfolder", "/real/down/page.txt", nullptr},
        {"a file link", "/real/secret.txt", nullptr},
        // Never waited on, never served.
        {"a FIFO", "/real/fifo", nullptr},
    };
    for (const Resolve resolve : {Resolve::Kernel, Resolve::Walk}) {
        SCOPED_TRACE(resolve == Resolve::Kernel ? "by the kernel" : "by the walk");
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const std::optional<StaticFile> file = OpenStaticFile(dir.string(), c.path, resolve);
            if (c.content == nullptr) {
                EXPECT_FALSE(file);
                continue;
            }
            ASSERT_TRUE(file);
            EXPECT_EQ(ReadAll(*file), c.content);
        }
    }
    // The folder itself may be reached through a link: it is the operator's choice.
    const TempFolder links("netglass-links");
    // The same kind of link as "alias" above, but placed at the folder argument instead of in the
    // request path, where it is allowed.
    std::filesystem::create_directory_symlink(dir, links.Path() / "site");
    const std::optional<StaticFile> viaLink = OpenStaticFile((links.Path() / "site").string(), "/real/page.txt");
    ASSERT_TRUE(viaLink);
    EXPECT_EQ(ReadAll(*viaLink), "inside");
}

TEST(StaticFiles, ContentTypesBySuffix)
{
    struct Case {
        const char* path;
        const char* type;
    };
    // Upper-case suffixes count like lower-case ones, and a suffix with no type of its own, as in
    // "/x.tar.gz", gets the same general type as a path with none.
    const Case cases[] = {
        {"/a.html", "text/html; charset=utf-8"},
        {"/A.HTM", "text/html; charset=utf-8"},
        {"/s.css", "text/css; charset=utf-8"},
        {"/chart.JPG", "image/jpeg"},
        {"/p.png", "image/png"},
        {"/x.tar.gz", "application/octet-stream"},
        {"/noext", "application/octet-stream"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_STREQ(ContentTypeOf(c.path), c.type);
    }
}

}  // namespace
