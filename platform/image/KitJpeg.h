#pragma once
// KitJpeg: a JPEG picture. Written baseline with a JFIF header, YCbCr with 2 x 2 subsampled
// chroma, the standard quantisation tables scaled to the quality and the standard Huffman
// tables; read from a file or memory as a picture file is (gdi/PictureFile.h).
#include "image/KitImage.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class CFile;

class KitJpeg : public KitImage {
public:
    // Takes the pixels of source; FALSE when it is empty.
    BOOL Create(const KitImage& source);
    // Quality 1-100 (others are clamped), default 75; smoothing 0-100, default 0.
    void SetQuality(int quality);
    int GetQuality() const { return m_quality; }
    void SetSmoothing(int smoothing);
    int GetSmoothing() const { return m_smoothing; }
    // The compressed bytes; empty when the image is empty or the encoder fails.
    std::vector<std::uint8_t> Encode() const;
    // Compresses width x height pixels (0x00RRGGBB, top row first, read where they lie) with
    // this picture's quality and smoothing into out, whose capacity is used again; FALSE, with
    // out empty, for a missing grid, sides out of range or an encoder failure.
    BOOL EncodePixels(const std::uint32_t* pixels, int width, int height, std::vector<std::uint8_t>& out) const;
    // As EncodePixels over the bitmap's own pixels: the bytes that a picture made from the
    // bitmap's DIB would give. FALSE for a missing bitmap.
    BOOL EncodeBitmap(HBITMAP bitmap, std::vector<std::uint8_t>& out) const;
    // Encodes and writes to the file; FALSE on any failure (nothing raised).
    BOOL Write(CFile* file) const;
    // Reads a JPEG file: a regular file only, streamed to the decoder no further than the bytes
    // a picture file may hold. 1 on success; 0 for a file that is missing or not a regular
    // file, a picture with more pixels than a picture file may have or more scans than any
    // encoder writes, and data that is corrupt or ends early.
    int Read(LPCSTR path);
    // The same from bytes at hand; FALSE on failure.
    BOOL ReadFromMemory(std::span<const std::uint8_t> data);
    const std::string& LastError() const { return m_error; }

private:
    int m_quality = 75;
    int m_smoothing = 0;
    std::string m_error;
};
