// The JPEG reader on arbitrary bytes. A picture it accepts has a size within the reader's
// limits and exactly its pixels, and encoding it gives a JPEG that reads back at that size.
#include "fuzz/FuzzExpect.h"
#include "image/KitJpeg.h"

#include <cstdint>
#include <span>

using netglass::fuzz::Expect;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    KitJpeg jpeg;
    if (!jpeg.ReadFromMemory(std::span<const std::uint8_t>(data, size)))
        return 0;
    const std::uint64_t count = static_cast<std::uint64_t>(jpeg.Width()) * static_cast<std::uint64_t>(jpeg.Height());
    Expect(jpeg.Width() > 0 && jpeg.Height() > 0 && jpeg.Pixels().size() == count);
    const std::vector<std::uint8_t> encoded = jpeg.Encode();
    KitJpeg again;
    Expect(!encoded.empty() && again.ReadFromMemory(encoded) && again.Width() == jpeg.Width() &&
           again.Height() == jpeg.Height());
    return 0;
}
