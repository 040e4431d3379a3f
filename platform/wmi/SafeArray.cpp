/*
 * Implements one-dimensional counted arrays as a header inside a larger private block, with the
 * elements in a separate zeroed allocation. Creation fixes the element type, size and bounds, and
 * the other calls rely on them. String elements are copied on the way in and out, so the array
 * alone owns what its slots hold, while other types are copied as bytes. A lock count, raised and
 * lowered by the access calls, holds off destruction.
 */
#include "wmi/SafeArray.h"

#include "wmi/Bstr.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// The element type is kept beside the array, as the caller may only see the public fields.
struct ArrayBlock {
    VARTYPE vt;
    // Callers hold a pointer to this member, not to the block.
    SAFEARRAY array;
};

// Zero marks a type that cannot be stored, which makes creation fail.
ULONG ElementSize(VARTYPE vt)
{
    switch (vt) {
    case VT_BSTR: return sizeof(BSTR);
    case VT_I2: return sizeof(SHORT);
    case VT_I4: return sizeof(LONG);
    case VT_UI1: return sizeof(BYTE);
    case VT_R8: return sizeof(double);
    case VT_BOOL: return sizeof(VARIANT_BOOL);
    default: return 0;
    }
}

// Steps back from the member to its block, so psa must come from SafeArrayCreateVector; a
// SAFEARRAY built by a caller has no block around it.
ArrayBlock* BlockOf(SAFEARRAY* psa)
{
    return reinterpret_cast<ArrayBlock*>(reinterpret_cast<char*>(psa) - offsetof(ArrayBlock, array));
}

// The element's address, or null when the index lies outside the bounds.
void* ElementAt(SAFEARRAY* psa, const LONG* index)
{
    // Subtracted in 64 bits, since index 2147483647 with lower bound -1 gives 2147483648, too
    // large for 32 bits.
    const std::int64_t offset = static_cast<std::int64_t>(*index) - psa->rgsabound[0].lLbound;
    if (offset < 0 || offset >= static_cast<std::int64_t>(psa->rgsabound[0].cElements))
        return nullptr;
    // With lower bound 1, index 3 of a VT_R8 array is offset 2, 16 bytes in.
    return static_cast<char*>(psa->pvData) + offset * psa->cbElements;
}

}  // namespace

SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lowerBound, ULONG count)
{
    const ULONG size = ElementSize(vt);
    if (size == 0)
        return nullptr;
    auto* block = new (std::nothrow) ArrayBlock{};
    if (block == nullptr)
        return nullptr;
    block->vt = vt;
    SAFEARRAY& sa = block->array;
    sa.cDims = 1;
    sa.fFeatures = FADF_HAVEVARTYPE | (vt == VT_BSTR ? FADF_BSTR : 0);
    sa.cbElements = size;
    sa.rgsabound[0] = {count, lowerBound};
    // An empty array still gets one element's room, so a null result can only mean that memory ran
    // out. Zeroing makes each BSTR slot null, which the copying and freeing code relies on.
    sa.pvData = std::calloc(count == 0 ? 1 : count, size);
    if (sa.pvData == nullptr) {
        delete block;
        return nullptr;
    }
    return &sa;
}

HRESULT SafeArrayDestroy(SAFEARRAY* psa)
{
    if (psa == nullptr)
        return S_OK;
    if (psa->cLocks > 0)
        return DISP_E_ARRAYISLOCKED;
    if (psa->fFeatures & FADF_BSTR) {
        auto* items = static_cast<BSTR*>(psa->pvData);
        for (ULONG i = 0; i < psa->rgsabound[0].cElements; ++i)
            SysFreeString(items[i]);
    }
    std::free(psa->pvData);
    // psa lies inside the block, so nothing may read it after this.
    delete BlockOf(psa);
    return S_OK;
}

HRESULT SafeArrayAccessData(SAFEARRAY* psa, void** ppvData)
{
    if (psa == nullptr || ppvData == nullptr)
        return E_INVALIDARG;
    // Accesses nest: two need two SafeArrayUnaccessData calls before the array can be destroyed.
    // The count does not stop element reads or writes.
    ++psa->cLocks;
    *ppvData = psa->pvData;
    return S_OK;
}

HRESULT SafeArrayUnaccessData(SAFEARRAY* psa)
{
    if (psa == nullptr)
        return E_INVALIDARG;
    // Refused at zero, as the unsigned count would wrap and leave the array locked.
    if (psa->cLocks == 0)
        return E_UNEXPECTED;
    --psa->cLocks;
    return S_OK;
}

HRESULT SafeArrayPutElement(SAFEARRAY* psa, const LONG* index, const void* value)
{
    if (psa == nullptr || index == nullptr || value == nullptr)
        return E_INVALIDARG;
    void* slot = ElementAt(psa, index);
    if (slot == nullptr)
        return DISP_E_BADINDEX;
    if (psa->fFeatures & FADF_BSTR) {
        // For strings, value is the BSTR itself, not a pointer to one as in SafeArrayGetElement.
        // Its stored length is used, so embedded null characters survive.
        auto* source = const_cast<BSTR>(static_cast<const OLECHAR*>(value));
        BSTR copy = SysAllocStringLen(source, SysStringLen(source));
        if (copy == nullptr)
            return E_OUTOFMEMORY;
        BSTR* target = static_cast<BSTR*>(slot);
        // Freed only once the copy exists, so a failed allocation keeps the old element and a
        // slot's own string can be passed in.
        SysFreeString(*target);
        *target = copy;
    } else {
        std::memcpy(slot, value, psa->cbElements);
    }
    return S_OK;
}

HRESULT SafeArrayGetElement(SAFEARRAY* psa, const LONG* index, void* value)
{
    if (psa == nullptr || index == nullptr || value == nullptr)
        return E_INVALIDARG;
    void* slot = ElementAt(psa, index);
    if (slot == nullptr)
        return DISP_E_BADINDEX;
    if (psa->fFeatures & FADF_BSTR) {
        BSTR source = *static_cast<BSTR*>(slot);
        // A null slot reads as a null string with S_OK, not as an error.
        BSTR copy = source == nullptr ? nullptr : SysAllocStringLen(source, SysStringLen(source));
        if (source != nullptr && copy == nullptr)
            return E_OUTOFMEMORY;
        *static_cast<BSTR*>(value) = copy;
    } else {
        std::memcpy(value, slot, psa->cbElements);
    }
    return S_OK;
}

HRESULT SafeArrayGetLBound(SAFEARRAY* psa, UINT dim, LONG* bound)
{
    if (psa == nullptr || bound == nullptr)
        return E_INVALIDARG;
    // Dimensions count from 1, and there is only one.
    if (dim != 1)
        return DISP_E_BADINDEX;
    *bound = psa->rgsabound[0].lLbound;
    return S_OK;
}

// The bound is inclusive: lower bound 0 with 5 elements gives 4, and with none gives -1, so a loop
// from lower to upper bound runs zero times.
HRESULT SafeArrayGetUBound(SAFEARRAY* psa, UINT dim, LONG* bound)
{
    if (psa == nullptr || bound == nullptr)
        return E_INVALIDARG;
    if (dim != 1)
        return DISP_E_BADINDEX;
    *bound = static_cast<LONG>(static_cast<std::int64_t>(psa->rgsabound[0].lLbound) + psa->rgsabound[0].cElements - 1);
    return S_OK;
}

HRESULT SafeArrayGetVartype(SAFEARRAY* psa, VARTYPE* vt)
{
    if (psa == nullptr || vt == nullptr)
        return E_INVALIDARG;
    *vt = BlockOf(psa)->vt;
    return S_OK;
}

// A null source succeeds with a null result. The copy starts unlocked, whatever the source's lock
// count.
HRESULT SafeArrayCopy(SAFEARRAY* psa, SAFEARRAY** out)
{
    if (out == nullptr)
        return E_INVALIDARG;
    *out = nullptr;
    if (psa == nullptr)
        return S_OK;
    const ULONG count = psa->rgsabound[0].cElements;
    SAFEARRAY* copy = SafeArrayCreateVector(BlockOf(psa)->vt, psa->rgsabound[0].lLbound, count);
    if (copy == nullptr)
        return E_OUTOFMEMORY;
    if (psa->fFeatures & FADF_BSTR) {
        auto* from = static_cast<BSTR*>(psa->pvData);
        auto* to = static_cast<BSTR*>(copy->pvData);
        for (ULONG i = 0; i < count; ++i) {
            if (from[i] == nullptr)
                continue;
            to[i] = SysAllocStringLen(from[i], SysStringLen(from[i]));
            if (to[i] == nullptr) {
                // Frees the strings copied so far; the slots not reached are still null.
                SafeArrayDestroy(copy);
                return E_OUTOFMEMORY;
            }
        }
    } else {
        std::memcpy(copy->pvData, psa->pvData, static_cast<std::size_t>(count) * psa->cbElements);
    }
    *out = copy;
    return S_OK;
}
