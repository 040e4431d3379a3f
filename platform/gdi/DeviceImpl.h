#pragma once
// The state behind a CDC. Selected objects are held by reference, so a saved state keeps its
// objects alive until it is restored or dropped.
#include "gdi/DC.h"
#include "gdi/FontFace.h"
#include "gdi/GdiObjectData.h"
#include "gdi/Painter.h"
#include "gdi/RecordingDC.h"
#include "gdi/Region.h"
#include "gdi/ShapeMemo.h"
#include "gdi/Spans.h"

#include <initializer_list>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace netglass::gdi {

enum class DeviceKind { None, Memory, Screen, Printer, Recording };

struct DcState {
    HPEN pen = nullptr;
    HBRUSH brush = nullptr;
    HFONT font = nullptr;
    HBITMAP bitmap = nullptr;
    HPALETTE palette = nullptr;
    int rop2 = R2_COPYPEN;
    int bkMode = OPAQUE;
    int polyFillMode = ALTERNATE;
    int stretchMode = BLACKONWHITE;
    int mapMode = MM_TEXT;
    COLORREF bkColor = RGB(255, 255, 255);
    COLORREF textColor = 0;
    UINT textAlign = TA_LEFT | TA_TOP;
    CPoint position;
    CPoint viewportOrg;
    CPoint windowOrg;
    CSize viewportExt{1, 1};
    CSize windowExt{1, 1};
    std::optional<Region> clip;  // device pixels; none: the whole surface
};

struct PathFigure {
    std::vector<POINT> points;  // device pixels
    bool closed = false;
};

struct DeviceImpl {
    explicit DeviceImpl(CDC* owner) : owner(owner) {}
    ~DeviceImpl();

    CDC* owner;
    DeviceKind kind = DeviceKind::None;
    bool printing = false;
    bool paint = true;
    int dpiX = 96;
    int dpiY = 96;
    int horzRes = 1024;
    int vertRes = 768;
    int technology = DT_RASDISPLAY;
    DcState state;
    std::vector<DcState> saved;
    std::vector<std::uint32_t> page;  // the surface of screen, printer and recording devices
    bool ownPage = false;             // made on first use, so a large page costs nothing until drawn
    std::unique_ptr<DrawLog> log;
    // Deleted objects deselected here, freed with the device: a list through the objects
    // themselves, as a deselection must not need memory (guards deselect as they unwind).
    ObjectData* deferred = nullptr;

    bool inPath = false;
    bool pathReady = false;
    std::vector<PathFigure> path;

    std::optional<Region> effectiveClip;  // clip within the surface, remade when stale
    std::optional<ClipView> clipView;     // of effectiveClip, made with it
    SpanList spans;
    SpanList gaps;
    std::vector<POINT> devicePoints;  // a call's points in device pixels
    ShapeMemo shapes;

    // --- set-up and surface (DC.cpp) ---------------------------------------------------------
    // False, the device left as Reset leaves it, when a memory device cannot get memory for
    // its own 1 x 1 bitmap; the other kinds always succeed.
    [[nodiscard]] bool Init(DeviceKind k, int dpi, int width, int height, bool ownPage);
    void Reset();
    Surface GetSurface();
    // The device's pixel area, whether or not it has pixels yet.
    CRect Bounds() const;
    bool Draws();

    // --- selected objects (DeviceState.cpp) --------------------------------------------------
    void Hold(ObjectData* o);
    void Drop(ObjectData* o);
    // Puts o in slot and returns what was there.
    template <class T> T* SetObject(T*& slot, T* o)
    {
        Hold(o);
        T* old = slot;
        slot = o;
        Drop(old);
        return old;
    }
    void ReleaseState(DcState& s);
    void HoldState(const DcState& s);

    // --- mapping (Mapping.cpp) ---------------------------------------------------------------
    CPoint ToDevice(int x, int y) const;
    POINT ToDevicePoint(POINT p) const { return ToDevice(p.x, p.y); }
    // The points in device pixels, in `devicePoints` (valid until the next call).
    std::span<const POINT> ToDevicePoints(const POINT* points, std::size_t count);
    CRect ToDevice(const RECT& r) const;

    // --- clip (Clipping.cpp) -----------------------------------------------------------------
    const Region& Clip();
    // Clip() as painters read it; every shape paints through one, so it is made once per clip.
    const ClipView& PaintClip();
    // The clip region selected, or the whole device when none is.
    Region SelectedClip() const;
    // Makes shape (device pixels) the selected clip by RGN_COPY, or combines it with the
    // selected clip by RGN_AND, RGN_OR, RGN_XOR or RGN_DIFF.
    void CombineClip(Region shape, int mode);
    void ClipChanged()
    {
        clipView.reset();
        effectiveClip.reset();
    }

    // --- painting (DC.cpp) -------------------------------------------------------------------
    bool BrushPaint(HBRUSH brush, Paint& paint) const;
    Paint PenPaint() const;
    // Paint the spans moved by offset.
    void FillSpans(const SpanList& list, const Paint& paint, int rop2, POINT offset = {0, 0});
    void FillWithBrush(const SpanList& list, HBRUSH brush, int rop2, POINT offset = {0, 0});
    // Paints the region, in device pixels and within the clip, with the brush by the mix mode.
    void FillRegion(const Region& device, HBRUSH brush);

    // --- strokes (Shapes.cpp) ----------------------------------------------------------------
    // Outlines the device polyline with the selected pen; closed adds the closing segment.
    void Stroke(const POINT* points, int count, bool closed);
    void StrokeSegment(POINT a, POINT b);
    // Device polylines, open, as Stroke draws each in turn.
    void StrokeFigures(std::span<const POINT> points, std::span<const int> counts);

    // --- shapes drawn before (Shapes.cpp) ----------------------------------------------------
    // The spans the memo keeps for the device polygon filled by the fill mode, and for the
    // device polyline stroked with a solid pen one pixel wide (closed: with the closing
    // segment); null when the memo does not keep the shape.
    const ShapeSpans* KeptFill(std::span<const POINT> points, int mode);
    const ShapeSpans* KeptStroke(std::span<const POINT> points, bool closed);
    // Each paints exactly what the general path would, from the spans the memo keeps for the
    // shape, and returns false (painting nothing) when the memo does not keep it.
    // Fills the device polygon with the brush.
    bool FillKeptPolygon(std::span<const POINT> points);
    // Strokes the device polyline as Stroke does, with a solid pen one pixel wide.
    bool StrokeKept(const POINT* points, int count, bool closed);
    // Paints the device box's ellipse, with the pen's one-pixel ring or without (box already
    // one pixel smaller right and below).
    bool EllipseKept(const CRect& box, bool ring);

    // --- recording (RecordingDC.cpp) ---------------------------------------------------------
    DrawState Snapshot();
    void Record(std::string_view op, std::initializer_list<int> ints, std::vector<std::string> texts = {});
    void RecordPoints(std::string_view op, const POINT* points, int count, std::initializer_list<int> prefix = {});

    // --- paths (Clipping.cpp) ----------------------------------------------------------------
    void PathMoveTo(POINT device);
    void PathLineTo(POINT device);
    void PathAddFigure(const POINT* device, int count, bool closed);
    // The ended path's figures as one region by the fill mode; the path is used up.
    Region TakePath();

    // --- text (Text.cpp) ---------------------------------------------------------------------
    BOOL DrawText(int x, int y, UINT options, const RECT* rect, std::string_view text, const int* dx);
    CSize MeasureText(std::string_view text);
    HFONT CurrentFont() const;
};

// Switches a device's recording off while a call carries itself out through other calls, so
// the log holds the call once, as the caller spelt it; back on when the guard goes.
class RecordingPause {
public:
    explicit RecordingPause(DeviceImpl& d) : m_device(d), m_log(std::move(d.log)) {}
    ~RecordingPause() { m_device.log = std::move(m_log); }
    RecordingPause(const RecordingPause&) = delete;
    RecordingPause& operator=(const RecordingPause&) = delete;

private:
    DeviceImpl& m_device;
    std::unique_ptr<DrawLog> m_log;
};

struct DeviceAccess {
    static DeviceImpl* Impl(CDC* dc) { return dc->m_impl.get(); }
};

// Locks a font's face for one caller, creating it on first use.
class FaceLock {
public:
    explicit FaceLock(HFONT font);
    FontFace& operator*() const { return *m_face; }
    FontFace* operator->() const { return m_face; }

private:
    std::unique_lock<std::mutex> m_lock;
    FontFace* m_face;
};

}  // namespace netglass::gdi
