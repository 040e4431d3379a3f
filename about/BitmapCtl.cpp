#include "about/BitmapCtl.h"

#include "ui/PaintDC.h"
#include "ui/WndClass.h"

BEGIN_MESSAGE_MAP(CBitmapCtl, CWnd)
    ON_WM_CREATE()
    ON_WM_PAINT()
END_MESSAGE_MAP()

CBitmapCtl::~CBitmapCtl()
{
    m_image.Free();
    DestroyWindow();
}

BOOL CBitmapCtl::Create(CWnd* pPlaceholder, const char* path)
{
    if (pPlaceholder == nullptr || !m_image.Load(path))
        return FALSE;
    CRect rect;
    pPlaceholder->GetWindowRect(&rect);
    pPlaceholder->ScreenToClient(&rect);
    // The placeholder has no border, so its client area starts at (0, 0) and the right and
    // bottom edges are its width and height.
    return CreateEx(0, AfxRegisterWndClass(0), "Bitmap Control", WS_CHILD | WS_VISIBLE, rect.left, rect.top, rect.right,
                    rect.bottom, pPlaceholder->GetSafeHwnd(), 0);
}

int CBitmapCtl::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    return 0;
}

void CBitmapCtl::OnPaint()
{
    CPaintDC dc(this);
    if (!IsIconic()) {
        CRect client;
        GetClientRect(&client);
        m_image.Draw(&dc, client);
    }
}
