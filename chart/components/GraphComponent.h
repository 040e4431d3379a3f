#pragma once
// GVGraphComponent: the base of everything a chart draws (background, titles, labels, legend,
// text panels, displays, scales, tick marks, grid lines, watchers, compound components). A
// component owns its position, its style, a data window and three sizes, and draws itself in
// one fixed frame: background, shadow, border, foreground.
//
// m_style's frame word: its fill kind, shadow code and border style (GraphStyle.h)
//
// Archive record (every subclass writes it first, then its own fields):
//   style record | rectangle record | version stamp (a CScale: max 0, min 3, empty)
//   m_useItemRanges m_lastIndex m_firstIndex m_lastGroup m_firstGroup (4 bytes each)
//   m_elementSize m_vertMargin m_horzMargin (8 bytes each) | m_kindId (4 bytes)
//   m_indexStep m_groupStep (4 bytes each; read only from records of version 2 or more)
#include <memory>

#include "chart/components/GraphRect.h"
#include "chart/data/GraphStyle.h"
#include "chart/data/Scale.h"
#include "core/Object.h"
#include "core/WinTypes.h"
#include "gdi/Bitmap.h"
#include "gdi/Brush.h"

class CDC;
class CFile;
class CObList;
class CPen;
class CRgn;
class CWnd;
class GVGCompiledPolygon;
class GVGSelection;
class GVGraph;
class GVGraphData;
class GVGraphLabel;

class GVGraphComponent : public CObject {
    DECLARE_SERIAL(GVGraphComponent)
public:
    // Kind ids: each is also the string id of the kind's display name.
    enum KindId {
        kComponent = 53526,
        kBackground = 53527,
        kDisplay = 53528,
        kTitle = 53529,
        kLegend = 53530,
        kLabel = 53531,
        kLabelBlock = 53532,
        kTextPanel = 53533,
        kDataWatcher = 53534,
        kCompoundComponent = 53535,
        kCompoundDisplay = 53537,
        kAxisManager = 53538,
        kGridLines = 53539,
        kTickMarks = 53540,
        kDecimalScale = 53541,
        kLogScale = 53542,
        kIndexScale = 53543,
        kGroupScale = 53544,
        kDateScale = 53545,
    };
    static constexpr int kRecordVersion = 3;

    GVGraphComponent();
    ~GVGraphComponent() override;
    GVGraphComponent(const GVGraphComponent&) = delete;
    GVGraphComponent& operator=(const GVGraphComponent&) = delete;

    void Serialize(CArchive& ar) override;

    // Hooks for border styles 8-15, shadow codes above 3 and custom fill kinds; empty here.
    virtual void DrawCustomBorder() {}
    virtual void DrawCustomShadow() {}
    virtual void FillCustom(CRgn* region, GVGraphStyle* style, int extra, GVFill kind);

    // Makes m_brush from a colour code: with 16 colours a hatch brush when the code is above
    // 15 and has hatch bits, else a solid brush of the code's colour. The same code as last
    // time returns at once. FALSE when no brush could be made.
    virtual BOOL SetBrushColor(int code, int colorCount);
    // Chooses m_pen from the chart's pen cache by the code's pen style and colour.
    virtual BOOL SetPenStyle(int code, int width, int colorCount);
    virtual void UpdateText() {}

    // Sizes in device pixels while drawing, the stored values outside a draw.
    virtual double GetVertMargin();
    virtual double GetHorzMargin();
    virtual double GetElementSize();
    virtual void SetIndexStep(int step) { m_indexStep = step; }
    virtual int GetIndexStep() const { return m_indexStep; }
    virtual void SetGroupStep(int step) { m_groupStep = step; }
    virtual int GetGroupStep() const { return m_groupStep; }

    // Gives the component (and its rectangle) the chart and takes the chart's annotation id.
    virtual void SetGraph(GVGraph* graph);
    virtual void SetImageName(LPCSTR name) { m_style.SetImageName(name); }
    virtual void SetGradientAngle(int degrees) { m_style.m_gradientAngle = degrees; }
    virtual void SetFillColors(COLORREF first, COLORREF second);

    virtual void SetRect(const GVGraphRect& rect) { m_rect = rect; }
    virtual void SetRect(double left, double top, double right, double bottom);
    virtual void SetRect(const RECT& rect) { m_rect.SetRect(rect); }
    virtual GVGraphRect* GetRect() { return &m_rect; }
    // Sets the rectangle's units and the default sizes of those units.
    virtual void SetUnits(GVUnits units);

    // The frame: background, shadow, border and foreground, each with the clip removed and
    // the chart's clip stack as it was afterwards, also when a step throws.
    virtual void Draw(CDC* dc, CWnd* window);

    // Fills and outlines by the given fill and outline kinds (kOwn: the style's own).
    virtual void FillPolygon(POINT* points, int count, GVGraphStyle* style, GVFill kind);
    virtual void OutlinePolygon(POINT* points, int count, GVGraphStyle* style, GVOutline kind);
    virtual void FrameRegion(CRgn* region, GVGraphStyle* style, int reserved, GVOutline kind);
    virtual void FillRegion(CRgn* region, GVGraphStyle* style, int extra, GVFill kind);

    // Marks the component's area of the window for repainting by the chart's change hint.
    virtual void Invalidate(CWnd* window);

    // --- template line: keyword, common part, class part ---------------------------------
    // The class part of a template line; returns the characters it used (none here). Raises
    // the chart exception of its part for a part that cannot be read.
    virtual int ReadTemplateParameters(LPCSTR) { return 0; }
    // Rectangle, units, border, fill and shadow of a template line; returns the characters
    // used. Chart exception 8 for a rectangle or frame that cannot be read, 9 for a fill.
    virtual int ReadCommonParameters(LPCSTR text);
    // The component's line: keyword, common part, class parts and a line end; CR LF ends
    // every line written.
    virtual void WriteTemplate(CFile* file);
    virtual void WriteKeyword(CFile*) {}
    virtual void WriteParameters(CFile*) {}
    virtual void WriteCommonParameters(CFile* file);
    virtual void WriteExtraParameters(CFile*) {}

    virtual void OffsetPoints(POINT* points, int count, int dx, int dy);
    // -1 takes the chart's current id (the stored one without a chart); returns the id kept.
    virtual int SetAnnotationId(int id);
    virtual int GetDefaultAnnotationId();
    virtual SIZE* GetPointsExtent(SIZE* out, const POINT* points, int count);
    // Lends the component a device and a window for a draw or a measure, and takes them back:
    // outside a draw it holds neither. Called through the entry step (ComponentDraw.h), which
    // pairs them on every path.
    virtual void EndDraw();
    virtual void BeginDraw(CDC* dc, CWnd* window);
    virtual BOOL IsDrawing() { return m_inDraw; }
    virtual int GetCustomBorderWidth() { return 6; }
    // r less the border width and the margins.
    virtual RECT GetInnerRect(RECT r);
    // Resolution of dc over the screen's.
    virtual double GetScaleY(CDC* dc);
    virtual double GetScaleX(CDC* dc);
    // The depth of the component's 3D drawing on dc in device pixels, across and up: its
    // style's m_sizeZ with user sizes, else 10 screen pixels (first truncated to whole pixels
    // with wholePixels), scaled to dc and rounded; each kept within 0 and the width (height)
    // of `within`, the area it is drawn in, so that a depth of any size turns no front face
    // inside out and runs no axis backwards.
    POINT DepthOffset(CDC* dc, const RECT& within, bool wholePixels = true);
    virtual int GetGraphAnnotationId();
    virtual GVGCompiledPolygon* LoadPolygon(LPCSTR name, LPCSTR type);
    virtual BOOL IsCompound() { return FALSE; }
    // The index-th component of a kind among the children of a compound component, counted
    // on from *counter; a plain component has no children and gives null.
    virtual GVGraphComponent* FindComponent(int index, int kindId, int* counter);
    virtual BOOL IsInDataWindow(int index, int group);
    // A stretch of the resolved data window: offsets [begin, end) from its first group (or
    // first index).
    struct WindowSpan {
        int begin = 0;
        int end = 0;
    };
    // The window's groups that exist in the chart, and its indices that some group of the chart
    // reaches: a window set wider than the data, or starting below 0, is walked only there, so
    // that the work of a draw follows the data and never the numbers of the window.
    WindowSpan ExistingGroups() const;
    WindowSpan ExistingIndices() const;
    virtual void GetDataWindow(int* firstIndex, int* lastIndex, int* firstGroup, int* lastGroup);
    virtual void SetDataWindow(int firstIndex, int lastIndex, int firstGroup, int lastGroup);
    // A notification kept for derived components: the engine never sends it, and here it
    // does nothing.
    virtual void ReservedNotify() {}
    virtual void SetDefaultSizes();
    // The record version of the archive being read: the stamp's number, -1 for records
    // written before there was a stamp and whenever the archive is not loading.
    virtual int GetLoadedVersion(CArchive& ar);
    virtual CScale GetVersionStamp();
    // Rotation about the origin, rounded half up; a positive angle turns counter-clockwise
    // on a screen.
    virtual POINT* RotatePoint(POINT* out, int x, int y, double angle, BOOL bRadians);
    // A line between two points in the pen of the line kind (kNone: the style's); the band
    // shape code draws a band of the component's depth instead. Nothing outside a draw.
    virtual void DrawLineSegment(int x1, int y1, int x2, int y2, GVGraphStyle* style, int colorCode,
                                 GVLineKind lineKind, GVGraphData* tag);
    // One segment of a data line with what the style's shape code adds to it: wigets (mode
    // 0 at the start, 1 at the end, 2 at both), line ends, a tag, a marker or the custom symbol.
    virtual void DrawDataLine(int x1, int y1, int x2, int y2, GVGraphStyle* style, int mode, GVGraphData* tag);
    // A shape of the style's (or the given, as GVGraphStyle::ShapeInPlace gives it) shape code inside the rectangle,
    // with a hit-test record for (group, index) and an optional tag.
    virtual void DrawShape(int left, int top, int right, int bottom, int group, int index, GVGraphStyle* style,
                           int shape, GVGraphData* tag);
    // The style's symbol polygon (wiget) at a point, or its marker for the marker shape codes.
    virtual void DrawWiget(int x, int y, GVGraphStyle* style, GVGraphData* tag);
    // A square, triangle or circle marker at a point.
    virtual void DrawMarker(int x, int y, GVGraphStyle* style, GVGraphData* tag);
    // Hook for the shape codes that draw a custom symbol; empty here.
    virtual void DrawCustomSymbol(int x, int y, GVGraphStyle* style, GVGraphData* tag);
    // The line end named before (end 1) or after (end 2) the '|' of the style's name, turned
    // by angle degrees; end 0, a name without '|' or an empty half draws nothing.
    virtual void DrawLineEnd(int x, int y, GVGraphStyle* style, int end, double angle);
    // The chart's solid black pen of width 1; also stored in *out when out is given.
    virtual CPen* GetDefaultPen(CPen** out);
    virtual void HighlightLineStyle(GVGraphStyle* style);
    virtual void HighlightWigetStyle(GVGraphStyle* style);
    virtual void HighlightShapeStyle(int index, int group, GVGraphStyle* style);
    // Places a tag (the item's value, annotation or both) next to the point (x, y): drawn at
    // once, left to the chart as a component or added to the chart's shared tag block, by
    // the chart's tag mode. Nothing outside a draw or for an item without a tag text mode.
    virtual void AddTagBlock(int x, int y, GVGraphData* tag);
    // A new label with its defaults, for tags; subclasses may make another label class.
    virtual GVGraphLabel* CreateLabel();
    // Bitmap 21609 into m_fillImage (null when it cannot be loaded).
    virtual CBitmap* LoadDefaultBitmap();
    // Hook asked for the fill picture when no image file could be read; 0 here.
    virtual int LoadCustomImage(CBitmap* image);
    virtual void DrawBackground();
    virtual void DrawBorder();
    virtual void DrawForeground() {}
    virtual void DrawShadow();

    // A pen of the chart's cache; it belongs to the cache. Null without a chart, or when the
    // pen cannot be made.
    CPen* GetPen(int style, int width, COLORREF color);
    static double GetLineLength(int x1, int y1, int x2, int y2);
    // An area whose edges were pushed past each other (by labels, titles or axes that need
    // more room than it has) as an empty one where they meet: left and right both at their
    // middle, and top and bottom; an area that is not crossed stays as it is.
    static RECT MeetCrossedEdges(RECT r);
    // Radians; 0 for two equal points.
    static double GetLineAngle(int x1, int y1, int x2, int y2);
    RECT* GetPointsBounds(RECT* out, const POINT* points, int count);
    // The fill engine: paints rect (an empty one: the region's box), clipped to the region
    // when one is given, by the fill kind (kOwn: the style's): solid colours, gradients, a bitmap
    // resource, an image file or the custom hook. An empty rectangle paints nothing.
    void FillArea(CRgn* region, GVGraphStyle* style, int extra, GVFill kind, RECT rect);
    GVGraphStyle* GetStyle() { return &m_style; }
    // Whether the list that owner keeps may take the component: it is nobody's, or marked as
    // owner's but no longer in list (taken out of it by hand). Never while list holds it.
    bool IsFreeFor(const CObject* owner, const CObList& list);
    GVGraph* GetGraph() const { return m_graph; }
    int GetKindId() const { return m_kindId; }

    int m_brushCode = -1;
    int m_penCode = -1;
    int m_penWidth = 0;
    BOOL m_drawEnabled = FALSE;
    BOOL m_modified = TRUE;
    int m_annotationId = 1;
    BOOL m_useItemRanges = FALSE;
    int m_lastIndex = -1;
    int m_firstIndex = -1;
    int m_lastGroup = -1;
    int m_firstGroup = -1;
    int m_indexCount = 0;
    int m_resolvedLastIndex = 0;
    int m_resolvedFirstIndex = 0;
    int m_groupCount = 0;
    int m_resolvedFirstGroup = 0;
    int m_resolvedLastGroup = 0;
    int m_indexStep = 1;
    int m_groupStep = 1;
    CScale m_yValueRange;
    CScale m_xValueRange;
    double m_elementSize = 5.0;
    double m_vertMargin = 5.0;
    double m_horzMargin = 5.0;
    CBrush m_brush;
    GVGraphRect m_rect;
    int m_colorIndex = 0;
    GVGraphStyle m_style;
    BOOL m_inDraw = FALSE;
    CWnd* m_window = nullptr;
    CDC* m_dc = nullptr;
    GVGraph* m_graph = nullptr;
    int m_kindId = kComponent;
    BYTE m_managed = 0;
    // The list that holds the component (the chart's, a compound component's or a label
    // block's), null while it is nobody's. Every such list takes only a component free for it
    // (IsFreeFor), so that no component is deleted twice, and clears the mark when it hands
    // one back. It names the owner and is never followed.
    const CObject* m_owner = nullptr;
    int m_screenDpiX = 0;
    int m_screenDpiY = 0;
    CPen* m_pen = nullptr;
    // The picture of the image-file fill (or the placeholder bitmap), the file name it was
    // read for and the result of that read.
    std::unique_ptr<CBitmap> m_fillImage;
    int m_fillImageState = 0;
    CString m_fillImageName;
    // The picture of the bitmap-resource fill and the resource name it was loaded for.
    std::unique_ptr<CBitmap> m_bitmap;
    CString m_bitmapName;
    // The label that tags reuse while they are drawn at once; handed on (and cleared) when a
    // tag goes to the chart or to the tag block.
    struct TagLabelDeleter {
        void operator()(GVGraphLabel* label) const;
    };
    std::unique_ptr<GVGraphLabel, TagLabelDeleter> m_tagLabel;

protected:
    // The device the frame and the solid fills draw on: the chart's drawing device of the
    // current pass, or the component's own device when it draws outside a chart.
    CDC* DrawingDC() const;
    // The device rectangle of m_rect for the current pass.
    RECT DeviceRect();
    // Draws the polygon again with an 8 x 8 pattern bitmap in a mix mode that lightens or
    // darkens what the fill left.
    void ShadeFace(POINT* points, int count, UINT pattern, int mixMode);
    // One face of a solid, in the order every solid draws it: its hit record for (group,
    // index), then PaintFace.
    void DrawFace(POINT* points, int count, int group, int index, GVGraphStyle* style, GVOutline outlineKind,
                  UINT pattern, int mixMode);
    // Fills the face in the style, shades it with pattern in mixMode when the pattern is not 0
    // and the component's own style asks for shaded faces, then outlines it by outlineKind.
    void PaintFace(POINT* points, int count, GVGraphStyle* style, GVOutline outlineKind, UINT pattern, int mixMode);

private:
    // Selects the brush of a solid fill and the hollow pen into select: the component's brush
    // in the automatic colour of m_colorIndex, or a brush of the style's fill colour made in
    // solid, which must outlive select.
    bool SelectSolidFill(GVGSelection& select, bool automatic, const GVGraphStyle& style, CBrush& solid);
    // Makes m_brush the automatic colour of m_colorIndex among the graph's colours.
    void UseAutomaticBrush();
    // The pen of a solid outline kind (1 automatic, 2 black, 4 the style's line colour) in the
    // style's line width; null for any other kind or when the pen cannot be made.
    CPen* OutlinePen(GVOutline kind, const GVGraphStyle& style);
    // FillPolygon then OutlinePolygon with the style's own kinds, painted by the device from
    // the spans it keeps for the shape when the fill is a solid colour and the outline a
    // solid pen one pixel wide or none; false, having painted nothing, for any other style or
    // device, which then takes those two calls.
    bool PaintPlainPolygon(const POINT* points, int count, const GVGraphStyle& style);
    // Gradient bands from the first to the second fill colour, down (vertical) or across.
    void FillLinearGradient(const GVGraphStyle& style, const RECT& rect, bool vertical);
    // Bands sloping across the rectangle by the style's gradient angle.
    void FillAngledGradient(const GVGraphStyle& style, const RECT& rect);
    // The bitmap resource named by the style, loaded once per name; null when it cannot be.
    CBitmap* ResourcePicture(const GVGraphStyle& style);
    // The image file named by the style, read once per name; null when nothing can be shown.
    CBitmap* FilePicture(const GVGraphStyle& style);
    // Tiles (or with bit 31 of the frame word, stretches) the picture over rect on m_dc.
    void DrawPicture(CBitmap* picture, const GVGraphStyle& style, const RECT& rect);
    void DrawRing(CDC* dc, const RECT& r, int offset, int firstStock, int secondStock);
};
