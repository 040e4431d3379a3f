/*
 * Makes the font, saves the device's state, then writes a fixed heading and the code's message,
 * both from the string table.
 */
#include "web/ErrorText.h"

#include "gdi/DC.h"
#include "web/GraphletExtension.h"
#include "web/GraphletStrings.h"

namespace {

constexpr const char* kErrorFace = "ＭＳ Ｐゴシック";
constexpr int kErrorFontHeight = 22;
constexpr int kErrorFontWidth = 10;
constexpr COLORREF kErrorTextColor = 0x010101;
constexpr POINT kHeadingAt{3, 25};
// With top-aligned text, the 22-high heading spans 25 to 47, leaving 8 units clear above this
// line.
constexpr POINT kMessageAt{3, 55};

}  // namespace

BOOL DrawErrorText(CDC* dc, int code)
{
    if (dc == nullptr)
        return FALSE;
    CFont font;
    if (!font.CreateFont(kErrorFontHeight, kErrorFontWidth, 0, 0, FW_BOLD, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0,
                         DRAFT_QUALITY, 0, kErrorFace))
        return FALSE;
    // Declared after the font: the device lets go of the font before the font is deleted.
    CDCStateGuard state(dc);
    dc->SelectObject(&font);
    dc->SetTextColor(kErrorTextColor);
    dc->TextOut(kHeadingAt.x, kHeadingAt.y, CGraphletExtension::LoadText(IDS_GRAPHLET_ERROR_HEADING));
    // A code outside 0 to 6 still draws, with the text for unknown errors.
    dc->TextOut(kMessageAt.x, kMessageAt.y, CGraphletExtension::GetErrorText(code));
    return TRUE;
}
