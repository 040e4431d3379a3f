#pragma once
// The root of every COM interface: reference counting and asking an object for another of its
// interfaces. An interface type names its identifier as `kIid`, so templates can ask for it.
#include "wmi/Guid.h"
#include "wmi/HResult.h"

struct IUnknown {
    static constexpr IID kIid = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

    // Stores the interface `riid` of this object into *ppv with one reference added, or null
    // and E_NOINTERFACE when the object has no such interface; E_POINTER when ppv is null.
    virtual HRESULT QueryInterface(REFIID riid, void** ppv) = 0;
    virtual ULONG AddRef() = 0;
    // Gives one reference back; the object deletes itself when the last one goes.
    virtual ULONG Release() = 0;

protected:
    ~IUnknown() = default;
};

using LPUNKNOWN = IUnknown*;

inline constexpr IID IID_IUnknown = IUnknown::kIid;
