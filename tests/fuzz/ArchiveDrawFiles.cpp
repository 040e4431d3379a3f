#include "fuzz/ArchiveDrawFiles.h"

#include "chart/polygons/PolygonText.h"
#include "gdi/Dib.h"
#include "image/KitJpeg.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <span>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace netglass::fuzz {
namespace {

constexpr int kSide = 8;
constexpr off_t kLargeBytes = off_t{900} << 20;

// Writes the file whole under a name of this process's own, then moves it to path, so that
// another run never reads it half written. The bytes are written, then the file is stretched
// to `size` with zeros that take no room.
bool WriteWhole(const std::string& path, std::span<const std::uint8_t> bytes, off_t size = 0)
{
    const std::string scratch = path + ".part" + std::to_string(::getpid());
    const int fd = ::open(scratch.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    ok = ok && (size == 0 || ::ftruncate(fd, size) == 0);
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(scratch.c_str(), path.c_str()) == 0;
    if (!ok)
        std::remove(scratch.c_str());
    return ok;
}

// A picture of colour bands, so that a fill of it shows its tiles.
std::vector<std::uint32_t> Bands()
{
    std::vector<std::uint32_t> pixels(kSide * kSide);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            pixels[static_cast<std::size_t>(y * kSide + x)] = y < kSide / 2 ? 0x2060A0u : 0xE0C040u;
    return pixels;
}

// A polygon's text of `count` points on a grid, at most 7 bytes a point.
std::string GridPolygon(std::size_t count)
{
    std::string text = std::to_string(count) + "\r\n";
    for (std::size_t i = 0; i < count; ++i)
        text += std::to_string(i % 100) + " " + std::to_string(i / 100 % 100) + "\r\n";
    return text;
}

bool WriteText(const std::string& path, const std::string& text)
{
    return WriteWhole(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

}  // namespace

bool MakeArchiveDrawFiles()
{
    if (::mkdir(kArchiveDrawFolder, 0755) != 0 && errno != EEXIST)
        return false;
    const std::vector<std::uint32_t> pixels = Bands();
    const std::vector<std::uint8_t> bmp = gdi::EncodeBmpFile(kSide, kSide, pixels.data());
    std::vector<std::uint8_t> jpeg;
    KitJpeg encoder;
    if (!encoder.EncodePixels(pixels.data(), kSide, kSide, jpeg))
        return false;
    const std::string shape = "5\r\n0 -10\r\n10 0\r\n0 10\r\n-10 0\r\n0 -10\r\n";
    const std::string fifo = ArchiveDrawFile("fill.fifo");
    const bool fifoMade = ::mkfifo(fifo.c_str(), 0644) == 0 || errno == EEXIST;
    // A BMP file whose header its reader refuses.
    std::vector<std::uint8_t> refused = bmp;
    refused.resize(20);
    return fifoMade && WriteWhole(ArchiveDrawFile("fill.bmp"), bmp) && WriteWhole(ArchiveDrawFile("fill.jpg"), jpeg) &&
           WriteWhole(ArchiveDrawFile("fill-refused.bmp"), refused) && WriteText(ArchiveDrawFile("shape.txt"), shape) &&
           WriteText(ArchiveDrawFile("shape-most.txt"), GridPolygon(kMostPolygonPoints)) &&
           WriteText(ArchiveDrawFile("shape-1mib.txt"), GridPolygon(134086)) &&
           WriteWhole(ArchiveDrawFile("fill-900mb.bmp"), {}, kLargeBytes);
}

}  // namespace netglass::fuzz
