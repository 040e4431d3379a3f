// The recording device: every call logged with its arguments and the state it met.
#include "gdi/RecordingDC.h"

#include "gdi/DeviceImpl.h"

#include <algorithm>
#include <cstring>
#include <iomanip>
#include <sstream>

using namespace netglass::gdi;

namespace netglass::gdi {

// Copies values rather than pointers, so a record stays as it was when an object is later changed
// or deleted. A null pen, brush or font leaves the defaults of its state struct.
DrawState DeviceImpl::Snapshot()
{
    DrawState s;
    if (const PenData* p = state.pen)
        s.pen = {static_cast<int>(p->Kind()), p->width, p->color};
    if (const BrushData* b = state.brush)
        s.brush = {static_cast<int>(b->style), b->color, b->hatch};
    if (const FontData* f = state.font) {
        const LOGFONT& lf = f->logFont;
        // A name that fills all LF_FACESIZE characters has no terminator, so the length is
        // bounded.
        s.font = {std::string(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE)),
                  lf.lfHeight,
                  lf.lfWidth,
                  lf.lfWeight,
                  lf.lfEscapement,
                  lf.lfItalic != 0,
                  lf.lfUnderline != 0};
    }
    s.rop2 = state.rop2;
    owner->GetClipBox(&s.clipBox);
    s.clipped = state.clip.has_value();
    s.bkMode = state.bkMode;
    s.textColor = state.textColor;
    s.bkColor = state.bkColor;
    s.textAlign = state.textAlign;
    s.polyFillMode = state.polyFillMode;
    return s;
}

// The snapshot is taken here, so a call must be recorded before it changes the state for the
// record to hold what the call met. Without a log nothing is gathered.
void DeviceImpl::Record(std::string_view op, std::initializer_list<int> ints, std::vector<std::string> texts)
{
    if (!log)
        return;
    log->Add({std::string(op), std::vector<int>(ints), std::move(texts), Snapshot()});
}

void DeviceImpl::RecordPoints(std::string_view op, const POINT* points, int count, std::initializer_list<int> prefix)
{
    if (!log)
        return;
    DrawRecord r{std::string(op), std::vector<int>(prefix), {}, Snapshot()};
    // Null points leave just the prefix. At most 1,048,576 points are kept; with prefix {2}, the
    // points (1, 2) and (5, 6) give 2 1 2 5 6.
    for (int i = 0; points && i < count && i < (1 << 20); ++i) {
        r.ints.push_back(points[i].x);
        r.ints.push_back(points[i].y);
    }
    log->Add(std::move(r));
}

}  // namespace netglass::gdi

// --- CDC -------------------------------------------------------------------------------------

void CDC::InitRecording(int width, int height, int dpi, bool paint)
{
    width = std::clamp(width, 1, kMaxBitmapSide);
    height = std::clamp(height, 1, kMaxBitmapSide);
    static_cast<void>(m_impl->Init(DeviceKind::Recording, std::clamp(dpi, 1, 9600), width, height, paint));
    m_impl->paint = paint;
    // A fresh log replaces an earlier one, and pointers to that one or its records become invalid.
    m_impl->log = std::make_unique<DrawLog>();
    m_hDC = m_hAttribDC = this;
}

const DrawLog* CDC::Log() const { return m_impl->log.get(); }
DrawLog* CDC::Log() { return m_impl->log.get(); }

CRecordingDC::CRecordingDC(int width, int height, bool paint, int dpi) { InitRecording(width, height, dpi, paint); }

// The pointers lead into m_records, so a later Add or Clear can leave them dangling.
std::vector<const DrawRecord*> DrawLog::Find(std::string_view op) const
{
    std::vector<const DrawRecord*> out;
    for (const DrawRecord& r : m_records)
        if (r.op == op)
            out.push_back(&r);
    return out;
}

std::size_t DrawLog::Count(std::string_view op) const
{
    return static_cast<std::size_t>(
        std::count_if(m_records.begin(), m_records.end(), [op](const DrawRecord& r) { return r.op == op; }));
}

std::string DrawLog::Dump() const
{
    std::ostringstream out;
    for (const DrawRecord& r : m_records) {
        out << r.op;
        for (int v : r.ints)
            out << ' ' << v;
        for (const std::string& t : r.texts)
            out << " \"" << t << '"';
        const DrawState& s = r.state;
        // setw holds for one value and is repeated for the brush, while the fill and the base stay
        // set, hence the std::dec after each colour. A COLORREF keeps red in its low byte, so pure
        // red prints as 0000ff.
        out << " | pen " << s.pen.style << ' ' << s.pen.width << ' ' << std::hex << std::setw(6) << std::setfill('0')
            << s.pen.color << std::dec << " brush " << s.brush.style << ' ' << std::hex << std::setw(6) << s.brush.color
            << std::dec << " font \"" << s.font.face << "\" " << s.font.height << " rop " << s.rop2 << " clip "
            << s.clipBox.left << ',' << s.clipBox.top << ',' << s.clipBox.right << ',' << s.clipBox.bottom << '\n';
    }
    return out.str();
}
