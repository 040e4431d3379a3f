#pragma once
// The size of a JPEG, read from its first frame header: enough to tell a chart from the error
// picture in the web host's tests without decoding.
#include <string>
#include <utility>

namespace netglass::test {

// Width and height; (0, 0) when the bytes are no JPEG or hold no frame header.
inline std::pair<int, int> JpegSize(const std::string& jpeg)
{
    std::size_t at = 2;
    while (jpeg.compare(0, 2, "\xFF\xD8") == 0 && at + 9 <= jpeg.size() && jpeg[at] == '\xFF') {
        const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(jpeg[at + i]); };
        if (byte(1) == 0xC0 || byte(1) == 0xC2)
            return {byte(7) * 256 + byte(8), byte(5) * 256 + byte(6)};
        at += 2 + byte(2) * 256 + byte(3);
    }
    return {0, 0};
}

// The size of the chart of the default size code and of the error picture.
constexpr std::pair<int, int> kChartSize{750, 500};
constexpr std::pair<int, int> kErrorPictureSize{420, 100};

}  // namespace netglass::test
