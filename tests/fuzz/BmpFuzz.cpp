// The BMP readers on arbitrary bytes: the drawing layer's decoders of bitmap files and packed
// DIBs, the image kit's KitDib, and the about box's picture (the bytes taken as a packed DIB)
// with its palette and stretched drawing. A decoded picture never has more pixels than its rows could hold in the bytes
// given (run-length rows, which may leave most of a picture unwritten, no more than any bitmap
// may have), and a picture KitDib read writes a BMP that reads back to the same pixels.
#include "about/DibImage.h"
#include "core/MemFile.h"
#include "fuzz/FuzzExpect.h"
#include "gdi/DC.h"
#include "gdi/Dib.h"
#include "gdi/GdiObjectData.h"
#include "image/KitDib.h"

#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

using netglass::fuzz::Expect;

namespace {

// One bit per pixel is the least a row can spend, unless the rows are run-length.
bool PixelsFit(std::uint64_t count, std::span<const std::uint8_t> header, std::size_t size)
{
    netglass::gdi::DibHeader h;
    const bool runLength = netglass::gdi::ParseDibHeader(header, h) && h.RunLength();
    return count <= (runLength ? static_cast<std::uint64_t>(netglass::gdi::kMaxBitmapPixels)
                               : 8 * static_cast<std::uint64_t>(size));
}

void CheckDecoded(const netglass::gdi::DecodedImage& img, std::span<const std::uint8_t> header, std::size_t size)
{
    Expect(img.width > 0 && img.height > 0);
    const std::uint64_t count = static_cast<std::uint64_t>(img.width) * static_cast<std::uint64_t>(img.height);
    Expect(img.pixels.size() == count && PixelsFit(count, header, size));
}

void KitDibRoundTrip(std::span<const std::uint8_t> bytes)
{
    KitDib dib;
    if (!dib.ReadFromMemory(bytes))
        return;
    Expect(PixelsFit(static_cast<std::uint64_t>(dib.Width()) * static_cast<std::uint64_t>(dib.Height()),
                     bytes.subspan(14), bytes.size()));
    CMemFile file;
    Expect(dib.Write(&file));
    std::vector<std::uint8_t> written(static_cast<std::size_t>(file.GetLength()));
    file.SeekToBegin();
    file.Read(written.data(), static_cast<UINT>(written.size()));
    KitDib again;
    Expect(again.ReadFromMemory(written) && again.Width() == dib.Width() && again.Height() == dib.Height() &&
           again.Pixels() == dib.Pixels());
}

void AboutBoxPicture(const std::uint8_t* data, std::size_t size)
{
    CDibImage image;
    if (!image.SetDib(std::vector<std::uint8_t>(data, data + size)))
        return;
    CDC dc;
    CBitmap bitmap;
    Expect(dc.CreateCompatibleDC(nullptr) && bitmap.CreateBitmap(12, 9, 1, 32, nullptr));
    CBitmap* old = dc.SelectObject(&bitmap);
    // What the reader accepted, the drawing layer draws: both measure with one reader.
    Expect(image.Draw(&dc, CRect(0, 0, 12, 9)) > 0);
    image.Draw(&dc, CRect(11, 8, -3, -2));
    dc.SelectObject(old);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    netglass::gdi::DecodedImage img;
    if (netglass::gdi::DecodeBmpFile(bytes, img))
        CheckDecoded(img, bytes.subspan(14), size);
    img = {};
    if (netglass::gdi::DecodePackedDib(bytes, img))
        CheckDecoded(img, bytes, size);
    KitDibRoundTrip(bytes);
    AboutBoxPicture(data, size);
    return 0;
}
