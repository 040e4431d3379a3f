/*
 * Stores the properties of a class object as names with owned values and copies them out on
 * request. The setters prepare a complete value and pass it, directly or through SetProperty, to
 * Keep, which replaces the value of a matching name or appends a new property. Get searches the
 * same list and derives the reported type from the stored tag. No lock is taken anywhere, so
 * filling must be over before other threads read.
 */
#include "wmi/WbemObject.h"

#include <new>

namespace netglass {

// Only A to Z are folded; other letters must match exactly, whatever the locale.
bool SameName(std::u16string_view a, std::u16string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char16_t x = a[i];
        char16_t y = b[i];
        if (x >= u'A' && x <= u'Z')
            x = static_cast<char16_t>(x - u'A' + u'a');
        if (y >= u'A' && y <= u'Z')
            y = static_cast<char16_t>(y - u'A' + u'a');
        if (x != y)
            return false;
    }
    return true;
}

}  // namespace netglass

namespace {

// The element tag is mapped without its array bit, which is put back as the CIM flag: VT_ARRAY |
// VT_BSTR gives 0x2008. A tag with no case here, such as VT_NULL, maps to CIM_EMPTY.
CIMTYPE CimTypeOf(VARTYPE vt)
{
    CIMTYPE base = CIM_EMPTY;
    switch (vt & ~VT_ARRAY) {
    case VT_I2: base = CIM_SINT16; break;
    case VT_I4: base = CIM_SINT32; break;
    case VT_R8: base = CIM_REAL64; break;
    case VT_BSTR: base = CIM_STRING; break;
    case VT_BOOL: base = CIM_BOOLEAN; break;
    case VT_UI1: base = CIM_UINT8; break;
    default: break;
    }
    return (vt & VT_ARRAY) ? (base | CIM_FLAG_ARRAY) : base;
}

}  // namespace

CWbemObject* CWbemObject::Create() { return new (std::nothrow) CWbemObject(); }

CWbemObject::~CWbemObject()
{
    for (Property& property : m_properties)
        VariantClear(&property.value);
}

BOOL CWbemObject::SetProperty(std::u16string_view name, const VARIANT& value)
{
    VARIANT copy;
    VariantInit(&copy);
    if (FAILED(VariantCopy(&copy, &value)))
        return FALSE;
    // Keep takes ownership, so copy must not be cleared here.
    Keep(name, copy);
    return TRUE;
}

void CWbemObject::Keep(std::u16string_view name, const VARIANT& value)
{
    for (Property& property : m_properties) {
        if (netglass::SameName(NameOf(property), name)) {
            VariantClear(&property.value);
            property.value = value;
            return;
        }
    }
    // Room for the names and values of the usual few properties at the first one.
    constexpr std::size_t kUsualProperties = 4;
    constexpr std::size_t kUsualNames = 64;
    if (m_properties.empty()) {
        m_properties.reserve(kUsualProperties);
        m_names.reserve(kUsualNames);
    }
    // The start is the length of m_names before the append, so the two steps must stay in this
    // order: "Name" then "Size" give 0,4 and 4,4. Offsets stay right when m_names grows and moves,
    // where pointers would not.
    m_properties.push_back({m_names.size(), name.size(), value});
    m_names.append(name);
}

BOOL CWbemObject::SetString(std::u16string_view name, std::string_view text)
{
    // The string made from the text becomes the property's own, without a copy of it.
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_BSTR;
    value.bstrVal = CComBSTR(text).Detach();
    // A null BSTR also stands for an empty string, so it counts as a failure only when there was
    // text to convert.
    if (value.bstrVal == nullptr && !text.empty())
        return FALSE;
    Keep(name, value);
    return TRUE;
}

BOOL CWbemObject::SetStringArray(std::u16string_view name, const std::vector<std::string>& texts)
{
    CComVariant value;
    value.parray = SafeArrayCreateVector(VT_BSTR, 0, static_cast<ULONG>(texts.size()));
    if (value.parray == nullptr)
        return FALSE;
    // Set only once the array exists: from here the destructor frees the array on every return,
    // while after a failed creation it finds an empty value.
    value.vt = VT_ARRAY | VT_BSTR;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const CComBSTR element(texts[i]);
        const LONG index = static_cast<LONG>(i);
        if (FAILED(SafeArrayPutElement(value.parray, &index, element.m_str)))
            return FALSE;
    }
    // SetProperty stores a copy of the array; the local one is freed on return.
    return SetProperty(name, value);
}

HRESULT CWbemObject::Get(LPCWSTR name, long flags, VARIANT* value, CIMTYPE* type, long* flavor)
{
    // Done before any check, so the caller can clear *value after a failure too.
    if (value != nullptr)
        VariantInit(value);
    if (name == nullptr || flags != 0)
        return WBEM_E_INVALID_PARAMETER;
    for (const Property& property : m_properties) {
        const VARIANT& held = property.value;
        if (!netglass::SameName(NameOf(property), name))
            continue;
        // A null value lets a caller ask for the type alone. When the copy fails, type and flavor
        // are not written.
        if (value != nullptr) {
            const HRESULT hr = VariantCopy(value, &held);
            if (FAILED(hr))
                return hr;
        }
        if (type != nullptr)
            *type = CimTypeOf(held.vt);
        if (flavor != nullptr)
            *flavor = 0;
        return WBEM_S_NO_ERROR;
    }
    return WBEM_E_NOT_FOUND;
}
