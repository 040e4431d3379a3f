/*
 * Declares a locator without state of its own; its constructor and destructor are private, so it
 * starts in Create and ends in Release.
 */
#pragma once
// CWbemLocator: the locator object that CoCreateInstance makes for CLSID_WbemLocator.
#include "wmi/UnknownImpl.h"
#include "wmi/Wbem.h"

class CWbemLocator : public CUnknownImpl<IWbemLocator> {
public:
    // Null when memory runs out.
    [[nodiscard]] static CWbemLocator* Create();

    HRESULT ConnectServer(const BSTR path, const BSTR user, const BSTR password, const BSTR locale, long securityFlags,
                          const BSTR authority, IWbemContext* context, IWbemServices** services) override;

private:
    CWbemLocator() = default;
    ~CWbemLocator() override = default;
};
