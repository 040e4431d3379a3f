/*
 * Runs the CRegistry wrapper against a registry store in a temporary folder. A test fills the
 * store with the fixture helpers and reads it back through the wrapper, or writes through the
 * wrapper and looks at the store with the helpers, so the two sides check each other. The
 * TempStore comes first in each test, because its constructor sets the environment variable that
 * names the store. Wrapper objects are declared after it and so are destroyed before it.
 */
#include "setup/reg/CRegistry.h"

#include "setup/RegistryFixture.h"
#include "setup/reg/regkey.h"
#include "setup/reg/regval.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

using namespace netglass::test;

// A successful call must leave a key and a failed one a null key. The rows share one store, so a
// key made by one row is still there for the next.
TEST(CRegistry, OpensCreatesAndCloses)
{
    TempStore store;
    PutText("SOFTWARE\\Present", "v", "x");
    struct Case {
        const char* name;
        const char* path;
        bool create;
        bool expected;
    };
    const Case cases[] = {
        {"open existing", "SOFTWARE\\Present", false, true},
        {"open with empty path opens the root", "", false, true},
        {"open missing", "SOFTWARE\\Missing", false, false},
        {"create makes intermediate keys", "SOFTWARE\\New\\Deeper", true, true},
        {"create opens an existing key", "SOFTWARE\\Present", true, true},
        // A leading separator is no key name.
        {"create refuses a bad path", "\\SOFTWARE", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new object for each row, so a key left from one row cannot make the next one pass.
        CRegistry reg(HKEY_LOCAL_MACHINE);
        const bool ok = c.create ? reg.create(c.path) : reg.open(c.path);
        EXPECT_EQ(ok, c.expected);
        EXPECT_EQ(reg.key() != nullptr, c.expected);
        // The path is kept even when the call fails: after opening SOFTWARE\Missing it still reads
        // SOFTWARE\Missing.
        EXPECT_EQ(reg.path(), c.path);
        if (ok) {
            EXPECT_TRUE(reg.close());
        }
        // Holds on both ways here: after close(), and after a failed call, where close() is not
        // called.
        EXPECT_EQ(reg.key(), nullptr);
    }
    // The table only showed that create() returned a key. This looks in the store through a
    // separate handle.
    EXPECT_TRUE(Exists(HKEY_LOCAL_MACHINE, "SOFTWARE\\New\\Deeper"));
    // Reads through an object without a key fail at the platform.
    CRegistry none(HKEY_LOCAL_MACHINE);
    // The preset text shows that a failed read leaves the caller's string alone.
    tstring out("unchanged");
    EXPECT_FALSE(none.queryValue("v", out));
    EXPECT_EQ(out, "unchanged");
}

// The class of an element counts only when create() makes a new key. An existing key is opened
// with the class it has.
TEST(CRegistry, CreateFromElementKeepsAnExistingClass)
{
    TempStore store;
    Put(HKEY_LOCAL_MACHINE, "K\\Classy", nullptr, REG_SZ, {}, "Original");
    CRegistry parent(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(parent.open("K"));
    regkey_t element;
    element.name() = "Classy";
    element.setClass("Other");
    // The parent's open key serves as root here, so the child's path is the bare element name and
    // not K\Classy.
    CRegistry child(parent.key());
    ASSERT_TRUE(child.create(element));
    EXPECT_EQ(child.path(), "Classy");
    EXPECT_EQ(KeyClass(HKEY_LOCAL_MACHINE, "K\\Classy"), "Original");
    // Only the name changes. The class is still Other, and now it meets a key that does not exist
    // yet.
    element.name() = "Fresh";
    CRegistry fresh(parent.key());
    ASSERT_TRUE(fresh.create(element));
    EXPECT_EQ(KeyClass(HKEY_LOCAL_MACHINE, "K\\Fresh"), "Other");
}

// The read limit is 1,024 bytes with the NUL included. The rows stand on both sides of it: 1,023
// characters and a NUL fit, 1,024 characters and a NUL make 1,025 bytes and fail.
TEST(CRegistry, QueryValueReadsTextUpToItsFirstNul)
{
    TempStore store;
    const std::string path = "Q";
    Put(HKEY_LOCAL_MACHINE, path, "Text", REG_SZ, Text("hello"));
    // The bytes 41 and 42 are A and B, and the zero after them ends the text. The length of 4 is
    // needed because a plain literal would stop at the first zero byte.
    Put(HKEY_LOCAL_MACHINE, path, "Number", REG_DWORD, std::string("\x41\x42\0\0", 4));
    Put(HKEY_LOCAL_MACHINE, path, "Empty", REG_SZ, "");
    Put(HKEY_LOCAL_MACHINE, path, "Full", REG_BINARY, std::string(1024, 'f'));
    Put(HKEY_LOCAL_MACHINE, path, "Longest", REG_SZ, Text(std::string(1023, 'l')));
    Put(HKEY_LOCAL_MACHINE, path, "TooLong", REG_SZ, Text(std::string(1024, 't')));
    struct Case {
        const char* name;
        const char* valueName;
        bool expected;
        std::string text;
    };
    const Case cases[] = {
        {"text", "Text", true, "hello"},
        {"dword read as bytes up to a zero byte", "Number", true, "AB"},
        {"empty data", "Empty", true, ""},
        {"1024 bytes without NUL give 1023", "Full", true, std::string(1023, 'f')},
        {"1023 characters and NUL", "Longest", true, std::string(1023, 'l')},
        {"over the buffer fails", "TooLong", false, "unchanged"},
        {"missing value", "Missing", false, "unchanged"},
    };
    CRegistry reg(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reg.open(path.c_str()));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tstring out("unchanged");
        EXPECT_EQ(reg.queryValue(c.valueName, out), c.expected);
        EXPECT_EQ(out, c.text);
    }
}

// Compares the raw bytes as well as the text read back, since queryValue() cuts at the NUL and
// could not show whether one was stored.
TEST(CRegistry, SetValueStoresTextWithItsNul)
{
    TempStore store;
    CRegistry reg(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reg.create("S"));
    ASSERT_TRUE(reg.setValue("Name", "abc"));
    ASSERT_TRUE(reg.setValue("Empty", ""));
    EXPECT_EQ(GetLm("S", "Name"), (StoredValue{REG_SZ, std::string("abc\0", 4)}));
    // Empty text is stored as one NUL byte, not as a value without data.
    EXPECT_EQ(GetLm("S", "Empty"), (StoredValue{REG_SZ, std::string(1, '\0')}));
    tstring back;
    ASSERT_TRUE(reg.queryValue("Name", back));
    EXPECT_EQ(back, "abc");
}

TEST(CRegistry, EnumValueCopiesWholeValuesAndTraces)
{
    TempStore store;
    // Well above the 1,024 bytes that queryValue() can read; enumValue() has no such limit.
    const std::string large(5000, '\x5A');
    Put(HKEY_LOCAL_MACHINE, "E", "small", REG_BINARY, "\x01\x02");
    Put(HKEY_LOCAL_MACHINE, "E", "large", REG_BINARY, large);
    CRegistry reg(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reg.open("E"));

    testing::internal::CaptureStdout();
    regval_t v;
    ASSERT_TRUE(reg.enumValue(0, v));
    EXPECT_EQ(v.name(), "small");
    EXPECT_EQ(v.type(), REG_BINARY);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(v.data()), v.size()), "\x01\x02");
    // The same element is used again, so the second value must replace the name, type and data of
    // the first.
    ASSERT_TRUE(reg.enumValue(1, v));
    EXPECT_EQ(v.name(), "large");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(v.data()), v.size()), large);
    EXPECT_FALSE(reg.enumValue(2, v));
    std::fflush(stdout);
    const std::string trace = testing::internal::GetCapturedStdout();
    // The comparison is exact, so it also shows that the failed call for index 2 printed no line.
    EXPECT_EQ(trace, "enumValue - valname small, type 3, size 2\n"
                     "enumValue - valname large, type 3, size 5000\n");
    // Past the last value the element is left empty.
    EXPECT_EQ(v.name(), "");
    EXPECT_EQ(v.type(), 0u);
    EXPECT_EQ(v.data(), nullptr);
    EXPECT_EQ(v.size(), 0u);
}

TEST(CRegistry, EnumKeyFillsNameClassAndTime)
{
    TempStore store;
    Put(HKEY_LOCAL_MACHINE, "P\\Child", nullptr, REG_SZ, {}, "ChildClass");
    CRegistry reg(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reg.open("P"));
    regkey_t k;
    // A child added beforehand shows that enumKey() fills in the key's own fields and leaves its
    // children alone.
    k.addChild(new regval_t());
    ASSERT_TRUE(reg.enumKey(0, k));
    EXPECT_EQ(k.name(), "Child");
    EXPECT_EQ(k.keyClass(), "ChildClass");
    // The store sets the time itself, so the test can only ask that there is one.
    EXPECT_NE(netglass::FileTimeValue(k.lastWriteTime()), 0u);
    EXPECT_EQ(k.children().size(), 1u);
    EXPECT_FALSE(reg.enumKey(1, k));
    // Unlike enumValue(), which empties its element past the end, enumKey() leaves the last name
    // in place.
    EXPECT_EQ(k.name(), "Child");
}

TEST(CRegistry, DeletesValuesAndLeafKeys)
{
    TempStore store;
    PutText("D\\Leaf\\Deeper", "v", "x");
    PutText("D", "v", "x");
    CRegistry reg(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reg.open("D"));
    EXPECT_TRUE(reg.deleteValue("v"));
    // The same call again must fail, because the value is gone by now.
    EXPECT_FALSE(reg.deleteValue("v"));
    EXPECT_FALSE(reg.deleteKey("Leaf"));  // it still has a subkey
    // The path is relative to the open key D and may run over several keys. Once Deeper is gone,
    // Leaf has no subkey and can be deleted too.
    EXPECT_TRUE(reg.deleteKey("Leaf\\Deeper"));
    EXPECT_TRUE(reg.deleteKey("Leaf"));
    EXPECT_TRUE(Subkeys(HKEY_LOCAL_MACHINE, "D").empty());
}

}  // namespace
