#pragma once
// The files that archive-draw's inputs name: fill pictures and polygons, and what a reader of
// a name meets besides a picture (a FIFO without a writer, a file of 900 MB). The target makes
// them at start-up in a folder of a fixed name under /tmp, so that a seed's names lead to them
// on any machine; several runs at once make the same files, each written whole under another
// name and moved into place.
#include <string>

namespace netglass::fuzz {

inline constexpr const char* kArchiveDrawFolder = "/tmp/netglass-archive-draw";

// The file of `leaf` in that folder: "fill.bmp" (an 8 x 8 24-bit BMP), "fill.jpg" (an 8 x 8
// JPEG), "fill-refused.bmp" (a BMP file cut inside its header), "fill.fifo" (a FIFO),
// "fill-900mb.bmp" (900 MB of zeros, sparse), "shape.txt" (a polygon's text of 5 points),
// "shape-most.txt" (of the most points a polygon may have), "shape-1mib.txt" (of 134,086
// points in 1 MiB, more than a polygon may have).
inline std::string ArchiveDrawFile(const char* leaf) { return std::string(kArchiveDrawFolder) + "/" + leaf; }

// Makes the folder and its files where they are missing; false when one cannot be made.
bool MakeArchiveDrawFiles();

}  // namespace netglass::fuzz
