#pragma once
// GVGraphLegend: explains the data display that stands directly before it in the chart's
// component list. It shows one entry per group, per index or per item of the data that display
// plots, each a small symbol drawn in the style of that data and a text from the chart's
// annotations, laid out row by row in a grid of equal cells inside the legend's rectangle.
// Every draw runs two passes of the foreground: a layout pass that links the display, resolves
// the data window, reads the texts and places the cells, then the frame and a drawing pass
// that paints the entries where the layout pass put them.
//
// Style fields read (of the legend's own style): its legend mode (GVLegendMode), its entry
// style (GVLegendEntry; an entry style without a name goes to the custom entry hook) and the
// GVLegendFlag bits of its flag word (StyleCodes.h).
//
// Layout switches (SetLayoutFlags):  bit 0 fit width | 1 fit height | 2 keep left | 3 keep top
//
// Archive record: the title's record, then m_fitWidth m_fitHeight m_keepLeft m_keepTop
//   (4 bytes each) | m_symbolSize (8 bytes) | m_entryWidth m_entryLines (4 bytes each; read
//   only from records of version 3 or more)
#include <vector>

#include "chart/components/GraphRect.h"
#include "chart/text/GraphLabelBlock.h"
#include "chart/text/GraphTitle.h"
#include "gdi/Rgn.h"

class GVGDisplayBase;
class GVGraphData;

class GVGraphLegend : public GVGraphTitle {
    DECLARE_SERIAL(GVGraphLegend)
public:
    // Layout switches.
    static constexpr int kFitWidth = 0x1;
    static constexpr int kFitHeight = 0x2;
    static constexpr int kKeepLeft = 0x4;
    static constexpr int kKeepTop = 0x8;

    // A legend lists at most this many entries; a data window read from outside may span
    // billions of indices, and no legend can show more entries than this anyway.
    static constexpr int kMostEntries = 16384;

    GVGraphLegend();
    ~GVGraphLegend() override;

    // Reading takes the entry width and lines only from records of version 3 or more.
    void Serialize(CArchive& ar) override;
    // Rebuilds the entry texts from the resolved data window; called by the layout pass.
    void UpdateText() override;
    // The frame with the layout pass before it; the rectangle, clip stack and draw state are
    // given back on every path.
    void Draw(CDC* dc, CWnd* window) override;
    // The component's defaults, then a symbol size fitting the rectangle's units.
    void SetDefaultSizes() override;
    // The layout pass or the drawing pass, by m_layoutPass. Nothing without m_drawEnabled or
    // in legend mode 0; the chart's hit-test setting is as it was afterwards.
    void DrawForeground() override;
    // A tenth of the layout area's height, as a negative pixel height.
    int GetFontHeight() override;
    // The title part, then layout switches, symbol size, legend mode, symbol flag and
    // (optionally) entry style; chart exception 11 for fewer than four of these.
    int ReadTemplateParameters(LPCSTR text) override;
    void WriteKeyword(CFile* file) override;
    void WriteExtraParameters(CFile* file) override;

    // The symbol of one entry inside the box (left, top, right, bottom), in the style of the
    // item at (index, group), by the entry style.
    virtual void DrawEntrySymbol(int left, int top, int right, int bottom, int index, int group, int colorCode);
    // Device pixels while drawing; 30 outside a draw and for unknown units.
    virtual int GetSymbolWidth();
    // Hook for the entry styles without a meaning of their own; empty here.
    virtual void DrawCustomEntry(int left, int top, int right, int bottom, int group, int index, GVGraphStyle* style);
    virtual void ReservedLegendHook() {}
    // Bit 0 fit width, 1 fit height, 2 keep left, 3 keep top.
    virtual void SetLayoutFlags(int flags);

    void SetSymbolSize(double size) { m_symbolSize = size; }
    // The stored mode, or for automatic mode the choice by the linked display's graph style.
    GVLegendMode GetLegendMode();
    GVGDisplayBase* GetLinkedDisplay() const { return m_linkedDisplay; }

    int m_lineHeight = 0;
    GVGraphRect m_savedRect;
    GVGraphLabelBlock m_entries;
    GVGDisplayBase* m_linkedDisplay = nullptr;
    RECT m_layoutRect{0, 0, 0, 0};
    BOOL m_keepTop = FALSE;
    BOOL m_keepLeft = FALSE;
    BOOL m_fitWidth = FALSE;
    BOOL m_fitHeight = FALSE;
    BOOL m_layoutPass = FALSE;
    double m_symbolSize = 20.0;
    int m_entryCount = 0;
    int m_entryWidth = 10;
    int m_entryLines = 1;
    // The cell size that the layout pass found, for the drawing pass of the same draw.
    double m_cellWidth = 0.0;
    double m_cellHeight = 0.0;

private:
    // One entry: the cell at (index, group) of the data and its colour code.
    struct Entry {
        int index;
        int group;
        int colorCode;
    };
    // The entries of a mode over the resolved data window, in layout order; at most
    // kMostEntries. Per-group entries stand for the first item of the group in the window
    // that has a value, so that their symbols take the series' own style.
    std::vector<Entry> ListEntries(GVLegendMode mode);
    // Links the display before the legend and copies its data window.
    void LinkDisplay();
    void ResolveDataWindow();
    void LayoutPass(int symbolWidth, int entryWidth, int lineHeight, bool symbolFirst);
    void DrawingPass(int symbolWidth, bool symbolFirst);
    // The graph style of the linked display; -1 without one.
    int LinkedGraphStyle() const;
};
