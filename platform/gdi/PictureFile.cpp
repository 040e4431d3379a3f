#include "gdi/PictureFile.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace netglass::gdi {
namespace {

// The file header, the longest info header, bit field masks and a full colour table: all that
// can come before the rows.
constexpr std::size_t kLongestHead = 14 + 124 + 12 + 256 * 4;

// Bytes at offset of the file, as many as out holds: false when the file ends or fails first.
bool ReadExactly(const RegularFile& file, std::uint64_t offset, std::span<std::uint8_t> out)
{
    const std::optional<std::size_t> got = file.ReadAt(offset, out);
    return got && *got == out.size();
}

// The most bytes the rows of a picture of this header can need. Plain rows have their size; a
// run-length stream that spends the most writes or skips each pixel on its own (a run of one
// takes 2 bytes, a move by one 4) and ends each row and the bitmap with 2 bytes more.
std::uint64_t MostRowBytes(const DibHeader& h)
{
    if (!h.RunLength())
        return h.imageBytes;
    const auto width = static_cast<std::uint64_t>(h.width);
    const auto height = static_cast<std::uint64_t>(h.height);
    return 4 * width * height + 2 * height + 2;
}

}  // namespace

bool ReadBmpDib(const char* path, FileDib& out, std::string* error)
{
    FileReadFailure failure{};
    const std::optional<RegularFile> file = RegularFile::Open(path, &failure);
    if (!file)
        return Fail(error, FileReadFailureText(failure));
    std::vector<std::uint8_t> head(static_cast<std::size_t>(std::min<std::uint64_t>(file->Size(), kLongestHead)));
    if (!ReadExactly(*file, 0, head))
        return Fail(error, FileReadFailureText(FileReadFailure::ReadFailed));
    std::uint32_t offBits = 0;
    if (!ParseBmpFileHeader(head, offBits, error))
        return false;
    const std::span<const std::uint8_t> info = std::span<const std::uint8_t>(head).subspan(14);
    DibLayout layout;
    if (!LocateFileDib(info, file->Size() - 14, offBits, layout, error))
        return false;
    const DibHeader& h = layout.header;
    if (std::int64_t{h.width} * h.height > kMaxPicturePixels)
        return Fail(error, "picture too large");
    // A run-length stream is read no further than its picture can need: its end mark lies
    // within that, or it is refused as one without its end mark, wherever the header or the
    // end of the file puts its end.
    const std::uint64_t rowBytes = std::min<std::uint64_t>(layout.bitsSize, MostRowBytes(h));
    const std::size_t tableEnd = h.TableEnd();
    // The rows are read into place after the header and table, so the DIB is whole without a
    // copy of them.
    std::vector<std::uint8_t> dib(tableEnd + static_cast<std::size_t>(rowBytes));
    std::copy_n(info.begin(), tableEnd, dib.begin());
    if (!ReadExactly(*file, 14 + std::uint64_t{layout.bitsAt}, std::span(dib).subspan(tableEnd)))
        return Fail(error, "pixel rows truncated");
    out.header = h;
    out.header.imageBytes = static_cast<std::size_t>(rowBytes);
    if (h.RunLength()) {
        // Nothing else in a packed DIB tells where its stream ends.
        const auto imageSize = static_cast<DWORD>(rowBytes);
        std::memcpy(dib.data() + offsetof(BITMAPINFOHEADER, biSizeImage), &imageSize, sizeof imageSize);
    }
    // A run-length stream is walked once, so that a DIB read is one that decodes.
    DibLayout measured;
    if (!MeasurePackedDib(dib, measured, error))
        return false;
    out.bytes = std::move(dib);
    return true;
}

bool ReadBmpFile(const char* path, DecodedImage& out, std::string* error)
{
    FileDib dib;
    if (!ReadBmpDib(path, dib, error))
        return false;
    const std::span<const std::uint8_t> bytes(dib.bytes);
    const std::size_t tableEnd = dib.header.TableEnd();
    return DecodeDibBits(dib.header, bytes.first(tableEnd), bytes.subspan(tableEnd), out, error);
}

}  // namespace netglass::gdi
