// The reg tool run as a user runs it, over stores in temporary folders.
#include "registry/Registry.h"
#include "registry/RegistryStore.h"
#include "registry/TempStore.h"
#include "support/ToolRun.h"
#include "tools/reg/RegTree.h"
#include "tools/reg/RegeditFormat.h"
#include "tools/reg/RootKeys.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/fanotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace {

using netglass::test::ShellQuoted;
using netglass::test::TempStore;
using netglass::test::ToolRun;

// Runs reg with `args`; its standard error joins its output when `withErrors` is set.
ToolRun Reg(const std::vector<std::string>& args, bool withErrors = false)
{
    return netglass::test::RunTool(NETGLASS_REG_PATH, args, withErrors);
}

// Runs reg with `args` in a child that calls `prepare` first (to take a limit or another
// user's rights), with its standard error joined to its output.
ToolRun RegIn(const std::vector<std::string>& args, const std::function<void()>& prepare)
{
    std::string command = ShellQuoted(NETGLASS_REG_PATH);
    for (const std::string& arg : args)
        command += " " + ShellQuoted(arg);
    return netglass::test::RunScript(command, std::nullopt, prepare);
}

// Runs `script` with /bin/sh, as a user types it at a shell, with $REG naming the tool and
// standard error joined to the output. `input`, when given, is its standard input.
ToolRun Sh(const std::string& script, const std::optional<std::string>& input = std::nullopt)
{
    return netglass::test::RunScript("REG=" + ShellQuoted(NETGLASS_REG_PATH) + "; " + script, input);
}

std::string FileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Put(HKEY root, const std::string& path, const char* name, DWORD type, const std::string& bytes)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    if (name != nullptr) {
        ASSERT_EQ(RegSetValueExA(key, name, 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                                 static_cast<DWORD>(bytes.size())),
                  ERROR_SUCCESS);
    }
    RegCloseKey(key);
}

// Every key below a path with its values (name, type, bytes), in enumeration order.
using Snapshot = std::map<std::string, std::vector<std::tuple<std::string, DWORD, std::string>>>;

void Collect(HKEY parent, const std::string& path, const std::string& label, Snapshot& out)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(parent, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return;
    auto& values = out[label];
    std::vector<char> name(20000);
    std::vector<BYTE> data(300000);
    for (DWORD i = 0;; ++i) {
        DWORD nameLength = static_cast<DWORD>(name.size());
        DWORD size = static_cast<DWORD>(data.size());
        DWORD type = 0;
        if (RegEnumValueA(key, i, name.data(), &nameLength, nullptr, &type, data.data(), &size) != ERROR_SUCCESS)
            break;
        values.emplace_back(std::string(name.data(), nameLength), type,
                            std::string(reinterpret_cast<const char*>(data.data()), size));
    }
    std::vector<std::string> subkeys;
    for (DWORD i = 0;; ++i) {
        char sub[256];
        DWORD length = sizeof sub;
        if (RegEnumKeyExA(key, i, sub, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        subkeys.emplace_back(sub, length);
    }
    for (const auto& sub : subkeys)
        Collect(key, sub, label + "\\" + sub, out);
    RegCloseKey(key);
}

Snapshot Take(HKEY root, const std::string& path)
{
    Snapshot s;
    Collect(root, path, path, s);
    return s;
}

TEST(RegTool, ExportThenImportIntoAnEmptyStoreGivesTheSameTree)
{
    const std::string base = "SOFTWARE\\Quellmark";
    std::filesystem::path file;
    Snapshot before;
    TempStore exportFolder;
    file = exportFolder.Folder() / "tree.reg";
    {
        TempStore source;
        Put(HKEY_LOCAL_MACHINE, base, "", REG_SZ, std::string("default\0", 8));
        Put(HKEY_LOCAL_MACHINE, base + "\\TcpPackages\\Pkg", "ProductName", REG_SZ,
            std::string("Harbormon Netglass\0", 19));
        Put(HKEY_LOCAL_MACHINE, base + "\\TcpPackages\\Pkg", "Quotes \"and\" \\ back", REG_SZ,
            std::string("C:\\Program Files\\\"x\"\0", 22));
        Put(HKEY_LOCAL_MACHINE, base + "\\TcpPackages\\Pkg", "Lines", REG_SZ, std::string("a\r\nb\0", 5));
        Put(HKEY_LOCAL_MACHINE, base + "\\TcpPackages\\Pkg", "NoNul", REG_SZ, "raw");
        Put(HKEY_LOCAL_MACHINE, base + "\\TcpPackages\\Pkg", "Expand", REG_EXPAND_SZ, std::string("%HOME%\0", 7));
        Put(HKEY_LOCAL_MACHINE, base + "\\TcpPackages\\Pkg", "Multi", REG_MULTI_SZ, std::string("a\0bc\0\0", 6));
        Put(HKEY_LOCAL_MACHINE, base + "\\TcpPackages\\Pkg", "Count", REG_DWORD, std::string("\xff\xfe\0\x80", 4));
        Put(HKEY_LOCAL_MACHINE, base + "\\TcpPackages\\Pkg", "Big", REG_BINARY, std::string(5000, '\x81'));
        Put(HKEY_LOCAL_MACHINE, base + "\\TcpPackages\\Pkg", "Empty", REG_BINARY, "");
        Put(HKEY_LOCAL_MACHINE, base + "\\TcpPackages\\Pkg", "Odd", 0x1234, std::string("\0\1", 2));
        Put(HKEY_LOCAL_MACHINE, base + "\\TcpPackages\\Pkg", "Q", REG_QWORD, std::string(8, '\x11'));
        Put(HKEY_LOCAL_MACHINE, base + "\\日本語 [key]=\"x\"", "名前", REG_SZ, std::string("値\0", 4));
        Put(HKEY_LOCAL_MACHINE, base + "\\Empty\\Nested\\Keys", nullptr, 0, "");
        Put(HKEY_LOCAL_MACHINE, "SOFTWARE\\Outside", "v", REG_SZ, std::string("not exported\0", 13));
        before = Take(HKEY_LOCAL_MACHINE, base);
        const ToolRun run = Reg({"export", "HKLM\\" + base, file.string()});
        ASSERT_EQ(run.status, 0);
    }
    TempStore target;
    ASSERT_EQ(Reg({"import", file.string()}).status, 0);
    EXPECT_EQ(Take(HKEY_LOCAL_MACHINE, base), before);
    EXPECT_EQ(before.size(), 7u) << "every key of the tree was looked at";
    HKEY outside = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Outside", 0, KEY_READ, &outside), ERROR_FILE_NOT_FOUND);
}

TEST(RegTool, QueryAddAndDelete)
{
    TempStore store;
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int status;
        std::string out;
    };
    const Case cases[] = {
        {"add a key", {"add", "HKLM\\Soft\\App"}, 0, ""},
        {"add text", {"add", "HKLM\\Soft\\App", "/v", "Name", "/d", "Netglass"}, 0, ""},
        {"add dword in hex", {"add", "HKLM\\Soft\\App", "/v", "Count", "/t", "REG_DWORD", "/d", "0x2a"}, 0, ""},
        {"add binary", {"add", "HKLM\\Soft\\App", "/v", "Bin", "/t", "REG_BINARY", "/d", "1fA0"}, 0, ""},
        {"add list", {"add", "HKLM\\Soft\\App", "/v", "List", "/t", "REG_MULTI_SZ", "/d", "a\\0b"}, 0, ""},
        {"add default", {"add", "HKLM\\Soft\\App", "/v", "", "/d", "dflt"}, 0, ""},
        {"add sub", {"add", "HKLM\\Soft\\App\\Sub"}, 0, ""},
        {"query key",
         {"query", "HKEY_LOCAL_MACHINE\\Soft\\App"},
         0,
         "HKEY_LOCAL_MACHINE\\Soft\\App\n"
         "    Name    REG_SZ    Netglass\n"
         "    Count    REG_DWORD    0x2a\n"
         "    Bin    REG_BINARY    1FA0\n"
         "    List    REG_MULTI_SZ    a\\0b\n"
         "    (Default)    REG_SZ    dflt\n"
         "\nHKEY_LOCAL_MACHINE\\Soft\\App\\Sub\n"},
        {"query one value, other case",
         {"query", "hklm\\soft\\app", "/v", "COUNT"},
         0,
         "HKEY_LOCAL_MACHINE\\soft\\app\n    Count    REG_DWORD    0x2a\n"},
        {"query missing value", {"query", "HKLM\\Soft\\App", "/v", "Nope"}, 1, ""},
        {"query missing key", {"query", "HKLM\\Nope"}, 1, ""},
        {"unknown root", {"query", "HKXX\\Soft"}, 1, ""},
        // The number does not fit 32 bits.
        {"dword too large", {"add", "HKLM\\Soft\\App", "/v", "D", "/t", "REG_DWORD", "/d", "4294967296"}, 1, ""},
        {"odd hex digits", {"add", "HKLM\\Soft\\App", "/v", "B", "/t", "REG_BINARY", "/d", "abc"}, 1, ""},
        {"unknown type", {"add", "HKLM\\Soft\\App", "/v", "B", "/t", "REG_TEXT", "/d", "x"}, 1, ""},
        {"option without value", {"add", "HKLM\\Soft\\App", "/v"}, 2, ""},
        {"delete value", {"delete", "HKLM\\Soft\\App", "/v", "Bin"}, 0, ""},
        {"delete missing value", {"delete", "HKLM\\Soft\\App", "/v", "Bin"}, 1, ""},
        {"delete a root", {"delete", "HKLM"}, 1, ""},
        {"delete a tree", {"delete", "HKLM\\Soft"}, 0, ""},
        {"then it is gone", {"query", "HKLM\\Soft"}, 1, ""},
        {"no command", {}, 2, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun run = Reg(c.args);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.out, c.out);
    }
}

TEST(RegTool, MalformedImportChangesNothing)
{
    TempStore store;
    const auto file = store.Folder() / "half.reg";
    {
        std::ofstream out(file);
        out << "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Good]\n\"v\"=\"x\"\n\n[HKEY_LOCAL_MACHINE\\Bad]\n\"w\"=hex:zz\n";
    }
    EXPECT_EQ(Reg({"import", file.string()}).status, 1);
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Good", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(Reg({"import", (store.Folder() / "missing.reg").string()}).status, 1);
}

// A chain of `levels` keys below a root, "L0\\L1\\...".
std::string Chain(int levels)
{
    std::string path;
    for (int i = 0; i < levels; ++i)
        path += (i ? "\\L" : "L") + std::to_string(i);
    return path;
}

TEST(RegTool, ImportRefusesWhatTheStoreWouldAndWritesNothingOfIt)
{
    struct Case {
        const char* name;
        std::string badLines;  // follow a good section on lines 3 and 4; the bad one is line 6
    };
    const Case cases[] = {
        // The platform keeps at most 512 levels below a root.
        {"513 levels", "[HKEY_LOCAL_MACHINE\\" + Chain(513) + "]\n"},
        // Key names are at most 255 bytes.
        {"256-byte key name", "[HKEY_LOCAL_MACHINE\\" + std::string(256, 'k') + "]\n"},
        // A name ends at its first NUL in every call; the rest could never be asked for.
        {"NUL in a key name", std::string("[HKEY_LOCAL_MACHINE\\Cut\0Here]\n", 30)},
        {"NUL in a value name", std::string("[HKEY_LOCAL_MACHINE\\Other]\n\"Cut\0Here\"=\"x\"\n", 42)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempStore store;
        const auto file = store.Folder() / "refused.reg";
        {
            std::ofstream out(file, std::ios::binary);
            out << "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Good]\n\"v\"=\"x\"\n\n" << c.badLines;
        }
        const ToolRun run = Reg({"import", file.string()}, true);
        EXPECT_EQ(run.status, 1);
        const bool valueLine = std::string(c.name) == "NUL in a value name";
        EXPECT_NE(run.out.find(valueLine ? "line 7: " : "line 6: "), std::string::npos) << run.out;
        HKEY key = nullptr;
        EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Good", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    }
}

TEST(RegTool, DeepestPathAndDataWithNulsComeBackFromExportAndImport)
{
    TempStore exportFolder;
    const auto file = exportFolder.Folder() / "deep.reg";
    Snapshot before;
    {
        TempStore source;
        Put(HKEY_CURRENT_USER, Chain(512), "Text", REG_SZ, std::string("a\0b\0", 4));
        Put(HKEY_CURRENT_USER, "L0", "Bytes", REG_BINARY, std::string("\0\0x\0", 4));
        before = Take(HKEY_CURRENT_USER, "L0");
        ASSERT_EQ(before.size(), 512u);
        ASSERT_EQ(Reg({"export", "HKCU\\L0", file.string()}).status, 0);
    }
    TempStore target;
    ASSERT_EQ(Reg({"import", file.string()}).status, 0);
    EXPECT_EQ(Take(HKEY_CURRENT_USER, "L0"), before);

    // Text data with a NUL inside, written as text, keeps every byte after it.
    const auto text = exportFolder.Folder() / "nul.reg";
    {
        std::ofstream out(text, std::ios::binary);
        out << std::string("REGEDIT4\n\n[HKEY_USERS\\N]\n\"t\"=\"a\0b\"\n", 35);
    }
    ASSERT_EQ(Reg({"import", text.string()}).status, 0);
    const Snapshot nul = Take(HKEY_USERS, "N");
    ASSERT_EQ(nul.at("N").size(), 1u);
    EXPECT_EQ(std::get<2>(nul.at("N")[0]), std::string("a\0b\0", 4));
}

// Runs `sql` on the store's file with a connection of the test's own, behind the registry
// calls; false when it fails.
bool Sql(const std::string& file, const std::string& sql)
{
    sqlite3* db = nullptr;
    const bool done = sqlite3_open(file.c_str(), &db) == SQLITE_OK && sqlite3_busy_timeout(db, 10000) == SQLITE_OK &&
                      sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return done;
}

// The number of keys in the store, roots included.
long long CountKeys(const std::string& file)
{
    sqlite3* db = nullptr;
    sqlite3_stmt* count = nullptr;
    long long keys = -1;
    if (sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT count(*) FROM keys", -1, &count, nullptr) == SQLITE_OK &&
        sqlite3_step(count) == SQLITE_ROW)
        keys = sqlite3_column_int64(count, 0);
    sqlite3_finalize(count);
    sqlite3_close(db);
    return keys;
}

TEST(RegTool, AKeyDeeperThanTheRegistryTakesIsDeletedWholeAndNotExported)
{
    TempStore store;
    Put(HKEY_LOCAL_MACHINE, "Deep", "v", REG_SZ, std::string("x\0", 2));
    Put(HKEY_LOCAL_MACHINE, "Kept", nullptr, 0, "");
    const long long before = CountKeys(store.File());
    // 100,000 keys below Deep, one below the other, written past the registry calls (which
    // stop at 512 levels), with a value at the bottom.
    constexpr int kLevels = 100000;
    ASSERT_TRUE(Sql(store.File(),
                    "WITH RECURSIVE chain(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM chain WHERE n < " +
                        std::to_string(kLevels) +
                        ") INSERT INTO keys(id, parent, name) SELECT 1000000 + n, CASE n WHEN 1 THEN "
                        "(SELECT id FROM keys WHERE parent = 3 AND name = 'Deep') ELSE 999999 + n END, 'L' FROM chain;"
                        "INSERT INTO vals(key, name, type, data) VALUES (" +
                        std::to_string(1000000 + kLevels) + ", 'bottom', 1, x'7800');"));
    ASSERT_EQ(CountKeys(store.File()), before + kLevels);

    const auto file = store.Folder() / "deep.reg";
    const ToolRun exported = Reg({"export", "HKLM\\Deep", file.string()}, true);
    EXPECT_EQ(exported.status, 1);
    EXPECT_NE(exported.out.find("deeper than 512 levels"), std::string::npos) << exported.out;
    EXPECT_FALSE(std::filesystem::exists(file));

    const ToolRun deleted = Reg({"delete", "HKLM\\Deep"}, true);
    EXPECT_EQ(deleted.status, 0) << deleted.out;
    EXPECT_EQ(CountKeys(store.File()), before - 1);
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Deep", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Kept", 0, KEY_READ, &key), ERROR_SUCCESS);
    RegCloseKey(key);
}

TEST(RegTool, AnImportIsWholeOrNothingWhenTheStoreIsHeldPartWay)
{
    TempStore store;
    Put(HKEY_LOCAL_MACHINE, "Before", nullptr, 0, "");
    const long long before = CountKeys(store.File());
    constexpr int kKeys = 20000;
    const auto file = store.Folder() / "bulk.reg";
    {
        std::ofstream out(file);
        out << "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Bulk]\n";
        for (int i = 0; i < kKeys - 1; ++i)
            out << "\n[HKEY_LOCAL_MACHINE\\Bulk\\K" << i << "]\n\"v\"=\"x\"\n";
    }
    ToolRun run{-1, {}};
    std::thread import([&] { run = Reg({"import", file.string()}, true); });
    // Another process takes the store's write lock while the import is under way, and keeps
    // it until the import has given up (or is done): past the store's wait of 30 s.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(store.File().c_str(), &db), SQLITE_OK);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    bool held = false;
    while (!held && std::chrono::steady_clock::now() < end) {
        sqlite3_busy_timeout(db, 0);
        if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
            // The import holds the lock itself: wait for it to let go.
            sqlite3_busy_timeout(db, 60000);
            held = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
        } else if (CountKeys(store.File()) > before) {
            held = true;  // keys are in, the import is not done: held from here on
        } else {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    import.join();
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    EXPECT_TRUE(held);
    const long long added = CountKeys(store.File()) - before;
    if (run.status == 0) {
        EXPECT_EQ(added, kKeys);
    } else {
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(added, 0) << "keys written before the store failed are left behind";
        EXPECT_EQ(run.out.find("error 1013"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("nothing was imported"), std::string::npos) << run.out;
    }
}

// The store's files and folder made read-only, and the rights of an ordinary account taken
// when the test runs as root, who may write any file; given back when the object goes.
class ReadOnlyStore {
public:
    explicit ReadOnlyStore(const TempStore& store) : m_store(store)
    {
        for (const char* extra : {"", "-wal", "-shm"})
            ::chmod((store.File() + extra).c_str(), 0444);
        ::chmod(store.Folder().c_str(), 0555);
    }
    ~ReadOnlyStore()
    {
        ::chmod(m_store.Folder().c_str(), 0700);
        for (const char* extra : {"", "-wal", "-shm"})
            ::chmod((m_store.File() + extra).c_str(), 0644);
    }
    ReadOnlyStore(const ReadOnlyStore&) = delete;
    ReadOnlyStore& operator=(const ReadOnlyStore&) = delete;

    // Run in the child before the tool starts.
    static void TakeAnOrdinaryAccount()
    {
        if (::geteuid() != 0)
            return;
        const passwd* nobody = ::getpwnam("nobody");
        if (nobody == nullptr || ::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0)
            ::_exit(126);
    }

private:
    const TempStore& m_store;
};

TEST(RegTool, DeleteSaysWhatHappened)
{
    TempStore store;
    // Written by processes that have ended, so that no writer's connection stays open when the
    // store is made read-only.
    ASSERT_EQ(Reg({"add", "HKLM\\Here\\Below", "/v", "v", "/d", "x"}).status, 0);
    ASSERT_EQ(Reg({"add", "HKLM\\Kept", "/v", "v", "/d", "x"}).status, 0);
    struct Case {
        const char* name;
        std::vector<std::string> args;
        bool readOnly;
        int status;
        std::string out;
    };
    const Case cases[] = {
        {"a key that is not there",
         {"delete", "HKLM\\Gone"},
         false,
         1,
         "reg: HKEY_LOCAL_MACHINE\\Gone: not found; nothing was deleted\n"},
        {"a value that is not there",
         {"delete", "HKLM\\Here", "/v", "w"},
         false,
         1,
         "reg: HKEY_LOCAL_MACHINE\\Here: value w: not found; nothing was deleted\n"},
        {"a key in a store this user may only read",
         {"delete", "HKLM\\Kept"},
         true,
         1,
         "reg: HKEY_LOCAL_MACHINE\\Kept: access denied; nothing was deleted\n"},
        {"a value in a store this user may only read",
         {"delete", "HKLM\\Kept", "/v", "v"},
         true,
         1,
         "reg: HKEY_LOCAL_MACHINE\\Kept: access denied; nothing was deleted\n"},
        {"a tree", {"delete", "HKLM\\Here"}, false, 0, ""},
        {"a value", {"delete", "HKLM\\Kept", "/v", "v"}, false, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ToolRun run{-1, {}};
        if (c.readOnly) {
            const ReadOnlyStore readOnly(store);
            run = RegIn(c.args, &ReadOnlyStore::TakeAnOrdinaryAccount);
        } else {
            run = RegIn(c.args, [] {});
        }
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.out, c.out);
    }
    EXPECT_EQ(Reg({"query", "HKLM\\Here"}).status, 1);
    EXPECT_EQ(Reg({"query", "HKLM\\Kept"}).out, "HKEY_LOCAL_MACHINE\\Kept\n");
}

// The REGEDIT4 text of one tree of the stress test below: its key and `keys` subkeys, each with
// the value "round" of the import that wrote it.
std::string StressTree(int tree, int keys, int round)
{
    const std::string path = "HKEY_LOCAL_MACHINE\\Stress\\T" + std::to_string(tree);
    const std::string value = "\"round\"=\"" + std::to_string(round) + "\"\n\n";
    std::string text = "REGEDIT4\n\n[" + path + "]\n" + value;
    for (int k = 0; k < keys; ++k)
        text += "[" + path + "\\K" + std::to_string(k) + "]\n" + value;
    return text;
}

TEST(RegTool, ImportersDeletersAndExportersOnOneStoreSeeEachTreeWholeOrNotAtAll)
{
    TempStore store;
    constexpr int kTrees = 3;
    constexpr int kKeys = 100;
    constexpr int kRounds = 6;
    auto file = [&](const std::string& name) { return (store.Folder() / name).string(); };
    for (int t = 0; t < kTrees; ++t)
        for (int r = 0; r <= kRounds; ++r)
            std::ofstream(file("T" + std::to_string(t) + "-" + std::to_string(r) + ".reg")) << StressTree(t, kKeys, r);
    for (int t = 0; t < kTrees; ++t)
        ASSERT_EQ(Reg({"import", file("T" + std::to_string(t) + "-0.reg")}).status, 0);

    // Each worker stands for one process that runs the tool a round at a time.
    struct Run {
        std::string what;
        ToolRun result;
    };
    std::vector<std::vector<Run>> runs;
    std::vector<std::function<std::vector<std::string>(int)>> workers;
    for (int t = 0; t < kTrees; ++t)
        workers.emplace_back([&, t](int r) {
            return std::vector<std::string>{"import",
                                            file("T" + std::to_string(t) + "-" + std::to_string(r + 1) + ".reg")};
        });
    for (int d = 0; d < 2; ++d)
        workers.emplace_back([d](int r) {
            return std::vector<std::string>{"delete", "HKLM\\Stress\\T" + std::to_string((r + d) % kTrees)};
        });
    for (int e = 0; e < 2; ++e)
        workers.emplace_back([&, e](int r) {
            return std::vector<std::string>{"export", "HKLM\\Stress",
                                            file("E" + std::to_string(e) + "-" + std::to_string(r) + ".reg")};
        });
    runs.resize(workers.size());
    std::vector<std::thread> threads;
    for (std::size_t w = 0; w < workers.size(); ++w)
        threads.emplace_back([&, w] {
            for (int r = 0; r < kRounds; ++r) {
                const auto args = workers[w](r);
                runs[w].push_back({args[0] + " " + args[1], Reg(args, true)});
            }
        });
    for (auto& thread : threads)
        thread.join();

    // Every tool says what happened: an import and an export succeed, a delete succeeds or
    // finds its tree already gone.
    for (const auto& worker : runs)
        for (const Run& run : worker) {
            SCOPED_TRACE(run.what);
            if (run.what.rfind("delete", 0) == 0 && run.result.status != 0) {
                EXPECT_EQ(run.result.status, 1);
                const std::string key = "HKEY_LOCAL_MACHINE" + run.what.substr(run.what.find('\\'));
                EXPECT_EQ(run.result.out, "reg: " + key + ": not found; nothing was deleted\n");
            } else {
                EXPECT_EQ(run.result.status, 0);
                EXPECT_EQ(run.result.out, "");
            }
        }

    // Every export holds each tree whole, as one import wrote it, or not at all, and left no
    // file of its own behind.
    int exports = 0;
    for (const auto& entry : std::filesystem::directory_iterator(store.Folder())) {
        EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
        if (entry.path().filename().string().rfind('E', 0) != 0)
            continue;
        SCOPED_TRACE(entry.path().filename().string());
        ++exports;
        const regtool::ParseResult parsed = regtool::ParseRegedit(FileBytes(entry.path()));
        ASSERT_EQ(parsed.error, "");
        std::map<std::string, std::set<std::string>> rounds;  // tree: the rounds its keys hold
        std::map<std::string, int> keys;
        for (const regtool::RegSection& section : parsed.sections) {
            if (section.subKey == "Stress")
                continue;
            const std::string tree = section.subKey.substr(0, section.subKey.find('\\', 7));
            ++keys[tree];
            for (const regtool::RegValue& v : section.values)
                rounds[tree].insert(v.bytes);
        }
        for (const auto& [tree, count] : keys) {
            SCOPED_TRACE(tree);
            EXPECT_EQ(count, kKeys + 1);
            EXPECT_EQ(rounds[tree].size(), 1u);
        }
    }
    EXPECT_EQ(exports, 2 * kRounds);
}

// The names in a folder other than the store's own files.
std::set<std::string> OtherFiles(const TempStore& store)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(store.Folder()))
        if (entry.path().filename().string().rfind("registry.sqlite3", 0) != 0)
            names.insert(entry.path().filename().string());
    return names;
}

TEST(RegTool, AnExportThatCannotBeWrittenWholeLeavesTheFileAsItWas)
{
    struct Case {
        const char* name;
        bool previous;      // an export of the tree before its large value was added
        const char* limit;  // the shell's `ulimit -f` for the tool: what the user allows it to write
        int status;
    };
    const Case cases[] = {
        {"over a previous export, past the file-size limit", true, "64", 1},
        {"where there was no file, past the file-size limit", false, "64", 1},
        {"over a previous export, whole", true, "unlimited", 0},
        {"where there was no file, whole", false, "unlimited", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempStore store;
        const auto file = store.Folder() / "tree.reg";
        Put(HKEY_LOCAL_MACHINE, "Tree", "small", REG_SZ, std::string("x\0", 2));
        std::string before;
        if (c.previous) {
            ASSERT_EQ(Reg({"export", "HKLM\\Tree", file.string()}).status, 0);
            // A file its owner keeps private stays private when it is replaced.
            ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
            before = FileBytes(file);
        }
        // 100,000 bytes take three times as many in the text.
        Put(HKEY_LOCAL_MACHINE, "Tree", "large", REG_BINARY, std::string(100000, '\x5a'));
        const ToolRun run = Sh("ulimit -f " + std::string(c.limit) + "; exec \"$REG\" export 'HKLM\\Tree' " +
                               ShellQuoted(file.string()));
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(OtherFiles(store),
                  c.previous || c.status == 0 ? std::set<std::string>{"tree.reg"} : std::set<std::string>{});
        if (c.status != 0) {
            EXPECT_EQ(run.out, "reg: " + file.string() + ": cannot be written (File too large); nothing was written\n");
            if (c.previous) {
                EXPECT_EQ(FileBytes(file), before);
            }
            continue;
        }
        EXPECT_EQ(run.out, "");
        const regtool::ParseResult parsed = regtool::ParseRegedit(FileBytes(file));
        ASSERT_EQ(parsed.sections.size(), 1u);
        ASSERT_EQ(parsed.sections[0].values.size(), 2u);
        EXPECT_EQ(parsed.sections[0].values[1].bytes, std::string(100000, '\x5a'));
        struct stat status {};
        ASSERT_EQ(::stat(file.c_str(), &status), 0);
        if (c.previous) {
            EXPECT_EQ(status.st_mode & 0777, 0640u);
        }
    }
}

TEST(RegTool, AnImportPastTheFileSizeLimitSaysSoAndWritesNothing)
{
    struct Case {
        const char* name;
        const char* limit;  // the shell's `ulimit -f` for the tool
        int status;
        std::string out;
    };
    const Case cases[] = {
        {"past the limit", "256", 1, "the registry store would grow past the file-size limit; nothing was imported\n"},
        {"within it", "unlimited", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempStore store;
        ASSERT_EQ(Reg({"add", "HKLM\\Kept", "/v", "v", "/d", "x"}).status, 0);
        // Some 2 MB of values, far past what the limit lets the store's files grow by.
        const auto file = store.Folder() / "large.reg";
        {
            std::ofstream out(file);
            out << "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Large]\n";
            for (int i = 0; i < 2000; ++i)
                out << "\"v" << i << "\"=\"" << std::string(1000, 'x') << "\"\n";
        }
        const ToolRun run = Sh("ulimit -f " + std::string(c.limit) + "; exec \"$REG\" import " +
                               ShellQuoted(file.string()));
        EXPECT_EQ(run.status, c.status);
        // The store may fail while a value is written or when the whole is committed; the line
        // is named in the one case.
        if (c.status == 0) {
            EXPECT_EQ(run.out, "");
        } else {
            EXPECT_EQ(run.out.rfind("reg: " + file.string() + ": ", 0), 0u) << run.out;
            EXPECT_TRUE(run.out.ends_with(c.out)) << run.out;
        }
        EXPECT_EQ(Reg({"query", "HKLM\\Large"}).status, c.status == 0 ? 0 : 1);
        EXPECT_EQ(Reg({"query", "HKLM\\Kept"}).out, "HKEY_LOCAL_MACHINE\\Kept\n    v    REG_SZ    x\n");
    }
}

TEST(RegTool, AnExportToAPipeIsWrittenInPlace)
{
    TempStore store;
    Put(HKEY_LOCAL_MACHINE, "Tree", "v", REG_SZ, std::string("x\0", 2));
    const auto pipe = store.Folder() / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // Open for reading first, so that the tool's open does not wait; the text fits the pipe's
    // buffer, so the tool ends before anything reads it.
    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    const ToolRun run = Reg({"export", "HKLM\\Tree", pipe.string()}, true);
    char buffer[4096];
    const ssize_t received = ::read(reader, buffer, sizeof buffer);
    ::close(reader);
    EXPECT_EQ(run.status, 0) << run.out;
    ASSERT_GT(received, 0);
    EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(received)),
              "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Tree]\n\"v\"=\"x\"\n\n");
    EXPECT_TRUE(std::filesystem::is_fifo(pipe));
}

TEST(RegTool, AnExportRefusesANameItsFileCannotCarry)
{
    struct Case {
        const char* name;
        std::string keyName;    // below HKLM\SOFTWARE\Pkg; the backslashes in it make keys below it
        std::string valueName;  // a value of the key
        std::string refusal;    // what the export says, after "reg: "; "" when it exports
    };
    const Case cases[] = {
        {"a value name with a line break", "Sub", "a\nb",
         "HKEY_LOCAL_MACHINE\\SOFTWARE\\Pkg\\Sub: the value name \"a\\nb\" holds a line break"},
        // The section line ends inside the name, and the rest reads as a section of its own,
        // outside the exported tree.
        {"a key named to write a section of its own", "a]\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Injected", "Run",
         "HKEY_LOCAL_MACHINE\\SOFTWARE\\Pkg: the key name \"a]\\n[HKEY_LOCAL_MACHINE\" holds a line break"},
        {"a key name with a carriage return", "a\rb", "v",
         "HKEY_LOCAL_MACHINE\\SOFTWARE\\Pkg: the key name \"a\\rb\" holds a line break"},
        // Kept: names whose characters the reader takes as structure elsewhere.
        {"brackets in a key name", "a]", "v", ""},
        {"a key name that is all structure", "[x] ]=@;\"", "]=[", ""},
        {"blanks and tabs around names", " \tk\t ", " v ", ""},
        {"a value name with quotes and backslashes", "k", "\\\"\\\\", ""},
        {"UTF-8 names", "鍵", "名前", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempStore store;
        Put(HKEY_LOCAL_MACHINE, "SOFTWARE\\Pkg\\" + c.keyName, c.valueName.c_str(), REG_SZ,
            "evil.exe" + std::string(1, '\0'));
        const Snapshot before = Take(HKEY_LOCAL_MACHINE, "SOFTWARE\\Pkg");
        const auto file = store.Folder() / "pkg.reg";
        std::ofstream(file) << "previous";
        const ToolRun run = Reg({"export", "HKLM\\SOFTWARE\\Pkg", file.string()}, true);
        if (!c.refusal.empty()) {
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.out, "reg: " + c.refusal + ", which a REGEDIT4 file cannot carry; nothing was exported\n");
            EXPECT_EQ(FileBytes(file), "previous");
            EXPECT_EQ(OtherFiles(store), std::set<std::string>{"pkg.reg"});
            continue;
        }
        ASSERT_EQ(run.status, 0) << run.out;
        TempStore target;
        ASSERT_EQ(Reg({"import", file.string()}).status, 0);
        EXPECT_EQ(Take(HKEY_LOCAL_MACHINE, "SOFTWARE\\Pkg"), before);
        // Nothing outside the exported tree.
        for (const auto& [label, values] : Take(HKEY_LOCAL_MACHINE, "SOFTWARE"))
            EXPECT_TRUE(label == "SOFTWARE" || label.rfind("SOFTWARE\\Pkg", 0) == 0) << label;
    }
}

// A name drawn for the round trip below: mostly letters, often what the reader takes as
// structure, now and then a line break.
std::string RandomName(std::mt19937& random, bool valueName)
{
    static const char* const kPieces[] = {"a", "Z", "0", "]", "[", " ", "\t", ";", "\"", "=", "@", ",", ":", "名", "é"};
    std::uniform_int_distribution<int> length(valueName ? 0 : 1, 5);
    std::uniform_int_distribution<int> piece(0, std::size(kPieces) - 1);
    std::uniform_int_distribution<int> rare(0, 59);
    std::string name;
    for (int n = length(random); n > 0; --n) {
        const int draw = rare(random);
        if (draw == 0)
            name += "\n";
        else if (draw == 1)
            name += "\r";
        else if (draw == 2 && valueName)
            name += "\\";
        else
            name += kPieces[piece(random)];
    }
    return name;
}

// Every key below `path` (with the path's own) named from it, with its values, in enumeration
// order; the same tree under two paths gives the same picture.
Snapshot Relative(HKEY root, const std::string& path)
{
    Snapshot relative;
    for (auto& [label, values] : Take(root, path))
        relative[label.substr(path.size())] = values;
    return relative;
}

// Deletes the key at `path` with everything below it.
void DeleteTree(const std::string& path)
{
    regtool::OpenKey key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_ALL_ACCESS, key.Out()) != ERROR_SUCCESS)
        return;
    ASSERT_EQ(regtool::DeleteSubkeys(key.Get()), ERROR_SUCCESS);
    ASSERT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, path.c_str()), ERROR_SUCCESS);
}

TEST(RegTool, AnExportReadsBackAsTheSameTreeOrIsRefused)
{
    // Trees of random names under Src are exported and imported under Dst of the same store.
    // Oracle: the export is refused exactly when a name of the tree holds a line break, and
    // otherwise Dst becomes what Src is.
    TempStore store;
    std::mt19937 random(52);
    int exported = 0;
    int refused = 0;
    for (int round = 0; round < 300; ++round) {
        std::string row;  // the tree, as a row to paste into a test
        bool lineBreak = false;
        std::vector<std::string> keys = {"Src"};
        std::uniform_int_distribution<int> count(0, 3);
        for (int k = count(random); k > 0; --k) {
            std::uniform_int_distribution<std::size_t> parent(0, keys.size() - 1);
            const std::string name = RandomName(random, false);
            keys.push_back(keys[parent(random)] + "\\" + name);
            lineBreak = lineBreak || name.find_first_of("\r\n") != std::string::npos;
            row += "key " + regtool::ShownName(keys.back()) + "; ";
        }
        for (const std::string& key : keys)
            for (int v = count(random); v > 0; --v) {
                const std::string name = RandomName(random, true);
                const std::string data = RandomName(random, true) + std::string(1, '\0');
                Put(HKEY_LOCAL_MACHINE, key, name.c_str(), v % 2 ? REG_SZ : REG_BINARY, data);
                lineBreak = lineBreak || name.find_first_of("\r\n") != std::string::npos;
                row += "value " + regtool::ShownName(name) + " in " + regtool::ShownName(key) + "; ";
            }
        for (const std::string& key : keys)
            Put(HKEY_LOCAL_MACHINE, key, nullptr, 0, "");
        SCOPED_TRACE("round " + std::to_string(round) + ": " + row);

        std::string text;
        std::string fault;
        const LONG rc = regtool::ExportKey(*regtool::ParseKeyPath("HKEY_LOCAL_MACHINE\\Src"), text, fault);
        if (lineBreak) {
            EXPECT_EQ(rc, regtool::kUnfitName);
            EXPECT_NE(fault.find("holds a line break"), std::string::npos) << fault;
            ++refused;
        } else {
            ASSERT_EQ(rc, ERROR_SUCCESS) << fault;
            regtool::ParseResult parsed = regtool::ParseRegedit(text);
            ASSERT_EQ(parsed.error, "") << text;
            for (regtool::RegSection& section : parsed.sections)
                section.subKey = "Dst" + section.subKey.substr(3);
            regtool::ImportFault where;
            ASSERT_EQ(regtool::ImportSections(parsed.sections, where), ERROR_SUCCESS);
            EXPECT_EQ(Relative(HKEY_LOCAL_MACHINE, "Dst"), Relative(HKEY_LOCAL_MACHINE, "Src"));
            ++exported;
        }
        DeleteTree("Src");
        DeleteTree("Dst");
    }
    // Both outcomes were met often.
    EXPECT_GT(exported, 50);
    EXPECT_GT(refused, 50);
}

TEST(RegTool, AnExportNeverReplacesTheStoreAndWritesADescriptorAsTheShellOpenedIt)
{
    const std::string text = "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Tree]\n\"v\"=\"x\"\n\n";
    struct Case {
        const char* name;
        std::string script;  // $S is the store's file and $D its folder
        int status;
        std::string refused;   // the path the refusal names; "" when it exports
        const char* look;      // a file in $D to look at after, or null
        std::string contents;  // what it then holds
    };
    const std::string exportTo = "\"$REG\" export 'HKLM\\Tree' ";
    const Case cases[] = {
        {"the store", exportTo + "\"$S\"", 1, "$S", nullptr, ""},
        {"the store's log", exportTo + "\"$S-wal\"", 1, "$S-wal", nullptr, ""},
        {"the store's shared memory", exportTo + "\"$S-shm\"", 1, "$S-shm", nullptr, ""},
        {"another name of the store", "ln \"$S\" \"$D/alias.reg\" && " + exportTo + "\"$D/alias.reg\"", 1,
         "$D/alias.reg", nullptr, ""},
        {"a link to the store", "ln -s \"$S\" \"$D/link.reg\" && " + exportTo + "\"$D/link.reg\"", 1, "$D/link.reg",
         nullptr, ""},
        {"the store through standard output", exportTo + "/dev/stdout >> \"$S\"", 1, "/dev/stdout", nullptr, ""},
        // What the shell opened for the tool is written as the shell opened it.
        {"standard output that the shell appends to",
         "printf 'kept\\n' > \"$D/log.txt\" && " + exportTo + "/dev/stdout >> \"$D/log.txt\"", 0, "", "log.txt",
         "kept\n" + text},
        {"a descriptor that the shell appends to",
         "printf 'kept\\n' > \"$D/log.txt\" && " + exportTo + "/dev/fd/3 3>> \"$D/log.txt\"", 0, "", "log.txt",
         "kept\n" + text},
        {"this process's descriptor by its number",
         "printf 'kept\\n' > \"$D/log.txt\" && " + exportTo + "/proc/self/fd/1 >> \"$D/log.txt\"", 0, "", "log.txt",
         "kept\n" + text},
        {"standard output that the shell empties",
         "printf 'old\\n' > \"$D/log.txt\" && " + exportTo + "/dev/stdout > \"$D/log.txt\"", 0, "", "log.txt", text},
        {"standard output into a pipe", exportTo + "/dev/stdout | cat > \"$D/piped.txt\"", 0, "", "piped.txt", text},
        {"a file by its name", "printf 'old' > \"$D/tree.reg\" && " + exportTo + "\"$D/tree.reg\"", 0, "", "tree.reg",
         text},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempStore store;
        Put(HKEY_LOCAL_MACHINE, "Tree", "v", REG_SZ, std::string("x\0", 2));
        const ToolRun run = Sh("S=" + ShellQuoted(store.File()) + "; D=" + ShellQuoted(store.Folder().string()) + "; " +
                               c.script);
        EXPECT_EQ(run.status, c.status);
        if (c.status != 0) {
            std::string path = c.refused;
            if (path.rfind("$S", 0) == 0)
                path = store.File() + path.substr(2);
            else if (path.rfind("$D", 0) == 0)
                path = store.Folder().string() + path.substr(2);
            EXPECT_EQ(run.out, "reg: " + path +
                                   ": cannot be written (it is a file of the registry store); nothing was written\n");
        } else {
            EXPECT_EQ(run.out, "");
        }
        if (c.look != nullptr) {
            EXPECT_EQ(FileBytes(store.Folder() / c.look), c.contents);
        }
        // The store is whole, as the tool's next run finds it.
        EXPECT_EQ(Reg({"query", "HKLM\\Tree"}, true).out, "HKEY_LOCAL_MACHINE\\Tree\n    v    REG_SZ    x\n");
    }
}

// A registry store as SQLite keeps it when NETGLASS_REGISTRY names a link to it: the file at
// $D/y/real.db and its log and shared memory beside it, not beside the link at $D/x/link.db;
// or, without the link, the store named by its own path. Two values are added by the tool, and
// a connection of this process holds the store open, as another program would, until Close().
class HeldStore {
public:
    HeldStore(const TempStore& store, bool throughLink) : m_folder(store.Folder().string())
    {
        std::filesystem::create_directories(store.Folder() / "x");
        std::filesystem::create_directories(store.Folder() / "y");
        m_real = m_folder + "/y/real.db";
        if (throughLink) {
            std::filesystem::create_symlink("../y/real.db", store.Folder() / "x" / "link.db");
            ::setenv("NETGLASS_REGISTRY", (m_folder + "/x/link.db").c_str(), 1);
        } else {
            ::setenv("NETGLASS_REGISTRY", m_real.c_str(), 1);
        }
        EXPECT_EQ(Reg({"add", "HKLM\\A", "/v", "one", "/d", "1"}, true).out, "");
        EXPECT_EQ(Reg({"add", "HKLM\\A", "/v", "two", "/d", "2"}, true).out, "");
        EXPECT_EQ(sqlite3_open_v2(m_real.c_str(), &m_db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(m_db, "SELECT count(*) FROM vals", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    ~HeldStore() { Close(); }
    HeldStore(const HeldStore&) = delete;
    HeldStore& operator=(const HeldStore&) = delete;

    const std::string& Real() const { return m_real; }
    void Close()
    {
        sqlite3_close(m_db);
        m_db = nullptr;
    }
    // This process's descriptor of the store's log, by its path in /proc.
    std::string LogDescriptor() const
    {
        for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
            std::error_code error;
            if (std::filesystem::read_symlink(entry.path(), error) == m_real + "-wal")
                return "/proc/" + std::to_string(::getpid()) + "/fd/" + entry.path().filename().string();
        }
        return "";
    }

private:
    std::string m_folder;
    std::string m_real;
    sqlite3* m_db = nullptr;
};

// The tree the held store was given, as the tool's query shows it.
constexpr const char* kHeldTree = "HKEY_LOCAL_MACHINE\\A\n    one    REG_SZ    1\n    two    REG_SZ    2\n";

TEST(RegTool, AnExportNeverWritesAFileTheStoreUsesByAnyName)
{
    struct Case {
        const char* name;
        bool throughLink;                  // NETGLASS_REGISTRY names $D/x/link.db, else the store's file itself
        std::string script;                // $R is the store's file, $D the test's folder, $P this process's
                                           // descriptor of the store's log
        std::vector<std::string> refused;  // the paths the refusals name, one for each export
    };
    const std::string exportTo = "\"$REG\" export 'HKLM\\A' ";
    const Case cases[] = {
        {"the log beside the file the link leads to", true, exportTo + "\"$R-wal\"", {"$R-wal"}},
        {"the shared memory beside it", true, exportTo + "\"$R-shm\"", {"$R-shm"}},
        {"the journal beside it, which is not there", true, exportTo + "\"$R-journal\"", {"$R-journal"}},
        {"the journal of a store named by its own path", false, exportTo + "\"$R-journal\"", {"$R-journal"}},
        {"the file the link leads to", true, exportTo + "\"$R\"", {"$R"}},
        {"the link itself", true, exportTo + "\"$D/x/link.db\"", {"$D/x/link.db"}},
        {"a link of one's own to the store",
         true,
         "ln -s \"$R\" \"$D/l.reg\" && " + exportTo + "\"$D/l.reg\"",
         {"$D/l.reg"}},
        {"a link to the journal, which is not there",
         true,
         "ln -s \"$R-journal\" \"$D/j.reg\" && " + exportTo + "\"$D/j.reg\"",
         {"$D/j.reg"}},
        {"another name of the log", true, "ln \"$R-wal\" \"$D/h.reg\" && " + exportTo + "\"$D/h.reg\"", {"$D/h.reg"}},
        {"the log by a path through another folder",
         true,
         exportTo + "\"$D/x/../y/./real.db-wal\"",
         {"$D/x/../y/./real.db-wal"}},
        {"the journal through the tool's own folder",
         true,
         "cd \"$D/y\" && " + exportTo + "/proc/self/cwd/real.db-journal",
         {"/proc/self/cwd/real.db-journal"}},
        {"the journal through a bind mount of its folder",
         true,
         "mkdir \"$D/b\" && unshare -rm sh -c 'mount --bind \"$1/y\" \"$1/b\" && exec \"$2\" export \"HKLM\\\\A\" "
         "\"$1/b/real.db-journal\"' sh \"$D\" \"$REG\"",
         {"$D/b/real.db-journal"}},
        {"the log through a bind mount of its folder",
         true,
         "mkdir \"$D/b\" && unshare -rm sh -c 'mount --bind \"$1/y\" \"$1/b\" && exec \"$2\" export \"HKLM\\\\A\" "
         "\"$1/b/real.db-wal\"' sh \"$D\" \"$REG\"",
         {"$D/b/real.db-wal"}},
        {"the log as standard output that the shell appends to",
         true,
         exportTo + "/dev/stdout >> \"$R-wal\"",
         {"/dev/stdout"}},
        {"the log as a descriptor that the shell opened", true, exportTo + "/dev/fd/3 3>> \"$R-wal\"", {"/dev/fd/3"}},
        {"the log through another process's descriptor", true, exportTo + "\"$P\"", {"$P"}},
        // The tool's own descriptors 3, 4 and 5 are the store, its log and its shared memory.
        {"the store's files through the tool's own descriptors",
         true,
         "for n in 3 4 5; do " + exportTo + "/proc/self/fd/$n; done",
         {"/proc/self/fd/3", "/proc/self/fd/4", "/proc/self/fd/5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempStore store;
        HeldStore held(store, c.throughLink);
        const std::string descriptor = held.LogDescriptor();
        ASSERT_FALSE(descriptor.empty());
        const std::string folder = store.Folder().string();
        const ToolRun run = Sh("R=" + ShellQuoted(held.Real()) + "; D=" + ShellQuoted(folder) +
                               "; P=" + ShellQuoted(descriptor) + "; " + c.script);
        std::string out;
        for (std::string refused : c.refused) {
            for (const auto& [mark, value] :
                 {std::pair<std::string, std::string>{"$R", held.Real()}, {"$D", folder}, {"$P", descriptor}})
                if (refused.rfind(mark, 0) == 0)
                    refused = value + refused.substr(2);
            out += "reg: " + refused +
                   ": cannot be written (it is a file of the registry store); nothing was written\n";
        }
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, out);
        EXPECT_FALSE(std::filesystem::exists(held.Real() + "-journal"));
        // What was committed is there while the other connection holds the store, and once it
        // has let it go.
        EXPECT_EQ(Reg({"query", "HKLM\\A"}, true).out, kHeldTree);
        held.Close();
        EXPECT_EQ(Reg({"query", "HKLM\\A"}, true).out, kHeldTree);
    }
}

TEST(RegTool, AnExportMakesTheFileThatAShellsRedirectionWould)
{
    const std::string text = "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Tree]\n\"v\"=\"x\"\n\n";
    struct Case {
        const char* name;
        std::string script;     // run in $D, the test's folder, before the export
        const char* target;     // the path the export is given, in $D; a link stays one
        const char* mask;       // the user's mask when the export runs
        bool ordinaryAccount;   // the export runs with an ordinary account's rights
        std::string failure;    // why it cannot be written; "" when it exports
        const char* made;       // the file in $D that then holds the export, or null
        unsigned mode;          // the mode that file then has
        std::string keptBytes;  // what the target still holds when the export fails, if it is a file
    };
    const Case cases[] = {
        {"a new file", "", "tree.reg", "022", false, "", "tree.reg", 0644, ""},
        {"a new file under a strict mask", "", "tree.reg", "077", false, "", "tree.reg", 0600, ""},
        {"over a file its owner keeps private", "printf old > tree.reg && chmod 600 tree.reg", "tree.reg", "022", false,
         "", "tree.reg", 0600, ""},
        {"over a file its group may read", "printf old > tree.reg && chmod 640 tree.reg", "tree.reg", "022", false, "",
         "tree.reg", 0640, ""},
        {"through a link to a file that is there",
         "printf old > target.reg && chmod 640 target.reg && ln -s target.reg dl", "dl", "022", false, "", "target.reg",
         0640, ""},
        {"through a link to a file not made yet", "ln -s target.reg dl", "dl", "022", false, "", "target.reg", 0644,
         ""},
        {"through two links to a file not made yet", "ln -s target.reg l2 && ln -s l2 dl", "dl", "022", false, "",
         "target.reg", 0644, ""},
        {"through a link into a folder that is not there", "ln -s none/target.reg dl", "dl", "022", false,
         "No such file or directory", nullptr, 0, ""},
        {"a loop of two links", "ln -s b a && ln -s a b", "a", "022", false, "Too many levels of symbolic links",
         nullptr, 0, ""},
        {"a link to itself", "ln -s self self", "self", "022", false, "Too many levels of symbolic links", nullptr, 0,
         ""},
        {"a file its user may write", "printf old > open.reg && chmod 666 open.reg", "open.reg", "022", true, "",
         "open.reg", 0666, ""},
        {"a file its user may not write", "printf old > ro.reg && chmod 444 ro.reg", "ro.reg", "022", true,
         "Permission denied", nullptr, 0, "old"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempStore store;
        Put(HKEY_LOCAL_MACHINE, "Tree", "v", REG_SZ, std::string("x\0", 2));
        const std::string folder = store.Folder().string();
        // An ordinary account reaches the folder and reads the store, as a reader of a shared
        // store does.
        ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
        ASSERT_EQ(Sh("cd " + ShellQuoted(folder) + " && true " + (c.script.empty() ? "" : "&& ") + c.script).status, 0);
        const std::string target = folder + "/" + c.target;
        const bool link = std::filesystem::is_symlink(target);
        const ToolRun run = netglass::test::RunScript(
            "umask " + std::string(c.mask) + " && exec " + ShellQuoted(NETGLASS_REG_PATH) + " export 'HKLM\\Tree' " +
                ShellQuoted(target),
            std::nullopt, c.ordinaryAccount ? &ReadOnlyStore::TakeAnOrdinaryAccount : std::function<void()>());
        if (!c.failure.empty()) {
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.out, "reg: " + target + ": cannot be written (" + c.failure + "); nothing was written\n");
            if (!link) {
                EXPECT_EQ(FileBytes(target), c.keptBytes);
            }
        } else {
            EXPECT_EQ(run.status, 0);
            EXPECT_EQ(run.out, "");
        }
        if (c.made != nullptr) {
            EXPECT_EQ(FileBytes(store.Folder() / c.made), text);
            struct stat info {};
            EXPECT_EQ(::lstat((store.Folder() / c.made).c_str(), &info), 0);
            EXPECT_TRUE(S_ISREG(info.st_mode));
            EXPECT_EQ(info.st_mode & 07777, c.mode);
        }
        EXPECT_EQ(std::filesystem::is_symlink(target), link);
    }
}

// Files opened in one folder, each with the mode it had when it was opened. Each open waits
// until this watcher has looked at the file and let the open go on, so the mode a new file was
// made with is seen before its maker can change it.
class OpenWatch {
public:
    explicit OpenWatch(const std::string& folder)
        : m_fd(::fanotify_init(FAN_CLASS_CONTENT | FAN_CLOEXEC | FAN_NONBLOCK, O_RDONLY | O_CLOEXEC))
    {
        m_watching = m_fd >= 0 && ::fanotify_mark(m_fd, FAN_MARK_ADD, FAN_OPEN_PERM | FAN_EVENT_ON_CHILD, AT_FDCWD,
                                                  folder.c_str()) == 0;
        if (m_watching)
            m_thread = std::thread([this] { Answer(); });
    }
    ~OpenWatch()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_fd >= 0)
            ::close(m_fd);
    }
    OpenWatch(const OpenWatch&) = delete;
    OpenWatch& operator=(const OpenWatch&) = delete;

    bool Watching() const { return m_watching; }
    // The name and mode of each file opened so far.
    std::vector<std::pair<std::string, unsigned>> Opened()
    {
        const std::lock_guard lock(m_mutex);
        return m_opened;
    }

private:
    void Answer()
    {
        while (!m_stop) {
            pollfd ready{m_fd, POLLIN, 0};
            if (::poll(&ready, 1, 50) <= 0)
                continue;
            alignas(fanotify_event_metadata) char buffer[4096];
            const ssize_t length = ::read(m_fd, buffer, sizeof buffer);
            auto* event = reinterpret_cast<fanotify_event_metadata*>(buffer);
            for (ssize_t left = length; FAN_EVENT_OK(event, left); event = FAN_EVENT_NEXT(event, left)) {
                if (event->fd < 0)
                    continue;
                struct stat info {};
                ::fstat(event->fd, &info);
                std::error_code error;
                const auto path = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(event->fd), error);
                {
                    const std::lock_guard lock(m_mutex);
                    m_opened.emplace_back(path.filename().string(), info.st_mode & 07777);
                }
                const fanotify_response allow{event->fd, FAN_ALLOW};
                EXPECT_EQ(::write(m_fd, &allow, sizeof allow), static_cast<ssize_t>(sizeof allow));
                ::close(event->fd);
            }
        }
    }

    int m_fd;
    bool m_watching = false;
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::vector<std::pair<std::string, unsigned>> m_opened;
    std::thread m_thread;
};

TEST(RegTool, AnExportsNewFileIsItsOwnersAloneUntilItIsWhole)
{
    struct Case {
        const char* name;
        const char* script;  // run in the export's folder first
        unsigned mode;       // the mode the export then has
    };
    const Case cases[] = {
        {"a new file", "", 0644},
        {"over a file its owner keeps private", "printf old > tree.reg && chmod 600 tree.reg", 0600},
        {"over a file all may read", "printf old > tree.reg && chmod 644 tree.reg", 0644},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempStore store;
        Put(HKEY_LOCAL_MACHINE, "Tree", "v", REG_SZ, std::string("x\0", 2));
        const std::string folder = (store.Folder() / "out").string();
        ASSERT_TRUE(std::filesystem::create_directory(folder));
        ASSERT_EQ(Sh("cd " + ShellQuoted(folder) + " && true " + (*c.script != '\0' ? "&& " : "") + c.script).status,
                  0);
        OpenWatch watch(folder);
        ASSERT_TRUE(watch.Watching()) << std::strerror(errno);
        const std::string target = folder + "/tree.reg";
        const ToolRun run = Sh("umask 022 && exec \"$REG\" export 'HKLM\\Tree' " + ShellQuoted(target));
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, "");
        int made = 0;
        for (const auto& [name, mode] : watch.Opened())
            if (name.rfind(".tree.reg.", 0) == 0) {
                EXPECT_EQ(mode, 0600u) << name;
                ++made;
            }
        EXPECT_EQ(made, 1);
        struct stat info {};
        EXPECT_EQ(::stat(target.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, c.mode);
    }
}

// When the process with `pid` started, as /proc/PID/stat tells it.
std::string StartOf(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(in, line);
    std::istringstream fields(line.substr(line.rfind(')') + 1));
    std::string field;
    for (int i = 3; i <= 22; ++i)
        fields >> field;
    return field;
}

TEST(RegTool, AnExportRemovesWhatAnExportWhoseProcessIsGoneLeftBesideItsFile)
{
    TempStore store;
    Put(HKEY_LOCAL_MACHINE, "Tree", "v", REG_SZ, std::string("x\0", 2));
    // A process that has ended, as a killed export has: its id is free once it is reaped.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ASSERT_GT(child, 0);
    ::waitpid(child, nullptr, 0);
    const std::string gone = std::to_string(child);
    const std::string self = std::to_string(::getpid());
    const std::string start = StartOf(::getpid());
    ASSERT_FALSE(start.empty());
    struct Case {
        const char* name;
        std::string file;
        bool removed;
    };
    const Case cases[] = {
        {"left by a process that is gone", ".tree.reg." + gone + "-4242-0.tmp", true},
        {"left by an earlier version's process that is gone", ".tree.reg." + gone + "-0.tmp", true},
        // The id was given to this test since: its start time tells them apart.
        {"left by a process whose id is another's now", ".tree.reg." + self + "-" + start + "1-0.tmp", true},
        {"of an export that still runs", ".tree.reg." + self + "-" + start + "-0.tmp", false},
        // Without a start time, a process with the id is taken for its maker.
        {"of an earlier version's export that may still run", ".tree.reg." + self + "-0.tmp", false},
        {"beside another file", ".other.reg." + gone + "-4242-0.tmp", false},
        {"not named as a new file is", ".tree.reg.x" + gone + "-0.tmp", false},
    };
    for (const Case& c : cases)
        std::ofstream(store.Folder() / c.file) << "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Tr";
    ASSERT_EQ(Reg({"export", "HKLM\\Tree", (store.Folder() / "tree.reg").string()}).status, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(std::filesystem::exists(store.Folder() / c.file), !c.removed);
    }
    EXPECT_EQ(FileBytes(store.Folder() / "tree.reg"), "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Tree]\n\"v\"=\"x\"\n\n");
}

TEST(RegTool, AQuerySeesAKeyAsOneTransactionLeftIt)
{
    TempStore store;
    constexpr int kValues = 2000;
    const auto file = store.Folder() / "many.reg";
    {
        std::ofstream out(file);
        out << "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Many]\n";
        for (int i = 0; i < kValues; ++i)
            out << "\"V" << 10000 + i << "\"=\"x\"\n";
    }
    ASSERT_EQ(Reg({"import", file.string()}).status, 0);
    // Another process deletes 20 of the values and adds them again, longer each round, in one
    // transaction a round, while the queries run.
    LONG rc = ERROR_SUCCESS;
    const auto writer = netglass::registry::Store::Current(rc, netglass::registry::Store::Opening::kExisting);
    ASSERT_TRUE(writer);
    std::atomic<bool> done{false};
    std::atomic<int> rounds{0};
    std::thread churn([&] {
        regtool::OpenKey key;
        ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Many", 0, KEY_ALL_ACCESS, key.Out()), ERROR_SUCCESS);
        for (int round = 0; !done; ++round) {
            const std::string data(2 + round % 200, 'y');
            ASSERT_EQ(writer->Write([&]() -> LONG {
                for (int i = 0; i < 20; ++i) {
                    const std::string name = "V" + std::to_string(10000 + i * 97);
                    if (const LONG deleted = RegDeleteValueA(key.Get(), name.c_str()); deleted != ERROR_SUCCESS)
                        return deleted;
                    if (const LONG set = RegSetValueExA(key.Get(), name.c_str(), 0, REG_SZ,
                                                        reinterpret_cast<const BYTE*>(data.c_str()),
                                                        static_cast<DWORD>(data.size() + 1));
                        set != ERROR_SUCCESS)
                        return set;
                }
                return ERROR_SUCCESS;
            }),
                      ERROR_SUCCESS);
            ++rounds;
        }
    });
    for (int query = 0; query < 20; ++query) {
        SCOPED_TRACE("query " + std::to_string(query));
        const ToolRun run = Reg({"query", "HKLM\\Many"}, true);
        EXPECT_EQ(run.status, 0) << run.out.substr(0, 200);
        std::istringstream lines(run.out);
        std::set<std::string> names;
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("    V", 0) == 0)
                names.insert(line.substr(4, line.find(' ', 4) - 4));
        EXPECT_EQ(names.size(), static_cast<std::size_t>(kValues));
    }
    done = true;
    churn.join();
    EXPECT_GT(rounds.load(), 0);
}

// A store with `values` values in HKLM\Tree, written by a process that has ended, so that all
// of it lies in the store's own file.
void FillStore(const TempStore& store, int values)
{
    const auto file = store.Folder() / "fill.reg";
    {
        std::ofstream out(file);
        out << "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Tree]\n";
        for (int i = 0; i < values; ++i)
            out << "\"Value" << i << "\"=\"" << std::string(40, 'd') << "\"\n";
    }
    ASSERT_EQ(Reg({"import", file.string()}).status, 0);
    std::filesystem::remove(file);
    // Whatever the log still holds goes into the file, and the log is emptied.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(store.File().c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

// Takes every right on a folder away until it goes; an account other than root cannot enter it.
class ClosedFolder {
public:
    explicit ClosedFolder(std::filesystem::path folder) : m_folder(std::move(folder)) { ::chmod(m_folder.c_str(), 0); }
    ~ClosedFolder() { ::chmod(m_folder.c_str(), 0700); }
    ClosedFolder(const ClosedFolder&) = delete;
    ClosedFolder& operator=(const ClosedFolder&) = delete;

private:
    std::filesystem::path m_folder;
};

// Holds the store's write lock from a connection of its own until it goes.
class WriteHold {
public:
    explicit WriteHold(const std::string& file)
    {
        sqlite3_open(file.c_str(), &m_db);
        sqlite3_busy_timeout(m_db, 10000);
        m_held = sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~WriteHold()
    {
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(m_db);
    }
    WriteHold(const WriteHold&) = delete;
    WriteHold& operator=(const WriteHold&) = delete;
    bool Held() const { return m_held; }

private:
    sqlite3* m_db = nullptr;
    bool m_held = false;
};

TEST(RegTool, StoreFailuresSayWhatHappened)
{
    struct Case {
        const char* name;
        // Readies the store; what it returns stays until the tool has run.
        std::function<std::shared_ptr<void>(const TempStore&)> prepare;
        std::vector<std::string> args;
        bool ordinaryAccount;  // run with the rights of an account that may not enter the folder
        std::string out;       // "$S" stands for the store's file
    };
    auto damaged = [](const TempStore& store) -> std::shared_ptr<void> {
        FillStore(store, 10000);
        // 20 pages of the store's 4096-byte pages, well inside it, overwritten.
        std::fstream file(store.File(), std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(40 * 4096);
        file << std::string(20 * 4096, '\x5a');
        return nullptr;
    };
    const Case cases[] = {
        {"a write while another process holds the store past the wait",
         [](const TempStore& store) -> std::shared_ptr<void> {
             FillStore(store, 1);
             auto hold = std::make_shared<WriteHold>(store.File());
             EXPECT_TRUE(hold->Held());
             return hold;
         },
         {"add", "HKLM\\Tree", "/v", "w", "/d", "x"},
         false,
         "reg: HKEY_LOCAL_MACHINE\\Tree: another process held the registry store past the wait\n"},
        {"a query of a damaged store",
         damaged,
         {"query", "HKLM\\Tree"},
         false,
         "reg: HKEY_LOCAL_MACHINE\\Tree: the registry store is damaged\n"},
        {"an export of a damaged store",
         damaged,
         {"export", "HKLM\\Tree", "/dev/null"},
         false,
         "reg: HKEY_LOCAL_MACHINE\\Tree: the registry store is damaged; nothing was exported\n"},
        {"a store in a folder this user may not enter",
         [](const TempStore& store) -> std::shared_ptr<void> {
             FillStore(store, 1);
             return std::make_shared<ClosedFolder>(store.Folder());
         },
         {"query", "HKLM\\Tree"},
         true,
         "reg: HKEY_LOCAL_MACHINE\\Tree: access denied\n"},
        // A reader makes no store where there is none.
        {"a query where there is no store",
         [](const TempStore&) -> std::shared_ptr<void> { return nullptr; },
         {"query", "HKLM\\Tree"},
         false,
         "reg: there is no registry store at $S\n"},
        {"an export where there is no store",
         [](const TempStore&) -> std::shared_ptr<void> { return nullptr; },
         {"export", "HKLM\\Tree", "/dev/null"},
         false,
         "reg: there is no registry store at $S; nothing was exported\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempStore store;
        std::shared_ptr<void> kept = c.prepare(store);
        // A store that cannot be looked at is there.
        std::error_code unseen;
        const bool existed = std::filesystem::exists(store.File(), unseen) || unseen;
        const ToolRun run = c.ordinaryAccount ? RegIn(c.args, &ReadOnlyStore::TakeAnOrdinaryAccount)
                                              : RegIn(c.args, [] {});
        kept.reset();
        EXPECT_EQ(run.status, 1);
        std::string out = c.out;
        if (const auto at = out.find("$S"); at != std::string::npos)
            out.replace(at, 2, store.File());
        EXPECT_EQ(run.out, out);
        EXPECT_EQ(std::filesystem::exists(store.File()), existed);
    }
}

TEST(RegTool, WritersMakeTheStoreAndReadersDoNot)
{
    struct Case {
        const char* name;
        std::vector<std::string> args;  // "$F" stands for an import file of one key
        int status;
        bool made;
    };
    const Case cases[] = {
        {"query", {"query", "HKLM\\Tree"}, 1, false},
        {"query of a root", {"query", "HKLM"}, 1, false},
        {"export", {"export", "HKLM\\Tree", "/dev/null"}, 1, false},
        {"add", {"add", "HKLM\\Tree"}, 0, true},
        {"import", {"import", "$F"}, 0, true},
        {"delete", {"delete", "HKLM\\Tree"}, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempStore store;
        const auto file = store.Folder() / "one.reg";
        std::ofstream(file) << "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Tree]\n";
        std::vector<std::string> args = c.args;
        for (std::string& arg : args)
            if (arg == "$F")
                arg = file.string();
        EXPECT_EQ(Reg(args).status, c.status);
        EXPECT_EQ(std::filesystem::exists(store.File()), c.made);
    }
}

TEST(RegTool, AnImportLooksAtItsFirstLineFirstAndReadsNoMoreThanItTakes)
{
    struct Case {
        const char* name;
        std::string script;                // $D is a folder of the test's
        std::optional<std::string> input;  // written to the tool's standard input, left open
        int status;
        std::string out;  // after "reg: "; "$D" stands for the folder
    };
    const Case cases[] = {
        // The rest of the stream is never waited for.
        {"a stream that starts as no REGEDIT4 text", "exec \"$REG\" import /dev/stdin", std::string("MZ\x90\0\n", 5), 1,
         "/dev/stdin: line 1: the file does not start with REGEDIT4; nothing was imported\n"},
        // Sparse: they take no room on the disk.
        {"a file of 300 MB of zeros", "truncate -s 300M \"$D/zeros.reg\" && exec \"$REG\" import \"$D/zeros.reg\"",
         std::nullopt, 1, "$D/zeros.reg: line 1: the file does not start with REGEDIT4; nothing was imported\n"},
        {"a header and then 300 MB",
         "printf 'REGEDIT4\\n' > \"$D/long.reg\" && truncate -s 300M \"$D/long.reg\" && exec \"$REG\" import "
         "\"$D/long.reg\"",
         std::nullopt, 1, "$D/long.reg: longer than 256 MiB, more than an import takes; nothing was imported\n"},
        {"a stream with a header and more than 256 MiB after it",
         "{ printf 'REGEDIT4\\n'; head -c 300M /dev/zero; } | \"$REG\" import /dev/stdin", std::nullopt, 1,
         "/dev/stdin: longer than 256 MiB, more than an import takes; nothing was imported\n"},
        // Kept: a stream that is a REGEDIT4 text is read to its end.
        {"a stream that is a REGEDIT4 text", "printf 'REGEDIT4\\n\\n[HKEY_USERS\\\\S]\\n' | \"$REG\" import /dev/stdin",
         std::nullopt, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempStore store;
        const ToolRun run = Sh("D=" + ShellQuoted(store.Folder().string()) + "; " + c.script, c.input);
        EXPECT_EQ(run.status, c.status);
        std::string out = c.out.empty() ? "" : "reg: " + c.out;
        if (const auto at = out.find("$D"); at != std::string::npos)
            out.replace(at, 2, store.Folder().string());
        EXPECT_EQ(run.out, out);
    }
}

// The bytes of the value `name` of HKLM\KEY as the store holds them; nullopt when it holds none.
std::optional<std::string> StoredBytes(const std::string& key, const std::string& name)
{
    const Snapshot stored = Take(HKEY_LOCAL_MACHINE, key);
    if (const auto values = stored.find(key); values != stored.end())
        for (const auto& [valueName, type, bytes] : values->second)
            if (valueName == name)
                return bytes;
    return std::nullopt;
}

TEST(RegTool, AddReadsNumbersWithinTheirType)
{
    TempStore store;
    struct Case {
        const char* name;
        const char* type;
        std::string data;
        std::string stored;  // little-endian bytes; "" when refused
    };
    const Case cases[] = {
        {"decimal", "REG_DWORD", "42", std::string("\x2a\0\0\0", 4)},
        {"zero", "REG_DWORD", "0", std::string(4, '\0')},
        {"hexadecimal", "REG_DWORD", "0x2A", std::string("\x2a\0\0\0", 4)},
        {"upper-case prefix", "REG_DWORD", "0X2a", std::string("\x2a\0\0\0", 4)},
        {"hexadecimal with leading zeros", "REG_DWORD", "0x0000002a", std::string("\x2a\0\0\0", 4)},
        {"largest dword", "REG_DWORD", "4294967295", std::string(4, '\xff')},
        {"largest qword", "REG_QWORD", "18446744073709551615", std::string(8, '\xff')},
        {"largest qword in hexadecimal", "REG_QWORD", "0xFFFFFFFFFFFFFFFF", std::string(8, '\xff')},
        // Refused: C would read these as another number than the user wrote.
        {"a leading zero", "REG_DWORD", "010", ""},
        {"zeros", "REG_DWORD", "00", ""},
        {"a minus sign", "REG_QWORD", "-1", ""},
        {"a blank and a minus sign", "REG_QWORD", " -1", ""},
        {"a plus sign", "REG_DWORD", "+1", ""},
        {"a leading blank", "REG_DWORD", " 1", ""},
        {"a trailing blank", "REG_DWORD", "1 ", ""},
        {"a prefix without digits", "REG_DWORD", "0x", ""},
        {"a sign after the prefix", "REG_DWORD", "0x-1", ""},
        {"nothing", "REG_DWORD", "", ""},
        {"past 32 bits", "REG_DWORD", "4294967296", ""},
        {"past 32 bits in hexadecimal", "REG_DWORD", "0x100000000", ""},
        {"past 64 bits", "REG_QWORD", "18446744073709551616", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun run = Reg({"add", "HKLM\\N", "/v", c.name, "/t", c.type, "/d", c.data}, true);
        if (c.stored.empty()) {
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.out.rfind("reg: data " + c.data + " is no number for " + c.type + ": ", 0), 0u) << run.out;
            continue;
        }
        EXPECT_EQ(run.status, 0) << run.out;
        EXPECT_EQ(StoredBytes("N", c.name), c.stored);
    }
}

TEST(RegTool, AddReadsBinaryDataAsPairsOfHexadecimalDigits)
{
    TempStore store;
    struct Case {
        const char* name;
        const char* type;
        std::string data;
        std::optional<std::string> stored;  // nullopt when refused
    };
    const Case cases[] = {
        {"both cases", "REG_BINARY", "1fA0", std::string("\x1f\xa0")},
        {"every digit", "REG_BINARY", "0123456789abcdefABCDEF",
         std::string("\x01\x23\x45\x67\x89\xab\xcd\xef\xab\xcd\xef")},
        {"no bytes", "REG_BINARY", "", std::string()},
        {"REG_NONE takes the same pairs", "REG_NONE", "00ff", std::string("\0\xff", 2)},
        // Refused: each holds a character that is no hexadecimal digit, or half a pair.
        {"an odd count", "REG_BINARY", "abc", std::nullopt},
        {"a letter past f", "REG_BINARY", "1g", std::nullopt},
        {"a plus sign", "REG_BINARY", "+1", std::nullopt},
        {"a minus sign", "REG_BINARY", "-1", std::nullopt},
        {"a leading blank", "REG_BINARY", " 1", std::nullopt},
        {"a trailing blank", "REG_BINARY", "1 ", std::nullopt},
        {"a 0x prefix", "REG_BINARY", "0x10", std::nullopt},
        {"a character past ASCII", "REG_BINARY", "\xc3\xa9", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun run = Reg({"add", "HKLM\\B", "/v", c.name, "/t", c.type, "/d", c.data}, true);
        if (!c.stored) {
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.out, "reg: binary data needs pairs of hexadecimal digits\n");
            continue;
        }
        EXPECT_EQ(run.status, 0) << run.out;
        EXPECT_EQ(StoredBytes("B", c.name), c.stored);
    }
}

}  // namespace
