#pragma once
// Puts back the font, text colour, background mode and text alignment that a text drawing
// found on a device, however the drawing ends.
#include "gdi/DC.h"

class GVGTextState {
public:
    explicit GVGTextState(CDC* dc)
        : m_dc(dc), m_font(dc->GetCurrentFont()), m_color(dc->GetTextColor()), m_bkMode(dc->GetBkMode()),
          m_align(dc->GetTextAlign())
    {
    }
    ~GVGTextState()
    {
        m_dc->SetTextAlign(m_align);
        m_dc->SetBkMode(m_bkMode);
        if (m_font != nullptr)
            m_dc->SelectObject(m_font);
        m_dc->SetTextColor(m_color);
    }
    GVGTextState(const GVGTextState&) = delete;
    GVGTextState& operator=(const GVGTextState&) = delete;

    // Selects font when it holds a handle; the one found is put back at the end.
    void Font(CFont* font)
    {
        if (font != nullptr && font->GetSafeHandle() != nullptr)
            m_dc->SelectObject(font);
    }

private:
    CDC* m_dc;
    CFont* m_font;
    COLORREF m_color;
    int m_bkMode;
    UINT m_align;
};
