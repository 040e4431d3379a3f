#pragma once
// SAFEARRAY: a counted array whose elements are owned by it (BSTR elements are freed with it).
// Only one-dimensional arrays are made here; the fields are those callers read directly.
#include "core/WinTypes.h"
#include "wmi/HResult.h"
#include "wmi/VarType.h"

struct SAFEARRAYBOUND {
    ULONG cElements;
    LONG lLbound;
};

struct SAFEARRAY {
    USHORT cDims;
    USHORT fFeatures;
    ULONG cbElements;
    ULONG cLocks;
    void* pvData;
    SAFEARRAYBOUND rgsabound[1];
};
using LPSAFEARRAY = SAFEARRAY*;

// Feature bits: who frees the elements, and that the element type is known.
constexpr USHORT FADF_BSTR = 0x0100;
constexpr USHORT FADF_HAVEVARTYPE = 0x0080;

// A new vector of `count` zeroed elements of type vt (VT_BSTR, VT_I2, VT_I4, VT_UI1, VT_R8,
// VT_BOOL); null for another type or when memory runs out.
SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lowerBound, ULONG count);
// Frees the array and its elements; DISP_E_ARRAYISLOCKED while its data is accessed.
HRESULT SafeArrayDestroy(SAFEARRAY* psa);
// Locks the array and hands out its element block.
HRESULT SafeArrayAccessData(SAFEARRAY* psa, void** ppvData);
HRESULT SafeArrayUnaccessData(SAFEARRAY* psa);
// Copies one element in (a BSTR is copied) or out (the caller owns the copy).
HRESULT SafeArrayPutElement(SAFEARRAY* psa, const LONG* index, const void* value);
HRESULT SafeArrayGetElement(SAFEARRAY* psa, const LONG* index, void* value);
HRESULT SafeArrayGetLBound(SAFEARRAY* psa, UINT dim, LONG* bound);
HRESULT SafeArrayGetUBound(SAFEARRAY* psa, UINT dim, LONG* bound);
HRESULT SafeArrayGetVartype(SAFEARRAY* psa, VARTYPE* vt);
// A deep copy into *out.
HRESULT SafeArrayCopy(SAFEARRAY* psa, SAFEARRAY** out);
