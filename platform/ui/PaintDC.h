#pragma once
// CPaintDC: the device a window paints on in its WM_PAINT handler. It is a memory device of
// the window's client size that starts with what lies under the window (its class brush, or
// the dialog's background); when it goes away its pixels are put on the screen.
#include "gdi/DC.h"
#include "ui/WinUser.h"

class CWnd;

class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC() override;

    HWND m_hWnd = nullptr;

private:
    CBitmap m_bitmap;
    CBitmap* m_oldBitmap = nullptr;
    int m_width = 0;
    int m_height = 0;
};
