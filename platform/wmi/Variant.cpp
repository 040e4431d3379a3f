/*
 * Carries out the ownership rules of VARIANT: clearing gives back what the tag says is held, and
 * copying duplicates strings and arrays but only adds a reference to an interface. Both go by the
 * tag, so a VARIANT must be initialised before it is cleared or used as the target of a copy. The
 * CComVariant members build on these functions.
 */
#include "wmi/Variant.h"

#include <cstring>

void VariantInit(VARIANT* v)
{
    std::memset(v, 0, sizeof(VARIANT));
    v->vt = VT_EMPTY;
}

HRESULT VariantClear(VARIANT* v)
{
    if (v == nullptr)
        return E_INVALIDARG;
    if (v->vt & VT_ARRAY) {
        // On failure the tag and pointer stay, so the VARIANT still owns its array.
        const HRESULT hr = SafeArrayDestroy(v->parray);
        if (FAILED(hr))
            return hr;
    } else {
        switch (v->vt) {
        case VT_EMPTY:
        case VT_NULL:
        case VT_I2:
        case VT_I4:
        case VT_R8:
        case VT_BOOL:
        case VT_UI1: break;
        case VT_BSTR: SysFreeString(v->bstrVal); break;
        case VT_UNKNOWN:
            if (v->punkVal != nullptr)
                v->punkVal->Release();
            break;
        default: return DISP_E_BADVARTYPE;
        }
    }
    VariantInit(v);
    return S_OK;
}

HRESULT VariantCopy(VARIANT* dest, const VARIANT* src)
{
    if (dest == nullptr || src == nullptr)
        return E_INVALIDARG;
    // Without this, clearing the destination would destroy the source.
    if (dest == src)
        return S_OK;
    HRESULT hr = VariantClear(dest);
    if (FAILED(hr))
        return hr;
    // The copy is built aside: if duplicating fails, *dest stays empty and never points at
    // something src owns.
    VARIANT copy;
    std::memcpy(&copy, src, sizeof(VARIANT));
    if (src->vt & VT_ARRAY) {
        hr = SafeArrayCopy(src->parray, &copy.parray);
    } else if (src->vt == VT_BSTR && src->bstrVal != nullptr) {
        copy.bstrVal = SysAllocStringLen(src->bstrVal, SysStringLen(src->bstrVal));
        hr = copy.bstrVal == nullptr ? E_OUTOFMEMORY : S_OK;
    } else if (src->vt == VT_UNKNOWN && src->punkVal != nullptr) {
        src->punkVal->AddRef();
    }
    if (FAILED(hr))
        return hr;
    std::memcpy(dest, &copy, sizeof(VARIANT));
    return S_OK;
}

CComVariant::CComVariant(std::string_view text)
{
    VariantInit(this);
    vt = VT_BSTR;
    // Detach hands the string over, so the temporary does not free it.
    bstrVal = CComBSTR(text).Detach();
}

CComVariant::CComVariant(LPCOLESTR text)
{
    VariantInit(this);
    vt = VT_BSTR;
    bstrVal = SysAllocString(text);
}

CComVariant::CComVariant(LONG value)
{
    VariantInit(this);
    vt = VT_I4;
    lVal = value;
}

CComVariant::CComVariant(const CComVariant& other) : VARIANT()
{
    // VariantCopy clears its target first and needs a valid tag there.
    VariantInit(this);
    VariantCopy(this, &other);
}

CComVariant& CComVariant::operator=(const CComVariant& other)
{
    VariantCopy(this, &other);
    return *this;
}
