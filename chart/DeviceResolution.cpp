/*
 * Reads one device capability, through a short-lived screen context if need be.
 */
#include "chart/DeviceResolution.h"

#include "gdi/DC.h"

int DeviceCaps(CDC* dc, int index)
{
    if (dc == nullptr) {
        CDC screen;
        // Failure gives 0, so callers must check before dividing.
        if (!screen.CreateDC("DISPLAY", nullptr, nullptr, nullptr))
            return 0;
        return screen.GetDeviceCaps(index);
    }
    CDC* attrib = dc->m_hAttribDC != nullptr ? dc->m_hAttribDC : dc;
    return attrib->GetDeviceCaps(index);
}
