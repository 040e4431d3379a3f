#pragma once
// CRecordingDC: a device that logs every call with its integer arguments, its texts and the
// state it met (pen, brush, font, mix mode, clip box and text settings), for tests of
// geometry without pixels. With paint set it also draws into its own page, which GetPixel
// reads back.
//
//   CRecordingDC dc(400, 300);
//   dc.MoveTo(1, 2); dc.LineTo(30, 2);
//   const auto& r = dc.GetLog().Records()[1];   // r.op == "LineTo", r.ints == {30, 2}
#include "gdi/DC.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace netglass::gdi {

struct PenState {
    int style = PS_SOLID;  // PS_NULL for the null pen
    int width = 1;
    COLORREF color = 0;
    bool operator==(const PenState&) const = default;
};

struct BrushState {
    int style = BS_SOLID;  // BS_NULL for the hollow brush
    COLORREF color = 0;
    int hatch = 0;
    bool operator==(const BrushState&) const = default;
};

struct FontState {
    std::string face;
    int height = 0;
    int width = 0;
    int weight = 0;
    int escapement = 0;
    bool italic = false;
    bool underline = false;
    bool operator==(const FontState&) const = default;
};

struct DrawState {
    PenState pen;
    BrushState brush;
    FontState font;
    int rop2 = R2_COPYPEN;
    CRect clipBox;         // GetClipBox: the page when there is no clip region
    bool clipped = false;  // a clip region is selected
    int bkMode = OPAQUE;
    COLORREF textColor = 0;
    COLORREF bkColor = 0;
    UINT textAlign = 0;
    int polyFillMode = ALTERNATE;
};

// One call: its name as the caller spells it ("LineTo", "SelectObject"), the integer arguments
// in order (points flattened to x, y; rectangles to l, t, r, b), the texts, and the state
// before the call.
struct DrawRecord {
    std::string op;
    std::vector<int> ints;
    std::vector<std::string> texts;
    DrawState state;
};

class DrawLog {
public:
    const std::vector<DrawRecord>& Records() const { return m_records; }
    std::size_t Size() const { return m_records.size(); }
    // The records of one operation, in call order.
    std::vector<const DrawRecord*> Find(std::string_view op) const;
    std::size_t Count(std::string_view op) const;
    // One line per record ("LineTo 30 2 | pen 0 1 000000 ..."), for failure messages.
    std::string Dump() const;
    void Clear() { m_records.clear(); }
    void Add(DrawRecord record) { m_records.push_back(std::move(record)); }

private:
    std::vector<DrawRecord> m_records;
};

}  // namespace netglass::gdi

class CRecordingDC : public CDC {
public:
    explicit CRecordingDC(int width = 1024, int height = 768, bool paint = false, int dpi = 96);
    const netglass::gdi::DrawLog& GetLog() const { return *Log(); }
    void ClearLog() { Log()->Clear(); }
};
