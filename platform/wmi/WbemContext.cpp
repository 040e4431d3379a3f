/*
 * Keeps named values in a list guarded by one mutex, each owned by the context until it is
 * replaced or the context goes. Values are copied on the way in and out, so callers never share a
 * string or array with it.
 */
#include "wmi/WbemContext.h"

#include "wmi/WbemObject.h"

#include <new>

CWbemContext* CWbemContext::Create() { return new (std::nothrow) CWbemContext(); }

CWbemContext::~CWbemContext()
{
    for (auto& [name, value] : m_values)
        VariantClear(&value);
}

HRESULT CWbemContext::SetValue(LPCWSTR name, long flags, VARIANT* value)
{
    if (name == nullptr || value == nullptr || flags != 0)
        return WBEM_E_INVALID_PARAMETER;
    // Copied before the lock and the search, so a failed copy leaves the earlier value in place.
    VARIANT copy;
    VariantInit(&copy);
    const HRESULT hr = VariantCopy(&copy, value);
    if (FAILED(hr))
        return hr;
    std::lock_guard lock(m_mutex);
    for (auto& [known, held] : m_values) {
        if (netglass::SameName(known, name)) {
            VariantClear(&held);
            // Plain assignment passes ownership on; a VARIANT has no destructor that would free it
            // again.
            held = copy;
            return WBEM_S_NO_ERROR;
        }
    }
    m_values.emplace_back(std::u16string(name), copy);
    return WBEM_S_NO_ERROR;
}

HRESULT CWbemContext::GetValue(LPCWSTR name, long flags, VARIANT* value)
{
    if (name == nullptr || value == nullptr || flags != 0)
        return WBEM_E_INVALID_PARAMETER;
    VariantInit(value);
    std::lock_guard lock(m_mutex);
    for (const auto& [known, held] : m_values)
        if (netglass::SameName(known, name))
            return VariantCopy(value, &held);
    return WBEM_E_NOT_FOUND;
}
