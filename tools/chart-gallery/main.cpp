// chart-gallery OUT_DIR: draws every graph style into OUT_DIR/style-NN.png, a compound display
// into OUT_DIR/compound.png and the contact sheet OUT_DIR/gallery.png.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "ChartGallery.h"

namespace {

constexpr int kExitUsage = 2;

void PrintUsage(std::FILE* to)
{
    std::fputs("usage: chart-gallery OUT_DIR\n"
               "       chart-gallery --help\n"
               "Draws every graph style into OUT_DIR/style-NN.png, a compound display into\n"
               "OUT_DIR/compound.png and the contact sheet OUT_DIR/gallery.png.\n",
               to);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        PrintUsage(stdout);
        return 0;
    }
    // A folder whose name starts with '-' is named as ./-NAME, so that a mistyped option never
    // becomes a folder.
    if (argc != 2 || argv[1][0] == '-' || argv[1][0] == '\0') {
        PrintUsage(stderr);
        return kExitUsage;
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
