#pragma once
// KitDib: a device-independent bitmap. Made from a bitmap through a device (the chart
// builder's step from the drawn chart to the JPEG), or read from a BMP file with every
// header length checked against the file.
#include "image/KitImage.h"

#include <cstdint>
#include <span>
#include <string>

class CFile;

class KitDib : public KitImage {
public:
    // Reads the bitmap's pixels through dc; FALSE for a missing bitmap or device.
    BOOL Create(CBitmap* bitmap, CDC* dc);
    BOOL Create(HBITMAP bitmap, CDC* dc);
    // Reads a BMP file (1, 4, 8, 16, 24 or 32 bits, uncompressed, bit fields or run-length) as
    // ReadBmpFile reads a picture file; returns 1 on success, 0 when the file is missing, not a
    // regular file, short, not a BMP, malformed or larger than a picture file may be.
    int Read(LPCSTR path);
    // The same from the bytes of a whole BMP file, held to the same picture size.
    BOOL ReadFromMemory(std::span<const std::uint8_t> data);
    // Writes a 24-bit BMP file; FALSE when the image is empty or the file fails.
    BOOL Write(CFile* file) const;
    // Why the last read failed, for messages.
    const std::string& LastError() const { return m_error; }

private:
    std::string m_error;
};
