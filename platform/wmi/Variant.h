#pragma once
// VARIANT: one value with its type tag. A VARIANT owns what it holds (a BSTR, an array, an
// interface reference) and VariantClear gives it back.
#include "wmi/Bstr.h"
#include "wmi/SafeArray.h"
#include "wmi/Unknown.h"
#include "wmi/VarType.h"

#include <string_view>

struct VARIANT {
    VARTYPE vt;
    WORD wReserved1;
    WORD wReserved2;
    WORD wReserved3;
    union {
        LONG lVal;
        BYTE bVal;
        SHORT iVal;
        double dblVal;
        VARIANT_BOOL boolVal;
        BSTR bstrVal;
        IUnknown* punkVal;
        SAFEARRAY* parray;
    };
};
using VARIANTARG = VARIANT;
using LPVARIANT = VARIANT*;

// Makes the VARIANT empty without looking at what it held.
void VariantInit(VARIANT* v);
// Frees what the VARIANT holds and leaves it empty; DISP_E_BADVARTYPE for an unknown tag
// (the VARIANT is then left as it was).
HRESULT VariantClear(VARIANT* v);
// Clears *dest, then makes it a deep copy of *src.
HRESULT VariantCopy(VARIANT* dest, const VARIANT* src);

// CComVariant: a VARIANT cleared on every path.
class CComVariant : public VARIANT {
public:
    CComVariant() { VariantInit(this); }
    // A VT_BSTR value converted from multibyte (UTF-8) text.
    explicit CComVariant(std::string_view text);
    explicit CComVariant(LPCOLESTR text);
    explicit CComVariant(LONG value);
    CComVariant(const CComVariant& other);
    CComVariant& operator=(const CComVariant& other);
    ~CComVariant() { VariantClear(this); }

    HRESULT Clear() { return VariantClear(this); }
};
