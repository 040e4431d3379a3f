// What a device holds between calls: the selected objects (held by reference, so that a saved
// state keeps its objects alive), the drawing modes, and the stack of saved states.
#include "gdi/DC.h"

#include "gdi/DeviceImpl.h"
#include "gdi/GdiFunctions.h"

#include <array>

using namespace netglass::gdi;

namespace netglass::gdi {

void DeviceImpl::Hold(ObjectData* o) { Retain(o); }

// Gives up one reference of this device. A stock object returns before its count is looked at, and
// null is accepted, so callers may pass empty slots.
void DeviceImpl::Drop(ObjectData* o)
{
    if (!o || o->stock)
        return;
    // A deleted object whose last reference is this device's would vanish here, yet the caller
    // may still hold the wrapper SelectObject handed back: keep it until the device goes.
    if (o->deleted && o->refs.load() == 1) {
        if (o->nextDeferred == nullptr && deferred != o) {
            o->nextDeferred = deferred;
            deferred = o;
        }
        // Release is not called on this path, so the reference this device had stays counted and
        // keeps the object alive while it waits on the deferred list.
        return;
    }
    Release(o);
}

namespace {

// The objects a state has selected, each held by one reference.
std::array<ObjectData*, 5> Selections(const DcState& s) { return {s.pen, s.brush, s.font, s.bitmap, s.palette}; }

}  // namespace

// Takes one reference per slot, to be paired with one ReleaseState on the same state or on the
// state its pointers were moved to.
void DeviceImpl::HoldState(const DcState& s)
{
    for (ObjectData* o : Selections(s))
        Hold(o);
}

void DeviceImpl::ReleaseState(DcState& s)
{
    for (ObjectData* o : Selections(s))
        Drop(o);
    // With the slots cleared, a second release of the same state finds only nulls, which Drop
    // ignores, and gives no reference back twice.
    s.pen = nullptr;
    s.brush = nullptr;
    s.font = nullptr;
    s.bitmap = nullptr;
    s.palette = nullptr;
}

}  // namespace netglass::gdi

// --- CDC -------------------------------------------------------------------------------------

int CDC::SaveDC()
{
    if (!m_hDC)
        return 0;
    m_impl->Record("SaveDC", {});
    // The copy is kept before its objects are held, so a copy that finds no memory holds
    // nothing and the device stays as it was.
    m_impl->saved.push_back(m_impl->state);
    // These references belong to the saved copy and come on top of those the current state already
    // has.
    m_impl->HoldState(m_impl->state);
    // The level is the stack depth after the push, so the first save returns 1 and 0 is left to
    // mean failure.
    return static_cast<int>(m_impl->saved.size());
}

BOOL CDC::RestoreDC(int level)
{
    DeviceImpl& d = *m_impl;
    d.Record("RestoreDC", {level});
    const int depth = static_cast<int>(d.saved.size());
    // Negative levels count back from the newest save. With three saved, -1 becomes 3 + 1 - 1 = 3,
    // the newest, and -3 becomes 1; -4 becomes 0 and is refused below.
    if (level < 0)
        level = depth + 1 + level;
    // Refused before anything is released, so a bad level leaves both the stack and the current
    // state as they were.
    if (level < 1 || level > depth)
        return FALSE;
    // Saves newer than the wanted one are discarded with their references. With three saved and
    // level 1, two go and the wanted state is left at the back.
    while (static_cast<int>(d.saved.size()) > level) {
        d.ReleaseState(d.saved.back());
        d.saved.pop_back();
    }
    // Read now because ReleaseState clears the slot, and the comparison below needs the bitmap
    // that was selected until here.
    HBITMAP before = d.state.bitmap;
    d.ReleaseState(d.state);
    // The saved entry's references pass to the current state along with its pointers, so there is
    // no Hold here and no ReleaseState before the pop.
    d.state = std::move(d.saved.back());
    d.saved.pop_back();
    if (before != d.state.bitmap) {
        // The mark is cleared only while it still names this device, so another device's claim on
        // the bitmap is left alone.
        if (before && before->selectedInto == this)
            before->selectedInto = nullptr;
        if (d.state.bitmap)
            d.state.bitmap->selectedInto = this;
    }
    d.ClipChanged();
    return TRUE;
}

namespace {

// A bitmap goes into one memory device at a time; null when this device cannot take it.
HBITMAP SelectBitmap(DeviceImpl& d, CDC* device, HBITMAP b)
{
    if (d.kind != DeviceKind::Memory)
        return nullptr;
    CDC* holder = b->selectedInto.load();
    if (holder && holder != device)
        return nullptr;
    HBITMAP old = d.state.bitmap;
    // Selecting the bitmap already in place returns it as the old one and leaves its mark, the
    // slot and the clip untouched.
    if (old == b)
        return old;
    // Without this the replaced bitmap would still name this device as its holder, and every other
    // device would be refused it.
    if (old)
        old->selectedInto = nullptr;
    b->selectedInto = device;
    d.SetObject(d.state.bitmap, b);
    d.ClipChanged();
    return old;
}

}  // namespace

// The handle's kind picks the slot. The pen, brush, font, bitmap and generic overloads below, and
// SelectStockObject, all end up here.
HGDIOBJ CDC::SelectObject(HGDIOBJ object)
{
    DeviceImpl& d = *m_impl;
    if (!object || !m_hDC)
        return nullptr;
    // The log is tested first so that the object's type is looked up only when there is a log to
    // write it to.
    if (d.log)
        d.Record("SelectObject", {static_cast<int>(GetObjectType(object))});
    switch (object->kind) {
    case ObjectKind::Pen: return d.SetObject(d.state.pen, static_cast<HPEN>(object));
    case ObjectKind::Brush: return d.SetObject(d.state.brush, static_cast<HBRUSH>(object));
    case ObjectKind::Font: return d.SetObject(d.state.font, static_cast<HFONT>(object));
    case ObjectKind::Bitmap: return SelectBitmap(d, this, static_cast<HBITMAP>(object));
    // Regions and palettes go through the members that handle them instead of a slot being set
    // here, so selecting a palette makes a second Record call, from SelectPalette.
    case ObjectKind::Region: SelectClipRgn(CRgn::FromHandle(static_cast<HRGN>(object))); return nullptr;
    case ObjectKind::Palette:
        return SelectPalette(CPalette::FromHandle(static_cast<HPALETTE>(object)), FALSE) ? object : nullptr;
    }
    return nullptr;
}

// Null is stopped here because the wrapper's handle has to be read; the handle overload does the
// rest and its result is wrapped again.
CPen* CDC::SelectObject(CPen* pen)
{
    return pen ? static_cast<CPen*>(CGdiObject::FromHandle(SelectObject(pen->m_hObject))) : nullptr;
}
CBrush* CDC::SelectObject(CBrush* brush)
{
    return brush ? static_cast<CBrush*>(CGdiObject::FromHandle(SelectObject(brush->m_hObject))) : nullptr;
}
CFont* CDC::SelectObject(CFont* font)
{
    return font ? static_cast<CFont*>(CGdiObject::FromHandle(SelectObject(font->m_hObject))) : nullptr;
}
CBitmap* CDC::SelectObject(CBitmap* bitmap)
{
    return bitmap ? static_cast<CBitmap*>(CGdiObject::FromHandle(SelectObject(bitmap->m_hObject))) : nullptr;
}
CGdiObject* CDC::SelectObject(CGdiObject* object)
{
    return object ? CGdiObject::FromHandle(SelectObject(object->m_hObject)) : nullptr;
}
// Unlike the other overloads this bypasses the handle version: a null region is passed on to
// SelectClipRgn, and that call's int is the result.
int CDC::SelectObject(CRgn* region) { return SelectClipRgn(region); }
CGdiObject* CDC::SelectStockObject(int index)
{
    HGDIOBJ h = GetStockObject(index);
    // An index that yields no stock object returns null with the current selection unchanged.
    return h ? CGdiObject::FromHandle(SelectObject(h)) : nullptr;
}
CPen* CDC::GetCurrentPen() const { return CPen::FromHandle(m_impl->state.pen); }
CBrush* CDC::GetCurrentBrush() const { return CBrush::FromHandle(m_impl->state.brush); }
CFont* CDC::GetCurrentFont() const { return CFont::FromHandle(m_impl->state.font); }
CBitmap* CDC::GetCurrentBitmap() const { return CBitmap::FromHandle(m_impl->state.bitmap); }
CPalette* CDC::GetCurrentPalette() const { return CPalette::FromHandle(m_impl->state.palette); }

// The forceBackground flag is only recorded; the palette goes into the slot the same way for
// either value.
CPalette* CDC::SelectPalette(CPalette* palette, BOOL forceBackground)
{
    DeviceImpl& d = *m_impl;
    if (!palette || !palette->m_hObject || !m_hDC)
        return nullptr;
    d.Record("SelectPalette", {forceBackground});
    return CPalette::FromHandle(d.SetObject(d.state.palette, static_cast<HPALETTE>(*palette)));
}

UINT CDC::RealizePalette()
{
    m_impl->Record("RealizePalette", {});
    // A true-colour device maps no palette entries.
    return 0;
}

// Defines a Set and Get pair over one field of the state: BkColor with bkColor gives SetBkColor
// and GetBkColor. The setter stores whatever it is given and returns the previous value, so modes
// that refuse some values are written out by hand instead. As the fields are part of the state,
// SaveDC and RestoreDC carry them too.
#define NETGLASS_SETTER(Name, field, type)                      \
    type CDC::Set##Name(type value)                             \
    {                                                           \
        m_impl->Record("Set" #Name, {static_cast<int>(value)}); \
        const type old = m_impl->state.field;                   \
        m_impl->state.field = value;                            \
        return old;                                             \
    }                                                           \
    type CDC::Get##Name() const { return m_impl->state.field; }

int CDC::SetROP2(int mode)
{
    m_impl->Record("SetROP2", {mode});
    // The call is recorded even when the mode is refused. R2_BLACK is 1, so the 0 returned for a
    // refusal cannot be mistaken for a mode.
    if (mode < R2_BLACK || mode > R2_WHITE)
        return 0;
    const int old = m_impl->state.rop2;
    m_impl->state.rop2 = mode;
    return old;
}
int CDC::GetROP2() const { return m_impl->state.rop2; }
int CDC::SetBkMode(int mode)
{
    m_impl->Record("SetBkMode", {mode});
    // Only the two known modes are stored; for any other value 0, which is neither of them, is
    // returned and the old mode stays.
    if (mode != TRANSPARENT && mode != OPAQUE)
        return 0;
    const int old = m_impl->state.bkMode;
    m_impl->state.bkMode = mode;
    return old;
}
int CDC::GetBkMode() const { return m_impl->state.bkMode; }
NETGLASS_SETTER(BkColor, bkColor, COLORREF)
NETGLASS_SETTER(TextColor, textColor, COLORREF)
NETGLASS_SETTER(TextAlign, textAlign, UINT)
int CDC::SetPolyFillMode(int mode)
{
    m_impl->Record("SetPolyFillMode", {mode});
    // Refuses as SetBkMode does: the state keeps its fill mode, and 0 is neither ALTERNATE nor
    // WINDING.
    if (mode != ALTERNATE && mode != WINDING)
        return 0;
    const int old = m_impl->state.polyFillMode;
    m_impl->state.polyFillMode = mode;
    return old;
}
int CDC::GetPolyFillMode() const { return m_impl->state.polyFillMode; }
NETGLASS_SETTER(StretchBltMode, stretchMode, int)
#undef NETGLASS_SETTER
