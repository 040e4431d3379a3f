// The component's template line: the common part (rectangle, units, frame and fill) that
// every component reads and writes, and the order of the pieces of a written line.
//
//   left top right bottom units border fill shadow [fill values]
//   fill values:  1: r g b | 2, 3: r g b r2 g2 b2 | 4: r g b r2 g2 b2 angle |
//                 5, 6: "name" stretch | 0 and 7-15: none
#include <string>

#include "chart/components/GraphComponent.h"
#include "chart/data/GraphException.h"
#include "chart/data/TemplateText.h"
#include "core/CString.h"
#include "core/Numeric.h"
#include "core/WinTypes.h"

namespace {

constexpr int kComponentError = 8;
constexpr int kFillError = 9;
// Each code of a line is one field of the frame word, 0-15.
constexpr int kLargestFrameCode = 15;
constexpr std::size_t kImageNameBytes = 31;

}  // namespace

int GVGraphComponent::ReadCommonParameters(LPCSTR text)
{
    GVGTemplateFields fields(text != nullptr ? text : "");
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
    int units = 0;
    int border = 0;
    int fill = 0;
    int shadow = 0;
    if (!fields.Real(left) || !fields.Real(top) || !fields.Real(right) || !fields.Real(bottom) || !fields.Int(units) ||
        !fields.Int(border) || !fields.Int(fill) || !fields.Int(shadow))
        ThrowGraphException(kComponentError);
    // A larger code would not fit its field.
    if (border < 0 || border > kLargestFrameCode || shadow < 0 || shadow > kLargestFrameCode)
        ThrowGraphException(kComponentError);
    if (fill < 0 || fill > kLargestFrameCode)
        ThrowGraphException(kFillError);
    const GVFill fillKind = FrameFillOfCode(fill);

    COLORREF first = 0;
    COLORREF second = 0;
    double angle = 0.0;
    std::string image;
    int stretch = 0;
    bool read = true;
    // Every kind the writer writes reads back: kind 6 (a picture file) with its name like
    // kind 5, the custom kinds 7 to 15 with nothing more, instead of failing the line.
    switch (fillKind) {
    case GVFill::kFrameSolid: read = fields.Color(first); break;
    case GVFill::kFrameVertical:
    case GVFill::kFrameHorizontal: read = fields.Color(first) && fields.Color(second); break;
    case GVFill::kFrameAngled: read = fields.Color(first) && fields.Color(second) && fields.Real(angle); break;
    case GVFill::kFrameResource:
    case GVFill::kFrameFile: read = fields.Quoted(image, kImageNameBytes) && fields.Int(stretch); break;
    default: break;
    }
    if (!read)
        ThrowGraphException(kFillError);
    fields.SkipBlanks();

    SetRect(left, top, right, bottom);
    SetUnits(static_cast<GVUnits>(units));
    // The line gives the whole frame word.
    m_style.m_frameStyle = GVGraphStyle::FrameWord(static_cast<GVBorder>(border), static_cast<GVShadow>(shadow),
                                                   fillKind);
    SetFillColors(first, second);
    SetGradientAngle(netglass::TruncToInt(angle));
    // The angle is written as the real number it is, and read back the same.
    m_style.m_gradientAngle = angle;
    SetImageName(image.c_str());
    // The stretch flag means what the writer wrote (1: stretched), so a line read and written
    // again keeps its flag instead of turning it over at each round trip.
    if (stretch != 0)
        m_style.SetStretchImage(true);
    return static_cast<int>(fields.Consumed());
}

void GVGraphComponent::WriteCommonParameters(CFile* file)
{
    const int border = static_cast<int>(m_style.BorderStyle());
    const int shadow = static_cast<int>(m_style.ShadowCode());
    const GVFill fillKind = m_style.FrameFillKind();
    const int fill = CodeOfFrameFill(fillKind);
    std::string text;
    for (double side : {m_rect.m_left, m_rect.m_top, m_rect.m_right, m_rect.m_bottom})
        text += FormatTemplateNumber(side) + " ";
    CString codes;
    codes.Format("%d %d %d %d ", static_cast<int>(m_rect.GetUnits()), border, fill, shadow);
    text += codes.Str();
    switch (fillKind) {
    case GVFill::kFrameSolid: text += FormatTemplateColor(m_style.m_fillColor); break;
    case GVFill::kFrameVertical:
    case GVFill::kFrameHorizontal:
        text += FormatTemplateColor(m_style.m_fillColor) + FormatTemplateColor(m_style.m_fillColor2);
        break;
    case GVFill::kFrameAngled:
        text += FormatTemplateColor(m_style.m_fillColor) + FormatTemplateColor(m_style.m_fillColor2) +
                FormatTemplateNumber(m_style.m_gradientAngle) + " ";
        break;
    case GVFill::kFrameResource:
    case GVFill::kFrameFile:
        text += "\"" + std::string(m_style.m_imageName.GetString()) + "\" " + (m_style.StretchesImage() ? "1 " : "0 ");
        break;
    default: break;
    }
    WriteTemplateText(file, text);
}

void GVGraphComponent::WriteTemplate(CFile* file)
{
    WriteKeyword(file);
    WriteCommonParameters(file);
    WriteParameters(file);
    WriteExtraParameters(file);
    WriteTemplateText(file, "\n");
}
