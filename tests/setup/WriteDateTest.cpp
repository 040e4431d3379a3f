// The date writer as the installer calls it, through dlopen, over a store in a temporary
// folder.
#include "setup/RegistryFixture.h"
#include "setup/SharedLibrary.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ctime>
#include <string>

namespace {

using namespace netglass::test;
using WriteDateFn = bool(const char*, const char*, const char*);

// Each case calls the export by name, then looks in the store itself through Get, so a true result
// counts only if the value landed where the case says it should.
TEST(WriteDate, StoresTheTimeInAnExistingKey)
{
    // The pointer in writeDate leads into this library, and the destructor closes it, so lib has
    // to outlive each call.
    SharedLibrary lib(NETGLASS_DATEMARK_PATH);
    auto* writeDate = lib.Get<WriteDateFn>("WriteDate");
    // Find gives null for a missing name where Get would throw, so it suits a check for absence.
    // The type void() only satisfies the template, as nothing is called through it.
    EXPECT_EQ(lib.Find<void()>("RegSetValueExA"), nullptr);
    EXPECT_EQ(lib.Find<void()>("CopySkipBackslash"), nullptr);

    // 259 characters: as long as the buffer allows, with key names under their limit.
    const std::string longPath = std::string(200, 'p') + "\\" + std::string(58, 'q');
    // Cases that expect false leave the three stored fields null, since the loop moves on before
    // it reads them.
    struct Case {
        const char* name;
        const char* root;
        const char* path;
        const char* valueName;
        bool expected;
        HKEY storedRoot;  // where the value lands when it is stored
        const char* storedPath;
        const char* storedName;
    };
    const Case cases[] = {
        {"local machine", "HKEY_LOCAL_MACHINE", "SOFTWARE\\Q", "Installed", true, HKEY_LOCAL_MACHINE, "SOFTWARE\\Q",
         "Installed"},
        {"each root by its name", "HKEY_DYN_DATA", "Dyn", "When", true, HKEY_DYN_DATA, "Dyn", "When"},
        {"classes root", "HKEY_CLASSES_ROOT", "Cls", "When", true, HKEY_CLASSES_ROOT, "Cls", "When"},
        {"current config", "HKEY_CURRENT_CONFIG", "Cfg", "When", true, HKEY_CURRENT_CONFIG, "Cfg", "When"},
        {"one leading backslash dropped", "HKEY_CURRENT_USER", "\\Soft\\Ware", "\\Stamp", true, HKEY_CURRENT_USER,
         "Soft\\Ware", "Stamp"},
        // The second backslash stays, and no key name is empty.
        {"two leading backslashes", "HKEY_CURRENT_USER", "\\\\Soft\\Ware", "Stamp", false, nullptr, nullptr, nullptr},
        {"value name keeps its second backslash", "HKEY_USERS", "U", "\\\\V", true, HKEY_USERS, "U", "\\V"},
        {"empty path writes under the root", "HKEY_USERS", "", "AtRoot", true, HKEY_USERS, "", "AtRoot"},
        {"lone backslash path writes under the root", "HKEY_USERS", "\\", "AtRoot2", true, HKEY_USERS, "", "AtRoot2"},
        {"empty value name writes the default value", "HKEY_LOCAL_MACHINE", "SOFTWARE\\Q", "", true, HKEY_LOCAL_MACHINE,
         "SOFTWARE\\Q", ""},
        {"lone backslash value name", "HKEY_LOCAL_MACHINE", "SOFTWARE\\Q", "\\", true, HKEY_LOCAL_MACHINE,
         "SOFTWARE\\Q", ""},
        {"longest path that fits", "HKEY_LOCAL_MACHINE", longPath.c_str(), "v", true, HKEY_LOCAL_MACHINE,
         longPath.c_str(), "v"},
        // Root names are compared exactly.
        {"lower case root", "hkey_local_machine", "SOFTWARE\\Q", "v", false, nullptr, nullptr, nullptr},
        {"short root name", "HKLM", "SOFTWARE\\Q", "v", false, nullptr, nullptr, nullptr},
        {"performance data is not offered", "HKEY_PERFORMANCE_DATA", "", "v", false, nullptr, nullptr, nullptr},
        {"null root", nullptr, "SOFTWARE\\Q", "v", false, nullptr, nullptr, nullptr},
        // The key must exist: it is never created.
        {"missing subkey", "HKEY_LOCAL_MACHINE", "SOFTWARE\\Missing", "v", false, nullptr, nullptr, nullptr},
        {"null path", "HKEY_LOCAL_MACHINE", nullptr, "v", false, nullptr, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempStore store;
        // With SOFTWARE\Q under all six roots, "HKLM" or "hkey_local_machine" cannot fail merely
        // because the key is missing. If either were taken for one of these roots, the write would
        // succeed and the case would fail.
        for (HKEY root :
             {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER, HKEY_USERS, HKEY_CLASSES_ROOT, HKEY_CURRENT_CONFIG, HKEY_DYN_DATA})
            Put(root, "SOFTWARE\\Q");
        Put(HKEY_CURRENT_USER, "Soft\\Ware");
        Put(HKEY_USERS, "U");
        Put(HKEY_DYN_DATA, "Dyn");
        Put(HKEY_CLASSES_ROOT, "Cls");
        Put(HKEY_CURRENT_CONFIG, "Cfg");
        Put(HKEY_LOCAL_MACHINE, longPath);

        // The clock is read on both sides of the call because the exact second is unknown. With
        // 1000 before and 1001 after, a stored 1000 or 1001 passes.
        const auto before = static_cast<std::int64_t>(std::time(nullptr));
        EXPECT_EQ(writeDate(c.root, c.path, c.valueName), c.expected);
        const auto after = static_cast<std::int64_t>(std::time(nullptr));
        EXPECT_FALSE(Exists(HKEY_LOCAL_MACHINE, "SOFTWARE\\Missing"));
        if (!c.expected)
            continue;
        // The lookup uses the expected place, not the arguments: "\Soft\Ware" and "\Stamp" go in,
        // and "Soft\Ware" and "Stamp" are read back.
        const auto stored = Get(c.storedRoot, c.storedPath, c.storedName);
        // An assertion that ends the test is needed here, because the lines below dereference the
        // optional.
        ASSERT_TRUE(stored.has_value());
        EXPECT_EQ(stored->type, REG_BINARY);
        // The size must hold before b[0] to b[3] are read.
        ASSERT_EQ(stored->bytes.size(), 4u);
        const auto* b = reinterpret_cast<const unsigned char*>(stored->bytes.data());
        // The lowest byte comes first: 01 02 00 00 gives 1 + 2 * 256 = 513. Reading through
        // unsigned char keeps bytes from 80 up from turning negative, and the top byte is widened
        // to unsigned so that its shift does not run into the sign bit of an int.
        const std::int32_t seconds = static_cast<std::int32_t>(b[0] | (b[1] << 8) | (b[2] << 16) |
                                                               (static_cast<std::uint32_t>(b[3]) << 24));
        EXPECT_GE(seconds, before);
        EXPECT_LE(seconds, after);
    }
}

TEST(WriteDate, RefusesArgumentsPastItsBuffers)
{
    SharedLibrary lib(NETGLASS_DATEMARK_PATH);
    auto* writeDate = lib.Get<WriteDateFn>("WriteDate");
    TempStore store;
    // One character more than the longest path and value name that the tests expect to be
    // accepted.
    const std::string tooLong(260, 'p');
    // K exists, so the case with the long value name cannot fail for want of a key.
    Put(HKEY_LOCAL_MACHINE, "K");
    struct Case {
        const char* name;
        // These are owning strings because the last case builds its path from a temporary, which a
        // plain pointer would outlive.
        std::string path;
        std::string valueName;
    };
    const Case cases[] = {
        {"path of 260 characters", tooLong, "v"},
        {"value name of 260 characters", "K", tooLong},
        {"backslash and 260 characters", "\\" + tooLong, "v"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(writeDate("HKEY_LOCAL_MACHINE", c.path.c_str(), c.valueName.c_str()));
    }
    // A false result alone would not show a shortened name written under K, so the key itself is
    // checked. This has to come before the last call, which does add a value there.
    EXPECT_TRUE(ValueNames(HKEY_LOCAL_MACHINE, "K").empty());
    // 259 characters after the dropped backslash still fit.
    EXPECT_TRUE(writeDate("HKEY_LOCAL_MACHINE", "K", ("\\" + std::string(259, 'v')).c_str()));
}

}  // namespace
