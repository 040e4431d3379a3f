/*
 * Covers the objects that pass between a WMI provider and its client: class objects with named
 * properties, an enumerator that hands objects out in batches, and a context of named values.
 * MakeTask supplies the sample object for the property and enumerator tests. Objects are created
 * as raw pointers and attached to a CComPtr, then read back through their COM interfaces as a
 * client would. Names are matched without regard to case.
 */
#include "wmi/WbemObject.h"
#include "wmi/ComPtr.h"
#include "wmi/WbemContext.h"
#include "wmi/WbemObjectEnum.h"

#include <gtest/gtest.h>

namespace {

// Attach takes over the reference that Create returns without adding another. The raw pointer is
// kept for the setters, which are called on the class and not through the interface, and it stays
// valid because `holder` keeps the object alive.
CComPtr<IWbemClassObject> MakeTask(const std::string& name)
{
    CComPtr<IWbemClassObject> holder;
    CWbemObject* object = CWbemObject::Create();
    holder.Attach(object);
    EXPECT_TRUE(object->SetString(u"TaskName", name));
    EXPECT_TRUE(object->SetStringArray(u"MibVariables", {"a", "b"}));
    EXPECT_TRUE(object->SetProperty(u"Interval", CComVariant(LONG{300})));
    return holder;
}

TEST(WbemObject, GetCopiesPropertiesByNameWithoutCase)
{
    CComPtr<IWbemClassObject> task = MakeTask("uplink");
    struct Case {
        const char* name;
        const char16_t* property;
        long flags;
        HRESULT expected;
        VARTYPE vt;
        CIMTYPE type;
    };
    // Each property has two types to report: the variant's, and the CIM type it is declared with.
    // An array sets a flag in both, so MibVariables gives VT_ARRAY with VT_BSTR and CIM_FLAG_ARRAY
    // with CIM_STRING.
    const Case cases[] = {
        {"string", u"TaskName", 0, WBEM_S_NO_ERROR, VT_BSTR, CIM_STRING},
        {"other case", u"taskname", 0, WBEM_S_NO_ERROR, VT_BSTR, CIM_STRING},
        {"string array", u"MibVariables", 0, WBEM_S_NO_ERROR, VT_ARRAY | VT_BSTR, CIM_STRING | CIM_FLAG_ARRAY},
        {"number", u"Interval", 0, WBEM_S_NO_ERROR, VT_I4, CIM_SINT32},
        // The object has no such property.
        {"missing", u"MibValues", 0, WBEM_E_NOT_FOUND, VT_EMPTY, -1},
        // Only flags 0 are defined.
        {"flags", u"TaskName", 1, WBEM_E_INVALID_PARAMETER, VT_EMPTY, -1},
        {"null name", nullptr, 0, WBEM_E_INVALID_PARAMETER, VT_EMPTY, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CComVariant value;
        // Preset to -1, as the failing cases expect, so a Get that fails must leave both outputs
        // untouched.
        CIMTYPE type = -1;
        EXPECT_EQ(task->Get(c.property, c.flags, &value, &type, nullptr), c.expected);
        EXPECT_EQ(value.vt, c.vt);
        EXPECT_EQ(type, c.type);
    }
    CComVariant name;
    // The type and the last output are optional; null is passed for both.
    ASSERT_EQ(task->Get(u"TaskName", 0, &name, nullptr, nullptr), WBEM_S_NO_ERROR);
    EXPECT_EQ(netglass::BstrToUtf8(name.bstrVal), "uplink");
    CComVariant names;
    ASSERT_EQ(task->Get(u"MibVariables", 0, &names, nullptr, nullptr), WBEM_S_NO_ERROR);
    EXPECT_EQ(names.parray->rgsabound[0].cElements, 2u);
}

TEST(WbemObject, KeepsManyPropertiesWithLongNames)
{
    CComPtr<IWbemClassObject> holder;
    CWbemObject* object = CWbemObject::Create();
    holder.Attach(object);
    // More properties, and longer names, than an object makes room for at its first.
    std::vector<std::u16string> names;
    // Names run from "PropertyA" with 9 characters to one of 65: "Property", 56 times 'x' and "I".
    // Each differs from the others in length and last letter.
    for (int i = 0; i < 9; ++i)
        names.push_back(u"Property" + std::u16string(static_cast<std::size_t>(i) * 7, u'x') + char16_t(u'A' + i));
    for (std::size_t i = 0; i < names.size(); ++i)
        ASSERT_TRUE(object->SetString(names[i], "value " + std::to_string(i)));
    // A name set again, in other case, replaces the value and keeps its place.
    std::u16string again = names[2];
    again[0] = u'p';
    ASSERT_TRUE(object->SetString(again, "replaced"));
    // Reading all nine back shows that growth lost nothing and that the replacement touched index
    // 2 alone.
    for (std::size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(i);
        CComVariant value;
        ASSERT_EQ(holder->Get(names[i].c_str(), 0, &value, nullptr, nullptr), WBEM_S_NO_ERROR);
        EXPECT_EQ(netglass::BstrToUtf8(value.bstrVal), i == 2 ? std::string("replaced") : "value " + std::to_string(i));
    }
    CComVariant missing;
    // Every name stored above starts with "Property", so a lookup that compared just the beginning
    // would wrongly find one.
    EXPECT_EQ(holder->Get(u"Property", 0, &missing, nullptr, nullptr), WBEM_E_NOT_FOUND);
}

TEST(WbemObjectEnum, HandsOutBatchesUntilTheEnd)
{
    std::vector<CComPtr<IWbemClassObject>> objects;
    for (const char* name : {"a", "b", "c", "d", "e"})
        objects.push_back(MakeTask(name));
    CComPtr<IEnumWbemClassObject> items;
    items.Attach(CWbemObjectEnum::Create(std::move(objects)));

    struct Case {
        const char* name;
        ULONG ask;
        HRESULT expected;
        std::vector<std::string> names;
    };
    // The cases share one enumerator over five objects, so their order matters: 2 are taken, then
    // 0, then the remaining 3, then none. Fewer objects than asked for gives WBEM_S_FALSE, while
    // asking for none counts as fulfilled and does not move the position.
    const Case cases[] = {
        {"full batch", 2, WBEM_S_NO_ERROR, {"a", "b"}},
        {"empty request", 0, WBEM_S_NO_ERROR, {}},
        {"short batch", 4, WBEM_S_FALSE, {"c", "d", "e"}},
        {"after the end", 4, WBEM_S_FALSE, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IWbemClassObject* batch[4] = {};
        // Starts at a value no case expects, so Next has to write the count even when it returns
        // nothing.
        ULONG returned = 99;
        EXPECT_EQ(items->Next(WBEM_INFINITE, c.ask, batch, &returned), c.expected);
        // This must stop the test on a mismatch, because the loop below uses the count to index
        // both `batch` and the expected names.
        ASSERT_EQ(returned, c.names.size());
        for (ULONG i = 0; i < returned; ++i) {
            CComVariant name;
            EXPECT_EQ(batch[i]->Get(u"TaskName", 0, &name, nullptr, nullptr), WBEM_S_NO_ERROR);
            EXPECT_EQ(netglass::BstrToUtf8(name.bstrVal), c.names[i]);
            // Next hands out a reference with each object, and the raw pointers in `batch` do not
            // release it by themselves.
            batch[i]->Release();
        }
    }
    ULONG returned = 0;
    // The enumerator is at its end here, yet the answer is not WBEM_S_FALSE: the missing array is
    // refused before the position counts.
    EXPECT_EQ(items->Next(0, 1, nullptr, &returned), WBEM_E_INVALID_PARAMETER);
}

TEST(WbemContext, KeepsNamedValues)
{
    CComPtr<IWbemContext> context;
    context.Attach(CWbemContext::Create());
    CComVariant first(std::string_view("uplink"));
    CComVariant second(std::string_view("core"));
    EXPECT_EQ(context->SetValue(u"TaskName", 0, &first), WBEM_S_NO_ERROR);
    // The same name in another case replaces the value.
    EXPECT_EQ(context->SetValue(u"TASKNAME", 0, &second), WBEM_S_NO_ERROR);
    CComVariant out;
    EXPECT_EQ(context->GetValue(u"taskname", 0, &out), WBEM_S_NO_ERROR);
    EXPECT_EQ(netglass::BstrToUtf8(out.bstrVal), "core");
    CComVariant none;
    // A name that was not set is an error, not an empty value.
    EXPECT_EQ(context->GetValue(u"QueryString", 0, &none), WBEM_E_NOT_FOUND);
    // Null is refused both as a value and as a name, so SetValue with null is no way to remove an
    // entry.
    EXPECT_EQ(context->SetValue(u"QueryString", 0, nullptr), WBEM_E_INVALID_PARAMETER);
    EXPECT_EQ(context->SetValue(nullptr, 0, &first), WBEM_E_INVALID_PARAMETER);
}

}  // namespace
