#pragma once
// CBitmapCtl: a child window that shows a bitmap file stretched over a dialog's placeholder
// control.
#include "about/DibImage.h"
#include "ui/Wnd.h"

class CBitmapCtl : public CWnd {
public:
    CBitmapCtl() = default;
    // Frees the picture, then the window goes.
    ~CBitmapCtl() override;

    // Loads the file and makes the window over the placeholder's client area, as its child;
    // FALSE (and no window) when the file does not load or the window cannot be made.
    BOOL Create(CWnd* pPlaceholder, const char* path);

    const CDibImage& Image() const { return m_image; }

    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnPaint();

protected:
    CDibImage m_image;

    DECLARE_MESSAGE_MAP()
};
