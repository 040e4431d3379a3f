#pragma once
// CWbemObject: a class object that holds named property values. A provider fills it before
// it hands it out and changes it no more afterwards, so readers on any thread may share it.
#include "wmi/UnknownImpl.h"
#include "wmi/Wbem.h"

#include <string>
#include <string_view>
#include <vector>

class CWbemObject : public CUnknownImpl<IWbemClassObject> {
public:
    // A new, empty object holding one reference.
    [[nodiscard]] static CWbemObject* Create();

    // Stores a copy of `value` under `name`, replacing an earlier value of that name; FALSE
    // when the value cannot be copied.
    [[nodiscard]] BOOL SetProperty(std::u16string_view name, const VARIANT& value);
    // A VT_BSTR value from multibyte (UTF-8) text.
    [[nodiscard]] BOOL SetString(std::u16string_view name, std::string_view text);
    // A VT_ARRAY | VT_BSTR value, one element a text, in order.
    [[nodiscard]] BOOL SetStringArray(std::u16string_view name, const std::vector<std::string>& texts);

    HRESULT Get(LPCWSTR name, long flags, VARIANT* value, CIMTYPE* type, long* flavor) override;

private:
    CWbemObject() = default;
    ~CWbemObject() override;

    // Holds value under name, replacing an earlier value of that name; the object now owns
    // what value points to.
    void Keep(std::u16string_view name, const VARIANT& value);

    // The name of a property is a piece of m_names, which holds them all: an object of a few
    // properties keeps its names in one block instead of one each.
    struct Property {
        std::size_t nameStart;
        std::size_t nameLength;
        VARIANT value;
    };
    std::u16string_view NameOf(const Property& property) const
    {
        return std::u16string_view(m_names).substr(property.nameStart, property.nameLength);
    }

    std::u16string m_names;
    std::vector<Property> m_properties;
};

namespace netglass {
// Compares two UTF-16 names without regard to the case of ASCII letters, as the management
// interfaces match property, context and class names.
bool SameName(std::u16string_view a, std::u16string_view b);
}  // namespace netglass
