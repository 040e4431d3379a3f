/*
 * Exercises the SAFEARRAY and VARIANT functions for ownership and bounds: who holds a copy, who
 * frees it, and which calls are refused. MakeStrings builds the string arrays that the array test
 * inspects directly and the variant test hands to a CComVariant. Arrays and strings held by plain
 * pointers are freed by hand, while those inside a CComVariant go with it.
 */
#include "wmi/Variant.h"
#include "wmi/SafeArray.h"

#include <gtest/gtest.h>

namespace {

// The caller owns the returned array and must destroy it or hand it to a variant. Putting an
// element stores a copy of the string, so `s` can free its own at the end of each pass.
SAFEARRAY* MakeStrings(const std::vector<std::string>& texts)
{
    SAFEARRAY* sa = SafeArrayCreateVector(VT_BSTR, 0, static_cast<ULONG>(texts.size()));
    for (std::size_t i = 0; i < texts.size(); ++i) {
        CComBSTR s(texts[i]);
        const LONG index = static_cast<LONG>(i);
        EXPECT_EQ(SafeArrayPutElement(sa, &index, s.m_str), S_OK);
    }
    return sa;
}

TEST(SafeArray, StringVectorOwnsCopiesOfItsElements)
{
    SAFEARRAY* sa = MakeStrings({"a", "bc", ""});
    ASSERT_NE(sa, nullptr);
    EXPECT_EQ(sa->cDims, 1);
    EXPECT_EQ(sa->rgsabound[0].cElements, 3u);
    VARTYPE vt = 0;
    EXPECT_EQ(SafeArrayGetVartype(sa, &vt), S_OK);
    EXPECT_EQ(vt, VT_BSTR);

    void* data = nullptr;
    ASSERT_EQ(SafeArrayAccessData(sa, &data), S_OK);
    // This pointer leads into the array's own storage and is for use while the array is locked.
    // The strings behind it still belong to the array and are not freed here.
    auto* items = static_cast<BSTR*>(data);
    EXPECT_EQ(netglass::BstrToUtf8(items[1]), "bc");
    // A locked array refuses to go away.
    EXPECT_EQ(SafeArrayDestroy(sa), DISP_E_ARRAYISLOCKED);
    EXPECT_EQ(SafeArrayUnaccessData(sa), S_OK);
    // The one lock has already been released, so a second release has nothing to undo and is an
    // error.
    EXPECT_EQ(SafeArrayUnaccessData(sa), E_UNEXPECTED);

    BSTR out = nullptr;
    const LONG last = 2;
    // The element comes back as a copy that the caller frees, separate from the one the array
    // frees when destroyed.
    EXPECT_EQ(SafeArrayGetElement(sa, &last, &out), S_OK);
    EXPECT_EQ(SysStringLen(out), 0u);
    SysFreeString(out);
    EXPECT_EQ(SafeArrayDestroy(sa), S_OK);
}

TEST(SafeArray, RefusesIndexesOutsideItsBounds)
{
    struct Case {
        const char* name;
        LONG lowerBound;
        LONG index;
        HRESULT expected;
    };
    // Three elements from lower bound 1 give the valid indexes 1 to 3, so 0 and 4 are the nearest
    // misses. The far negative index is written as a subtraction because 2147483648 does not fit
    // an int before the minus sign applies.
    const Case cases[] = {
        {"first", 1, 1, S_OK},
        {"last", 1, 3, S_OK},
        // One below the lower bound.
        {"below", 1, 0, DISP_E_BADINDEX},
        // One past the last element.
        {"past", 1, 4, DISP_E_BADINDEX},
        {"far negative", 0, -2147483647 - 1, DISP_E_BADINDEX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SAFEARRAY* sa = SafeArrayCreateVector(VT_I4, c.lowerBound, 3);
        ASSERT_NE(sa, nullptr);
        const LONG value = 42;
        EXPECT_EQ(SafeArrayPutElement(sa, &c.index, &value), c.expected);
        LONG out = 0;
        EXPECT_EQ(SafeArrayGetElement(sa, &c.index, &out), c.expected);
        if (c.expected == S_OK) {
            EXPECT_EQ(out, 42);
        }
        SafeArrayDestroy(sa);
    }
    EXPECT_EQ(SafeArrayCreateVector(VT_UNKNOWN, 0, 1), nullptr);
}

TEST(Variant, CopyIsDeepAndClearFreesWhatItHolds)
{
    CComVariant text(std::string_view("20240101120000.000000+540"));
    CComVariant copy(text);
    ASSERT_EQ(copy.vt, VT_BSTR);
    // Different pointers show that each variant has its own string. A shared one would be freed
    // twice when both go out of scope.
    EXPECT_NE(copy.bstrVal, text.bstrVal);
    EXPECT_EQ(netglass::BstrToUtf8(copy.bstrVal), "20240101120000.000000+540");

    CComVariant array;
    array.vt = VT_ARRAY | VT_BSTR;
    // The variant takes over the array, so there is no SafeArrayDestroy for it here.
    array.parray = MakeStrings({"x", "y"});
    CComVariant arrayCopy(array);
    ASSERT_EQ(arrayCopy.vt, VT_ARRAY | VT_BSTR);
    EXPECT_NE(arrayCopy.parray, array.parray);
    BSTR element = nullptr;
    const LONG index = 1;
    EXPECT_EQ(SafeArrayGetElement(arrayCopy.parray, &index, &element), S_OK);
    EXPECT_EQ(netglass::BstrToUtf8(element), "y");
    SysFreeString(element);

    EXPECT_EQ(array.Clear(), S_OK);
    EXPECT_EQ(array.vt, VT_EMPTY);

    // A tag this layer does not know is refused and left alone.
    VARIANT odd;
    // A plain VARIANT has no destructor, so the unknown tag is not cleared a second time at the
    // end of the test.
    VariantInit(&odd);
    odd.vt = 0x4FFF;
    EXPECT_EQ(VariantClear(&odd), DISP_E_BADVARTYPE);
    EXPECT_EQ(odd.vt, 0x4FFF);
}

}  // namespace
