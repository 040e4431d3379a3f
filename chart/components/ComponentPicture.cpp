// The picture fills of the fill engine: a bitmap resource named by the style, or an image file
// (BMP or JPEG) named by the style, tiled at its own size or stretched over the area. Both
// pictures are read once and kept with the component until the name changes; a file that its
// reader refuses, or that is no picture at all, shows the placeholder bitmap.
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "chart/components/GraphComponent.h"
#include "core/Numeric.h"
#include "core/RegularFile.h"
#include "gdi/DC.h"
#include "gdi/GdiFunctions.h"
#include "image/KitJpeg.h"

namespace {

constexpr UINT kPlaceholderBitmap = 21609;

// One reader of the image file: a handle on success. Whatever a reader throws counts as a
// failed read.
template <class Read> HBITMAP Guarded(Read read)
{
    try {
        return read();
    } catch (...) {
        return nullptr;
    }
}

template <class Kit> HBITMAP ReadWithKit(LPCSTR name, CDC* dc)
{
    return Guarded([&]() -> HBITMAP {
        Kit kit;
        if (kit.Read(name) == 0 || kit.IsEmpty())
            return nullptr;
        return kit.CreateBitmap(dc);
    });
}

enum class PictureKind { kNone, kBmp, kJpeg };

// The reader a file is for, by its first bytes: a BMP file starts with "BM", a JPEG file with
// FF D8. The BMP file reader and the kit's BMP reader decode alike, and neither of the other
// readers takes what one of them refuses, so only the one reader of the file's kind reads it:
// a picture it refuses is not read and decoded again. What is no regular file is no picture.
PictureKind KindOfPicture(LPCSTR name)
{
    const std::optional<netglass::RegularFile> file = netglass::RegularFile::Open(name);
    if (!file)
        return PictureKind::kNone;
    std::array<std::uint8_t, 2> head{};
    const std::optional<std::size_t> read = file->ReadAt(0, head);
    if (!read || *read < head.size())
        return PictureKind::kNone;
    if (head[0] == 'B' && head[1] == 'M')
        return PictureKind::kBmp;
    if (head[0] == 0xFF && head[1] == 0xD8)
        return PictureKind::kJpeg;
    return PictureKind::kNone;
}

}  // namespace

int GVGraphComponent::LoadCustomImage(CBitmap*) { return 0; }

CBitmap* GVGraphComponent::LoadDefaultBitmap()
{
    auto bitmap = std::make_unique<CBitmap>();
    if (bitmap->LoadBitmap(kPlaceholderBitmap))
        m_fillImage = std::move(bitmap);
    else
        m_fillImage.reset();
    return m_fillImage.get();
}

CBitmap* GVGraphComponent::ResourcePicture(const GVGraphStyle& style)
{
    // A failed load is kept too: the same name is not tried again until it changes.
    if (m_bitmap == nullptr || m_bitmapName != style.m_imageName) {
        m_bitmapName = style.m_imageName;
        m_bitmap = std::make_unique<CBitmap>();
        m_bitmap->LoadBitmap(static_cast<LPCSTR>(m_bitmapName));
    }
    return m_bitmap->GetSafeHandle() != nullptr ? m_bitmap.get() : nullptr;
}

CBitmap* GVGraphComponent::FilePicture(const GVGraphStyle& style)
{
    // The loaded mark lives in the component's own style (SetImageName clears it); the
    // picture kept is the one read for this very name.
    const bool loaded = m_style.HasOption(GVGraphStyle::kImageLoaded);
    if (loaded && m_fillImageState != 0 && m_fillImage != nullptr && m_fillImageName == style.m_imageName)
        return m_fillImage.get();

    m_fillImage.reset();
    m_fillImageState = 0;
    m_fillImageName = style.m_imageName;
    const CString& name = m_fillImageName;
    HBITMAP read = nullptr;
    switch (name.IsEmpty() ? PictureKind::kNone : KindOfPicture(name)) {
    case PictureKind::kBmp:
        read = Guarded([&]() {
            return static_cast<HBITMAP>(
                ::LoadImage(nullptr, name, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
        });
        break;
    case PictureKind::kJpeg: read = ReadWithKit<KitJpeg>(name, m_dc); break;
    case PictureKind::kNone: break;
    }
    if (read != nullptr) {
        m_fillImage = std::make_unique<CBitmap>();
        m_fillImage->Attach(read);
        m_fillImageState = 1;
    } else if (LoadDefaultBitmap() != nullptr) {
        m_fillImageState = 1;
    }
    if (m_fillImageState != 0)
        m_style.SetOption(GVGraphStyle::kImageLoaded, true);
    else
        m_fillImageState = LoadCustomImage(m_fillImage.get());
    return m_fillImageState != 0 ? m_fillImage.get() : nullptr;
}

void GVGraphComponent::DrawPicture(CBitmap* picture, const GVGraphStyle& style, const RECT& rect)
{
    if (picture == nullptr || m_dc == nullptr)
        return;
    BITMAP info{};
    if (picture->GetBitmap(&info) == 0 || info.bmWidth <= 0 || info.bmHeight <= 0)
        return;
    CDC memory;
    if (!memory.CreateCompatibleDC(nullptr))
        return;
    CBitmap* previous = memory.SelectObject(picture);
    const int bw = info.bmWidth;
    const int bh = info.bmHeight;
    const long long w = netglass::RectWidth(rect);
    const long long h = netglass::RectHeight(rect);
    if (style.StretchesImage()) {
        m_dc->StretchBlt(rect.left, rect.top, static_cast<int>(std::min<long long>(w, INT_MAX)),
                         static_cast<int>(std::min<long long>(h, INT_MAX)), &memory, 0, 0, bw, bh, SRCCOPY);
    } else {
        const long long tw = std::max(1, netglass::TruncToInt(GetScaleX(m_dc) * bw));
        const long long th = std::max(1, netglass::TruncToInt(GetScaleY(m_dc) * bh));
        // Tiles wholly outside the clip box cannot be seen: start at the first one inside it
        // and stop past it, so a huge area with a tiny picture costs only the visible tiles.
        RECT clip{0, 0, 0, 0};
        m_dc->GetClipBox(&clip);
        const long long y0 = std::max(0LL, (clip.top - static_cast<long long>(rect.top)) / th * th);
        const long long x0 = std::max(0LL, (clip.left - static_cast<long long>(rect.left)) / tw * tw);
        for (long long y = y0; y < h && rect.top + y < clip.bottom; y += th)
            for (long long x = x0; x < w && rect.left + x < clip.right; x += tw)
                m_dc->StretchBlt(static_cast<int>(rect.left + x), static_cast<int>(rect.top + y), static_cast<int>(tw),
                                 static_cast<int>(th), &memory, 0, 0, bw, bh, SRCCOPY);
    }
    if (previous != nullptr)
        memory.SelectObject(previous);
}
