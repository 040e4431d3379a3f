#pragma once
// The management interfaces: a locator connects to a namespace and yields its services; a
// query on the services yields an enumerator of class objects, whose properties are read by
// name. A context object carries named values that a provider reads beside the query.
#include "wmi/Bstr.h"
#include "wmi/Com.h"
#include "wmi/Unknown.h"
#include "wmi/Variant.h"

using CIMTYPE = long;

constexpr CIMTYPE CIM_EMPTY = 0;
constexpr CIMTYPE CIM_SINT16 = 2;
constexpr CIMTYPE CIM_SINT32 = 3;
constexpr CIMTYPE CIM_REAL64 = 5;
constexpr CIMTYPE CIM_STRING = 8;
constexpr CIMTYPE CIM_BOOLEAN = 11;
constexpr CIMTYPE CIM_UINT8 = 17;
constexpr CIMTYPE CIM_FLAG_ARRAY = 0x2000;

constexpr long WBEM_FLAG_RETURN_IMMEDIATELY = 0x10;
constexpr long WBEM_FLAG_FORWARD_ONLY = 0x20;
constexpr long WBEM_INFINITE = -1;

struct IWbemClassObject;
struct IEnumWbemClassObject;
struct IWbemContext;
struct IWbemServices;

struct IWbemClassObject : IUnknown {
    static constexpr IID kIid = {0xDC12A681, 0x737F, 0x11CF, {0x88, 0x4D, 0x00, 0xAA, 0x00, 0x4B, 0x2E, 0x24}};

    // Copies the property `name` (matched without case) into *value, which the caller clears
    // afterwards; *value should hold nothing that needs freeing. WBEM_E_NOT_FOUND for an
    // unknown name (*value then empty), WBEM_E_INVALID_PARAMETER for a null name or flags
    // other than 0. type and flavor may be null.
    virtual HRESULT Get(LPCWSTR name, long flags, VARIANT* value, CIMTYPE* type, long* flavor) = 0;

protected:
    ~IWbemClassObject() = default;
};

struct IEnumWbemClassObject : IUnknown {
    static constexpr IID kIid = {0x027947E1, 0xD731, 0x11CE, {0xA3, 0x57, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01}};

    // Hands out up to `count` further objects into objects[0..], each with one reference for
    // the caller, and their number in *returned: WBEM_S_NO_ERROR when all `count` came,
    // WBEM_S_FALSE when fewer did (0 at the end), WBEM_S_TIMEDOUT when fewer were ready within
    // `timeout` ms (WBEM_INFINITE waits), a failure code when the enumeration broke off.
    virtual HRESULT Next(long timeout, ULONG count, IWbemClassObject** objects, ULONG* returned) = 0;

protected:
    ~IEnumWbemClassObject() = default;
};

struct IWbemContext : IUnknown {
    static constexpr IID kIid = {0x44ACA674, 0xE8FC, 0x11D0, {0xA0, 0x7C, 0x00, 0xC0, 0x4F, 0xB6, 0x88, 0x20}};

    // Stores a copy of *value under `name` (matched without case), replacing an earlier one;
    // WBEM_E_INVALID_PARAMETER for a null name or value or flags other than 0.
    virtual HRESULT SetValue(LPCWSTR name, long flags, VARIANT* value) = 0;
    // Copies the value stored under `name` into *value; WBEM_E_NOT_FOUND when there is none.
    virtual HRESULT GetValue(LPCWSTR name, long flags, VARIANT* value) = 0;

protected:
    ~IWbemContext() = default;
};

struct IWbemServices : IUnknown {
    static constexpr IID kIid = {0x9556DC99, 0x828C, 0x11CF, {0xA3, 0x7E, 0x00, 0xAA, 0x00, 0x32, 0x40, 0xC7}};

    // Runs a query in `language` ("WQL") and hands back an enumerator of its objects; the
    // context carries the provider's extra values. The failure code says why a query was
    // refused (WBEM_E_INVALID_QUERY_TYPE, WBEM_E_INVALID_QUERY, WBEM_E_INVALID_CLASS, ...).
    virtual HRESULT ExecQuery(const BSTR language, const BSTR query, long flags, IWbemContext* context,
                              IEnumWbemClassObject** result) = 0;

protected:
    ~IWbemServices() = default;
};

struct IWbemLocator : IUnknown {
    static constexpr IID kIid = {0xDC12A687, 0x737F, 0x11CF, {0x88, 0x4D, 0x00, 0xAA, 0x00, 0x4B, 0x2E, 0x24}};

    // Connects to the namespace `path` on this machine ("\\.\root\..." or "root\...", matched
    // without case) through the provider registered for it. WBEM_E_INVALID_NAMESPACE when no
    // provider serves it; WBEM_E_INVALID_PARAMETER for a null path or result; otherwise the
    // provider's own result.
    virtual HRESULT ConnectServer(const BSTR path, const BSTR user, const BSTR password, const BSTR locale,
                                  long securityFlags, const BSTR authority, IWbemContext* context,
                                  IWbemServices** services) = 0;

protected:
    ~IWbemLocator() = default;
};

inline constexpr IID IID_IWbemClassObject = IWbemClassObject::kIid;
inline constexpr IID IID_IEnumWbemClassObject = IEnumWbemClassObject::kIid;
inline constexpr IID IID_IWbemContext = IWbemContext::kIid;
inline constexpr IID IID_IWbemServices = IWbemServices::kIid;
inline constexpr IID IID_IWbemLocator = IWbemLocator::kIid;

inline constexpr CLSID CLSID_WbemLocator = {
    0x4590F811, 0x1D3A, 0x11D0, {0x89, 0x1F, 0x00, 0xAA, 0x00, 0x4B, 0x2E, 0x24}};
inline constexpr CLSID CLSID_WbemContext = {
    0x674B6698, 0xEE92, 0x11D0, {0xAD, 0x71, 0x00, 0xC0, 0x4F, 0xD8, 0xFD, 0xFF}};
