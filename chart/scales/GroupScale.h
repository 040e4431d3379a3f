#pragma once
// GVGGroupScale: the index scale's labelling over groups instead of indices: one label per
// group (thinned out when the texts would not fit), with each group's own text. It keeps the
// index scale's archive record.
#include "chart/scales/IndexScale.h"

class GVGGroupScale : public GVGIndexScale {
    DECLARE_SERIAL(GVGGroupScale)
public:
    GVGGroupScale();
    ~GVGGroupScale() override = default;

    // One label per labelled group of the data window along the line; nothing without a
    // chart. More labels than the line has pixels leave none.
    void CreateLabels() override;
};
