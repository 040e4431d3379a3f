#include "gdi/Dib.h"

#include "gdi/GdiObjectData.h"

#include <cstring>

namespace netglass::gdi {

bool Fail(std::string* error, const char* why)
{
    if (error != nullptr)
        *error = why;
    return false;
}

namespace {

std::uint32_t Read32(const std::uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t{p[3]} << 24); }
std::uint16_t Read16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
void Write32(std::uint8_t* p, std::uint32_t v)
{
    p[0] = v & 0xFF;
    p[1] = (v >> 8) & 0xFF;
    p[2] = (v >> 16) & 0xFF;
    p[3] = (v >> 24) & 0xFF;
}
void Write16(std::uint8_t* p, std::uint16_t v)
{
    p[0] = v & 0xFF;
    p[1] = (v >> 8) & 0xFF;
}

// Position and width of a channel mask, to scale its value to 8 bits.
struct Channel {
    int shift = 0;
    int bits = 0;
    explicit Channel(DWORD mask)
    {
        if (mask == 0)
            return;
        while (!(mask & 1)) {
            mask >>= 1;
            ++shift;
        }
        while (mask & 1) {
            mask >>= 1;
            ++bits;
        }
    }
    std::uint32_t Get(std::uint32_t v) const
    {
        if (bits == 0)
            return 0;
        // A mask may cover all 32 bits, so its width is shifted in 64 bits.
        const std::uint32_t max = static_cast<std::uint32_t>((std::uint64_t{1} << bits) - 1);
        const std::uint32_t x = (v >> shift) & max;
        return bits >= 8 ? x >> (bits - 8) : (x * 255 + max / 2) / max;
    }
};

// Walks a run-length stream, writing its pixels through the palette into `pixels` (top row
// first, already sized and zero) unless that is null; false (with `error`) for a stream that
// runs past the bitmap or ends before its end mark. x and y count from the bottom-left corner
// and never pass width and height.
bool WalkRunLengths(const DibHeader& h, std::span<const std::uint8_t> in, const std::uint32_t* palette,
                    std::uint32_t* pixels, std::string* error)
{
    const bool four = h.compression == BI_RLE4;
    const std::size_t width = static_cast<std::size_t>(h.width);
    const std::size_t height = static_cast<std::size_t>(h.height);
    std::size_t x = 0, y = 0, at = 0;
    // Writes `count` pixels at the cursor, the i-th of palette index `pick(i)`.
    auto put = [&](std::size_t count, auto pick) {
        if (y >= height || count > width - x)
            return false;
        if (pixels != nullptr) {
            std::uint32_t* row = pixels + (height - 1 - y) * width + x;
            for (std::size_t i = 0; i < count; ++i)
                row[i] = palette[pick(i)];
        }
        x += count;
        return true;
    };
    while (at + 2 <= in.size()) {
        const std::size_t count = in[at];
        const std::uint8_t value = in[at + 1];
        at += 2;
        if (count > 0) {
            const std::uint8_t first = four ? value >> 4 : value, second = four ? value & 0xF : value;
            if (!put(count, [&](std::size_t i) { return i % 2 == 0 ? first : second; }))
                return Fail(error, "a run goes past the bitmap");
            continue;
        }
        switch (value) {
        case 0:
            x = 0;
            if (++y > height)
                return Fail(error, "rows go past the bitmap");
            break;
        case 1: return true;
        case 2:
            if (at + 2 > in.size())
                return Fail(error, "run-length rows truncated");
            x += in[at];
            y += in[at + 1];
            at += 2;
            if (x > width || y > height)
                return Fail(error, "a move goes past the bitmap");
            break;
        default: {
            const std::size_t bytes = four ? (value + 1) / 2 : value;
            if (at + bytes > in.size())
                return Fail(error, "run-length rows truncated");
            const std::uint8_t* literal = in.data() + at;
            if (!put(value, [&](std::size_t i) {
                    return four ? static_cast<std::uint8_t>(i % 2 == 0 ? literal[i / 2] >> 4 : literal[i / 2] & 0xF)
                                : literal[i];
                }))
                return Fail(error, "a run goes past the bitmap");
            at += bytes + bytes % 2;
        }
        }
    }
    return Fail(error, "run-length rows end without their end mark");
}

// The header kinds this reader knows: the core header and the info header with its longer
// forms, which only add fields after the first 40 bytes.
bool IsInfoHeaderSize(std::uint32_t size)
{
    return size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

// Whether a picture of `pixels` pixels is in proportion to the `bytes` of its rows. Plain rows
// hold at least a byte per 8 pixels; a run-length stream a byte per 127 or so where it writes
// them, but its moves, row ends and early end leave any number unwritten for two bytes each,
// and a small file could so claim a picture that costs hundreds of megabytes at every paint.
// Up to kPixelsInAnyProportion pixels are cheap whatever the file.
bool InProportion(std::int64_t pixels, std::size_t bytes)
{
    constexpr std::int64_t kPixelsInAnyProportion = std::int64_t{2048} * 2048;
    constexpr std::int64_t kMostPixelsPerByte = 256;
    return pixels <= kPixelsInAnyProportion || pixels / kMostPixelsPerByte <= static_cast<std::int64_t>(bytes);
}

// Completes a layout whose rows start at `bitsAt` of a DIB `size` bytes long, from its header
// alone: the rows must lie within those bytes and the picture be in proportion to them.
bool LocateRows(const DibHeader& h, std::uint64_t size, std::size_t bitsAt, DibLayout& layout, std::string* error)
{
    const std::uint64_t room = size - bitsAt;
    if (h.imageBytes > room)
        return Fail(error, "pixel rows truncated");
    layout.header = h;
    layout.bitsAt = bitsAt;
    if (h.RunLength() && h.imageBytes == 0)
        layout.header.imageBytes = static_cast<std::size_t>(room);
    layout.bitsSize = layout.header.imageBytes;
    if (!InProportion(std::int64_t{h.width} * h.height, layout.bitsSize))
        return Fail(error, "more pixels than the rows could describe");
    return true;
}

// As LocateRows over the bytes at hand; a run-length stream is walked once here too, so that a
// measured DIB always decodes.
bool MeasureRows(const DibHeader& h, std::span<const std::uint8_t> data, std::size_t bitsAt, DibLayout& layout,
                 std::string* error)
{
    return LocateRows(h, data.size(), bitsAt, layout, error) &&
           (!h.RunLength() || WalkRunLengths(h, data.subspan(bitsAt, layout.bitsSize), nullptr, nullptr, error));
}

}  // namespace

bool ParseDibHeader(std::span<const std::uint8_t> data, DibHeader& h, std::string* error)
{
    h = DibHeader{};
    if (data.size() < 4)
        return Fail(error, "header truncated");
    const std::uint32_t size = Read32(data.data());
    const std::uint8_t* p = data.data();
    std::int64_t width, height;
    if (size == 12) {
        if (data.size() < 12)
            return Fail(error, "core header truncated");
        width = Read16(p + 4);
        height = Read16(p + 6);
        h.bitCount = Read16(p + 10);
        h.colorEntrySize = 3;
        if (h.bitCount <= 8)
            h.colorCount = 1 << h.bitCount;
    } else if (IsInfoHeaderSize(size)) {
        if (data.size() < size)
            return Fail(error, "info header truncated");
        width = static_cast<std::int32_t>(Read32(p + 4));
        height = static_cast<std::int32_t>(Read32(p + 8));
        h.bitCount = Read16(p + 14);
        h.compression = Read32(p + 16);
        // No pixel indexes past 255; a larger table could only misplace the rows.
        const std::uint32_t used = Read32(p + 32);
        if (used > 256)
            return Fail(error, "colour count out of range");
        h.colorCount = used != 0 ? static_cast<int>(used) : h.bitCount <= 8 ? 1 << h.bitCount : 0;
    } else {
        return Fail(error, "unknown header size");
    }
    h.headerSize = size;
    if (width <= 0 || height == 0)
        return Fail(error, "empty image");
    h.topDown = height < 0;
    if (height < 0)
        height = -height;
    if (width > kMaxBitmapSide || height > kMaxBitmapSide || width * height > kMaxBitmapPixels)
        return Fail(error, "image too large");
    h.width = static_cast<int>(width);
    h.height = static_cast<int>(height);
    switch (h.bitCount) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32: break;
    default: return Fail(error, "unsupported bit count");
    }
    if (h.compression == BI_BITFIELDS) {
        if (h.bitCount != 16 && h.bitCount != 32)
            return Fail(error, "bit fields need 16 or 32 bits");
        if (h.headerSize == 40)
            h.maskBytes = 12;
    } else if (h.RunLength()) {
        if (h.bitCount != (h.compression == BI_RLE8 ? 8 : 4))
            return Fail(error, "run-length rows need 8 bits (RLE8) or 4 bits (RLE4)");
        if (h.topDown)
            return Fail(error, "run-length rows are bottom-up only");
    } else if (h.compression != BI_RGB) {
        return Fail(error, "unknown compression");
    }
    h.tableSize = h.maskBytes + static_cast<std::size_t>(h.colorCount) * h.colorEntrySize;
    h.rowBytes = ((static_cast<std::size_t>(h.width) * h.bitCount + 31) / 32) * 4;
    h.imageBytes = h.RunLength() ? Read32(p + 20) : h.rowBytes * static_cast<std::size_t>(h.height);
    return true;
}

bool MeasurePackedDib(std::span<const std::uint8_t> dib, DibLayout& layout, std::string* error)
{
    DibHeader h;
    if (!ParseDibHeader(dib, h, error))
        return false;
    if (dib.size() < h.TableEnd())
        return Fail(error, "colour table truncated");
    // Nothing in a packed DIB marks where a stream ends, so its header must say.
    if (h.RunLength() && h.imageBytes == 0)
        return Fail(error, "run-length rows without their length");
    return MeasureRows(h, dib, h.TableEnd(), layout, error);
}

bool ParseBmpFileHeader(std::span<const std::uint8_t> file, std::uint32_t& offBits, std::string* error)
{
    if (file.size() < 14)
        return Fail(error, "file header truncated");
    if (file[0] != 'B' || file[1] != 'M')
        return Fail(error, "not a BMP file");
    offBits = Read32(file.data() + 10);
    return true;
}

bool LocateFileDib(std::span<const std::uint8_t> info, std::uint64_t dibSize, std::uint32_t offBits, DibLayout& layout,
                   std::string* error)
{
    DibHeader h;
    if (!ParseDibHeader(info, h, error))
        return false;
    const std::size_t tableEnd = h.TableEnd();
    if (info.size() < tableEnd || dibSize < tableEnd)
        return Fail(error, "colour table truncated");
    std::size_t bitsAt = tableEnd;
    if (offBits >= 14 && offBits - 14 >= tableEnd && offBits - 14 < dibSize)
        bitsAt = offBits - 14;
    return LocateRows(h, dibSize, bitsAt, layout, error);
}

bool MeasureFileDib(std::span<const std::uint8_t> dib, std::uint32_t offBits, DibLayout& layout, std::string* error)
{
    return LocateFileDib(dib, dib.size(), offBits, layout, error) &&
           (!layout.header.RunLength() ||
            WalkRunLengths(layout.header, dib.subspan(layout.bitsAt, layout.bitsSize), nullptr, nullptr, error));
}

bool DecodeDibBits(const DibHeader& h, std::span<const std::uint8_t> info, std::span<const std::uint8_t> bits,
                   DecodedImage& out, std::string* error)
{
    if (info.size() < h.TableEnd())
        return Fail(error, "colour table truncated");
    if (bits.size() < h.imageBytes)
        return Fail(error, "pixel rows truncated");
    std::uint32_t palette[256] = {};
    const std::uint8_t* table = info.data() + h.ColorTableAt();
    if (h.bitCount <= 8)
        for (int i = 0; i < h.colorCount; ++i) {
            const std::uint8_t* e = table + static_cast<std::size_t>(i) * h.colorEntrySize;
            palette[i] = (std::uint32_t{e[2]} << 16) | (std::uint32_t{e[1]} << 8) | e[0];
        }
    // Bit field masks lie at byte 40 both inside a longer header and after a 40-byte one.
    const bool fields = h.compression == BI_BITFIELDS;
    const Channel red(fields ? Read32(info.data() + 40) : h.bitCount == 16 ? 0x7C00 : 0x00FF0000);
    const Channel green(fields ? Read32(info.data() + 44) : h.bitCount == 16 ? 0x03E0 : 0x0000FF00);
    const Channel blue(fields ? Read32(info.data() + 48) : h.bitCount == 16 ? 0x001F : 0x000000FF);
    out.width = h.width;
    out.height = h.height;
    out.pixels.assign(static_cast<std::size_t>(h.width) * h.height, 0);
    if (h.RunLength())
        return WalkRunLengths(h, h.imageBytes != 0 ? bits.first(h.imageBytes) : bits, palette, out.pixels.data(),
                              error);
    for (int row = 0; row < h.height; ++row) {
        const std::uint8_t* src = bits.data() + static_cast<std::size_t>(row) * h.rowBytes;
        const int y = h.topDown ? row : h.height - 1 - row;
        std::uint32_t* dst = out.pixels.data() + static_cast<std::size_t>(y) * h.width;
        for (int x = 0; x < h.width; ++x) {
            std::uint32_t v = 0;
            switch (h.bitCount) {
            case 1: v = palette[(src[x >> 3] >> (7 - (x & 7))) & 1]; break;
            case 4: v = palette[(src[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF]; break;
            case 8: v = palette[src[x]]; break;
            case 24: {
                const std::uint8_t* q = src + 3 * x;
                v = (std::uint32_t{q[2]} << 16) | (std::uint32_t{q[1]} << 8) | q[0];
                break;
            }
            case 16:
            case 32: {
                const std::uint32_t raw = h.bitCount == 16 ? Read16(src + 2 * x) : Read32(src + 4 * x);
                v = (red.Get(raw) << 16) | (green.Get(raw) << 8) | blue.Get(raw);
                break;
            }
            default: break;
            }
            dst[x] = v;
        }
    }
    return true;
}

bool DecodePackedDib(std::span<const std::uint8_t> data, DecodedImage& out, std::string* error)
{
    DibLayout layout;
    return MeasurePackedDib(data, layout, error) &&
           DecodeDibBits(layout.header, data, data.subspan(layout.bitsAt, layout.bitsSize), out, error);
}

bool DecodeBmpFile(std::span<const std::uint8_t> data, DecodedImage& out, std::string* error)
{
    std::uint32_t offBits = 0;
    if (!ParseBmpFileHeader(data, offBits, error))
        return false;
    const auto dib = data.subspan(14);
    DibLayout layout;
    return MeasureFileDib(dib, offBits, layout, error) &&
           DecodeDibBits(layout.header, dib, dib.subspan(layout.bitsAt, layout.bitsSize), out, error);
}

std::vector<std::uint8_t> EncodeBmpFile(int width, int height, const std::uint32_t* pixels)
{
    const std::size_t rowBytes = ((static_cast<std::size_t>(width) * 24 + 31) / 32) * 4;
    const std::size_t image = rowBytes * static_cast<std::size_t>(height);
    std::vector<std::uint8_t> out(14 + 40 + image, 0);
    std::uint8_t* p = out.data();
    p[0] = 'B';
    p[1] = 'M';
    Write32(p + 2, static_cast<std::uint32_t>(out.size()));
    Write32(p + 10, 54);
    Write32(p + 14, 40);
    Write32(p + 18, static_cast<std::uint32_t>(width));
    Write32(p + 22, static_cast<std::uint32_t>(height));
    Write16(p + 26, 1);
    Write16(p + 28, 24);
    Write32(p + 34, static_cast<std::uint32_t>(image));
    Write32(p + 38, 3780);  // 96 dpi in pixels per metre
    Write32(p + 42, 3780);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = p + 54 + static_cast<std::size_t>(height - 1 - y) * rowBytes;
        const std::uint32_t* src = pixels + static_cast<std::size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            row[3 * x] = src[x] & 0xFF;
            row[3 * x + 1] = (src[x] >> 8) & 0xFF;
            row[3 * x + 2] = (src[x] >> 16) & 0xFF;
        }
    }
    return out;
}

}  // namespace netglass::gdi
