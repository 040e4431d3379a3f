/*
 * Pairs a memory device with a bitmap, paints the bitmap white for the caller to draw on, and
 * encodes the result. Create must succeed before the device is drawn on or WriteJpeg is called. It
 * may be called again for each picture: the device is replaced every time, the bitmap only when
 * the size changes.
 */
#include "web/ChartCanvas.h"

#include "core/File.h"
#include "image/FileBytes.h"
#include "image/KitJpeg.h"

namespace {

constexpr COLORREF kPaper = 0xFFFFFF;

}  // namespace

ChartCanvas::~ChartCanvas() { Release(); }

void ChartCanvas::ReleaseDC()
{
    if (m_hasDC && m_previous != nullptr)
        m_dc.SelectObject(m_previous);
    m_previous = nullptr;
    if (m_hasDC)
        m_dc.DeleteDC();
    m_hasDC = false;
}

void ChartCanvas::Release()
{
    // The device goes first: GDI does not delete a bitmap that is still selected into a device.
    ReleaseDC();
    m_bitmap.DeleteObject();
    m_width = 0;
    m_height = 0;
}

bool ChartCanvas::SelectMadeBitmap()
{
    m_previous = m_dc.SelectObject(&m_bitmap);
    if (m_previous != nullptr)
        return true;
    // Leaves m_bitmap empty, so that SelectFirstBitmap can create the next depth in the same
    // object.
    m_bitmap.DeleteObject();
    return false;
}

bool ChartCanvas::SelectFirstBitmap(int width, int height)
{
    const auto planes = static_cast<UINT>(m_dc.GetDeviceCaps(PLANES));
    const auto bits = static_cast<UINT>(m_dc.GetDeviceCaps(BITSPIXEL));
    if (!m_bitmap.CreateBitmap(width, height, planes, bits, nullptr))
        return false;
    if (SelectMadeBitmap())
        return true;
    for (UINT depth = 8; depth >= 1; --depth) {
        if (m_bitmap.CreateBitmap(width, height, 1, depth, nullptr) && SelectMadeBitmap())
            return true;
    }
    return false;
}

bool ChartCanvas::Create(int width, int height)
{
    // A new device every time, so that nothing a draw left selected or set carries over; the
    // bitmap stays when the size is the same, and the paper covers every pixel of it.
    const bool keepBitmap = m_bitmap.GetSafeHandle() != nullptr && width == m_width && height == m_height;
    if (keepBitmap)
        ReleaseDC();
    else
        Release();
    if (!m_dc.CreateCompatibleDC(nullptr))
        return false;
    m_hasDC = true;
    // A kept bitmap only needs selecting into the new device; a failure on either path drops
    // device and bitmap together.
    if (keepBitmap ? !SelectMadeBitmap() : !SelectFirstBitmap(width, height)) {
        Release();
        return false;
    }
    m_width = width;
    m_height = height;
    m_dc.FillSolidRect(0, 0, width, height, kPaper);
    return true;
}

bool ChartCanvas::WriteJpeg(CFile* file)
{
    if (!m_hasDC || file == nullptr)
        return false;
    KitJpeg encoder;
    encoder.SetQuality(kJpegQuality);
    encoder.SetSmoothing(0);
    if (!encoder.EncodeBitmap(m_bitmap, m_jpeg))
        return false;
    return netglass::image::WriteBytes(file, m_jpeg);
}
