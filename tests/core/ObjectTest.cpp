/*
 * Checks the run-time class records behind the fixture classes and some library classes: their
 * names, schema and base links, the kind tests along those links, and creation from a record or a
 * class name. Records are compared by address, so a class must have one record however it is
 * reached.
 */
#include "ArchiveFixtures.h"
#include "core/Exception.h"
#include "core/StringList.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(Object, RunTimeClassRecords)
{
    const CRuntimeClass* c = RUNTIME_CLASS(Circle);
    EXPECT_STREQ(c->m_lpszClassName, "Circle");
    EXPECT_EQ(c->m_wSchema, VERSIONABLE_SCHEMA | 1);
    // Circle leads to Shape and Shape to CObject, the chain by which a Circle also counts as its
    // base classes.
    EXPECT_EQ(c->m_pBaseClass, RUNTIME_CLASS(Shape));
    EXPECT_EQ(RUNTIME_CLASS(Shape)->m_pBaseClass, RUNTIME_CLASS(CObject));

    Circle circle;
    Shape shape;
    struct Case {
        const char* name;
        // Held as CObject, so the kind has to come from the object itself and not from the static
        // type.
        const CObject* object;
        const CRuntimeClass* cls;
        BOOL kind;
    };
    const Case cases[] = {
        {"own class", &circle, RUNTIME_CLASS(Circle), TRUE},
        {"base class", &circle, RUNTIME_CLASS(Shape), TRUE},
        {"root", &circle, RUNTIME_CLASS(CObject), TRUE},
        {"unrelated", &circle, RUNTIME_CLASS(Other), FALSE},
        {"derived is not base", &shape, RUNTIME_CLASS(Circle), FALSE},
        {"null class", &circle, nullptr, FALSE},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(k.object->IsKindOf(k.cls), k.kind);
    }
    EXPECT_EQ(circle.GetRuntimeClass(), RUNTIME_CLASS(Circle));
    EXPECT_TRUE(circle.IsSerializable());
}

TEST(Object, CreationByNameAndByFactory)
{
    struct Case {
        const char* name;
        const char* className;
        const CRuntimeClass* made;
    };
    const Case cases[] = {
        {"serial class", "Circle", RUNTIME_CLASS(Circle)},
        {"list class", "CObList", RUNTIME_CLASS(CObList)},
        {"dynamic only, no creation", "CException", nullptr},
        {"unknown", "Nope", nullptr},
        {"empty", "", nullptr},
        {"null", nullptr, nullptr},
        {"names are exact", "circle", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The caller owns what CreateObject returns; the unique_ptr deletes it and accepts null.
        std::unique_ptr<CObject> o(CRuntimeClass::CreateObject(c.className));
        EXPECT_EQ(o != nullptr ? o->GetRuntimeClass() : nullptr, c.made);
    }
    EXPECT_EQ(CRuntimeClass::FromName("CStringList"), RUNTIME_CLASS(CStringList));
    std::unique_ptr<CObject> made(RUNTIME_CLASS(Shape)->CreateObject());
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(Shape)));
    // CException has a record but cannot be created from it, so the result is null, as for its
    // name in the table.
    EXPECT_EQ(RUNTIME_CLASS(CException)->CreateObject(), nullptr);
}

}  // namespace
