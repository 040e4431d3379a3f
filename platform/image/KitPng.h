#pragma once
// KitPng: writes a picture as an 8-bit RGB PNG, for tests and pictures to look at.
#include "image/KitImage.h"

#include <cstdint>
#include <vector>

class CFile;

class KitPng {
public:
    // The PNG bytes; empty for an empty image.
    static std::vector<std::uint8_t> Encode(const KitImage& image);
    static BOOL Write(const KitImage& image, CFile* file);
    static BOOL WriteFile(const KitImage& image, LPCSTR path);
};
