#pragma once
// Selects drawing objects and modes into a device for one operation and puts back what was
// selected before when the scope ends, however it ends. A null device selects nothing.
#include "gdi/DC.h"

class GVGSelection {
public:
    explicit GVGSelection(CDC* dc) : m_dc(dc) {}
    ~GVGSelection();
    GVGSelection(const GVGSelection&) = delete;
    GVGSelection& operator=(const GVGSelection&) = delete;

    void Pen(CPen* pen);
    void Brush(CBrush* brush);
    // A stock pen or brush (NULL_PEN, WHITE_PEN, NULL_BRUSH, ...).
    void Stock(int index);
    void Rop2(int mode);
    void PolyFillMode(int mode);

private:
    CDC* m_dc;
    CGdiObject* m_oldPen = nullptr;
    CGdiObject* m_oldBrush = nullptr;
    bool m_penSelected = false;
    bool m_brushSelected = false;
    int m_oldRop2 = 0;
    int m_oldFillMode = 0;
};
