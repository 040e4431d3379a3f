#pragma once
// CWbemContext: the context object, a set of named values that travels with a call.
#include "wmi/UnknownImpl.h"
#include "wmi/Wbem.h"

#include <mutex>
#include <string>
#include <utility>
#include <vector>

class CWbemContext : public CUnknownImpl<IWbemContext> {
public:
    [[nodiscard]] static CWbemContext* Create();

    HRESULT SetValue(LPCWSTR name, long flags, VARIANT* value) override;
    HRESULT GetValue(LPCWSTR name, long flags, VARIANT* value) override;

private:
    CWbemContext() = default;
    ~CWbemContext() override;

    std::mutex m_mutex;
    std::vector<std::pair<std::u16string, VARIANT>> m_values;
};
