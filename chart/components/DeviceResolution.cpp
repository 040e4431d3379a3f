/*
 * Sends capability queries to the attribute device, or to a temporary screen device when none is
 * given, and bounds font heights equally on both sides of zero.
 */
#include "chart/components/DeviceResolution.h"

#include "gdi/DC.h"
#include "gdi/GdiObjectData.h"

#include <algorithm>

CDC* AttributeDC(CDC* dc) { return dc != nullptr && dc->m_hAttribDC != nullptr ? dc->m_hAttribDC : dc; }

int DeviceCaps(CDC* dc, int index)
{
    if (dc == nullptr) {
        CDC screen;
        // Callers that divide by the result must expect this 0.
        if (!screen.CreateDC("DISPLAY", nullptr, nullptr, nullptr))
            return 0;
        return screen.GetDeviceCaps(index);
    }
    return AttributeDC(dc)->GetDeviceCaps(index);
}

int DeviceFontHeight(int height)
{
    return std::clamp(height, -netglass::gdi::kMaxBitmapSide, netglass::gdi::kMaxBitmapSide);
}
