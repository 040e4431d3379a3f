#include "image/KitJpeg.h"

#include "gdi/GdiObjectData.h"
#include "image/FileBytes.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace {

// libjpeg reports fatal errors through error_exit; it jumps back to the call that began the
// work, which then cleans up. No C++ object lives between the setjmp and the jump.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void OnError(j_common_ptr info)
{
    auto* err = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, err->message);
    std::longjmp(err->jump, 1);
}

void OnMessage(j_common_ptr, int) {}

struct EncodeJob {
    const std::uint32_t* pixels;  // 0x00RRGGBB, top row first
    std::uint8_t* row;            // width * 3 bytes, one row at a time
    int width;
    int height;
    int quality;
    int smoothing;
    unsigned char* out;
    unsigned long outSize;
};

bool RunEncode(EncodeJob& job, ErrorManager& err)
{
    jpeg_compress_struct cinfo;
    cinfo.err = jpeg_std_error(&err.base);
    err.base.error_exit = OnError;
    err.base.emit_message = OnMessage;
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &job.out, &job.outSize);
    cinfo.image_width = static_cast<JDIMENSION>(job.width);
    cinfo.image_height = static_cast<JDIMENSION>(job.height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);  // YCbCr, 2 x 2 chroma, JFIF, standard Huffman tables
    jpeg_set_quality(&cinfo, job.quality, TRUE);
    cinfo.smoothing_factor = job.smoothing;
    cinfo.optimize_coding = FALSE;
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        const std::uint32_t* src = job.pixels + static_cast<std::size_t>(cinfo.next_scanline) * job.width;
        for (int x = 0; x < job.width; ++x) {
            job.row[3 * x] = (src[x] >> 16) & 0xFF;
            job.row[3 * x + 1] = (src[x] >> 8) & 0xFF;
            job.row[3 * x + 2] = src[x] & 0xFF;
        }
        JSAMPROW row = job.row;
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

struct DecodeJob {
    const std::uint8_t* data;
    std::size_t size;
    int width;
    int height;
    std::uint8_t* rgb;  // malloc'ed by the job
};

bool RunDecode(DecodeJob& job, ErrorManager& err)
{
    jpeg_decompress_struct cinfo;
    cinfo.err = jpeg_std_error(&err.base);
    err.base.error_exit = OnError;
    err.base.emit_message = OnMessage;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, job.data, static_cast<unsigned long>(job.size));
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    if (cinfo.image_width < 1 || cinfo.image_height < 1 ||
        cinfo.image_width > static_cast<JDIMENSION>(netglass::gdi::kMaxBitmapSide) ||
        cinfo.image_height > static_cast<JDIMENSION>(netglass::gdi::kMaxBitmapSide) ||
        static_cast<std::int64_t>(cinfo.image_width) * cinfo.image_height > netglass::gdi::kMaxBitmapPixels) {
        std::snprintf(err.message, sizeof err.message, "image too large");
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    job.width = static_cast<int>(cinfo.output_width);
    job.height = static_cast<int>(cinfo.output_height);
    job.rgb = static_cast<std::uint8_t*>(std::malloc(static_cast<std::size_t>(job.width) * job.height * 3));
    if (!job.rgb) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = job.rgb + static_cast<std::size_t>(cinfo.output_scanline) * job.width * 3;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    // A stream that ends early or holds corrupt data only warns; such a picture is refused.
    const bool clean = err.base.num_warnings == 0;
    if (!clean)
        std::snprintf(err.message, sizeof err.message, "JPEG data truncated or corrupt");
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return clean;
}

}  // namespace

BOOL KitJpeg::Create(const KitImage& source)
{
    Clear();
    if (source.IsEmpty())
        return FALSE;
    return Share(source);
}

void KitJpeg::SetQuality(int quality) { m_quality = std::clamp(quality, 1, 100); }

void KitJpeg::SetSmoothing(int smoothing) { m_smoothing = std::clamp(smoothing, 0, 100); }

std::vector<std::uint8_t> KitJpeg::Encode() const
{
    if (IsEmpty())
        return {};
    std::vector<std::uint8_t> row(static_cast<std::size_t>(m_width) * 3);
    EncodeJob job{Pixels().data(), row.data(), m_width, m_height, m_quality, m_smoothing, nullptr, 0};
    ErrorManager err{};
    const bool ok = RunEncode(job, err);
    std::vector<std::uint8_t> out;
    if (ok && job.out)
        out.assign(job.out, job.out + job.outSize);
    std::free(job.out);
    return out;
}

BOOL KitJpeg::Write(CFile* file) const
{
    const std::vector<std::uint8_t> bytes = Encode();
    return !bytes.empty() && netglass::image::WriteBytes(file, bytes) ? TRUE : FALSE;
}

int KitJpeg::Read(LPCSTR path)
{
    Clear();
    std::vector<std::uint8_t> data;
    if (!netglass::image::ReadFileBytes(path, data, m_error))
        return 0;
    return ReadFromMemory(data) ? 1 : 0;
}

BOOL KitJpeg::ReadFromMemory(std::span<const std::uint8_t> data)
{
    Clear();
    if (data.size() < 4 || data[0] != 0xFF || data[1] != 0xD8) {
        m_error = "not a JPEG file";
        return FALSE;
    }
    DecodeJob job{data.data(), data.size(), 0, 0, nullptr};
    ErrorManager err{};
    const bool ok = RunDecode(job, err);
    if (!ok) {
        m_error = err.message[0] ? err.message : "cannot decode the JPEG data";
        std::free(job.rgb);
        return FALSE;
    }
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(job.width) * job.height);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = (std::uint32_t{job.rgb[3 * i]} << 16) | (std::uint32_t{job.rgb[3 * i + 1]} << 8) | job.rgb[3 * i + 2];
    std::free(job.rgb);
    return SetPixels(job.width, job.height, std::move(pixels));
}
