// The WMI reader of the server object: one new connection per chart request, then the task's
// variable names and its newest poll records read as text through that connection.
#include "web/GraphletExtension.h"

#include "core/CString.h"
#include "wmi/Com.h"
#include "wmi/ComPtr.h"
#include "wmi/Utf16.h"
#include "wmi/Wbem.h"

#include <algorithm>
#include <string>

namespace {

constexpr char16_t kNamespace[] = u"\\\\.\\root\\Quellmark\\Harbormon";
constexpr long kNextTimeoutMs = 180000;
constexpr ULONG kObjectsPerNext = 128;

// The request's own reference to the connection it made; given back when the request sets
// another, or when its thread ends.
thread_local CComPtr<IWbemServices> t_requestServices;

// The security of every interface the reader calls through.
HRESULT SetReaderBlanket(IUnknown* proxy)
{
    return CoSetProxyBlanket(proxy, RPC_C_AUTHN_WINNT, RPC_C_AUTHZ_NONE, nullptr, RPC_C_AUTHN_LEVEL_CALL,
                             RPC_C_IMP_LEVEL_IMPERSONATE, nullptr, EOAC_NONE);
}

// Appends the property as multibyte text; nothing when the object lacks it or it is not a
// string.
void AppendPropertyText(IWbemClassObject* object, LPCWSTR name, std::string& text)
{
    CComVariant value;
    if (SUCCEEDED(object->Get(name, 0, &value, nullptr, nullptr)) && value.vt == VT_BSTR)
        netglass::AppendAsUtf8(text, netglass::BstrView(value.bstrVal));
}

// The property as multibyte text; empty when the object lacks it or it is not a string.
std::string PropertyText(IWbemClassObject* object, LPCWSTR name)
{
    std::string text;
    AppendPropertyText(object, name, text);
    return text;
}

// Appends each element of the object's MibVariables with a line break; nothing when it is
// not an array of strings.
void AppendVariables(IWbemClassObject* object, std::string& text)
{
    CComVariant value;
    if (FAILED(object->Get(u"MibVariables", 0, &value, nullptr, nullptr)) || value.vt != (VT_ARRAY | VT_BSTR) ||
        value.parray == nullptr)
        return;
    void* data = nullptr;
    if (FAILED(SafeArrayAccessData(value.parray, &data)))
        return;
    const auto* items = static_cast<const BSTR*>(data);
    for (ULONG i = 0; i < value.parray->rgsabound[0].cElements; ++i) {
        netglass::AppendAsUtf8(text, netglass::BstrView(items[i]));
        text += '\n';
    }
    SafeArrayUnaccessData(value.parray);
}

// Sets one context value as a string; FALSE when the context refuses it.
bool SetContextText(IWbemContext* context, LPCWSTR name, const CString& text)
{
    CComVariant value(text.View());
    return value.bstrVal != nullptr && SUCCEEDED(context->SetValue(name, 0, &value));
}

}  // namespace

IWbemServices* CGraphletExtension::GetRequestServices() { return t_requestServices; }

void CGraphletExtension::SetRequestServices(IWbemServices* pServices) { t_requestServices = pServices; }

BOOL CGraphletExtension::ConnectWmi()
{
    CComPtr<IWbemLocator> locator;
    if (CoCreateInstance(CLSID_WbemLocator, nullptr, CLSCTX_INPROC_SERVER, IID_IWbemLocator,
                         reinterpret_cast<void**>(&locator)) != S_OK)
        return FALSE;

    // Connect into a local first: the member is exchanged in one step under the lock, so a
    // request still reading through the connection it made never sees it released.
    CComPtr<IWbemServices> services;
    const CComBSTR path(kNamespace);
    if (locator->ConnectServer(path, nullptr, nullptr, nullptr, 0, nullptr, nullptr, &services) != S_OK || !services)
        return FALSE;
    locator.Release();

    IWbemServices* replaced = nullptr;
    {
        std::lock_guard lock(m_servicesLock);
        replaced = m_pServices;
        m_pServices = services;
        m_pServices->AddRef();
    }
    if (replaced != nullptr)
        replaced->Release();

    if (FAILED(SetReaderBlanket(services)))
        return FALSE;
    SetRequestServices(services);
    return TRUE;
}

CString CGraphletExtension::QueryWmi(CString strTaskName, BOOL bVariables, int nTop)
{
    if (strTaskName.IsEmpty())
        return CString();

    CString selection;
    if (!bVariables)
        selection.Format("SELECT TOP %d * FROM [%s] ORDER BY PollStartTime DESC", nTop, strTaskName.GetString());
    const CComBSTR statement(bVariables ? u"Select * from TaskObject" : u"Select * from TaskDataRecord");

    CComPtr<IWbemContext> context;
    if (FAILED(CoCreateInstance(CLSID_WbemContext, nullptr, CLSCTX_INPROC_SERVER, IID_IWbemContext,
                                reinterpret_cast<void**>(&context))))
        return CString();
    if (!SetContextText(context, u"TaskName", strTaskName) ||
        (!bVariables && !SetContextText(context, u"QueryString", selection)))
        return CString();

    // The request's own reference keeps the connection alive for this query even when
    // another request replaces the server's connection meanwhile.
    const CComPtr<IWbemServices> services(GetRequestServices());
    if (!services)
        return CString();
    CComPtr<IEnumWbemClassObject> items;
    if (FAILED(services->ExecQuery(CComBSTR(u"WQL"), statement, WBEM_FLAG_FORWARD_ONLY | WBEM_FLAG_RETURN_IMMEDIATELY,
                                   context, &items)) ||
        !items)
        return CString();

    CComPtr<IUnknown> unknown;
    if (FAILED(items.QueryInterface(&unknown)) || FAILED(SetReaderBlanket(unknown)) || FAILED(SetReaderBlanket(items)))
        return CString();
    unknown.Release();

    const std::string name = strTaskName.Str();
    std::string text;
    ULONG returned = 0;
    do {
        IWbemClassObject* batch[kObjectsPerNext] = {};
        returned = 0;
        const HRESULT hr = items->Next(kNextTimeoutMs, kObjectsPerNext, batch, &returned);
        // A provider may claim more than there is room for; nothing past the batch is read.
        returned = std::min(returned, kObjectsPerNext);
        for (ULONG i = 0; i < returned; ++i) {
            CComPtr<IWbemClassObject> object;
            object.Attach(batch[i]);
            if (FAILED(hr) || !object)
                continue;
            if (bVariables) {
                if (PropertyText(object, u"TaskName") == name)
                    AppendVariables(object, text);
            } else {
                AppendPropertyText(object, u"PollStartTime", text);
                text += ',';
                AppendPropertyText(object, u"MibValues", text);
                text += '\n';
            }
        }
        // A failing call ends the reading; what was read before it stands.
        if (FAILED(hr))
            break;
    } while (returned > 0);
    return CString(std::move(text));
}
