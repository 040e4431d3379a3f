#include "image/KitJpeg.h"

#include "gdi/GdiObjectData.h"
#include "gdi/PictureFile.h"
#include "image/FileBytes.h"

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <jerror.h>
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

// The pixels as libjpeg reads them in place: 0x00RRGGBB in a 32-bit word lies in memory as
// B, G, R, X on a little-endian machine and X, R, G, B on a big-endian one.
constexpr J_COLOR_SPACE kPixelLayout = std::endian::native == std::endian::little ? JCS_EXT_BGRX : JCS_EXT_XRGB;

// The smallest output buffer made when the caller's holds nothing yet.
constexpr std::size_t kFirstOutputBytes = 64 * 1024;

// libjpeg's destination over a vector, which keeps its capacity from one picture to the next.
//   out: [ bytes written | free_in_buffer bytes libjpeg may still fill ]
struct VectorDestination {
    jpeg_destination_mgr base;  // first: libjpeg sees only this part
    std::vector<std::uint8_t>* out;
};

// Makes the buffer hold more than its first `used` bytes (at least what it held before, else
// twice those bytes) and points libjpeg past them; a failed allocation is libjpeg's error.
void GrowDestination(j_compress_ptr cinfo, std::size_t used)
{
    auto* dest = reinterpret_cast<VectorDestination*>(cinfo->dest);
    const std::size_t size = std::max({dest->out->capacity(), used * 2, kFirstOutputBytes});
    bool grown = true;
    try {
        dest->out->resize(size);
    } catch (const std::bad_alloc&) {
        grown = false;
    }
    if (!grown)
        ERREXIT(cinfo, JERR_OUT_OF_MEMORY);
    dest->base.next_output_byte = dest->out->data() + used;
    dest->base.free_in_buffer = size - used;
}

// The buffer still holds the last picture's bytes, which are written over where they lie: only
// the room past them is cleared when the buffer takes its whole capacity.
void InitDestination(j_compress_ptr cinfo) { GrowDestination(cinfo, 0); }

boolean EmptyDestination(j_compress_ptr cinfo)
{
    GrowDestination(cinfo, reinterpret_cast<VectorDestination*>(cinfo->dest)->out->size());
    return TRUE;
}

void TermDestination(j_compress_ptr cinfo)
{
    auto* dest = reinterpret_cast<VectorDestination*>(cinfo->dest);
    dest->out->resize(dest->out->size() - dest->base.free_in_buffer);
}

struct EncodeJob {
    const std::uint32_t* pixels;  // 0x00RRGGBB, top row first, read where they lie
    int width;
    int height;
    int quality;
    int smoothing;
    VectorDestination* dest;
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
    job.dest->base.init_destination = InitDestination;
    job.dest->base.empty_output_buffer = EmptyDestination;
    job.dest->base.term_destination = TermDestination;
    cinfo.dest = &job.dest->base;
    cinfo.image_width = static_cast<JDIMENSION>(job.width);
    cinfo.image_height = static_cast<JDIMENSION>(job.height);
    cinfo.input_components = 4;
    cinfo.in_color_space = kPixelLayout;
    jpeg_set_defaults(&cinfo);  // YCbCr, 2 x 2 chroma, JFIF, standard Huffman tables
    jpeg_set_quality(&cinfo, job.quality, TRUE);
    cinfo.smoothing_factor = job.smoothing;
    cinfo.optimize_coding = FALSE;
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        // libjpeg only reads the rows it is given.
        const std::uint32_t* src = job.pixels + static_cast<std::size_t>(cinfo.next_scanline) * job.width;
        JSAMPROW row = reinterpret_cast<JSAMPROW>(const_cast<std::uint32_t*>(src));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

// Decoding refuses a picture at its first warning: libjpeg warns of data that is corrupt or
// ends early and would go on with made-up data, so a file of such is read no further.
void OnDecodeMessage(j_common_ptr info, int level)
{
    if (level >= 0)
        return;  // a trace message
    OnError(info);
}

// A progressive picture's scans each walk the whole picture: a file of tiny scans could keep
// the decoder busy for hours within the bytes it may hold. The standard progressions write ten
// scans or fewer, and an encoder that searches for the smallest split rarely some dozens.
constexpr int kMostScans = 100;

void LimitScans(j_common_ptr info)
{
    const auto* cinfo = reinterpret_cast<j_decompress_ptr>(info);
    if (cinfo->input_scan_number <= kMostScans)
        return;
    auto* err = reinterpret_cast<ErrorManager*>(info->err);
    std::snprintf(err->message, sizeof err->message, "more than %d scans", kMostScans);
    std::longjmp(err->jump, 1);
}

// libjpeg reads a picture file by chunks of this many bytes.
constexpr std::size_t kFileChunkBytes = 64 * 1024;

// libjpeg's source over a regular file, read a chunk at a time and never past the bytes that a
// picture file may hold: there, as at the file's end, the picture ends early, which refuses it.
//   buffer: [ consumed | bytes_in_buffer bytes libjpeg has still to read ]
struct FileSource {
    jpeg_source_mgr base;  // first: libjpeg sees only this part
    const netglass::RegularFile* file;
    std::uint64_t offset;  // of the file's next byte to read
    JOCTET* buffer;        // kFileChunkBytes bytes
};

void InitFileSource(j_decompress_ptr) {}

void TermFileSource(j_decompress_ptr) {}

boolean FillFromFile(j_decompress_ptr cinfo)
{
    auto* src = reinterpret_cast<FileSource*>(cinfo->src);
    const std::uint64_t left = netglass::gdi::kMaxPictureFileBytes -
                               std::min(src->offset, netglass::gdi::kMaxPictureFileBytes);
    const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(left, kFileChunkBytes));
    const std::size_t got = want > 0 ? src->file->ReadAt(src->offset, {src->buffer, want}).value_or(0) : 0;
    if (got == 0) {
        // As libjpeg's own sources end data that stops early: a warning, then an end marker.
        WARNMS(cinfo, JWRN_JPEG_EOF);
        src->buffer[0] = 0xFF;
        src->buffer[1] = JPEG_EOI;
        src->base.next_input_byte = src->buffer;
        src->base.bytes_in_buffer = 2;
        return TRUE;
    }
    src->offset += got;
    src->base.next_input_byte = src->buffer;
    src->base.bytes_in_buffer = got;
    return TRUE;
}

// Skipped bytes past the chunk at hand are not read at all.
void SkipInFile(j_decompress_ptr cinfo, long count)
{
    auto* src = reinterpret_cast<FileSource*>(cinfo->src);
    if (count <= 0)
        return;
    const auto skip = static_cast<std::uint64_t>(count);
    if (skip <= src->base.bytes_in_buffer) {
        src->base.next_input_byte += skip;
        src->base.bytes_in_buffer -= static_cast<std::size_t>(skip);
        return;
    }
    src->offset = std::min(src->offset + (skip - src->base.bytes_in_buffer), netglass::gdi::kMaxPictureFileBytes);
    src->base.bytes_in_buffer = 0;
}

struct DecodeJob {
    std::span<const std::uint8_t> data;  // the picture's bytes, unless it is read from `file`
    FileSource* file;
    int width;
    int height;
    std::uint8_t* rgb;  // malloc'ed by the job
};

bool RunDecode(DecodeJob& job, ErrorManager& err)
{
    jpeg_decompress_struct cinfo;
    cinfo.err = jpeg_std_error(&err.base);
    err.base.error_exit = OnError;
    err.base.emit_message = OnDecodeMessage;
    jpeg_progress_mgr progress{};
    progress.progress_monitor = LimitScans;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    cinfo.progress = &progress;
    if (job.file != nullptr) {
        job.file->base.init_source = InitFileSource;
        job.file->base.fill_input_buffer = FillFromFile;
        job.file->base.skip_input_data = SkipInFile;
        job.file->base.resync_to_restart = jpeg_resync_to_restart;
        job.file->base.term_source = TermFileSource;
        job.file->base.bytes_in_buffer = 0;
        job.file->base.next_input_byte = nullptr;
        cinfo.src = &job.file->base;
    } else {
        jpeg_mem_src(&cinfo, job.data.data(), static_cast<unsigned long>(job.data.size()));
    }
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    if (cinfo.image_width < 1 || cinfo.image_height < 1 ||
        cinfo.image_width > static_cast<JDIMENSION>(netglass::gdi::kMaxBitmapSide) ||
        cinfo.image_height > static_cast<JDIMENSION>(netglass::gdi::kMaxBitmapSide) ||
        static_cast<std::int64_t>(cinfo.image_width) * cinfo.image_height > netglass::gdi::kMaxPicturePixels) {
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
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

// Decodes the job's picture into pixels (0x00RRGGBB, top row first); false with why in error.
bool DecodePicture(DecodeJob& job, int& width, int& height, std::vector<std::uint32_t>& pixels, std::string& error)
{
    ErrorManager err{};
    const bool ok = RunDecode(job, err);
    if (!ok) {
        error = err.message[0] ? err.message : "cannot decode the JPEG data";
        std::free(job.rgb);
        return false;
    }
    width = job.width;
    height = job.height;
    pixels.assign(static_cast<std::size_t>(job.width) * job.height, 0);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = (std::uint32_t{job.rgb[3 * i]} << 16) | (std::uint32_t{job.rgb[3 * i + 1]} << 8) |
                    job.rgb[3 * i + 2];
    std::free(job.rgb);
    return true;
}

bool StartsAsJpeg(std::span<const std::uint8_t> first)
{
    return first.size() >= 4 && first[0] == 0xFF && first[1] == 0xD8;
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

BOOL KitJpeg::EncodePixels(const std::uint32_t* pixels, int width, int height, std::vector<std::uint8_t>& out) const
{
    if (pixels == nullptr || width < 1 || height < 1 || width > netglass::gdi::kMaxBitmapSide ||
        height > netglass::gdi::kMaxBitmapSide) {
        out.clear();
        return FALSE;
    }
    VectorDestination dest{};
    dest.out = &out;
    EncodeJob job{pixels, width, height, m_quality, m_smoothing, &dest};
    ErrorManager err{};
    if (RunEncode(job, err))
        return TRUE;
    out.clear();
    return FALSE;
}

BOOL KitJpeg::EncodeBitmap(HBITMAP bitmap, std::vector<std::uint8_t>& out) const
{
    if (bitmap == nullptr ||
        bitmap->pixels.size() != static_cast<std::size_t>(std::max(bitmap->width, 0)) * std::max(bitmap->height, 0)) {
        out.clear();
        return FALSE;
    }
    return EncodePixels(bitmap->pixels.data(), bitmap->width, bitmap->height, out);
}

std::vector<std::uint8_t> KitJpeg::Encode() const
{
    std::vector<std::uint8_t> out;
    if (!IsEmpty())
        EncodePixels(Pixels().data(), m_width, m_height, out);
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
    netglass::FileReadFailure failure{};
    const std::optional<netglass::RegularFile> file = netglass::RegularFile::Open(path, &failure);
    if (!file) {
        m_error = netglass::FileReadFailureText(failure);
        return 0;
    }
    std::uint8_t first[4] = {};
    const std::size_t got = file->ReadAt(0, first).value_or(0);
    if (!StartsAsJpeg(std::span(first, got))) {
        m_error = "not a JPEG file";
        return 0;
    }
    std::vector<JOCTET> buffer(kFileChunkBytes);
    FileSource source{{}, &*file, 0, buffer.data()};
    DecodeJob job{{}, &source, 0, 0, nullptr};
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    if (!DecodePicture(job, width, height, pixels, m_error))
        return 0;
    return SetPixels(width, height, std::move(pixels)) ? 1 : 0;
}

BOOL KitJpeg::ReadFromMemory(std::span<const std::uint8_t> data)
{
    Clear();
    if (!StartsAsJpeg(data)) {
        m_error = "not a JPEG file";
        return FALSE;
    }
    DecodeJob job{data, nullptr, 0, 0, nullptr};
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    if (!DecodePicture(job, width, height, pixels, m_error))
        return FALSE;
    return SetPixels(width, height, std::move(pixels));
}
