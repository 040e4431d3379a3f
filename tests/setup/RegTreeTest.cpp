/*
 * Tests a registry subtree that is read into memory, written to another path, deleted or printed.
 * FillSource builds the common sample, regtree works on it, and ExpectCopied or the fixture
 * helpers then look at the store itself rather than at the tree in memory. Keys and values hang in
 * one list of children under a shared base type, so the tests use dynamic_cast to tell them apart.
 * Loading and saving print a trace line for values, which is why stdout is captured around those
 * calls.
 */
#include "setup/reg/regtree.h"

#include "setup/RegistryFixture.h"
#include "setup/reg/CRegistry.h"
#include "setup/reg/regval.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

using namespace netglass::test;

// A package-like subtree with nested keys, classes, every kind of value and one large value.
void FillSource()
{
    Put(HKEY_LOCAL_MACHINE, "Src", "Text", REG_SZ, Text("top"));
    // The class goes with the first Put for a key, because it takes effect only when the key is
    // created. The lengths given to the strings keep their zero bytes.
    Put(HKEY_LOCAL_MACHINE, "Src\\A", "Bin", REG_BINARY, std::string("\x00\xFF\x10", 3), "ClassA");
    Put(HKEY_LOCAL_MACHINE, "Src\\A", "Dw", REG_DWORD, std::string("\x07\0\0\0", 4));
    Put(HKEY_LOCAL_MACHINE, "Src\\A\\Deep", "Multi", REG_MULTI_SZ, std::string("x\0y\0\0", 5), "DeepClass");
    // Larger than a 1,024-byte buffer. The value After follows it, so a load that stopped at the
    // large value would be noticed.
    Put(HKEY_LOCAL_MACHINE, "Src\\A\\Deep", "Large", REG_BINARY, std::string(3000, '\x33'));
    Put(HKEY_LOCAL_MACHINE, "Src\\A\\Deep", "After", REG_SZ, Text("after the large one"));
    // A key with neither values nor subkeys, which a copy must still create.
    Put(HKEY_LOCAL_MACHINE, "Src\\Empty");
}

// Every key below `from` is below `to` too, with the same class and the same values.
void ExpectCopied(const std::string& from, const std::string& to)
{
    // For a key that is not there KeyClass gives <missing>, so a key absent on one side only is a
    // difference here too.
    EXPECT_EQ(KeyClass(HKEY_LOCAL_MACHINE, from), KeyClass(HKEY_LOCAL_MACHINE, to)) << to;
    // The names come from the source alone. Values and keys that exist only at the target pass,
    // which the merge test relies on.
    for (const auto& name : ValueNames(HKEY_LOCAL_MACHINE, from))
        EXPECT_EQ(GetLm(from, name.c_str()), GetLm(to, name.c_str())) << to << " " << name;
    for (const auto& sub : Subkeys(HKEY_LOCAL_MACHINE, from)) {
        EXPECT_TRUE(Exists(HKEY_LOCAL_MACHINE, to + "\\" + sub)) << to << "\\" << sub;
        // The recursion ends at keys without subkeys, where the list above is empty.
        ExpectCopied(from + "\\" + sub, to + "\\" + sub);
    }
}

// In each list of children the subkeys come before the values: Src gives A and Empty, then Text,
// although Text was stored first.
TEST(regtree, LoadsKeysFirstThenValues)
{
    TempStore store;
    FillSource();
    testing::internal::CaptureStdout();
    regtree tree(HKEY_LOCAL_MACHINE, "Src");
    tree.load();
    std::fflush(stdout);
    const std::string trace = testing::internal::GetCapturedStdout();
    // Looks for one line only, since the trace has lines for the other values too.
    EXPECT_NE(trace.find("enumValue - valname Large, type 3, size 3000\n"), std::string::npos);

    EXPECT_EQ(tree.rootKey().name(), "Src");
    const auto& top = tree.rootKey().children();
    ASSERT_EQ(top.size(), 3u);
    EXPECT_EQ(top[0]->name(), "A");
    EXPECT_EQ(top[1]->name(), "Empty");
    EXPECT_EQ(top[2]->name(), "Text");
    const auto* a = dynamic_cast<const regkey_t*>(top[0]);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->keyClass(), "ClassA");
    // The subkey Deep, then the values Bin and Dw.
    ASSERT_EQ(a->children().size(), 3u);
    EXPECT_EQ(a->children()[0]->name(), "Deep");
    const auto* deep = dynamic_cast<const regkey_t*>(a->children()[0]);
    ASSERT_NE(deep, nullptr);
    // Deep has no subkeys, so its children are the values in the order they were stored: Multi,
    // Large, After.
    ASSERT_EQ(deep->children().size(), 3u);
    // A value over the old 1,024-byte buffers is loaded whole, and those after it too.
    const auto* large = dynamic_cast<const regval_t*>(deep->children()[1]);
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(large->size(), 3000u);
    EXPECT_EQ(deep->children()[2]->name(), "After");
}

// Saving merges into the target: it replaces values of the same name and leaves alone what the
// tree does not contain.
TEST(regtree, SaveCopiesTheTreeAndMerges)
{
    TempStore store;
    FillSource();
    // Already at the target: a value the tree replaces, one it lacks, a key it lacks.
    PutText("Dst", "Text", "old");
    PutText("Dst", "OnlyHere", "stays");
    PutText("Dst\\Extra", "v", "stays");

    testing::internal::CaptureStdout();
    regtree tree(HKEY_LOCAL_MACHINE, "Src");
    tree.load();
    // Changing the path after load() keeps the loaded children and only moves the place that
    // save() writes to.
    tree.setPath("Dst");
    EXPECT_TRUE(tree.save());
    std::fflush(stdout);
    const std::string trace = testing::internal::GetCapturedStdout();
    EXPECT_NE(trace.find("set - valname Large, type 3, size 3000\n"), std::string::npos);

    // Runs from source to target only, so what the target has beyond the tree is checked
    // separately below.
    ExpectCopied("Src", "Dst");
    EXPECT_EQ(GetLm("Dst", "Text"), (StoredValue{REG_SZ, Text("top")}));
    EXPECT_EQ(GetLm("Dst", "OnlyHere"), (StoredValue{REG_SZ, Text("stays")}));
    EXPECT_EQ(GetLm("Dst\\Extra", "v"), (StoredValue{REG_SZ, Text("stays")}));
    EXPECT_TRUE(Exists(HKEY_LOCAL_MACHINE, "Dst\\Empty"));
}

// The save is made to fail by depth. The tree fits below Src, but the target path has one key
// more, so the deepest key cannot be created there.
TEST(regtree, SaveThatFailsIsTakenBack)
{
    struct Case {
        const char* name;
        bool targetThere;
    };
    const Case cases[] = {
        {"target not there", false},
        // The target's own values get back what they held; those it lacked go.
        {"target there", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new store for each row, since a failed save must be judged against a known start.
        TempStore store;
        FillSource();
        // As deep as a key may be below Src, and so one key too deep below Dst\\In.
        std::string deep = "Src\\Z";
        // Src\Z has depth 2, and each turn adds one key up to the limit. If the limit were 5, this
        // would give Src\Z\k\k\k, and its copy Dst\In\Z\k\k\k would have depth 6.
        for (DWORD depth = 2; depth < kMaxKeyDepth; ++depth)
            deep += "\\k";
        PutText(deep, "v", "deepest");
        if (c.targetThere) {
            PutText("Dst\\In", "Text", "old");
            // Stored as text where the source has a REG_DWORD, so taking back must restore the
            // type as well as the bytes.
            PutText("Dst\\In\\A", "Dw", "old dw");
        }
        testing::internal::CaptureStdout();
        regtree tree(HKEY_LOCAL_MACHINE, "Src");
        tree.load();
        tree.setPath("Dst\\In");
        const bool saved = tree.save();
        testing::internal::GetCapturedStdout();
        EXPECT_FALSE(saved);
        // The source must be unharmed by the failed save.
        EXPECT_EQ(GetLm(deep, "v"), (StoredValue{REG_SZ, Text("deepest")}));
        if (!c.targetThere) {
            // Even Dst must go, which was only made on the way to Dst\In.
            EXPECT_FALSE(Exists(HKEY_LOCAL_MACHINE, "Dst"));
            continue;
        }
        // A was there before and stays. Empty and Z came from the tree and must be gone, as must
        // Deep below A.
        EXPECT_EQ(Subkeys(HKEY_LOCAL_MACHINE, "Dst\\In"), (std::vector<std::string>{"A"}));
        EXPECT_EQ(Subkeys(HKEY_LOCAL_MACHINE, "Dst\\In\\A"), (std::vector<std::string>{}));
        EXPECT_EQ(ValueNames(HKEY_LOCAL_MACHINE, "Dst\\In"), (std::vector<std::string>{"Text"}));
        EXPECT_EQ(GetLm("Dst\\In", "Text"), (StoredValue{REG_SZ, Text("old")}));
        // Bin was added by the save and is taken away again; Dw was overwritten and gets its old
        // content back.
        EXPECT_EQ(ValueNames(HKEY_LOCAL_MACHINE, "Dst\\In\\A"), (std::vector<std::string>{"Dw"}));
        EXPECT_EQ(GetLm("Dst\\In\\A", "Dw"), (StoredValue{REG_SZ, Text("old dw")}));
    }
}

// A missing source is no error: load() leaves the tree without children, and save() then makes
// just the target key.
TEST(regtree, MissingPathLoadsNothingAndSavesAnEmptyKey)
{
    TempStore store;
    regtree tree(HKEY_LOCAL_MACHINE, "Nowhere\\Here");
    tree.load();
    EXPECT_TRUE(tree.rootKey().children().empty());
    tree.setPath("Made\\Empty");
    EXPECT_TRUE(tree.save());
    EXPECT_TRUE(Exists(HKEY_LOCAL_MACHINE, "Made\\Empty"));
    EXPECT_TRUE(Subkeys(HKEY_LOCAL_MACHINE, "Made\\Empty").empty());
    // Loading must not create the key it looks for.
    EXPECT_FALSE(Exists(HKEY_LOCAL_MACHINE, "Nowhere"));
}

TEST(regtree, RemoveDeletesTheSubtreeAndNeverARoot)
{
    struct Case {
        const char* name;
        const char* path;
        bool srcGone;
    };
    const Case cases[] = {
        {"nested subtree", "Src", true},
        {"other case", "src", true},
        {"trailing separator", "Src\\", true},
        {"inner key only", "Src\\A", false},
        // No key name: a root is never wiped.
        {"empty path", "", false},
        {"separators only", "\\\\", false},
        {"missing key", "Nope", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempStore store;
        FillSource();
        PutText("Other", "v", "x");
        testing::internal::CaptureStdout();
        regtree tree(HKEY_LOCAL_MACHINE, c.path);
        // There is no load() before this. remove() finds what to delete by the path alone.
        tree.remove();
        testing::internal::GetCapturedStdout();
        // Only Src itself is looked at, so the row for Src\A expects it to remain. What happens
        // inside is checked after the loop.
        EXPECT_EQ(Exists(HKEY_LOCAL_MACHINE, "Src"), !c.srcGone);
        EXPECT_TRUE(Exists(HKEY_LOCAL_MACHINE, "Other"));
        EXPECT_EQ(GetLm("Other", "v"), (StoredValue{REG_SZ, Text("x")}));
        EXPECT_TRUE(tree.rootKey().children().empty());
    }
    TempStore store;
    FillSource();
    regtree inner(HKEY_LOCAL_MACHINE, "Src\\A");
    testing::internal::CaptureStdout();
    inner.remove();
    testing::internal::GetCapturedStdout();
    // Removing A takes Deep with it but leaves its sibling Empty.
    EXPECT_EQ(Subkeys(HKEY_LOCAL_MACHINE, "Src"), (std::vector<std::string>{"Empty"}));
}

// A clone of a key takes its name, class and time but not its children. A clone of a value takes
// its data into a buffer of its own.
TEST(regtree, ElementCopies)
{
    regkey_t key;
    key.name() = "K";
    key.setClass("C");
    key.setLastWriteTime(FILETIME{1, 2});
    key.addChild(new regval_t());
    // clone() hands over a new object that the caller must delete.
    std::unique_ptr<regelm> keyCopy(key.clone());
    auto* k = dynamic_cast<regkey_t*>(keyCopy.get());
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->name(), "K");
    EXPECT_EQ(k->keyClass(), "C");
    EXPECT_EQ(k->lastWriteTime().dwHighDateTime, 2u);
    EXPECT_TRUE(k->children().empty());

    regval_t value;
    value.setName("V");
    value.setType(REG_BINARY);
    const BYTE bytes[] = {1, 2, 3};
    value.setData(bytes, 3);
    std::unique_ptr<regelm> valueCopy(value.clone());
    auto* v = dynamic_cast<regval_t*>(valueCopy.get());
    ASSERT_NE(v, nullptr);
    EXPECT_NE(v->data(), value.data());
    // Clearing the original must not reach the copy, which would happen if both used one buffer.
    value.setData(nullptr, 0);
    EXPECT_EQ(v->size(), 3u);
    EXPECT_EQ(v->data()[2], 3);
}

// dump() prints its text and also returns it, so both are compared with the same expected string.
TEST(regtree, Dumps)
{
    struct Case {
        const char* name;
        DWORD type;
        std::string bytes;
        std::string expected;
    };
    // Text types print up to the first NUL or the end of the data. The others print two
    // hexadecimal digits and a blank for each byte, so 1F A0 ends in a blank.
    const Case cases[] = {
        {"binary in hexadecimal", REG_BINARY, "\x1F\xA0",
         "--- Registry Value ---\nName: v\nType: REG_BINARY\nData: 1F A0 \n"},
        {"text up to its NUL", REG_SZ, std::string("ab\0cd", 5),
         "--- Registry Value ---\nName: v\nType: REG_SZ\nData: ab\n"},
        {"text without NUL", REG_EXPAND_SZ, "xyz", "--- Registry Value ---\nName: v\nType: REG_EXPAND_SZ\nData: xyz\n"},
        {"dword", REG_DWORD, std::string("\x01\0\0\0", 4),
         "--- Registry Value ---\nName: v\nType: REG_DWORD\nData: 01 00 00 00 \n"},
        {"other type", 11, "\x02", "--- Registry Value ---\nName: v\nType: REG_NONE\nData: 02 \n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        regval_t v;
        v.setName("v");
        v.setType(c.type);
        // The size is passed separately, so bytes after a NUL, such as cd in the second row, reach
        // the value too.
        v.setData(reinterpret_cast<const BYTE*>(c.bytes.data()), static_cast<DWORD>(c.bytes.size()));
        testing::internal::CaptureStdout();
        const tstring text = v.dump();
        std::fflush(stdout);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.expected);
        EXPECT_EQ(text, c.expected);
    }

    regkey_t key;
    key.name() = "Pkg %s";  // printed as text, never as a format
    key.setClass("Cls");
    // 2001-02-03 04:05:06 UTC.
    key.setLastWriteTime(netglass::MakeFileTime(981173106ULL * 10000000ULL + netglass::kFileTimeUnixEpoch));
    auto* child = new regval_t();
    child->setName("c");
    child->setType(REG_BINARY);
    // The child's dump follows that of its key. It has no data, so its Data line ends after the
    // blank.
    key.addChild(child);
    testing::internal::CaptureStdout();
    const tstring text = key.dump();
    std::fflush(stdout);
    const std::string expected = "--- regkey ---\nClass Name: Cls\nName: \"Pkg %s\"\nLast Write: 2001/2/3 4:5:6\n"
                                 "--- Registry Value ---\nName: c\nType: REG_BINARY\nData: \n";
    EXPECT_EQ(testing::internal::GetCapturedStdout(), expected);
    EXPECT_EQ(text, expected);
    // A time the DOS form cannot hold leaves the line out.
    regkey_t old;
    // This key was never given a time, so the expected text stops after the name.
    testing::internal::CaptureStdout();
    EXPECT_EQ(old.dump(), "--- regkey ---\nClass Name: \nName: \"\"\n");
    testing::internal::GetCapturedStdout();
}

}  // namespace
