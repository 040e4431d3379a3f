#pragma once
// GVGraphBackground: the component frame alone (fill, shadow, border) over its rectangle,
// typically the whole chart. Its archive record is the component's.
#include "chart/components/GraphComponent.h"

class GVGraphBackground : public GVGraphComponent {
    DECLARE_SERIAL(GVGraphBackground)
public:
    GVGraphBackground();
    ~GVGraphBackground() override = default;

    void WriteKeyword(CFile* file) override;
};
