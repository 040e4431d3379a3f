// chart-gallery OUT_DIR: draws every graph style into OUT_DIR/style-NN.png, a compound display
// into OUT_DIR/compound.png and the contact sheet OUT_DIR/gallery.png.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "ChartGallery.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: chart-gallery OUT_DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "chart-gallery: cannot make %s: %s\n", dir.c_str(), ec.message().c_str());
        return 1;
    }
    std::string error;
    if (!netglass::gallery::WriteGallery(dir, {}, &error)) {
        std::fprintf(stderr, "chart-gallery: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s/gallery.png\n", dir.c_str());
    return 0;
}
