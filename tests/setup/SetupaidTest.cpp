// The setup actions as the installer sees them: exports of the shared library, called through
// dlopen, over a registry store in a temporary folder.
#include "setup/RegistryFixture.h"
#include "setup/SharedLibrary.h"
#include "setup/SmallDisk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace netglass::test;

using BackupFn = int(const char*);
using DeleteFn = int(const char*, const char*);
using ExistFn = int(const char*, const char*, char*, char*, char*);
using GetValueFn = int(const char*, const char*, const char*, const char*, char*);
using UninstallFn = int(const char*, const char*, const char*, const char*, char*, char*);
using RestoreFn = int();
using SetDataFn = int(const char*, const char*, const char*);

// The live key that holds one subkey for each package. Backup takes no source argument and reads
// from here.
constexpr const char* kPackages = "SOFTWARE\\Quellmark\\TcpPackages";
// The temporary copy. restoreTcpPackages has no parameters and looks here by itself, so this text
// must agree with the path inside the library.
constexpr const char* kTemp = "SOFTWARE\\Quellmark\\~HM120Temp\\TcpPackages";

// A 1,024-byte output buffer followed by a guard zone that no export may touch.
struct Output {
    // The last 64 bytes are the guard zone.
    char bytes[1024 + 64];
    Output()
    {
        // The fill covers the guard zone as well. The word put at the front then shows whether an
        // export wrote to the buffer at all.
        std::memset(bytes, '~', sizeof bytes);
        std::strcpy(bytes, "untouched");
    }
    std::string Text() const { return bytes; }
    bool GuardIntact() const
    {
        // Index 1024 is the first byte past the buffer. A text of 1,023 characters puts its NUL at
        // index 1023 and leaves the guard whole.
        for (std::size_t i = 1024; i < sizeof bytes; ++i)
            if (bytes[i] != '~')
                return false;
        return true;
    }
};

// Gives each test its own store and a loaded library. The store is declared first, so the
// environment names it before the library is loaded and until after it is released. A test that
// declares a TempStore of its own moves the environment to that one. When the inner store goes,
// the variable is unset and does not return to m_store, so such a test needs another TempStore for
// any later call.
class Setupaid : public testing::Test {
protected:
    TempStore m_store;
    SharedLibrary m_lib{NETGLASS_SETUPAID_PATH};
};

TEST_F(Setupaid, ExportsExactlyTheActions)
{
    // The functions are only looked up and not called, so one signature does for all the names.
    for (const char* name : {"backupTcpPackages", "deleteRegKey", "existPrevHMVersion", "getRegValueFromRegKey",
                             "getUninstallPathRegValue", "restoreTcpPackages", "setRegData"}) {
        SCOPED_TRACE(name);
        EXPECT_NE(m_lib.Find<void()>(name), nullptr);
    }
    // Internals and the registry layer stay inside the library.
    for (const char* name : {"parseVersion", "splitCommandLine", "collectPackages", "restorePackage", "RegOpenKeyExA",
                             "DllMain", "WriteDate"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(m_lib.Find<void()>(name), nullptr);
    }
}

TEST_F(Setupaid, ExistPrevVersionParsesTheVersionText)
{
    auto* exist = m_lib.Get<ExistFn>("existPrevHMVersion");
    struct Case {
        const char* name;
        const char* version;
        int expected;
        const char* major;
        const char* minor;
        const char* patch;
    };
    // The version is cut at dots, blanks and the letters p and l, so 1.2 pl3 and 1.2pl3 both give
    // 1, 2 and 3. Three parts are accepted as they are. Two parts are accepted only as 1 and 0,
    // and the patch is then 0.
    const Case cases[] = {
        {"with blank", "1.2 pl3", 1, "1", "2", "3"},
        {"without blank", "1.2pl3", 1, "1", "2", "3"},
        {"one point oh", "1.0", 1, "1", "0", "0"},
        {"letters stay in a number", "Ver1.0 pl2", 1, "Ver1", "0", "2"},
        {"long parts", "10.20 pl300", 1, "10", "20", "300"},
        // Two parts other than 1 and 0 are no version.
        {"two oh", "2.0", 0, "untouched", "untouched", "untouched"},
        // Four parts.
        {"too many parts", "1.0.1.2", 0, "untouched", "untouched", "untouched"},
        {"empty", "", 0, "untouched", "untouched", "untouched"},
        // No delimiter at all: one part.
        {"garbage", "garbage", 0, "untouched", "untouched", "untouched"},
        // p and l cut "apple" into "a" and "e".
        {"word with p and l", "apple", 0, "untouched", "untouched", "untouched"},
    };
    // The rows can share one store because each overwrites the same two values of the same key.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PutText(std::string(kPackages) + "\\Pkg", "ProductName", "Harbormon Netglass");
        PutText(std::string(kPackages) + "\\Pkg", "Version", c.version);
        Output major, minor, patch;
        EXPECT_EQ(exist(kPackages, "Harbormon Netglass", major.bytes, minor.bytes, patch.bytes), c.expected);
        // On failure none of the three buffers may be written, not even with the parts already
        // found.
        EXPECT_EQ(major.Text(), c.major);
        EXPECT_EQ(minor.Text(), c.minor);
        EXPECT_EQ(patch.Text(), c.patch);
    }
}

// Subkeys are tried in the store's order, here by name. The search goes on past a package whose
// product differs or whose Version cannot be read, and ends at the first one that has both.
TEST_F(Setupaid, ExistPrevVersionStopsAtTheFirstReadableMatch)
{
    auto* exist = m_lib.Get<ExistFn>("existPrevHMVersion");
    const std::string base = kPackages;
    struct Package {
        const char* key;
        const char* product;  // null: no ProductName
        const char* version;  // null: no Version
    };
    struct Case {
        const char* name;
        std::vector<Package> packages;
        int expected;
        const char* major;
    };
    const Case cases[] = {
        {"later match after another product", {{"a", "Other", "5.5 pl5"}, {"b", "Harbormon", "1.2 pl3"}}, 1, "1"},
        {"match without Version is skipped", {{"a", "Harbormon", nullptr}, {"b", "Harbormon", "3.4 pl5"}}, 1, "3"},
        // The first readable Version decides even when it does not parse.
        {"unparsable first match decides", {{"a", "Harbormon", "9.9"}, {"b", "Harbormon", "1.2 pl3"}}, 0, "untouched"},
        {"product compared with case", {{"a", "harbormon", "1.2 pl3"}}, 0, "untouched"},
        {"no package at all", {}, 0, "untouched"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Packages of an earlier row would otherwise be found first.
        TempStore store;
        // Made even when the row has no packages, so that row tests an empty key. The missing key
        // has its own check below.
        Put(HKEY_LOCAL_MACHINE, base);
        for (const auto& p : c.packages) {
            Put(HKEY_LOCAL_MACHINE, base + "\\" + p.key);
            if (p.product)
                PutText(base + "\\" + p.key, "ProductName", p.product);
            if (p.version)
                PutText(base + "\\" + p.key, "Version", p.version);
        }
        Output major, minor, patch;
        EXPECT_EQ(exist(kPackages, "Harbormon", major.bytes, minor.bytes, patch.bytes), c.expected);
        EXPECT_EQ(major.Text(), c.major);
    }
    // A ProductName too long to read is no match; a missing key path finds nothing.
    TempStore store;
    // The product text is asked for in exactly this length below, so only its size, above the
    // 1,024-byte buffer, keeps it from matching.
    PutText(base + "\\a", "ProductName", std::string(1500, 'H'));
    PutText(base + "\\a", "Version", "1.2 pl3");
    Output major, minor, patch;
    EXPECT_EQ(exist(kPackages, std::string(1500, 'H').c_str(), major.bytes, minor.bytes, patch.bytes), 0);
    EXPECT_EQ(exist("SOFTWARE\\Missing", "Harbormon", major.bytes, minor.bytes, patch.bytes), 0);
    // One set of buffers served both failing calls, and neither may have written to it.
    EXPECT_EQ(major.Text(), "untouched");
}

// The whole value must equal the match text. Harbormon finds subkey 1 but not the ones called
// Harbormon Netglass, unlike the substring search of getUninstallPathRegValue.
TEST_F(Setupaid, GetRegValueFindsTheFirstMatchingSubkey)
{
    auto* get = m_lib.Get<GetValueFn>("getRegValueFromRegKey");
    const std::string base = kPackages;
    PutText(base + "\\1", "ProductName", "Harbormon");
    PutText(base + "\\1", "Target", "/opt/first");
    PutText(base + "\\2", "ProductName", "Harbormon Netglass");  // no Target: skipped
    PutText(base + "\\3", "ProductName", "Harbormon Netglass");
    PutText(base + "\\3", "Target", "/opt/netglass");
    // An empty value that does exist; without it the row with the empty match text would find
    // nothing.
    PutText(base + "\\4", "ProductName", "");
    PutText(base + "\\4", "Target", "/opt/empty");
    PutText(base + "\\5", "ProductName", "Late");
    // With its NUL this takes 1,024 bytes, the largest text the output buffer can hold.
    PutText(base + "\\5", "Target", std::string(1023, 'T'));
    struct Case {
        const char* name;
        const char* matchText;
        int expected;
        std::string result;
    };
    const Case cases[] = {
        {"first of two matches decides", "Harbormon", 1, "/opt/first"},
        {"match without the result value goes on", "Harbormon Netglass", 1, "/opt/netglass"},
        {"empty match text matches only an empty value", "", 1, "/opt/empty"},
        {"longest text fits the buffer", "Late", 1, std::string(1023, 'T')},
        {"compared with case", "harbormon", 0, "untouched"},
        {"no match", "Nothing", 0, "untouched"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Output result;
        EXPECT_EQ(get(kPackages, "ProductName", c.matchText, "Target", result.bytes), c.expected);
        EXPECT_EQ(result.Text(), c.result);
        // Matters most for the row Late, whose text ends at the last byte before the guard zone.
        EXPECT_TRUE(result.GuardIntact());
    }
    Output result;
    EXPECT_EQ(get("SOFTWARE\\Missing", "ProductName", "Harbormon", "Target", result.bytes), 0);
}

// A command that starts with a quote, after any blanks, has its program end at the closing quote,
// or at the end of the text if there is none. Otherwise the program ends at the first blank. What
// follows becomes the arguments, with runs of blanks reduced to one and quotes kept.
TEST_F(Setupaid, GetUninstallPathSplitsTheCommand)
{
    auto* uninstall = m_lib.Get<UninstallFn>("getUninstallPathRegValue");
    struct Case {
        const char* name;
        const char* command;
        const char* program;
        const char* arguments;
    };
    const Case cases[] = {
        {"blank runs collapse", "C:\\x\\unins.exe  /S   /Q", "C:\\x\\unins.exe", "/S /Q"},
        {"leading and trailing blanks vanish", "   /usr/bin/rm -rf  x  ", "/usr/bin/rm", "-rf x"},
        {"program alone", "unins.exe", "unins.exe", ""},
        {"quoted path with a blank", "\"C:\\Program Files\\X\\unins.exe\" /S /Q", "C:\\Program Files\\X\\unins.exe",
         "/S /Q"},
        {"quoted path alone", "\"C:\\Program Files\\unins.exe\"", "C:\\Program Files\\unins.exe", ""},
        {"quoted after blanks, arguments without blank", "  \"/opt/a b/u\"/S", "/opt/a b/u", "/S"},
        {"quote not closed", "\"C:\\a b\\u.exe /S", "C:\\a b\\u.exe /S", ""},
        {"quotes in arguments stay", "u.exe \"a b\"", "u.exe", "\"a b\""},
        {"empty command", "", "", ""},
        {"blank command", "    ", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempStore store;
        PutText(std::string(kPackages) + "\\P", "DisplayName", "Harbormon Netglass 1.2");
        PutText(std::string(kPackages) + "\\P", "UninstallString", c.command);
        Output program, arguments;
        // The result is 1 even for an empty command. The value was found and read, so both buffers
        // are written, with empty text, and no longer say untouched.
        EXPECT_EQ(uninstall(kPackages, "DisplayName", "Netglass", "UninstallString", program.bytes, arguments.bytes),
                  1);
        EXPECT_EQ(program.Text(), c.program);
        EXPECT_EQ(arguments.Text(), c.arguments);
    }
}

// The match text may stand anywhere in the value. The first subkey that contains it and has a
// command wins, even if a later one matches exactly.
TEST_F(Setupaid, GetUninstallPathMatchesBySubstring)
{
    auto* uninstall = m_lib.Get<UninstallFn>("getUninstallPathRegValue");
    const std::string base = kPackages;
    // This does not contain Netglass, but it does contain the empty text. It has no command, so
    // the row with the empty text passes over it and b and ends at c.
    PutText(base + "\\a", "DisplayName", "Harbormon");
    PutText(base + "\\b", "DisplayName", "Harbormon Netglass");  // no command: skipped
    PutText(base + "\\c", "DisplayName", "The Netglass add-on");
    PutText(base + "\\c", "UninstallString", "c.exe /c");
    // Equal to the match text in full, yet c comes earlier and is taken.
    PutText(base + "\\d", "DisplayName", "Netglass");
    PutText(base + "\\d", "UninstallString", "d.exe");
    struct Case {
        const char* name;
        const char* matchText;
        int expected;
        const char* program;
    };
    const Case cases[] = {
        {"first containing subkey with a command", "Netglass", 1, "c.exe"},
        {"empty text is in every readable value", "", 1, "c.exe"},
        {"substring compared with case", "netglass", 0, "untouched"},
        {"no subkey contains it", "Other", 0, "untouched"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Output program, arguments;
        EXPECT_EQ(uninstall(kPackages, "DisplayName", c.matchText, "UninstallString", program.bytes, arguments.bytes),
                  c.expected);
        EXPECT_EQ(program.Text(), c.program);
    }
}

TEST_F(Setupaid, BackupCopiesTheLivePackages)
{
    auto* backup = m_lib.Get<BackupFn>("backupTcpPackages");
    const std::string live = kPackages;
    // Larger than a 1,024-byte buffer, so a backup that used one would lose or cut the value.
    const std::string large(4000, '\x7F');
    Put(HKEY_LOCAL_MACHINE, live + "\\Pkg1", "ProductName", REG_SZ, Text("Harbormon Netglass"), "PkgClass");
    Put(HKEY_LOCAL_MACHINE, live + "\\Pkg1", "Blob", REG_BINARY, large);
    Put(HKEY_LOCAL_MACHINE, live + "\\Pkg1\\Sub", "Count", REG_DWORD, std::string("\x05\0\0\0", 4));
    // Already at the destination before the backup. It must survive, because a backup merges and
    // does not clear first.
    PutText(kTemp + std::string("\\Stale"), "ProductName", "kept");

    testing::internal::CaptureStdout();
    const int result = backup(kTemp);
    std::fflush(stdout);
    const std::string trace = testing::internal::GetCapturedStdout();
    EXPECT_EQ(result, 1);
    const std::string copy = kTemp;
    EXPECT_EQ(GetLm(copy + "\\Pkg1", "ProductName"), (StoredValue{REG_SZ, Text("Harbormon Netglass")}));
    EXPECT_EQ(GetLm(copy + "\\Pkg1", "Blob"), (StoredValue{REG_BINARY, large}));
    EXPECT_EQ(GetLm(copy + "\\Pkg1\\Sub", "Count"), (StoredValue{REG_DWORD, std::string("\x05\0\0\0", 4)}));
    // The class belongs to the key and not to a value, so it needs a check of its own.
    EXPECT_EQ(KeyClass(HKEY_LOCAL_MACHINE, copy + "\\Pkg1"), "PkgClass");
    EXPECT_EQ(GetLm(copy + "\\Stale", "ProductName"), (StoredValue{REG_SZ, Text("kept")}));
    // Each value is traced twice, once when it is read from the live key and once when it is
    // stored in the copy. Both lines must give the full size.
    EXPECT_NE(trace.find("enumValue - valname Blob, type 3, size 4000\n"), std::string::npos);
    EXPECT_NE(trace.find("set - valname Blob, type 3, size 4000\n"), std::string::npos);
}

// Having nothing to back up counts as success and still leaves the destination key behind. That
// lets a later restore find an empty copy instead of none.
TEST_F(Setupaid, BackupWithoutLiveKeyMakesAnEmptyDestination)
{
    auto* backup = m_lib.Get<BackupFn>("backupTcpPackages");
    EXPECT_EQ(backup("SOFTWARE\\Backup\\Here"), 1);
    EXPECT_TRUE(Exists(HKEY_LOCAL_MACHINE, "SOFTWARE\\Backup\\Here"));
    EXPECT_TRUE(Subkeys(HKEY_LOCAL_MACHINE, "SOFTWARE\\Backup\\Here").empty());
    // A destination that cannot be made.
    EXPECT_EQ(backup("\\Bad\\\\Path"), 0);
    // A null destination is refused with a result of 0, like one that cannot be made.
    EXPECT_EQ(backup(nullptr), 0);
}

// A package comes back when its copy has a readable ProductName, is not the main product, and is
// not already present live.
TEST_F(Setupaid, RestoreBringsBackMissingPackages)
{
    auto* restore = m_lib.Get<RestoreFn>("restoreTcpPackages");
    const std::string live = kPackages;
    const std::string temp = kTemp;
    const std::string large(3000, 'L');
    struct Case {
        const char* name;
        bool withLive;
        std::vector<std::string> expectedLive;
    };
    const Case cases[] = {
        // Without the live key every listed package comes back.
        {"no live key", false, {"AddOn", "Other"}},
        // AddOn is present live; Main's live copy is the main product's and does not count.
        {"live key with some packages", true, {"AddOn", "Main", "Other"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempStore store;
        PutText(temp + "\\AddOn", "ProductName", "Harbormon Netglass");
        PutText(temp + "\\AddOn", "Version", "1.2 pl3");
        PutText(temp + "\\Other", "ProductName", "Other Tool");
        // Nested one level down, with a class and a large value, so the restore must copy whole
        // subtrees and not just the values of the package key.
        Put(HKEY_LOCAL_MACHINE, temp + "\\Other\\Deep", "Big", REG_BINARY, large, "DeepClass");
        PutText(temp + "\\Main", "ProductName", "Harbormon");  // never restored
        PutText(temp + "\\NoName", "Version", "1.0");          // never restored
        if (c.withLive) {
            // The live version differs from the one in the copy, so the Version check below shows
            // whether a present package was overwritten.
            PutText(live + "\\AddOn", "ProductName", "Harbormon Netglass");
            PutText(live + "\\AddOn", "Version", "2.0 pl1");
            PutText(live + "\\Main", "ProductName", "Harbormon");
        }
        EXPECT_EQ(restore(), 1);
        // Main is in the second row's list only because the test put it there. In the first row it
        // must be absent, as must NoName.
        EXPECT_EQ(Subkeys(HKEY_LOCAL_MACHINE, live), c.expectedLive);
        EXPECT_EQ(GetLm(live + "\\AddOn", "Version"), (StoredValue{REG_SZ, Text(c.withLive ? "2.0 pl1" : "1.2 pl3")}));
        EXPECT_EQ(GetLm(live + "\\Other\\Deep", "Big"), (StoredValue{REG_BINARY, large}));
        EXPECT_EQ(KeyClass(HKEY_LOCAL_MACHINE, live + "\\Other\\Deep"), "DeepClass");
        // The temporary copy stays as it was.
        EXPECT_EQ(Subkeys(HKEY_LOCAL_MACHINE, temp), (std::vector<std::string>{"AddOn", "Main", "NoName", "Other"}));
    }
}

// A missing copy gives 0, and the live packages stay as they are.
TEST_F(Setupaid, RestoreWithoutTemporaryCopyChangesNothing)
{
    auto* restore = m_lib.Get<RestoreFn>("restoreTcpPackages");
    PutText(std::string(kPackages) + "\\A", "ProductName", "X");
    EXPECT_EQ(restore(), 0);
    EXPECT_EQ(Subkeys(HKEY_LOCAL_MACHINE, kPackages), (std::vector<std::string>{"A"}));
}

TEST_F(Setupaid, BackupThenRestoreRoundTripsLargeValues)
{
    auto* backup = m_lib.Get<BackupFn>("backupTcpPackages");
    auto* restore = m_lib.Get<RestoreFn>("restoreTcpPackages");
    auto* remove = m_lib.Get<DeleteFn>("deleteRegKey");
    const std::string live = kPackages;
    // More than 64 KB, so a size kept in 16 bits anywhere on the way would show.
    const std::string large(70000, '\x01');
    PutText(live + "\\Net", "ProductName", "Harbormon Netglass");
    Put(HKEY_LOCAL_MACHINE, live + "\\Net", "Huge", REG_BINARY, large);
    // Stored after the huge value, to show that the copy goes on once that one is done.
    PutText(live + "\\Net", "Target", "/opt/netglass");
    // Each step needs the one before it, so a failure here ends the test.
    ASSERT_EQ(backup(kTemp), 1);
    ASSERT_EQ(remove("SOFTWARE\\Quellmark", "TcpPackages"), 1);
    // With the live key gone, whatever is found below must have come from the copy.
    ASSERT_FALSE(Exists(HKEY_LOCAL_MACHINE, live));
    EXPECT_EQ(restore(), 1);
    EXPECT_EQ(GetLm(live + "\\Net", "Huge"), (StoredValue{REG_BINARY, large}));
    EXPECT_EQ(GetLm(live + "\\Net", "Target"), (StoredValue{REG_SZ, Text("/opt/netglass")}));
}

// A destination equal to the live key or below it is refused. The comparison ignores case, doubled
// separators and a trailing one.
TEST_F(Setupaid, BackupRefusesADestinationItCannotHold)
{
    auto* backup = m_lib.Get<BackupFn>("backupTcpPackages");
    const std::string live = kPackages;
    struct Case {
        const char* name;
        const char* destination;
        int expected;
    };
    // The comparison must go key by key. TcpPackagesOld starts with the same letters as
    // TcpPackages but is a sibling, so it is allowed. With the key above as destination, P1 lands
    // beside TcpPackages and not inside it.
    const Case cases[] = {
        {"temporary copy", kTemp, 1},
        {"sibling whose name starts alike", "SOFTWARE\\Quellmark\\TcpPackagesOld", 1},
        {"key above the packages", "SOFTWARE\\Quellmark", 1},
        // Names no key: the packages would land straight under the root.
        {"empty", "", 0},
        // The copy would nest in itself.
        {"inside the packages", "SOFTWARE\\Quellmark\\TcpPackages\\Nested", 0},
        {"inside, other case", "software\\QUELLMARK\\tcppackages\\Nested", 0},
        {"deep inside", "SOFTWARE\\Quellmark\\TcpPackages\\P1\\Sub\\Copy", 0},
        {"the packages themselves", "SOFTWARE\\Quellmark\\TcpPackages", 0},
        {"the packages with a trailing separator", "SOFTWARE\\Quellmark\\TcpPackages\\", 0},
        {"inside, doubled separators", "SOFTWARE\\\\Quellmark\\TcpPackages\\\\Nested", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempStore store;
        PutText(live + "\\P1", "ProductName", "Tool");
        PutText(live + "\\P1\\Sub", "v", "x");
        EXPECT_EQ(backup(c.destination), c.expected);
        // The live packages stay as they were, whatever the destination.
        EXPECT_EQ(Subkeys(HKEY_LOCAL_MACHINE, live), (std::vector<std::string>{"P1"}));
        EXPECT_EQ(Subkeys(HKEY_LOCAL_MACHINE, live + "\\P1"), (std::vector<std::string>{"Sub"}));
        // The row for a place deep inside would leave its key Copy here if it were not refused in
        // time.
        EXPECT_EQ(Subkeys(HKEY_LOCAL_MACHINE, live + "\\P1\\Sub"), (std::vector<std::string>{}));
        if (c.expected == 1) {
            // Reaching Sub with its value shows that the copy went all the way down.
            EXPECT_EQ(GetLm(std::string(c.destination) + "\\P1\\Sub", "v"), (StoredValue{REG_SZ, Text("x")}));
        } else {
            // A refused backup may not leave even a part of the destination path behind.
            EXPECT_EQ(Subkeys(HKEY_LOCAL_MACHINE, ""), (std::vector<std::string>{"SOFTWARE"}));
            EXPECT_EQ(Subkeys(HKEY_LOCAL_MACHINE, "SOFTWARE\\Quellmark"), (std::vector<std::string>{"TcpPackages"}));
        }
    }
}

// Ten packages of 26 values make 260 values. The numbers 26 and 260 also stand as literals in the
// checks below and must change along with these constants. The package names are expected to end
// in one digit, so the count cannot go above 10.
constexpr int kPackageCount = 10;
constexpr int kBytesPerValue = 1000;
constexpr int kBlobsPerPackage = 25;

// The packages of a copy on a small disk: each has its ProductName and 25 values of 1,000
// bytes, 26 values in all.
void PutPackages(const std::string& base)
{
    // Each package has its own fill letter, a for Pkg0 and d for Pkg3, so data that ended up in
    // the wrong package is noticed.
    for (int p = 0; p < kPackageCount; ++p) {
        const std::string key = base + "\\Pkg" + std::to_string(p);
        PutText(key, "ProductName", "Tool " + std::to_string(p));
        for (int v = 0; v < kBlobsPerPackage; ++v)
            Put(HKEY_LOCAL_MACHINE, key, ("V" + std::to_string(v)).c_str(), REG_BINARY,
                std::string(kBytesPerValue, static_cast<char>('a' + p)));
    }
}

// The packages under `base` that hold exactly what PutPackages wrote.
std::vector<std::string> WholePackages(const std::string& base)
{
    std::vector<std::string> whole;
    for (const auto& name : Subkeys(HKEY_LOCAL_MACHINE, base)) {
        const std::string key = base + "\\" + name;
        // Pkg7 has four characters and gives 7. A name of another length, such as Zdeep, gives -1
        // and is not counted as whole.
        const int p = name.size() == 4 ? name[3] - '0' : -1;
        // The number of values is compared first, so a package with an extra value is not whole
        // either.
        bool same = p >= 0 && p < kPackageCount && ValueNames(HKEY_LOCAL_MACHINE, key).size() == 26 &&
                    GetLm(key, "ProductName") == (StoredValue{REG_SZ, Text("Tool " + std::to_string(p))});
        // Stops at the first value that is missing or differs.
        for (int v = 0; same && v < kBlobsPerPackage; ++v)
            same = GetLm(key, ("V" + std::to_string(v)).c_str()) ==
                   (StoredValue{REG_BINARY, std::string(kBytesPerValue, static_cast<char>('a' + p))});
        if (same)
            whole.push_back(name);
    }
    return whole;
}

// The packages under `base` that a restore would take or count as present: those whose
// ProductName reads.
std::vector<std::string> ListedPackages(const std::string& base)
{
    // Compare this list with WholePackages: a name in this one only is a half-written package that
    // a restore would take for a good one.
    std::vector<std::string> listed;
    for (const auto& name : Subkeys(HKEY_LOCAL_MACHINE, base))
        if (GetLm(base + "\\" + name, "ProductName"))
            listed.push_back(name);
    return listed;
}

std::vector<std::string> AllPackages()
{
    std::vector<std::string> names;
    // Pkg0 to Pkg9, which is also the order by name in which the store lists them, so the results
    // can be compared without sorting.
    for (int p = 0; p < kPackageCount; ++p)
        names.push_back("Pkg" + std::to_string(p));
    return names;
}

// A store that takes back a backup cut short: a package too deep for the destination fails the
// copy part way, after the packages before it were written.
TEST_F(Setupaid, BackupCutShortIsTakenBack)
{
    auto* backup = m_lib.Get<BackupFn>("backupTcpPackages");
    const std::string live = kPackages;
    const std::string temp = kTemp;
    struct Case {
        const char* name;
        bool destinationThere;
    };
    const Case cases[] = {
        {"destination not there", false},
        // What the destination held stays: its own key, a value the copy overwrote, one it
        // lacks, and a package it lacks.
        {"destination there", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempStore store;
        // These sort before Zdeep, so the copy reaches the package that fails only after writing
        // all ten.
        PutPackages(live);
        // Fits the live packages' depth; one key deeper than the temporary copy allows.
        std::string deep = live + "\\Zdeep";
        // The live path down to Zdeep has four keys, so counting starts at 4 and stops at the
        // limit. The temporary path has one key more, ~HM120Temp, which puts the deepest copied
        // key one past the limit.
        for (DWORD depth = 4; depth < kMaxKeyDepth; ++depth)
            deep += "\\k";
        PutText(deep, "v", "deepest");
        PutText(live + "\\Zdeep", "ProductName", "Deep");
        if (c.destinationThere) {
            PutText(temp + "\\Old", "ProductName", "old");
            // Pkg3 is also among the live packages, so the copy overwrites this text and adds 25
            // values, while Extra is a value the copy does not have.
            PutText(temp + "\\Pkg3", "ProductName", "Tool 3 before");
            PutText(temp + "\\Pkg3", "Extra", "kept");
        }
        testing::internal::CaptureStdout();
        const int result = backup(kTemp);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(result, 0);
        // The source must still be complete, including the deep package checked next.
        EXPECT_EQ(WholePackages(live), AllPackages());
        EXPECT_EQ(GetLm(deep, "v"), (StoredValue{REG_SZ, Text("deepest")}));
        if (!c.destinationThere) {
            // The key ~HM120Temp was made only for this copy, so it must go as well and leave
            // TcpPackages alone.
            EXPECT_EQ(Subkeys(HKEY_LOCAL_MACHINE, "SOFTWARE\\Quellmark"), (std::vector<std::string>{"TcpPackages"}));
            continue;
        }
        // Pkg3 was there before and stays; the other nine packages and Zdeep are gone.
        EXPECT_EQ(Subkeys(HKEY_LOCAL_MACHINE, temp), (std::vector<std::string>{"Old", "Pkg3"}));
        EXPECT_EQ(GetLm(temp + "\\Old", "ProductName"), (StoredValue{REG_SZ, Text("old")}));
        EXPECT_EQ(GetLm(temp + "\\Pkg3", "ProductName"), (StoredValue{REG_SZ, Text("Tool 3 before")}));
        EXPECT_EQ(GetLm(temp + "\\Pkg3", "Extra"), (StoredValue{REG_SZ, Text("kept")}));
        auto names = ValueNames(HKEY_LOCAL_MACHINE, temp + "\\Pkg3");
        // Sorted because the order of the values after taking back is not part of the promise,
        // only which ones there are.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"Extra", "ProductName"}));
    }
}

// How many values a copy stored, by its trace.
std::size_t StoredCount(const std::string& trace)
{
    std::size_t count = 0;
    // Moving on by one character is enough, as a match cannot overlap the next. The lines that
    // start with enumValue do not contain this text, so values that were only read are not
    // counted.
    for (std::size_t at = trace.find("set - "); at != std::string::npos; at = trace.find("set - ", at + 1))
        ++count;
    return count;
}

// How much room is left on the disk when a copy of the ten packages starts.
struct RoomCase {
    // The room is in bytes, and expected is the export's result, 1 for a full copy and 0 for one
    // that ran out of space.
    const char* name;
    unsigned long long room;
    int expected;
};

// At some 22 KB for each value, 24 KB last for about one value and 600 KB for about 27, close to
// the 26 of one package. 2,000 KB last for about 90, which is three packages of 26 and part of the
// fourth. The first row asks for as much as the whole disk of 16 MB.
const RoomCase kRoomCases[] = {
    {"room for the whole copy", 16u << 20, 1},
    // The store's log takes some 22 KB for each value stored, until it is folded in at 1,000
    // pages, which frees its room again; these rows fill the disk before that.
    {"full at the first value", 24u << 10, 0},
    {"full near the end of the first package", 600u << 10, 0},
    {"full in the fourth package", 2000u << 10, 0},
};

// Runs the backup with little room and checks that the source is unharmed and that nothing
// half-written could later pass for a package.
TEST_F(Setupaid, BackupOnAFullDiskLeavesNoHalfCopy)
{
    auto* backup = m_lib.Get<BackupFn>("backupTcpPackages");
    for (const auto& c : kRoomCases) {
        SCOPED_TRACE(c.name);
        SmallDisk disk("16m");
        // Where the small disk cannot be set up, the test is skipped with the reason and does not
        // fail.
        if (!disk.Reason().empty())
            GTEST_SKIP() << disk.Reason();
        PutPackages(kPackages);
        // Filled only after the packages are stored, so the source is complete and the shortage
        // meets the copy alone.
        ASSERT_TRUE(disk.Fill(c.room));
        testing::internal::CaptureStdout();
        const int result = backup(kTemp);
        std::fflush(stdout);
        const std::size_t stored = StoredCount(testing::internal::GetCapturedStdout());
        EXPECT_EQ(result, c.expected);
        // The copy began; a failed one stopped short of the last value.
        EXPECT_GT(stored, 0u);
        // 260 is the full number of values. The bound applies to failed copies only, and the count
        // is printed when the check fails.
        EXPECT_TRUE(c.expected == 1 || stored < 260u) << stored;
        EXPECT_EQ(WholePackages(kPackages), AllPackages());
        if (c.expected == 1) {
            EXPECT_EQ(WholePackages(kTemp), AllPackages());
        }
        // A full disk may keep the store from deleting what was written; what stays is never
        // taken for a package by a restore.
        EXPECT_EQ(ListedPackages(kTemp), WholePackages(kTemp));
    }
}

// The same shortage in the other direction, with the temporary copy as source and the live key as
// target.
TEST_F(Setupaid, RestoreOnAFullDiskLeavesNoHalfPackage)
{
    auto* restore = m_lib.Get<RestoreFn>("restoreTcpPackages");
    const std::string live = kPackages;
    for (const auto& c : kRoomCases) {
        SCOPED_TRACE(c.name);
        SmallDisk disk("16m");
        if (!disk.Reason().empty())
            GTEST_SKIP() << disk.Reason();
        PutPackages(kTemp);
        // The live key is there but empty, so each package counts as missing and the restore has
        // to write all ten.
        Put(HKEY_LOCAL_MACHINE, live);
        ASSERT_TRUE(disk.Fill(c.room));
        testing::internal::CaptureStdout();
        const int result = restore();
        std::fflush(stdout);
        const std::size_t stored = StoredCount(testing::internal::GetCapturedStdout());
        EXPECT_EQ(result, c.expected);
        EXPECT_GT(stored, 0u);
        EXPECT_TRUE(c.expected == 1 || stored < 260u) << stored;
        // The copy must outlast a failed restore, because the second attempt below depends on it.
        EXPECT_EQ(WholePackages(kTemp), AllPackages());
        // Whatever counts as back came back whole.
        EXPECT_EQ(ListedPackages(live), WholePackages(live));
        // A failed restore may have brought back some packages whole, but not all of them.
        if (c.expected == 0) {
            EXPECT_NE(WholePackages(live), AllPackages());
        }
        // With room again a second restore brings back what the first could not.
        disk.Empty();
        testing::internal::CaptureStdout();
        // Packages that came back whole now count as present and are left alone. The others have
        // no readable ProductName and are copied again.
        EXPECT_EQ(restore(), 1);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(WholePackages(live), AllPackages());
        EXPECT_EQ(WholePackages(kTemp), AllPackages());
    }
}

// Only a path that names a key below the parent may delete anything. An empty or null part must
// not widen the deletion to the parent or a root.
TEST_F(Setupaid, DeleteRegKeyRemovesOnlyANamedKey)
{
    auto* remove = m_lib.Get<DeleteFn>("deleteRegKey");
    struct Case {
        const char* name;
        const char* parent;
        const char* key;
        std::vector<std::string> remaining;  // subkeys of SOFTWARE\Quellmark afterwards
    };
    const Case cases[] = {
        {"nested key", "SOFTWARE\\Quellmark", "Pkgs", {"Keep"}},
        {"other case", "software\\quellmark", "PKGS", {"Keep"}},
        {"missing key", "SOFTWARE\\Quellmark", "Nope", {"Keep", "Pkgs"}},
        {"missing parent", "SOFTWARE\\Nope", "Pkgs", {"Keep", "Pkgs"}},
        // Without a key name the parent itself would go.
        {"empty key name", "SOFTWARE\\Quellmark", "", {"Keep", "Pkgs"}},
        {"null key name", "SOFTWARE\\Quellmark", nullptr, {"Keep", "Pkgs"}},
        // An empty parent makes a path with a leading separator, which names no key.
        {"empty parent", "", "SOFTWARE", {"Keep", "Pkgs"}},
        {"null parent", nullptr, "SOFTWARE", {"Keep", "Pkgs"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempStore store;
        // The key has subkeys two levels down and a value of its own, so deleting it takes more
        // than the removal of one leaf.
        PutText("SOFTWARE\\Quellmark\\Pkgs\\A\\B", "v", "x");
        PutText("SOFTWARE\\Quellmark\\Pkgs", "v", "x");
        PutText("SOFTWARE\\Quellmark\\Keep", "v", "x");
        // The result is 1 in each row, even where nothing was deleted, so it does not tell whether
        // the key existed. Only the store shows that.
        EXPECT_EQ(remove(c.parent, c.key), 1);
        EXPECT_EQ(Subkeys(HKEY_LOCAL_MACHINE, "SOFTWARE\\Quellmark"), c.remaining);
        EXPECT_EQ(GetLm("SOFTWARE\\Quellmark\\Keep", "v"), (StoredValue{REG_SZ, Text("x")}));
    }
}

// The rows share the fixture's store and build on each other; the lists after the loop sum up what
// they left.
TEST_F(Setupaid, SetRegDataWritesAStringValue)
{
    auto* set = m_lib.Get<SetDataFn>("setRegData");
    PutText("SOFTWARE\\Existing", "Name", "old");
    struct Case {
        const char* name;
        const char* path;
        const char* valueName;
        const char* data;
        int expected;
    };
    const Case cases[] = {
        {"new nested key", "SOFTWARE\\New\\Key", "Name", "value", 1},
        {"existing value replaced", "SOFTWARE\\Existing", "Name", "new", 1},
        {"empty data", "SOFTWARE\\Existing", "Empty", "", 1},
        {"null data reads as empty", "SOFTWARE\\Existing", "Null", nullptr, 1},
        {"empty key path", "", "Name", "x", 0},
        {"empty value name", "SOFTWARE\\Existing", "", "x", 0},
        {"null key path", nullptr, "Name", "x", 0},
        // A path with an empty key name cannot be made.
        {"bad path", "SOFTWARE\\\\Bad", "Name", "x", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(set(c.path, c.valueName, c.data), c.expected);
        if (c.expected == 1) {
            // Null data is stored like empty text, as a single NUL byte.
            EXPECT_EQ(GetLm(c.path, c.valueName), (StoredValue{REG_SZ, Text(c.data ? c.data : "")}));
        }
    }
    // Name was there first and keeps its place when it is replaced; Empty and Null follow in the
    // order of the rows. The refused empty value name has left no entry.
    EXPECT_EQ(ValueNames(HKEY_LOCAL_MACHINE, "SOFTWARE\\Existing"),
              (std::vector<std::string>{"Name", "Empty", "Null"}));
    // New comes from the first row. The refused path has not left a key Bad or one without a name.
    EXPECT_EQ(Subkeys(HKEY_LOCAL_MACHINE, "SOFTWARE"), (std::vector<std::string>{"Existing", "New"}));
}

}  // namespace
