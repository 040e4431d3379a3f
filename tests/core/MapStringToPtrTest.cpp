/*
 * Takes one CMapStringToPtr through setting, replacing, looking up, removing, walking and
 * emptying, with the addresses of local ints as values, so results are compared by identity.
 */
#include "core/MapStringToPtr.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

TEST(MapStringToPtr, SetLookupRemoveAndWalk)
{
    int a = 1, b = 2, c = 3;
    CMapStringToPtr m;
    m.InitHashTable(17);
    m.SetAt("solid:1", &a);
    m["dash:2"] = &b;
    m.SetAt("solid:1", &c);  // replaces
    m.SetAt("Solid:1", &a);  // keys keep their case
    // Four sets, one of which replaced an entry: solid:1, dash:2 and Solid:1 remain.
    EXPECT_EQ(m.GetCount(), 3);

    struct Case {
        const char* name;
        const char* key;
        BOOL found;
        void* value;
    };
    const Case cases[] = {
        {"replaced value", "solid:1", TRUE, &c},
        {"set through []", "dash:2", TRUE, &b},
        {"case matters", "Solid:1", TRUE, &a},
        {"missing", "dot:3", FALSE, nullptr},
        {"null key is empty text", nullptr, FALSE, nullptr},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        // Null beforehand, so a failed lookup passes only if v is still null afterwards.
        void* v = nullptr;
        EXPECT_EQ(m.Lookup(k.key, v), k.found);
        EXPECT_EQ(v, k.value);
    }

    EXPECT_TRUE(m.RemoveKey("dash:2"));
    EXPECT_FALSE(m.RemoveKey("dash:2"));
    // The walk's order is not part of the check: the pairs are gathered in a sorted map and
    // compared as a whole.
    std::map<std::string, void*> seen;
    for (POSITION p = m.GetStartPosition(); p != nullptr;) {
        CString key;
        void* value = nullptr;
        m.GetNextAssoc(p, key, value);
        seen[key.GetString()] = value;
    }
    EXPECT_EQ(seen, (std::map<std::string, void*>{{"solid:1", &c}, {"Solid:1", &a}}));
    m.RemoveAll();
    EXPECT_TRUE(m.IsEmpty());
    EXPECT_EQ(m.GetStartPosition(), nullptr);
}

}  // namespace
