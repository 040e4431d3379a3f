// Polygon resource texts: parsed, then compiled the ways the chart draws them (unscaled,
// placed with a turn, stretched over a rectangle). Every counted pair costs at least four
// characters of text, and a polygon stretched over a rectangle stays inside it.
#include "chart/polygons/CompiledPolygon.h"
#include "chart/polygons/PolygonText.h"
#include "fuzz/FuzzExpect.h"

#include <cstdint>
#include <string_view>

using netglass::fuzz::Expect;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto points = ParsePolygonText(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!points)
        return 0;
    Expect(points->size() * 4 <= size);
    GVGCompiledPolygon polygon;
    for (const PolygonTextPoint& p : *points)
        polygon.AddPoint(p.x, p.y);
    polygon.GetPoints();
    polygon.SetRotate(TRUE);
    polygon.SetAngle(37.0);
    polygon.SetScaleX(3.5);
    polygon.SetScaleY(-2.0);
    polygon.CompileAt(10.0f, 20.0f);
    const RECT rect = {-5, 7, 120, 90};
    if (const POINT* box = polygon.CompileInRect(&rect)) {
        for (int i = 0; i < polygon.GetPointCount(); ++i)
            Expect(box[i].x >= rect.left && box[i].x <= rect.right && box[i].y >= rect.top && box[i].y <= rect.bottom);
    }
    return 0;
}
