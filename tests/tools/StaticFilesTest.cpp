#include "tools/webhost/StaticFiles.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace netglass::webhost;
using netglass::test::TempFolder;

namespace {

// The bytes a static file's descriptor reads.
std::string ReadAll(const StaticFile& file)
{
    std::string text(file.size, '\0');
    const ssize_t n = pread(file.fd.Get(), text.data(), text.size(), 0);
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
    std::filesystem::create_symlink(dir / "page.txt", dir / "link.txt");
    struct Case {
        const char* name;
        const char* path;
        const char* content;  // nullptr: refused
    };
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
        ASSERT_TRUE(file);
        EXPECT_EQ(ReadAll(*file), c.content);
    }
}

TEST(StaticFiles, ContentTypesBySuffix)
{
    struct Case {
        const char* path;
        const char* type;
    };
    const Case cases[] = {
        {"/a.html", "text/html; charset=utf-8"}, {"/A.HTM", "text/html; charset=utf-8"},
        {"/s.css", "text/css; charset=utf-8"},   {"/chart.JPG", "image/jpeg"},
        {"/p.png", "image/png"},                 {"/x.tar.gz", "application/octet-stream"},
        {"/noext", "application/octet-stream"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_STREQ(ContentTypeOf(c.path), c.type);
    }
}

}  // namespace
