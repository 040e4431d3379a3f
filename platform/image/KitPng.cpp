/*
 * Encodes a picture as PNG in memory through libpng, then writes the bytes to a CFile. WriteFile
 * opens the file and calls Write, which calls Encode. An empty vector is Encode's sign of failure,
 * so Write sends nothing to the file for an empty picture or a libpng error.
 */
#include "image/KitPng.h"

#include "image/FileBytes.h"

#include <png.h>

namespace {

// libpng delivers its output in pieces; each is appended to the vector that Encode registered as
// the io pointer.
void AppendBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Given a null flush function, libpng would use its default, which treats the io pointer as a
// FILE.
void NoFlush(png_structp) {}

}  // namespace

std::vector<std::uint8_t> KitPng::Encode(const KitImage& image)
{
    std::vector<std::uint8_t> out;
    if (image.IsEmpty())
        return out;
    const int w = image.Width(), h = image.Height();
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(w) * h * 3);
    const auto& px = image.Pixels();
    for (std::size_t i = 0; i < px.size(); ++i) {
        // Unpacks to the byte order PNG stores: 0x00123456 becomes 0x12, 0x34, 0x56.
        rgb[3 * i] = (px[i] >> 16) & 0xFF;
        rgb[3 * i + 1] = (px[i] >> 8) & 0xFF;
        rgb[3 * i + 2] = px[i] & 0xFF;
    }
    // Row pointers into rgb, which must outlive the write; at 3 pixels wide, row 2 starts at byte
    // 18.
    std::vector<png_bytep> rows(static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y)
        rows[static_cast<std::size_t>(y)] = rgb.data() + static_cast<std::size_t>(y) * w * 3;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return {};
    png_infop info = png_create_info_struct(png);
    // A libpng error jumps back here. The vectors are built before this point, so the jump skips
    // none of their destructors.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        out.clear();
        return out;
    }
    png_set_write_fn(png, &out, AppendBytes, NoFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

BOOL KitPng::Write(const KitImage& image, CFile* file)
{
    const auto bytes = Encode(image);
    return !bytes.empty() && netglass::image::WriteBytes(file, bytes) ? TRUE : FALSE;
}

BOOL KitPng::WriteFile(const KitImage& image, LPCSTR path)
{
    CFile file;
    if (!path || !file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary))
        return FALSE;
    const BOOL ok = Write(image, &file);
    // Abort closes the file without raising an exception, so ok is still returned.
    file.Abort();
    return ok;
}
