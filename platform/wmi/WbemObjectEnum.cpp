/*
 * Hands out a fixed list of objects from front to back and records the security settings it is
 * given. One mutex guards both the position and the settings, so concurrent calls of Next receive
 * different entries of the list. The position only moves forward.
 */
#include "wmi/WbemObjectEnum.h"

#include <new>

CWbemObjectEnum* CWbemObjectEnum::Create(std::vector<CComPtr<IWbemClassObject>> objects)
{
    return new (std::nothrow) CWbemObjectEnum(std::move(objects));
}

CWbemObjectEnum::CWbemObjectEnum(std::vector<CComPtr<IWbemClassObject>> objects) : m_objects(std::move(objects)) {}

HRESULT CWbemObjectEnum::Next(long timeout, ULONG count, IWbemClassObject** objects, ULONG* returned)
{
    // Every object is ready when the enumerator exists, so no call ever waits.
    (void)timeout;
    if (returned == nullptr || (objects == nullptr && count > 0))
        return WBEM_E_INVALID_PARAMETER;
    std::lock_guard lock(m_mutex);
    ULONG given = 0;
    while (given < count && m_next < m_objects.size()) {
        IWbemClassObject* object = m_objects[m_next++];
        // The list keeps its own reference, so the caller needs one of its own to release.
        object->AddRef();
        objects[given++] = object;
    }
    *returned = given;
    // With three objects and a count of 2, the calls give 2 with WBEM_S_NO_ERROR, then 1 and 0
    // with WBEM_S_FALSE.
    return given == count ? WBEM_S_NO_ERROR : WBEM_S_FALSE;
}

HRESULT CWbemObjectEnum::SetBlanket(IUnknown*, DWORD authnService, DWORD authzService, OLECHAR*, DWORD authnLevel,
                                    DWORD impLevel, RPC_AUTH_IDENTITY_HANDLE, DWORD capabilities)
{
    std::lock_guard lock(m_mutex);
    m_blanket = {authnService, authzService, authnLevel, impLevel, capabilities};
    return S_OK;
}

CProxyBlanket CWbemObjectEnum::Blanket() const
{
    // Copied under the lock, so the fields all come from the same SetBlanket call.
    std::lock_guard lock(m_mutex);
    return m_blanket;
}
