// The reg tool run as a user runs it, over stores in temporary folders.
#include "registry/Registry.h"
#include "registry/TempStore.h"
#include "tools/reg/RegeditFormat.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace {

using netglass::test::TempStore;

struct ToolRun {
    int status;
    std::string out;
};

// Runs reg with `args`; its standard error joins its output when `withErrors` is set.
ToolRun Reg(const std::vector<std::string>& args, bool withErrors = false)
{
    std::string command = NETGLASS_REG_PATH;
    for (const auto& a : args) {
        command += " '";
        for (char ch : a)
            command += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
        command += "'";
    }
    command += withErrors ? " 2>&1" : " 2>/dev/null";
    ToolRun run{-1, {}};
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return run;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.out.append(buffer, n);
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Runs reg with `args` in a child that calls `prepare` first (to take a limit or another
// user's rights), with its standard error joined to its output.
ToolRun RegIn(const std::vector<std::string>& args, const std::function<void()>& prepare)
{
    ToolRun run{-1, {}};
    int out[2];
    if (::pipe(out) != 0)
        return run;
    std::vector<std::string> words = {NETGLASS_REG_PATH};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        prepare();
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(out[1], STDERR_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(out[0], buffer, sizeof buffer)) > 0)
        run.out.append(buffer, static_cast<std::size_t>(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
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
    constexpr rlim_t kNoLimit = RLIM_INFINITY;
    struct Case {
        const char* name;
        bool previous;  // an export of the tree before its large value was added
        rlim_t limit;   // the largest file the tool may write
        int status;
    };
    const Case cases[] = {
        {"over a previous export, past the file-size limit", true, 64 * 1024, 1},
        {"where there was no file, past the file-size limit", false, 64 * 1024, 1},
        {"over a previous export, whole", true, kNoLimit, 0},
        {"where there was no file, whole", false, kNoLimit, 0},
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
        const ToolRun run = RegIn({"export", "HKLM\\Tree", file.string()}, [limit = c.limit] {
            const rlimit size{limit, limit};
            ::setrlimit(RLIMIT_FSIZE, &size);
            // The write past the limit fails instead of ending the process.
            ::signal(SIGXFSZ, SIG_IGN);
        });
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

}  // namespace
