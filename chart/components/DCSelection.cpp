/*
 * Each setter changes the device at once but remembers what it displaced only on its slot's first
 * change, so after several calls the destructor still restores the state from before the scope.
 * Stock shares the pen slot with Pen and the brush slot with Brush.
 */
#include "chart/components/DCSelection.h"

GVGSelection::~GVGSelection()
{
    if (m_dc == nullptr)
        return;
    if (m_oldFillMode != 0)
        m_dc->SetPolyFillMode(m_oldFillMode);
    // Zero means that no mode was recorded; the real modes start at 1.
    if (m_oldRop2 != 0)
        m_dc->SetROP2(m_oldRop2);
    if (m_brushSelected && m_oldBrush != nullptr)
        m_dc->SelectObject(m_oldBrush);
    if (m_penSelected && m_oldPen != nullptr)
        m_dc->SelectObject(m_oldPen);
}

void GVGSelection::Pen(CPen* pen)
{
    if (m_dc == nullptr || pen == nullptr)
        return;
    CGdiObject* old = m_dc->SelectObject(pen);
    if (!m_penSelected) {
        m_oldPen = old;
        m_penSelected = true;
    }
}

void GVGSelection::Brush(CBrush* brush)
{
    if (m_dc == nullptr || brush == nullptr)
        return;
    CGdiObject* old = m_dc->SelectObject(brush);
    if (!m_brushSelected) {
        m_oldBrush = old;
        m_brushSelected = true;
    }
}

void GVGSelection::Stock(int index)
{
    if (m_dc == nullptr)
        return;
    // An index other than these three pens is recorded in the brush slot, so a stock font must not
    // be passed here.
    const bool isPen = index == WHITE_PEN || index == BLACK_PEN || index == NULL_PEN;
    CGdiObject* old = m_dc->SelectStockObject(index);
    if (isPen && !m_penSelected) {
        m_oldPen = old;
        m_penSelected = true;
    } else if (!isPen && !m_brushSelected) {
        m_oldBrush = old;
        m_brushSelected = true;
    }
}

void GVGSelection::Rop2(int mode)
{
    if (m_dc == nullptr)
        return;
    const int old = m_dc->SetROP2(mode);
    if (m_oldRop2 == 0)
        m_oldRop2 = old;
}

void GVGSelection::PolyFillMode(int mode)
{
    if (m_dc == nullptr)
        return;
    const int old = m_dc->SetPolyFillMode(mode);
    if (m_oldFillMode == 0)
        m_oldFillMode = old;
}
