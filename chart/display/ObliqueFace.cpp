// The front face of the oblique 3D layouts: where the blocks' and ribbons' face stands in the
// data area. The oblique drawers build on it, and so do the platform and stage axes and
// scales, which frame that face and label its edges.
//
//     SW layouts (Automatic, 5, 7)             SE layouts (4, 6)
//     +------------------+--face--+            +--face--+------------------+
//     |     the indices recede    |            |    the indices recede     |
//     |     left and down         |            |    right and down         |
//     +---------------------------+            +---------------------------+
#include <algorithm>

#include "chart/data/GraphStyleTable.h"
#include "chart/display/GraphDisplay.h"
#include "core/Numeric.h"

namespace {

using netglass::ClampToInt;
using netglass::TruncToInt;

}  // namespace

bool GVGraphDisplay::IsSouthEastLayout() const { return AxisStyleTraits(GetAxisStyleCode()).lean == GVLean::SouthEast; }

int GVGraphDisplay::Get3DFaceRect(RECT* face)
{
    const RECT& a = m_dataArea;
    const double w = static_cast<double>(netglass::RectWidth(a));
    const double h = static_cast<double>(netglass::RectHeight(a));
    const double steps = GetScaleX(m_dc) * m_indexCount * m_style.m_sizeX;
    RECT r{a.left, a.top, ClampToInt(a.left + static_cast<long long>(TruncToInt(0.4 * w))),
           ClampToInt(a.top + (netglass::RectHeight(a)) / 2)};
    int offset = 0;
    if (HasFlag(GVGRAPH_FLAG_USER_SIZES) && 0.6 * w >= steps) {
        const double groups = GetScaleY(m_dc) * m_groupCount * m_style.m_sizeZ;
        const double extent = std::min(groups, w - steps);
        const long long halfWidth = (netglass::RectWidth(a)) / 2;
        offset = TruncToInt(static_cast<double>(halfWidth) - (steps + groups * 0.5));
        r.right = ClampToInt(a.left + static_cast<long long>(TruncToInt(extent)));
        r.bottom = ClampToInt(a.top + static_cast<long long>(TruncToInt(h - steps / (w / h))));
    }
    if (face != nullptr)
        *face = r;
    return offset;
}

RECT GVGraphDisplay::PlacedFaceRect(int* offset)
{
    RECT face{};
    const int d0 = Get3DFaceRect(&face);
    if (offset != nullptr)
        *offset = d0;
    long long shift = 0;
    if (IsSouthEastLayout())
        shift = d0;
    else if (d0 != 0)
        shift = TruncToInt(d0 + GetScaleX(m_dc) * m_indexCount * m_style.m_sizeX);
    else
        shift = (netglass::RectWidth(m_dataArea)) - (netglass::RectWidth(face));
    face.left = ClampToInt(face.left + shift);
    face.right = ClampToInt(face.right + shift);
    return face;
}
