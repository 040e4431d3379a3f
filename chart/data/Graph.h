#pragma once
// GVGraph: the chart object. It holds a chart's values as groups of data items addressed by
// (index, group), the chart's own style and annotation texts, a default style for new items
// and the list of components that draw it. This file declares the data store: groups, items,
// texts, styles, the aggregate queries and the archive record. The drawing cycle, the
// component list and the resource caches are members of the same class, defined beside it.
//
// Archive record: the component list, m_graphStyle (style record), m_annotations (list
// record), m_doubleBuffer, m_empty, m_currentGroup, the group count (4 bytes each), each group's
// record in order, m_annotationId (4 bytes).
#include "chart/data/GraphDataList.h"
#include "chart/data/GraphDummyData.h"
#include "core/PtrList.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "chart/data/ObStack.h"
#include "chart/polygons/CompiledPolygon.h"
#include "gdi/Bitmap.h"
#include "gdi/Font.h"
#include "gdi/Palette.h"
#include "gdi/Pen.h"

class CDC;
class CFile;
class CWnd;
class GVGraphComponent;
class GVGraphFeedback;
class GVGDrawingFlag;

class GVGraph : public CObject {
    DECLARE_SERIAL(GVGraph)
public:
    GVGraph();
    // Deletes the groups (and with them the items), the components and the feedback records.
    ~GVGraph() override;
    GVGraph(const GVGraph&) = delete;
    GVGraph& operator=(const GVGraph&) = delete;

    // Reading replaces the groups and marks the chart modified.
    void Serialize(CArchive& ar) override;
    // Tells the user that a template line could not be read; nothing waits for an answer.
    virtual void ShowTemplateError(LPCSTR line);
    virtual void SetDefaultStyle(GVGraphStyle style) { m_defaultStyle.Copy(style); }
    virtual GVGraphStyle* GetDefaultStyle() { return &m_defaultStyle; }
    // The component list's archive form: the count, then each component with its run-time
    // class. Only components are read; anything else throws.
    virtual void SerializeComponents(CArchive& ar);
    // Deletes every group; components, annotations and styles stay.
    virtual void ClearData();
    virtual void ResetGroupCursor();
    // A new empty group (the factory of groups).
    virtual GVGraphDataList* NewGroup();
    // The item at (index, group) without creating anything; a missing group or index (a
    // negative one included) gives the chart's stand-by item, which ignores writes.
    virtual GVGraphData* GetData(int index, int group);
    // The item at (index, group), creating missing groups and items. A negative index is
    // refused with chart exception 3, a negative group with chart exception 2.
    virtual GVGraphData* GetDataCreate(int index, int group);
    // Shifts the values of the (created) group; see GVGraphDataList::ShiftValues.
    virtual void ShiftGroup(int group, double value, BOOL bForward);
    // Marks the chart modified since it was last shown; returns TRUE when it was not already.
    virtual BOOL SetModified();
    // Copies style into the items firstIndex..lastIndex of the groups firstGroup..lastGroup
    // (and into the groups themselves with bGroups); -1 stands for the first or last one.
    // Missing items are not created. Returns SetModified's result.
    virtual BOOL ApplyStyle(int firstGroup, int lastGroup, int firstIndex, int lastIndex, const GVGraphStyle* style,
                            BOOL bGroups);
    // Average of the non-null values of a group's index range; 0 without any.
    virtual double GetIndexRangeAverage(int firstIndex, int lastIndex, int group);
    // Average of a group's non-null values; 0 for a missing group or one without values.
    virtual double GetGroupAverage(int group);
    // Sum over the groups of the values at index, null items included; firstGroup and
    // lastGroup both 0 mean every group. An index beyond the longest group raises exception 3.
    virtual double GetIndexTotal(int index, int firstGroup, int lastGroup);
    virtual int ReservedQuery() { return 0; }
    // Replaces or appends the chart text of that id.
    virtual void SetGraphAnnotation(LPCSTR text, int id) { m_annotations.SetText(id, text); }
    // Deletes the chart texts, the groups, the components and the feedback records.
    virtual void ResetGraph();
    // Sum of a group's non-null values; -1 means the current group; a missing group gives 0.
    virtual double GetGroupTotal(int group);
    // Sum of the non-null values in a block of groups and indices (missing groups created).
    virtual double GetRangeTotal(int firstGroup, int firstIndex, int lastGroup, int lastIndex);
    virtual int GetItemCount(int group, BOOL bCreate) { return GetGroup(group, bCreate)->GetItemCount(); }
    // A group's text of that id; empty for a group that does not exist.
    virtual CString& GetGroupAnnotation(int group, int id);
    // An item's text of that id; empty for a group that does not exist; an index beyond the
    // group's items raises chart exception 3.
    virtual CString& GetItemAnnotation(int group, int index, int id);
    virtual CString& GetGraphAnnotation(int id) { return m_annotations.GetText(id); }
    virtual int GetGroupCount() { return static_cast<int>(m_groups.GetCount()); }
    // The largest item count of all groups; 0 without groups.
    virtual int GetMaxItemCount();
    // The range of every item's value (bHiLo: of every item's own range), null items included;
    // copied into out when it is given.
    virtual CScale GetDataRange(CScale* out, BOOL bHiLo);
    // The group, found from the group cursor. A negative group, a missing one without
    // bCreate, and a hidden one while the chart draws raise chart exception 2; with bCreate
    // missing groups are appended.
    virtual GVGraphDataList* GetGroup(int group, BOOL bCreate);
    // Sum of all non-null values of all groups.
    virtual double GetGrandTotal();
    virtual GVGraphAnnotationList* GetAnnotationList() { return &m_annotations; }
    virtual GVGraphStyle* GetGraphStyle() { return &m_graphStyle; }
    // The value at (index, group); the item is created when missing.
    virtual double GetValue(int index, int group) { return GetDataCreate(index, group)->GetValue(FALSE); }
    virtual CPtrList* GetGroupList() { return &m_groups; }
    virtual POSITION GetFirstGroupPosition() { return m_groups.GetHeadPosition(); }
    virtual GVGraphDataList* GetNextGroup(POSITION& pos)
    {
        return static_cast<GVGraphDataList*>(m_groups.GetNext(pos));
    }
    virtual void SetAnnotationId(int id);
    virtual int GetAnnotationId() { return m_annotationId; }

    // --- templates -------------------------------------------------------------------------
    // Adds the components that a template describes, after those the chart holds: the
    // template is the module's "GVGRAPH_TEMPLATE" resource of that name, or else the file of
    // that name (at most kMostTemplateBytes). A missing or unreadable file and a template too
    // large (in bytes or in lines) are told to the user as a template not found, and nothing
    // of it is read; the first line that cannot be read is told with the line, and the
    // components of the lines before it stay, nothing of the failing line does.
    virtual void LoadTemplate(LPCSTR name);
    // Hook for a line whose keyword the reader does not know; nothing here.
    virtual void OnUnknownTemplateCommand(LPCSTR) {}
    // The reading of LoadTemplate from template text already in memory: lines end in CR, LF
    // or CR LF; "//" comments and empty lines are skipped. A text of more than
    // kMostTemplateLines other lines is refused whole, as LoadTemplate refuses a file too large.
    void LoadTemplateText(std::string_view text);
    // Every component's template line, in list order.
    void WriteTemplate(CFile* file);
    // A template is a few lines of text; the bound keeps a huge or endless file (a device, a
    // file named by mistake) from being read into memory whole.
    static constexpr std::size_t kMostTemplateBytes = 1 << 20;
    // Each line makes a component at most, and what a chart costs to draw grows with its
    // components: 1 MiB of display lines made 15,887 of them, which took seconds and hundreds
    // of megabytes to draw. A template is a few dozen lines at most; this many, of the costliest
    // kind, draw in a fraction of a second.
    static constexpr std::size_t kMostTemplateLines = 256;

    // --- drawing cycle ---------------------------------------------------------------------
    virtual BOOL IsFeedbackEnabled() { return m_feedbackEnabled; }
    // Hit-test records of the current draw, made only while feedback is enabled: a square of
    // half size 5 (or radius) around a point, a rectangle (normalised first), a polygon.
    virtual void AddFeedbackPoint(int x, int y, int code1, int code2);
    virtual void AddFeedbackPoint(int x, int y, int code1, int code2, int radius);
    // Draws onto a printing device in bands of at most 128 rows through a small memory bitmap.
    virtual void PrintGraph(CDC* dc, CWnd* window);
    virtual POSITION GetCurrentComponentPosition() { return m_currentComponent; }
    // The size of the area the chart draws into; outside a draw and without a fixed rectangle
    // chart exception 18.
    virtual SIZE* GetDrawingSize(SIZE* out);
    virtual void AddFeedbackRect(RECT rect, int code1, int code2);
    // Draws every component in list order into dc (straight, or through the memory bitmap
    // when double buffering). Returns at once without drawing when the chart has no component
    // or any chart of the process is drawing; a chart exception from a component is reported
    // and ends the component loop, the image is still finished, and so does a component that
    // runs out of memory (std::bad_alloc; DrawRanOutOfMemory tells it). Memory that runs out
    // in any other step of the draw ends it as a reported failure too; a device or back buffer
    // that cannot be made is no failure (the draw goes straight into dc). Every state the draw
    // takes (drawing flag, saved device state, memory device, clip stack) is given back on
    // every path; other exceptions pass on to the caller.
    virtual void DrawGraph(CDC* dc, CWnd* window);
    // The last record that holds the point; null when none does.
    virtual GVGraphFeedback* HitTest(int x, int y);
    virtual void AddFeedbackPolygon(const POINT* points, int count, int code1, int code2);
    virtual BOOL GetDoubleBuffering() { return m_doubleBuffer; }
    virtual BOOL GetFeedbackEnabled() { return m_feedbackEnabled; }
    virtual void SetFeedbackEnabled(BOOL enabled) { m_feedbackEnabled = enabled; }
    virtual void SetDoubleBuffering(BOOL enabled) { m_doubleBuffer = enabled; }
    virtual CObList* GetFeedbackList() { return &m_feedback; }
    virtual void SetBandPrinting(BOOL enabled) { m_bandPrinting = enabled; }
    virtual BOOL GetBandPrinting() { return m_bandPrinting; }
    virtual void SetUseCachedImage(BOOL enabled) { m_useCachedImage = enabled; }
    virtual BOOL GetUseCachedImage() { return m_useCachedImage; }
    // Places rect inside the area by m_fixedAlign (low nibble vertical, high nibble
    // horizontal: 0 the fixed rectangle's own edge, 1 at 0, 3 at the far edge, else centred);
    // nothing unless the fixed rectangle is in force.
    virtual void AlignFixedRect(RECT* rect, int left, int top, int right, int bottom);
    // The component being drawn; null outside a draw.
    GVGraphComponent* GetCurrentComponent();
    // Whether the last DrawGraph ran out of memory: the failure was reported, and when it came
    // in the component loop the image was finished with what was drawn before it.
    BOOL DrawRanOutOfMemory() const { return m_drawOutOfMemory; }

    // --- component list --------------------------------------------------------------------
    // The chart takes the component (and gives it the chart) and returns its place. Null, and
    // a component that a list holds already (this chart's, a compound component's or a label
    // block's), are refused with a null place and stay with the caller; so does a component
    // the list had no memory for, as the exception passes.
    virtual POSITION AddComponent(GVGraphComponent* component);
    // A new component of a kind with its units, rectangle and frame, added to the chart;
    // null for a kind the factory does not build.
    virtual GVGraphComponent* CreateComponent(int kindId, GVUnits units, const RECT* rect, int border, int shadow,
                                              int fill, int graphStyle, int axisStyle);
    // Removes and deletes every component of that name.
    virtual void RemoveComponents(LPCSTR name);
    // The first component of that name, or null.
    virtual GVGraphComponent* FindComponent(LPCSTR name);
    virtual void SetComponentFirstIndex(int n, int value, int kindId);
    virtual void SetComponentLastIndex(int n, int value, int kindId);
    virtual void SetComponentFirstGroup(int n, int value, int kindId);
    virtual void SetComponentLastGroup(int n, int value, int kindId);
    virtual void RemoveAllComponents();
    // Stores the hint and asks every component to repaint its area of the window.
    virtual void InvalidateComponents(CWnd* window, int hint, POSITION pos);
    // The n-th component (from 0) of a kind id (-1: of any kind) in list order; children of
    // compound components count at their place. Null when there are not that many.
    virtual GVGraphComponent* FindComponentByKind(int n, int kindId);
    // With kindId -1 the component at pos; otherwise the next one of that kind. pos moves on.
    virtual GVGraphComponent* GetNextComponent(POSITION& pos, int kindId);
    virtual POSITION GetFirstComponentPosition(int kindId);
    virtual CObList* GetComponentList() { return &m_components; }

    // --- resource caches -------------------------------------------------------------------
    // A font made once per key: face, height (0 or more: points at dc's resolution, below 0:
    // pixels), flags (1 bold, 2 italic, 4 underline, 8 strike-out) and orientation in degrees,
    // or the custom description. A face that cannot be made falls back to the default face;
    // null only when no font at all can be made, and a failure is never kept.
    virtual HFONT GetFont(LPCSTR face, int height, int flags, int orientation, HDC dc, const LOGFONT* custom = nullptr);
    // A new polygon from the module's resource (type, name), or else from the file of that
    // name (a regular file of at most 1 MiB); it goes into the cache. A polygon that cannot be
    // read raises chart exception 19.
    virtual GVGCompiledPolygon* LoadPolygon(LPCSTR name, LPCSTR type);
    virtual void SetColorCount(int count) { m_colorCount = count; }
    virtual int GetColorCount() { return m_colorCount; }
    // The cached polygon of that type and name (stock shapes by their "_XC_STOCK_SHAPE_"
    // names, others loaded on first use), unscaled and turned by angle. Chart exception 19
    // for a polygon that cannot be read.
    virtual BOOL GetPolygon(LPCSTR name, LPCSTR type, GVGCompiledPolygon** out, double angle);
    // A 3-3-2 colour cube of 256 entries, made once.
    virtual void CreateDefaultPalette(CPalette* palette);
    // Clips the drawing device to a closed path through the points or the rectangle's
    // corners, combined with the clip by mode.
    virtual void ClipToPolyline(const POINT* points, int count, int mode);
    virtual void ClipToRect(int left, int top, int right, int bottom, int mode);
    // Pops the clip saved last and makes it the drawing device's clip again (no clip for an
    // entry saved without one, or when the stack is empty).
    virtual void RestoreClip();
    // Pushes the drawing device's clip (or its absence) on the clip stack.
    virtual void SaveClip();
    virtual void SetPaletteDevice(BOOL palette) { m_paletteDevice = palette; }
    virtual BOOL IsPaletteDevice() { return m_paletteDevice; }
    virtual CPalette* GetPalette() { return &m_palette; }
    // The pen of that full style, width and colour, made once; it belongs to the cache. Null
    // when it cannot be made (the next request tries again).
    CPen* GetPen(int style, int width, COLORREF color);
    INT_PTR GetClipDepth() const { return m_clipStack.GetCount(); }

    // --- text-table import -----------------------------------------------------------------
    // Fills the chart from a table in text: rows (CR, LF or '|'; one followed by LF counts
    // once) become groups, cells (TAB or ',') items by index. A first cell that is text or
    // empty starts a header row: the corner cell is the chart's text of id 1, the others the
    // index texts on group 0, and each later row's first cell is its group text. Otherwise
    // the groups are named "0", "1", ... and the indices "A", "B", ... A text or empty data
    // cell is a null item. A chart that held values starts over (its groups, components and
    // texts go); one without values keeps them, and the rows read go into its groups. A null
    // text counts as empty.
    virtual void ParseText(LPCSTR text);
    // Result of ReadTextCell.
    enum TextCell { kTextCell = 0, kValueCell = 1, kEmptyCell = 5, kRowEnd = 6, kTextEnd = 7 };
    // Reads the cell at pos into cell and moves pos past it (and past the cell separator that
    // ends it). A cell that starts with a finite number (C locale) or reads as a date is a
    // value, put into *value (days since 1899-12-30 for a date). A separator met before any
    // cell gives kEmptyCell or kRowEnd and is consumed; the end gives kTextEnd, pos stays.
    static int ReadTextCell(LPCSTR text, CString& cell, int& pos, double* value);

    // The created item takes the value (and with bDefaultStyle a copy of the default style).
    void SetValue(int index, int group, double value, BOOL bDefaultStyle);
    // The created item's text of id 1.
    void SetItemText(int index, int group, LPCSTR text);
    // The created group's text of id 1 (with bClear its other texts go first).
    void SetGroupText(int group, LPCSTR text, BOOL bClear);

    static constexpr int kHiddenGroup = 0x400000;  // in a group style's m_flagWord

    CString m_emptyText;
    BOOL m_modified = TRUE;
    int m_annotationId = 1;
    BOOL m_doubleBuffer = TRUE;
    int m_currentGroup = 0;
    GVGraphStyle m_graphStyle;
    CObList m_components;
    BOOL m_empty = TRUE;
    GVGraphAnnotationList m_annotations;
    CPtrList m_groups;
    CObList m_feedback;
    GVGraphStyle m_defaultStyle;
    GVGraphDummyData m_dummyItem;
    POSITION m_cursorNode = nullptr;
    int m_cursorIndex = 0;
    BOOL m_inDraw = FALSE;

    // Drawing cycle.
    POSITION m_invalidPos = nullptr;
    int m_changeHint = 0;
    BOOL m_invalidated = FALSE;
    BOOL m_feedbackEnabled = TRUE;
    RECT m_drawRect{0, 0, 0, 0};
    BOOL m_useCachedImage = FALSE;
    RECT m_bandRect{0, 0, 0, 0};
    BOOL m_bandPrinting = FALSE;
    POSITION m_currentComponent = nullptr;
    CWnd* m_pWnd = nullptr;
    CDC* m_pDC = nullptr;
    RECT m_bitmapRect{0, 0, 0, 0};
    CBitmap m_bitmap;
    RECT m_fixedRect{0, 0, 0, 0};
    int m_fixedAlign = 0;
    BOOL m_useFixedRect = FALSE;
    BOOL m_paletteDevice = FALSE;
    BOOL m_drawOutOfMemory = FALSE;
    // Resource caches.
    // A pen's whole style, width and colour: the pen cache's key.
    struct PenKey {
        int style;
        int width;
        COLORREF color;
        bool operator==(const PenKey&) const = default;
    };
    struct PenKeyHash {
        std::size_t operator()(const PenKey& key) const noexcept;
    };
    std::unordered_map<PenKey, std::unique_ptr<CPen>, PenKeyHash> m_penCache;
    std::unordered_map<std::string, std::unique_ptr<CFont>> m_fontCache;
    std::vector<std::unique_ptr<GVGCompiledPolygon>> m_polygons;
    int m_colorCount = 16;
    CPalette m_palette;
    CObStack m_clipStack;

private:
    class MemoryDevice;
    // DrawGraph once it holds the drawing flag (a banded print gives it back early).
    void DrawHoldingFlag(CDC* dc, CWnd* window, GVGDrawingFlag& flag);
    // Ends a draw that ran out of memory as a reported failure (DrawRanOutOfMemory).
    void RanOutOfMemory();
    // The steps of DrawGraph, in order. Removes the tags of the last draw unless the tag mode
    // keeps them.
    void RemoveDrawnTags();
    // Notes whether dc shows through a palette, and makes the chart's palette for it if so.
    void UsePaletteOf(CDC* dc);
    // The device rectangle the draw fills: the printer's page, the band, the fixed
    // rectangle, the window's client area or the device's own size.
    RECT ChooseDrawRect(CDC* dc, CWnd* window);
    // The memory device that draws into the chart's bitmap (made anew for a new rectangle) in
    // memory; dc itself, with double buffering off for this draw, when there can be none.
    CDC* OpenBackBuffer(CDC* dc, const RECT& r, MemoryDevice& memory);
    // Draws the components into drawDC over r (or the fixed rectangle aligned in it), unless
    // the cached image stands; the device's viewport origin is kept.
    void DrawAt(CDC* drawDC, CWnd* window, const RECT& r);
    // Copies the back buffer's drawn rectangle to dc; a printed draw marks the chart modified.
    void Present(CDC* dc, CDC* drawDC, const MemoryDevice& memory);
    void DrawComponents(CDC* drawDC, CWnd* window);
    void DeleteGroups();
    // A new group at the end of the list, owned by it; nothing is left behind when the list
    // cannot take it.
    GVGraphDataList* AppendGroup();
    static void DeleteObjects(CObList& list);
    // Calls visit(item) for every non-null item of group g from first to last (clamped).
    template <class Visit> void ForValues(GVGraphDataList* g, int first, int last, Visit visit);
};

// A group's text of that id as a draw shows it: empty for a group the chart lacks or hides while
// it draws. A hidden group keeps its place on a scale, a label row or a legend, and the place
// stays blank.
CString ShownGroupText(GVGraph& graph, int group, int id);
