// PNG output, decoded again with libpng.
#include "image/KitPng.h"
#include "image/KitDib.h"

#include <gtest/gtest.h>

#include <png.h>

namespace {

TEST(KitPng, WritesAnRgbPictureThatDecodesToTheSamePixels)
{
    KitDib image;
    // Each value is 0x00RRGGBB, two rows of three; 0x123456 has three different bytes, so swapped
    // channels would show.
    std::vector<std::uint32_t> pixels{0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0xFFFFFF, 0x000000};
    ASSERT_TRUE(image.SetPixels(3, 2, pixels));
    const auto bytes = KitPng::Encode(image);
    ASSERT_GT(bytes.size(), 8u);
    png_image decoded{};
    decoded.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&decoded, bytes.data(), bytes.size()));
    EXPECT_EQ(decoded.width, 3u);
    EXPECT_EQ(decoded.height, 2u);
    // Set after the header is read, which fills in the file's own format, and before
    // PNG_IMAGE_SIZE, which depends on it: 3 x 2 x 3 = 18 bytes.
    decoded.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(decoded));
    ASSERT_TRUE(png_image_finish_read(&decoded, nullptr, rgb.data(), 0, nullptr));
    // Pixel 3, 0x123456, must come back as 0x12, 0x34, 0x56 in bytes 9 to 11.
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rgb[3 * i], (pixels[i] >> 16) & 0xFF);
        EXPECT_EQ(rgb[3 * i + 1], (pixels[i] >> 8) & 0xFF);
        EXPECT_EQ(rgb[3 * i + 2], pixels[i] & 0xFF);
    }
    EXPECT_TRUE(KitPng::Encode(KitDib()).empty());   // nothing to write
    EXPECT_FALSE(image.SetPixels(3, 2, {1, 2, 3}));  // too few pixels for the size
}

}  // namespace
