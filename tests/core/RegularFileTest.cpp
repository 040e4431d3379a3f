/*
 * Checks reading whole files under a size bound and reading parts by offset, against real entries:
 * files, a FIFO, a socket, a device and a folder. Something that is not a regular file has to be
 * refused without blocking, and a refusal has to name its cause. Write and BoundSocket prepare
 * entries in a temporary folder; ReadRegularFile and RegularFile::Open are then asked for the same
 * paths and must agree on why one cannot be opened.
 */
#include "core/RegularFile.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using netglass::FileReadFailure;
using netglass::ReadRegularFile;
using netglass::RegularFile;
using netglass::test::TempFolder;

// The stream is a temporary, so it is flushed and closed at the end of its statement, before the
// path is returned.
std::string Write(const TempFolder& dir, const std::string& name, const std::string& bytes)
{
    const std::string path = dir.File(name);
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

// A socket bound at path; closed with the object.
class BoundSocket {
public:
    explicit BoundSocket(const std::string& path) : m_fd(::socket(AF_UNIX, SOCK_STREAM, 0))
    {
        // Zeroed first, because copy writes no terminator; with at most size - 1 bytes copied, the
        // last byte of sun_path stays 0.
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
            throw std::runtime_error("cannot bind a socket at " + path);
    }
    ~BoundSocket() { ::close(m_fd); }
    // A copy would hold the same m_fd and close it a second time.
    BoundSocket(const BoundSocket&) = delete;
    BoundSocket& operator=(const BoundSocket&) = delete;

private:
    int m_fd;
};

TEST(RegularFile, ReadsOnlyARegularFileWithinItsBound)
{
    const TempFolder dir("netglass-core");
    const std::string fifo = dir.File("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Declared after dir, so the socket is closed before the folder object goes.
    const BoundSocket socket(dir.File("socket"));
    const std::string sparse = Write(dir, "sparse", "");
    std::filesystem::resize_file(sparse, 900ull * 1024 * 1024);

    struct Case {
        const char* name;
        std::string path;
        // The largest size accepted, itself included: 10 bytes pass with 10 and are refused with
        // 9.
        std::uint64_t most;
        std::optional<std::string> content;  // nothing: refused
        // Looked at only for refused rows; an accepted row's {} is not compared.
        FileReadFailure failure;
    };
    const Case cases[] = {
        {"a regular file", Write(dir, "a", "0123456789"), 10, "0123456789", {}},
        {"an empty file", Write(dir, "empty", ""), 10, "", {}},
        {"bytes of every value",
         Write(dir, "binary", std::string("\0\xff\n\r", 4)),
         4,
         std::string("\0\xff\n\r", 4),
         {}},
        // One byte more than the reader takes.
        {"larger than the bound", Write(dir, "b", "0123456789"), 9, std::nullopt, FileReadFailure::TooLarge},
        // 900 MB that take no room on the disk are refused by their size, before any read.
        {"a huge sparse file", sparse, 1 << 20, std::nullopt, FileReadFailure::TooLarge},
        // A FIFO's open would wait for a writer for good.
        {"a FIFO without a writer", fifo, 10, std::nullopt, FileReadFailure::NotARegularFile},
        {"a device", "/dev/zero", 10, std::nullopt, FileReadFailure::NotARegularFile},
        {"a socket", dir.File("socket"), 10, std::nullopt, FileReadFailure::NotARegularFile},
        {"a folder", dir.File(""), 10, std::nullopt, FileReadFailure::NotARegularFile},
        // Nothing there by the name: told apart from something there that is not read.
        {"a missing file", dir.File("none"), 10, std::nullopt, FileReadFailure::NotFound},
        {"a name below a file", dir.File("a") + "/x", 10, std::nullopt, FileReadFailure::NotFound},
        {"an empty name", "", 10, std::nullopt, FileReadFailure::NotFound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FileReadFailure failure{};
        const auto bytes = ReadRegularFile(c.path.c_str(), c.most, &failure);
        // ASSERT rather than EXPECT, because reading *c.content below needs both optionals to
        // agree.
        ASSERT_EQ(bytes.has_value(), c.content.has_value());
        if (bytes) {
            EXPECT_EQ(std::string(bytes->begin(), bytes->end()), *c.content);
            continue;
        }
        EXPECT_EQ(failure, c.failure);
        // The open alone tells the same, unless the file opened and was refused after.
        FileReadFailure opened = FileReadFailure::ReadFailed;
        // Open is given no bound, so the two TooLarge rows open here and skip the check; the other
        // refusals must give the same cause without a read.
        if (!RegularFile::Open(c.path.c_str(), &opened)) {
            EXPECT_EQ(opened, c.failure);
        }
    }
    FileReadFailure failure{};
    // A null path counts as a missing file, like the empty name in the table.
    EXPECT_FALSE(ReadRegularFile(nullptr, 10, &failure));
    EXPECT_EQ(failure, FileReadFailure::NotFound);
}

TEST(RegularFile, EachFailureSaysWhatItIs)
{
    struct Case {
        const char* name;
        FileReadFailure failure;
        const char* text;
    };
    const Case cases[] = {
        {"nothing by the name", FileReadFailure::NotFound, "no such file"},
        {"something else by the name", FileReadFailure::NotARegularFile, "not a regular file that can be read"},
        {"too large", FileReadFailure::TooLarge, "file too large"},
        {"a failed read", FileReadFailure::ReadFailed, "cannot read the file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(netglass::FileReadFailureText(c.failure), c.text);
    }
}

TEST(RegularFile, ReadsByOffsetUpToTheFilesEnd)
{
    const TempFolder dir("netglass-core");
    std::optional<RegularFile> file = RegularFile::Open(Write(dir, "a", "0123456789").c_str());
    ASSERT_TRUE(file);
    EXPECT_EQ(file->Size(), 10u);

    struct Case {
        const char* name;
        // UINT64_MAX - 1 plus a count of 4 wraps around to 2, so a check on that sum would take
        // the offset for one inside the 10 bytes.
        std::uint64_t offset;
        std::size_t count;
        std::string expected;
    };
    const Case cases[] = {
        {"from the start", 0, 4, "0123"}, {"inside", 3, 4, "3456"},
        {"across the end", 8, 4, "89"},   {"at the end", 10, 4, ""},
        {"past the end", 1000, 4, ""},    {"past any offset a file has", UINT64_MAX - 1, 4, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::array<std::uint8_t, 16> buffer{};
        const auto got = file->ReadAt(c.offset, std::span(buffer).first(c.count));
        // Reading at or past the end succeeds with a count of 0; an empty optional stands for
        // failure.
        ASSERT_TRUE(got);
        EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(*got)), c.expected);
    }

    // The descriptor moves with the file: the one moved from reads nothing.
    const RegularFile moved = std::move(*file);
    std::array<std::uint8_t, 4> buffer{};
    EXPECT_EQ(moved.ReadAt(0, buffer), 4u);
    // The move emptied the RegularFile, not the optional around it, so calling through file is
    // still allowed.
    EXPECT_FALSE(file->ReadAt(0, buffer));  // NOLINT(bugprone-use-after-move): what a move leaves is the point
}

}  // namespace
