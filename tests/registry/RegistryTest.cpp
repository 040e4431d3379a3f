/*
 * Exercises the registry calls against an SQLite file, from path lookup and value storage up to
 * crashes and competing processes. Each test makes a TempStore first, so that the calls work on a
 * store file of its own, and small helpers wrap the calls that need buffers or casts. Where a test
 * needs a fresh connection, other rights or a rival writer, it forks or runs the command-line
 * tool; a child reports by exit status, as its test failures would not reach the parent. Some
 * tests open the file directly with SQLite to prepare it or look inside.
 */
#include "registry/Registry.h"

#include "registry/RegistryStore.h"
#include "registry/TempStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

using netglass::test::TempStore;

// Closes a handle at the end of a test, whatever happens.
struct Key {
    // Handed to the calls as an output pointer. It stays null when a call fails, which several
    // tests check.
    HKEY h = nullptr;
    ~Key()
    {
        if (h != nullptr)
            RegCloseKey(h);
    }
    Key() = default;
    // Two copies would close the same handle twice.
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;
};

// Makes or opens a key with full access. The Key passed in must not hold a handle yet, because the
// new one overwrites it. The cast is needed since the call takes the class as a pointer to
// non-const text.
LONG Create(HKEY root, const char* path, Key& out, DWORD* disposition = nullptr, const char* keyClass = nullptr)
{
    return RegCreateKeyExA(root, path, 0, const_cast<char*>(keyClass), 0, KEY_ALL_ACCESS, nullptr, &out.h, disposition);
}

// Stores the text together with its NUL, so "x" becomes two bytes. Expected values in the tests
// therefore carry a NUL at the end.
LONG SetText(HKEY key, const char* name, const std::string& text)
{
    return RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                          static_cast<DWORD>(text.size() + 1));
}

// The bytes of a value, or the error code as the only "byte" text when the read fails.
struct Read {
    // Look at this first: the other two fields describe a value only when it is ERROR_SUCCESS.
    LONG rc;
    DWORD type;
    std::string bytes;
};

// Asks for the size with a null buffer, then reads into a buffer of that size. If the value grew
// between the two calls, the second would answer ERROR_MORE_DATA, which the caller finds in rc.
Read Query(HKEY key, const char* name)
{
    Read r{ERROR_SUCCESS, 0, {}};
    DWORD size = 0;
    r.rc = RegQueryValueExA(key, name, nullptr, &r.type, nullptr, &size);
    if (r.rc != ERROR_SUCCESS)
        return r;
    r.bytes.resize(size);
    r.rc = RegQueryValueExA(key, name, nullptr, &r.type, reinterpret_cast<BYTE*>(r.bytes.data()), &size);
    // The second call writes the size again, so the text is cut to what that call reported.
    r.bytes.resize(size);
    return r;
}

// Walks the index upwards until a call answers anything but ERROR_SUCCESS, so an error ends the
// list just as its end does. A key name has at most 255 bytes, and the buffer has room for that
// and a NUL.
std::vector<std::string> SubkeyNames(HKEY key)
{
    std::vector<std::string> names;
    for (DWORD i = 0;; ++i) {
        char name[256];
        // Must be set anew in each round: it goes in as the buffer size and comes out as the
        // length of the name.
        DWORD length = sizeof name;
        if (RegEnumKeyExA(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        names.emplace_back(name, length);
    }
    return names;
}

// Works like SubkeyNames, but value names may be far longer than this buffer. A name of 256 bytes
// or more would end the list early, so use it with short names.
std::vector<std::string> ValueNames(HKEY key)
{
    std::vector<std::string> names;
    for (DWORD i = 0;; ++i) {
        char name[256];
        DWORD length = sizeof name;
        if (RegEnumValueA(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        names.emplace_back(name, length);
    }
    return names;
}

// Every path is tried with a plain open after a single create of three nested keys. The cases pin
// down three different refusals: a key that is not there, a path with an empty name in it, and a
// name that is too long.
TEST(Registry, OpenAndCreateResolvePaths)
{
    TempStore store;
    Key made;
    DWORD disposition = 0;
    ASSERT_EQ(Create(HKEY_LOCAL_MACHINE, "SOFTWARE\\Quellmark\\Packs", made, &disposition), ERROR_SUCCESS);
    // The disposition tells about the last key of the path; the two above it were made along the
    // way.
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);

    struct Case {
        const char* name;
        HKEY root;
        const char* path;
        LONG expected;
    };
    // The table below borrows a pointer to this text, so it has to live as long as the table.
    const std::string tooLong(256, 'k');
    const Case cases[] = {
        {"whole path", HKEY_LOCAL_MACHINE, "SOFTWARE\\Quellmark\\Packs", ERROR_SUCCESS},
        {"intermediate key made by create", HKEY_LOCAL_MACHINE, "SOFTWARE\\Quellmark", ERROR_SUCCESS},
        {"other case", HKEY_LOCAL_MACHINE, "software\\QUELLMARK\\packs", ERROR_SUCCESS},
        {"one trailing separator", HKEY_LOCAL_MACHINE, "SOFTWARE\\Quellmark\\", ERROR_SUCCESS},
        {"empty path opens the root", HKEY_LOCAL_MACHINE, "", ERROR_SUCCESS},
        {"null path opens the root", HKEY_LOCAL_MACHINE, nullptr, ERROR_SUCCESS},
        {"missing key", HKEY_LOCAL_MACHINE, "SOFTWARE\\Other", ERROR_FILE_NOT_FOUND},
        {"roots are apart", HKEY_CURRENT_USER, "SOFTWARE\\Quellmark", ERROR_FILE_NOT_FOUND},
        // A leading separator names a key with an empty name, which no key has.
        {"leading separator", HKEY_LOCAL_MACHINE, "\\SOFTWARE", ERROR_BAD_PATHNAME},
        // Two separators in a row leave an empty name between them.
        {"empty name inside", HKEY_LOCAL_MACHINE, "SOFTWARE\\\\Quellmark", ERROR_BAD_PATHNAME},
        // Key names are limited to 255 bytes.
        {"name too long", HKEY_LOCAL_MACHINE, tooLong.c_str(), ERROR_INVALID_PARAMETER},
        {"null handle", nullptr, "SOFTWARE", ERROR_INVALID_HANDLE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = c.path ? c.path : "";
        // Declared inside the loop so that each case starts with a null handle and closes its own.
        Key opened;
        EXPECT_EQ(RegOpenKeyExA(c.root, c.path ? path.c_str() : nullptr, 0, KEY_READ, &opened.h), c.expected);
        EXPECT_EQ(opened.h != nullptr, c.expected == ERROR_SUCCESS);
    }
}

// Names are compared without regard to case but keep the spelling they were created with. Creating
// an existing key changes neither its name nor its class.
TEST(Registry, CreateKeepsExistingKeysAndTheirCase)
{
    TempStore store;
    {
        // The block closes the first handle before the key is asked for again.
        Key k;
        ASSERT_EQ(Create(HKEY_LOCAL_MACHINE, "Top\\MixedCase", k, nullptr, "FirstClass"), ERROR_SUCCESS);
    }
    Key again;
    DWORD disposition = 0;
    ASSERT_EQ(Create(HKEY_LOCAL_MACHINE, "TOP\\mixedcase", again, &disposition, "SecondClass"), ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);

    Key top;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "top", 0, KEY_READ, &top.h), ERROR_SUCCESS);
    char name[64];
    char keyClass[64];
    DWORD nameLength = sizeof name;
    DWORD classLength = sizeof keyClass;
    FILETIME written{};
    ASSERT_EQ(RegEnumKeyExA(top.h, 0, name, &nameLength, nullptr, keyClass, &classLength, &written), ERROR_SUCCESS);
    EXPECT_STREQ(name, "MixedCase");
    // The length comes back without the NUL: nine letters, although the buffer was announced with
    // 64 bytes.
    EXPECT_EQ(nameLength, 9u);
    EXPECT_STREQ(keyClass, "FirstClass");
    EXPECT_EQ(classLength, 10u);
    // A key whose time was never set would not lie after 1970.
    EXPECT_GT(netglass::FileTimeValue(written), netglass::kFileTimeUnixEpoch);
    // Only the last key of a created path gets the class.
    Key root;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "", 0, KEY_READ, &root.h), ERROR_SUCCESS);
    // Both lengths were overwritten by the previous call and must again hold the buffer sizes.
    classLength = sizeof keyClass;
    nameLength = sizeof name;
    // Top is the only key below this root, so it is found at index 0.
    ASSERT_EQ(RegEnumKeyExA(root.h, 0, name, &nameLength, nullptr, keyClass, &classLength, nullptr), ERROR_SUCCESS);
    EXPECT_STREQ(name, "Top");
    EXPECT_STREQ(keyClass, "");
}

// The store keeps type and bytes as given and interprets neither. It adds no missing NUL, does not
// stop at an inner one, and accepts a type number it does not know.
TEST(Registry, ValuesKeepTypeBytesAndSize)
{
    TempStore store;
    Key k;
    ASSERT_EQ(Create(HKEY_CURRENT_USER, "Values", k), ERROR_SUCCESS);
    struct Case {
        const char* name;
        const char* valueName;
        DWORD type;
        std::string bytes;
    };
    // The large value of 200000 bytes shows that data is not bound to some small fixed buffer.
    const Case cases[] = {
        {"text with its NUL", "Text", REG_SZ, std::string("abc\0", 4)},
        {"text without a NUL", "Bare", REG_SZ, "abc"},
        {"empty data", "Empty", REG_BINARY, ""},
        {"embedded NULs", "Multi", REG_MULTI_SZ, std::string("a\0b\0\0", 5)},
        {"dword", "Number", REG_DWORD, std::string("\x2a\0\0\0", 4)},
        {"unknown type kept", "Odd", 0x1234, "xyz"},
        {"large value", "Large", REG_BINARY, std::string(200000, '\xA5')},
        {"UTF-8 name", "名前", REG_SZ, std::string("値\0", 4)},
        {"default value", "", REG_SZ, std::string("def\0", 4)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(RegSetValueExA(k.h, c.valueName, 0, c.type, reinterpret_cast<const BYTE*>(c.bytes.data()),
                                 static_cast<DWORD>(c.bytes.size())),
                  ERROR_SUCCESS);
        const Read r = Query(k.h, c.valueName);
        ASSERT_EQ(r.rc, ERROR_SUCCESS);
        EXPECT_EQ(r.type, c.type);
        EXPECT_EQ(r.bytes, c.bytes);
    }
    // The default value answers to a null name as well.
    EXPECT_EQ(Query(k.h, nullptr).bytes, std::string("def\0", 4));
}

// The size argument goes in as the room available and comes out as the room needed, also when the
// buffer is too small.
TEST(Registry, QueryTellsSizesAndMoreData)
{
    TempStore store;
    Key k;
    ASSERT_EQ(Create(HKEY_LOCAL_MACHINE, "Q", k), ERROR_SUCCESS);
    ASSERT_EQ(SetText(k.h, "Name", "twelve chars"), ERROR_SUCCESS);

    struct Case {
        const char* name;
        const char* valueName;
        DWORD bufferSize;
        bool withBuffer;
        LONG expected;
        DWORD expectedSize;
    };
    // The stored text has twelve characters and a NUL, thus 13 bytes. A buffer of 12 is refused
    // but still learns the 13. For a missing value there is no size to tell, so the 64 that went
    // in stays.
    const Case cases[] = {
        {"size only", "Name", 0, false, ERROR_SUCCESS, 13},
        {"exact fit", "Name", 13, true, ERROR_SUCCESS, 13},
        {"one byte short", "Name", 12, true, ERROR_MORE_DATA, 13},
        {"other case of name", "NAME", 64, true, ERROR_SUCCESS, 13},
        {"missing value", "Nope", 64, true, ERROR_FILE_NOT_FOUND, 64},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Large enough for every size in the table, since the call trusts the size it is given.
        char buffer[64] = "untouched";
        DWORD size = c.bufferSize;
        DWORD type = 0;
        EXPECT_EQ(RegQueryValueExA(k.h, c.valueName, nullptr, &type,
                                   c.withBuffer ? reinterpret_cast<BYTE*>(buffer) : nullptr, &size),
                  c.expected);
        EXPECT_EQ(size, c.expectedSize);
        if (c.expected == ERROR_SUCCESS && c.withBuffer) {
            EXPECT_STREQ(buffer, "twelve chars");
        }
    }
    // A buffer without a size is a caller error.
    BYTE b[4];
    EXPECT_EQ(RegQueryValueExA(k.h, "Name", nullptr, nullptr, b, nullptr), ERROR_INVALID_PARAMETER);
}

// The two kinds of entries have different orders: subkeys come sorted by name without regard to
// case, values in the order in which they were first stored.
TEST(Registry, SubkeysEnumerateInNameOrderAndValuesInStoreOrder)
{
    TempStore store;
    Key k;
    ASSERT_EQ(Create(HKEY_LOCAL_MACHINE, "E", k), ERROR_SUCCESS);
    for (const char* name : {"delta", "Alpha", "charlie", "Bravo"}) {
        Key sub;
        ASSERT_EQ(Create(k.h, name, sub), ERROR_SUCCESS);
    }
    // A bytewise order would put Alpha and Bravo before both lower-case names as well, so the mix
    // that tells the two apart is charlie standing before delta after the capitals, and lookups by
    // other case elsewhere.
    EXPECT_EQ(SubkeyNames(k.h), (std::vector<std::string>{"Alpha", "Bravo", "charlie", "delta"}));

    for (const char* name : {"zeta", "Eta", "alpha"})
        ASSERT_EQ(SetText(k.h, name, name), ERROR_SUCCESS);
    // Storing an existing value again keeps its place and the case it was first given.
    ASSERT_EQ(SetText(k.h, "ETA", "new"), ERROR_SUCCESS);
    EXPECT_EQ(ValueNames(k.h), (std::vector<std::string>{"zeta", "Eta", "alpha"}));
    EXPECT_EQ(Query(k.h, "eta").bytes, std::string("new\0", 4));
}

// Runs the same index and buffer sizes through both enumeration calls, once for the subkey with
// its class and once for the value with its data.
TEST(Registry, EnumerationReportsMoreDataAndTheEnd)
{
    TempStore store;
    Key k;
    ASSERT_EQ(Create(HKEY_LOCAL_MACHINE, "M", k), ERROR_SUCCESS);
    {
        Key sub;
        ASSERT_EQ(Create(k.h, "Subkey", sub, nullptr, "ClassText"), ERROR_SUCCESS);
    }
    ASSERT_EQ(SetText(k.h, "ValueName", "0123456789"), ERROR_SUCCESS);

    struct Case {
        const char* name;
        DWORD index;
        DWORD nameBuffer;
        DWORD otherBuffer;  // class or data
        LONG keyResult;
        LONG valueResult;
    };
    // Subkey has six letters and ValueName nine. Six bytes leave no room for the NUL of the first,
    // while ten are exactly enough for the longer one. The class needs ten bytes and the data
    // eleven, so five are too few for either.
    const Case cases[] = {
        {"everything fits", 0, 64, 64, ERROR_SUCCESS, ERROR_SUCCESS},
        {"name fills the buffer without room for the NUL", 0, 6, 64, ERROR_MORE_DATA, ERROR_MORE_DATA},
        {"name just fits", 0, 10, 64, ERROR_SUCCESS, ERROR_SUCCESS},
        {"class or data too small", 0, 64, 5, ERROR_MORE_DATA, ERROR_MORE_DATA},
        {"past the end", 1, 64, 64, ERROR_NO_MORE_ITEMS, ERROR_NO_MORE_ITEMS},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        char name[64];
        char other[64];
        DWORD nameLength = c.nameBuffer;
        DWORD otherLength = c.otherBuffer;
        EXPECT_EQ(RegEnumKeyExA(k.h, c.index, name, &nameLength, nullptr, other, &otherLength, nullptr), c.keyResult);
        // The first call may have changed both lengths, so the second gets them fresh.
        nameLength = c.nameBuffer;
        otherLength = c.otherBuffer;
        DWORD type = 0;
        EXPECT_EQ(RegEnumValueA(k.h, c.index, name, &nameLength, nullptr, &type, reinterpret_cast<BYTE*>(other),
                                &otherLength),
                  c.valueResult);
        // Picks the case in which the name fits and only the data does not. Data of ten digits and
        // a NUL needs 11 bytes.
        if (c.valueResult == ERROR_MORE_DATA && c.nameBuffer == 64) {
            EXPECT_EQ(otherLength, 11u) << "the data size needed";
        }
    }
}

// A key can be deleted only when it has no subkeys, so a tree has to be taken down from its
// leaves. Values are no hindrance and go with their key.
TEST(Registry, DeleteRefusesKeysWithSubkeysAndRoots)
{
    TempStore store;
    {
        Key k;
        ASSERT_EQ(Create(HKEY_LOCAL_MACHINE, "D\\Inner\\Leaf", k), ERROR_SUCCESS);
        ASSERT_EQ(SetText(k.h, "v", "x"), ERROR_SUCCESS);
    }
    Key d;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "D", 0, KEY_ALL_ACCESS, &d.h), ERROR_SUCCESS);
    // Opened before the deletions so that the test has a handle whose key then disappears.
    Key leaf;
    ASSERT_EQ(RegOpenKeyExA(d.h, "Inner\\Leaf", 0, KEY_ALL_ACCESS, &leaf.h), ERROR_SUCCESS);

    struct Case {
        const char* name;
        HKEY key;
        const char* subKey;
        LONG expected;
    };
    // The order of these rows matters. Inner is refused while Leaf exists, succeeds once Leaf is
    // gone, and is not found the third time.
    const Case cases[] = {
        {"key with a subkey", d.h, "Inner", ERROR_ACCESS_DENIED},
        {"missing key", d.h, "Nope", ERROR_FILE_NOT_FOUND},
        {"a root itself", HKEY_LOCAL_MACHINE, "", ERROR_ACCESS_DENIED},
        {"leaf by path, other case", d.h, "inner\\LEAF", ERROR_SUCCESS},
        {"then the emptied parent", d.h, "Inner", ERROR_SUCCESS},
        // The deleted key's handle no longer names a key.
        {"again through the old path", d.h, "Inner", ERROR_FILE_NOT_FOUND},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RegDeleteKeyA(c.key, c.subKey), c.expected);
    }
    // An open handle gets its own error here, not the one for a missing value, so a caller can
    // tell that the key itself went away.
    EXPECT_EQ(Query(leaf.h, "v").rc, ERROR_KEY_DELETED);
    EXPECT_EQ(SetText(leaf.h, "v", "y"), ERROR_KEY_DELETED);
    // A key made again at the same path is a new key without the old values.
    Key again;
    ASSERT_EQ(Create(HKEY_LOCAL_MACHINE, "D\\Inner\\Leaf", again), ERROR_SUCCESS);
    EXPECT_EQ(Query(again.h, "v").rc, ERROR_FILE_NOT_FOUND);
}

// Store::Write joins the registry calls made in its body into one transaction. The result of the
// body decides: ERROR_SUCCESS keeps the changes, anything else takes all of them back.
TEST(Registry, CallsInsideOneWriteLandAllOrNone)
{
    TempStore store;
    LONG rc = ERROR_SUCCESS;
    // The store file does not exist yet, so the opening has to allow making it.
    const auto shared = netglass::registry::Store::Current(rc, netglass::registry::Store::Opening::kMayCreate);
    ASSERT_TRUE(shared);
    struct Case {
        const char* name;
        LONG last;  // what the body answers after its calls
        bool kept;
    };
    const Case cases[] = {
        {"a body that succeeds", ERROR_SUCCESS, true},
        {"a body that fails after its calls", ERROR_CANTWRITE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LONG result = shared->Write([&]() -> LONG {
            // Belongs to the body, so the handle is closed before Write ends the transaction.
            Key key;
            if (const LONG made = Create(HKEY_LOCAL_MACHINE, "Batch\\A", key); made != ERROR_SUCCESS)
                return made;
            if (const LONG set = SetText(key.h, "v", "x"); set != ERROR_SUCCESS)
                return set;
            // A call that fails inside undoes only its own part.
            EXPECT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, "Batch"), ERROR_ACCESS_DENIED);
            // The refused delete was undone alone: the value stored just before it in the same
            // transaction is still there.
            EXPECT_EQ(Query(key.h, "v").bytes, std::string("x\0", 2));
            return c.last;
        });
        // Write hands the answer of the body on to its caller.
        EXPECT_EQ(result, c.last);
        Key batch;
        EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Batch\\A", 0, KEY_READ, &batch.h),
                  c.kept ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND);
        // Both cases use the same store, so the kept keys are removed, the inner one first, or the
        // second case would find the Batch\A of the first.
        if (c.kept) {
            EXPECT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, "Batch\\A"), ERROR_SUCCESS);
            EXPECT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, "Batch"), ERROR_SUCCESS);
        }
    }
}

// Another process stores `data` as HKLM\\Snap's value v and ends; false when it fails.
bool StoreElsewhere(const char* data)
{
    // The single quotes keep the shell from taking the backslash as an escape. The data is not
    // quoted, so pass one plain word.
    return std::system((std::string(NETGLASS_REG_PATH) + " add 'HKLM\\Snap' /v v /d " + data).c_str()) == 0;
}

// The same steps run once bare and once inside Store::Read, while another process changes the
// value in between. Bare calls each see the newest state; inside a Read they all see the state it
// began with.
TEST(Registry, CallsInsideOneReadSeeOneState)
{
    struct Case {
        const char* name;
        bool inOneRead;
        std::string seen;  // what the second read finds after another process stored "new"
        LONG write;        // what a change made after that answers
    };
    const Case cases[] = {
        {"each call its own transaction", false, std::string("new\0", 4), ERROR_SUCCESS},
        // The change would be made on a state that is no longer the store's.
        {"calls inside one Read", true, std::string("old\0", 4), ERROR_CANTWRITE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new store for each case, since the previous one already holds the value "new".
        TempStore store;
        ASSERT_TRUE(StoreElsewhere("old"));
        LONG rc = ERROR_SUCCESS;
        // The command-line tool has made the file by now, so opening an existing store is enough.
        const auto shared = netglass::registry::Store::Current(rc, netglass::registry::Store::Opening::kExisting);
        ASSERT_TRUE(shared);
        Read first{};
        Read second{};
        LONG write = ERROR_SUCCESS;
        // Kept apart from the way it is run, so that both cases go through the very same calls.
        auto reads = [&]() -> LONG {
            Key key;
            if (const LONG opened = RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Snap", 0, KEY_ALL_ACCESS, &key.h);
                opened != ERROR_SUCCESS)
                return opened;
            first = Query(key.h, "v");
            // The other process can commit although this one is reading, which is what makes the
            // state of the Read fall behind.
            if (!StoreElsewhere("new"))
                return ERROR_CANTWRITE;
            second = Query(key.h, "v");
            // Its result is kept for later and not returned: the refused write is expected and
            // must not make the body itself fail.
            write = SetText(key.h, "w", "mine");
            return ERROR_SUCCESS;
        };
        // The bare case calls the body directly, and each registry call then has a transaction of
        // its own.
        EXPECT_EQ(c.inOneRead ? shared->Read(reads) : reads(), ERROR_SUCCESS);
        EXPECT_EQ(first.bytes, std::string("old\0", 4));
        EXPECT_EQ(second.bytes, c.seen);
        EXPECT_EQ(write, c.write);
        // Once the Read is over, the calls see the store as it is.
        Key key;
        ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Snap", 0, KEY_READ, &key.h), ERROR_SUCCESS);
        EXPECT_EQ(Query(key.h, "v").bytes, std::string("new\0", 4));
    }
}

// One Read holds the store for its thread. A second thread that wants to write has to wait, so the
// reader cannot see a change halfway through.
TEST(Registry, AnotherThreadsCallsWaitUntilAReadIsOver)
{
    TempStore store;
    {
        Key k;
        ASSERT_EQ(Create(HKEY_LOCAL_MACHINE, "Snap", k), ERROR_SUCCESS);
        ASSERT_EQ(SetText(k.h, "v", "old"), ERROR_SUCCESS);
    }
    LONG rc = ERROR_SUCCESS;
    const auto shared = netglass::registry::Store::Current(rc, netglass::registry::Store::Opening::kExisting);
    ASSERT_TRUE(shared);
    // Starts as a failure, so that the check below cannot pass if the writer never got to its
    // calls.
    LONG written = ERROR_CANTREAD;
    // Lives outside the body because the thread can only finish after the Read has ended.
    std::thread writer;
    Read during{};
    const LONG read = shared->Read([&]() -> LONG {
        writer = std::thread([&] {
            // Through a root, so that it looks the store up while this thread holds it.
            Key k;
            written = Create(HKEY_LOCAL_MACHINE, "Snap", k);
            if (written == ERROR_SUCCESS)
                written = SetText(k.h, "v", "new");
        });
        // Long enough for the writer to be waiting, were it not to wait it would have written.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        Key k;
        if (const LONG opened = RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Snap", 0, KEY_READ, &k.h); opened != ERROR_SUCCESS)
            return opened;
        // By now the writer has had 200 ms. If it did not wait, this would read "new".
        during = Query(k.h, "v");
        return ERROR_SUCCESS;
    });
    // Must come after the Read. Joining inside the body would wait for a thread that is itself
    // waiting for the body to end.
    writer.join();
    EXPECT_EQ(read, ERROR_SUCCESS);
    EXPECT_EQ(during.bytes, std::string("old\0", 4));
    EXPECT_EQ(written, ERROR_SUCCESS);
    Key k;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Snap", 0, KEY_READ, &k.h), ERROR_SUCCESS);
    // The write was delayed, not dropped.
    EXPECT_EQ(Query(k.h, "v").bytes, std::string("new\0", 4));
}

// Names are matched without regard to case here too, a second delete finds nothing, and a null
// name means the default value just as the empty name does.
TEST(Registry, DeleteValue)
{
    TempStore store;
    Key k;
    ASSERT_EQ(Create(HKEY_LOCAL_MACHINE, "V", k), ERROR_SUCCESS);
    ASSERT_EQ(SetText(k.h, "One", "1"), ERROR_SUCCESS);
    ASSERT_EQ(SetText(k.h, "", "default"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValueA(k.h, "ONE"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValueA(k.h, "One"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteValueA(k.h, nullptr), ERROR_SUCCESS);
    EXPECT_TRUE(ValueNames(k.h).empty());
}

// The rights asked for at opening stay with the handle and limit what can be done through it,
// whatever the store itself would allow.
TEST(Registry, HandlesCarryTheirAccess)
{
    TempStore store;
    {
        Key k;
        ASSERT_EQ(Create(HKEY_LOCAL_MACHINE, "A", k), ERROR_SUCCESS);
        ASSERT_EQ(SetText(k.h, "v", "x"), ERROR_SUCCESS);
    }
    Key reader;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "A", 0, KEY_READ, &reader.h), ERROR_SUCCESS);
    Key querier;
    // KEY_QUERY_VALUE covers reading values but not listing subkeys, which the enumeration further
    // down relies on.
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "A", 0, KEY_QUERY_VALUE, &querier.h), ERROR_SUCCESS);

    EXPECT_EQ(Query(reader.h, "v").rc, ERROR_SUCCESS);
    EXPECT_EQ(SetText(reader.h, "v", "y"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteValueA(reader.h, "v"), ERROR_ACCESS_DENIED);
    Key sub;
    EXPECT_EQ(RegCreateKeyExA(reader.h, "New", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub.h, nullptr),
              ERROR_ACCESS_DENIED);
    char name[16];
    DWORD length = sizeof name;
    EXPECT_EQ(RegEnumKeyExA(querier.h, 0, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_ACCESS_DENIED);
    // The refused calls left the value as it was.
    EXPECT_EQ(Query(reader.h, "v").bytes, std::string("x\0", 2));

    // A bare handle instead of a Key, because the result of closing it is what is tested and a Key
    // would close it a second time.
    HKEY closed = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "A", 0, KEY_READ, &closed), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(closed), ERROR_SUCCESS);
    // The roots are predefined and not opened by anyone, yet closing one is answered as a success.
    // A null handle is an error.
    EXPECT_EQ(RegCloseKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(nullptr), ERROR_INVALID_HANDLE);
}

// One call gives the counts and the greatest lengths, which a caller uses to size the buffers for
// its enumerations.
TEST(Registry, QueryInfoKey)
{
    TempStore store;
    Key k;
    ASSERT_EQ(Create(HKEY_LOCAL_MACHINE, "Info", k, nullptr, "Cls"), ERROR_SUCCESS);
    {
        Key a, b;
        ASSERT_EQ(Create(k.h, "Short", a, nullptr, "LongerClass"), ERROR_SUCCESS);
        ASSERT_EQ(Create(k.h, "MuchLongerName", b), ERROR_SUCCESS);
    }
    ASSERT_EQ(SetText(k.h, "v", std::string(3000, 'x')), ERROR_SUCCESS);
    ASSERT_EQ(SetText(k.h, "longer value name", "y"), ERROR_SUCCESS);
    char keyClass[16];
    DWORD classLength = sizeof keyClass;
    DWORD subKeys = 0, maxSubKey = 0, maxClass = 0, values = 0, maxValueName = 0, maxValue = 0;
    ASSERT_EQ(RegQueryInfoKeyA(k.h, keyClass, &classLength, nullptr, &subKeys, &maxSubKey, &maxClass, &values,
                               &maxValueName, &maxValue, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_STREQ(keyClass, "Cls");
    EXPECT_EQ(subKeys, 2u);
    // The name lengths leave out the NUL: MuchLongerName has 14 letters, LongerClass 11, and
    // "longer value name" 17 with its blanks. The data size counts what was stored, so 3000
    // letters and a NUL give 3001.
    EXPECT_EQ(maxSubKey, 14u);
    EXPECT_EQ(maxClass, 11u);
    EXPECT_EQ(values, 2u);
    EXPECT_EQ(maxValueName, 17u);
    EXPECT_EQ(maxValue, 3001u);
}

// With no store named in NETGLASS_REGISTRY, the file goes into a netglass folder below
// XDG_DATA_HOME.
TEST(Registry, DefaultStoreLiesUnderTheDataHome)
{
    TempStore folder;
    ::unsetenv("NETGLASS_REGISTRY");
    // The test does not make this folder, so the call has to make the folders on the way to its
    // file.
    const auto home = folder.Folder() / "data";
    ::setenv("XDG_DATA_HOME", home.c_str(), 1);
    Key k;
    // The result is only checked after the variable is removed again, because a failed assertion
    // leaves the test at once and would pass the setting on to later tests.
    const LONG rc = Create(HKEY_CURRENT_USER, "InDataHome", k);
    ::unsetenv("XDG_DATA_HOME");
    ASSERT_EQ(rc, ERROR_SUCCESS);
    EXPECT_TRUE(std::filesystem::exists(home / "netglass" / "registry.sqlite3"));
}

// A file filled with one repeated byte has no SQLite header. Reads and writes alike have to answer
// ERROR_BADDB, and no handle may come back.
TEST(Registry, StoreThatIsNoDatabaseFailsCleanly)
{
    TempStore store;
    {
        std::ofstream garbage(store.File(), std::ios::binary);
        garbage << std::string(8192, '\x5a');
    }
    Key k;
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE", 0, KEY_READ, &k.h), ERROR_BADDB);
    EXPECT_EQ(k.h, nullptr);
    EXPECT_EQ(RegSetValueExA(HKEY_LOCAL_MACHINE, "v", 0, REG_SZ, reinterpret_cast<const BYTE*>("x"), 2), ERROR_BADDB);
}

// FailureOf turns an SQLite result into the error a registry call answers. It is called directly,
// as a full disk or a damaged page would be hard to bring about.
TEST(Registry, SQLiteFailuresBecomeWhatHappened)
{
    struct Case {
        const char* name;
        int result;       // SQLite's extended result code
        // Counts only for results that stem from a system call. A failed write with ENOSPC is a
        // full disk, but a damaged page with the same number left over remains ERROR_BADDB.
        int systemError;  // beneath it
        LONG code;
        // Set when another connection stood in the way, as opposed to a fault of the file or the
        // system.
        bool busy;
    };
    const Case cases[] = {
        {"held by another process", SQLITE_BUSY, 0, ERROR_SHARING_VIOLATION, true},
        {"held by a connection of the process", SQLITE_LOCKED, 0, ERROR_SHARING_VIOLATION, true},
        {"held while its log is recovered", SQLITE_BUSY_RECOVERY, 0, ERROR_SHARING_VIOLATION, true},
        // A Read's state was overtaken by another process's commit: waiting cannot mend it.
        {"a write on an overtaken read", SQLITE_BUSY_SNAPSHOT, 0, ERROR_CANTWRITE, true},
        {"a damaged page", SQLITE_CORRUPT, 0, ERROR_BADDB, false},
        {"a damaged index", SQLITE_CORRUPT_INDEX, 0, ERROR_BADDB, false},
        {"no database", SQLITE_NOTADB, 0, ERROR_BADDB, false},
        {"a full disk", SQLITE_FULL, 0, ERROR_DISK_FULL, false},
        // A write cut short at the file-size limit is reported so.
        {"a write cut short at the file-size limit", SQLITE_FULL, EFBIG, ERROR_FILE_TOO_LARGE, false},
        {"a write to a full disk", SQLITE_IOERR_WRITE, ENOSPC, ERROR_DISK_FULL, false},
        {"a write past the file-size limit", SQLITE_IOERR_WRITE, EFBIG, ERROR_FILE_TOO_LARGE, false},
        {"a failed write", SQLITE_IOERR_WRITE, EIO, ERROR_CANTWRITE, false},
        {"a read-only file", SQLITE_READONLY, 0, ERROR_ACCESS_DENIED, false},
        {"a file that may not be opened", SQLITE_CANTOPEN, EACCES, ERROR_ACCESS_DENIED, false},
        {"a file that cannot be opened", SQLITE_CANTOPEN, ENOENT, ERROR_CANTOPEN, false},
        {"out of memory", SQLITE_NOMEM, 0, ERROR_OUTOFMEMORY, false},
        // An error number left from an earlier call says nothing about this one.
        {"a damaged page after a full disk", SQLITE_CORRUPT, ENOSPC, ERROR_BADDB, false},
        {"another failure", SQLITE_ERROR, ENOSPC, ERROR_CANTWRITE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The last argument is the answer for results that have no closer match, as the last row
        // shows with SQLITE_ERROR.
        const netglass::registry::StoreError e = netglass::registry::FailureOf(c.result, c.systemError,
                                                                               ERROR_CANTWRITE);
        EXPECT_EQ(e.code, c.code);
        EXPECT_EQ(e.busy, c.busy);
    }
}

// Reading from a store that does not exist must not leave an empty file behind. Such calls answer
// as if nothing were stored, while calls that write make the file even when they then find nothing
// to delete.
TEST(Registry, CallsThatOnlyReadMakeNoStore)
{
    struct Case {
        const char* name;
        std::function<LONG()> call;
        LONG result;
        bool made;
    };
    // These buffers are shared by the calls in the table, which hold them by reference; the loop
    // below resets the handle and the lengths before each case.
    char name[256];
    DWORD length = sizeof name;
    DWORD size = sizeof name;
    const BYTE data[] = "x";
    HKEY opened = nullptr;
    const Case cases[] = {
        {"open a key", [&] { return RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE", 0, KEY_READ, &opened); },
         ERROR_FILE_NOT_FOUND, false},
        // A root is there whether its store is or not.
        {"open a root", [&] { return RegOpenKeyExA(HKEY_LOCAL_MACHINE, "", 0, KEY_ALL_ACCESS, &opened); },
         ERROR_SUCCESS, false},
        {"read through an opened root",
         [&] {
             // The root is opened while no store exists, and opened again through its own handle,
             // to show that such a handle can be used for reading without making the file.
             Key root;
             if (const LONG rc = RegOpenKeyExA(HKEY_LOCAL_MACHINE, nullptr, 0, KEY_ALL_ACCESS, &root.h);
                 rc != ERROR_SUCCESS)
                 return rc;
             Key again;
             if (const LONG rc = RegOpenKeyExA(root.h, "", 0, KEY_READ, &again.h); rc != ERROR_SUCCESS)
                 return rc;
             return RegQueryValueExA(again.h, "v", nullptr, nullptr, reinterpret_cast<BYTE*>(name), &size);
         },
         ERROR_FILE_NOT_FOUND, false},
        {"enumerate subkeys",
         [&] { return RegEnumKeyExA(HKEY_LOCAL_MACHINE, 0, name, &length, nullptr, nullptr, nullptr, nullptr); },
         ERROR_FILE_NOT_FOUND, false},
        {"enumerate values",
         [&] { return RegEnumValueA(HKEY_LOCAL_MACHINE, 0, name, &length, nullptr, nullptr, nullptr, nullptr); },
         ERROR_FILE_NOT_FOUND, false},
        {"query a value",
         [&] {
             return RegQueryValueExA(HKEY_LOCAL_MACHINE, "v", nullptr, nullptr, reinterpret_cast<BYTE*>(name), &size);
         },
         ERROR_FILE_NOT_FOUND, false},
        {"query a key",
         [&] {
             return RegQueryInfoKeyA(HKEY_LOCAL_MACHINE, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                     nullptr, nullptr, nullptr, nullptr);
         },
         ERROR_FILE_NOT_FOUND, false},
        // The calls that write make it.
        {"create a key",
         [&] {
             Key made;
             return Create(HKEY_LOCAL_MACHINE, "SOFTWARE", made);
         },
         ERROR_SUCCESS, true},
        {"set a value", [&] { return RegSetValueExA(HKEY_LOCAL_MACHINE, "v", 0, REG_SZ, data, sizeof data); },
         ERROR_SUCCESS, true},
        {"create a key below an opened root",
         [&] {
             // This handle is older than the store file. It has to work for the create that makes
             // the file, and the new key must then be found from the root itself.
             Key root;
             if (const LONG rc = RegOpenKeyExA(HKEY_LOCAL_MACHINE, "", 0, KEY_ALL_ACCESS, &root.h); rc != ERROR_SUCCESS)
                 return rc;
             Key made;
             if (const LONG rc = Create(root.h, "Made\\Here", made); rc != ERROR_SUCCESS)
                 return rc;
             Key found;
             return RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Made\\Here", 0, KEY_READ, &found.h);
         },
         ERROR_SUCCESS, true},
        {"delete a key", [&] { return RegDeleteKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE"); }, ERROR_FILE_NOT_FOUND, true},
        {"delete a value", [&] { return RegDeleteValueA(HKEY_LOCAL_MACHINE, "v"); }, ERROR_FILE_NOT_FOUND, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new store without a file for each case, or the first call that writes would spoil the
        // cases after it.
        TempStore store;
        opened = nullptr;
        length = sizeof name;
        size = sizeof name;
        EXPECT_EQ(c.call(), c.result);
        EXPECT_EQ(std::filesystem::exists(store.File()), c.made);
        // Only the two cases that open a key into this variable can set it. Of the rows that
        // succeed, those are the ones that make no store.
        EXPECT_EQ(opened != nullptr, c.result == ERROR_SUCCESS && !c.made);
        if (opened != nullptr)
            RegCloseKey(opened);
    }
}

// SQLite's write-ahead log keeps its size on disk unless it is cut, so one large import would
// otherwise leave a large file beside the store for good.
TEST(Registry, TheLogIsCutBackAfterALargeWrite)
{
    TempStore store;
    LONG rc = ERROR_SUCCESS;
    const auto shared = netglass::registry::Store::Current(rc, netglass::registry::Store::Opening::kMayCreate);
    ASSERT_TRUE(shared);
    // Some 8 MB in one transaction, as a large import writes.
    const std::string data(1000, 'd');
    // One Write for all values, so that the log has to take in everything before anything can be
    // moved to the store file: 8000 values of 1001 bytes are about 8 MB.
    ASSERT_EQ(shared->Write([&]() -> LONG {
        Key k;
        if (const LONG made = Create(HKEY_LOCAL_MACHINE, "Large", k); made != ERROR_SUCCESS)
            return made;
        for (int i = 0; i < 8000; ++i)
            if (const LONG set = SetText(k.h, ("v" + std::to_string(i)).c_str(), data); set != ERROR_SUCCESS)
                return set;
        return ERROR_SUCCESS;
    }),
              ERROR_SUCCESS);
    // The log is still there but empty, as its contents were moved into the store file.
    EXPECT_EQ(std::filesystem::file_size(store.File() + "-wal"), 0u);
    // Small writes after it leave the log small: it is cut back once it has grown again.
    Key k;
    ASSERT_EQ(Create(HKEY_LOCAL_MACHINE, "Large", k), ERROR_SUCCESS);
    // The same value is stored again and again, so the log grows by these transactions while the
    // store itself hardly does.
    for (int i = 0; i < 20; ++i)
        ASSERT_EQ(SetText(k.h, "small", std::string(10, 's')), ERROR_SUCCESS);
    EXPECT_LT(std::filesystem::file_size(store.File() + "-wal"), 1024u * 1024u);
    // What was written is in the store.
    EXPECT_EQ(Query(k.h, "v7999").bytes, data + std::string(1, '\0'));
}

// Runs `body` in a child process and returns its exit status (0 when it passed).
template <class F> int InChild(F&& body)
{
    // The child starts as a copy of the test process, including its environment, and so works on
    // the same store file.
    const pid_t pid = ::fork();
    // The child leaves by _exit so that it does not return into the test runner, run the remaining
    // tests or flush output the parent also holds. Only the low eight bits of the body's number
    // reach the parent.
    if (pid == 0)
        ::_exit(body());
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child that was killed by a signal has no exit status. It gets 128, which no body here
    // returns, so a crash counts as a failure.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

// A store without write permission can still be read. Anything that asks for write access is
// refused with ERROR_ACCESS_DENIED, at the opening or at the call.
TEST(Registry, StoreThisUserMayNotWriteIsReadButNotWritten)
{
    TempStore store;
    // Written by a process that has ended, so that no connection of a writer stays open.
    ASSERT_EQ(std::system((std::string(NETGLASS_REG_PATH) + " add 'HKLM\\RO' /v v /d kept").c_str()), 0);
    // The reader may write neither the file, nor its WAL files, nor the folder beside them.
    for (const char* extra : {"", "-wal", "-shm"})
        ::chmod((store.File() + extra).c_str(), 0444);
    ::chmod(store.Folder().c_str(), 0555);
    // Done in a child because giving up the rights of root cannot be taken back, and the parent
    // needs them afterwards. Each step has its own number, so the status tells which one failed.
    const int status = InChild([] {
        if (::geteuid() == 0) {
            // Root may write any file; take the rights of an ordinary account.
            const passwd* nobody = ::getpwnam("nobody");
            // The group has to change first: once the user is no longer root, the process may not
            // change its group.
            if (nobody == nullptr || ::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0)
                return 10;
        }
        HKEY key = nullptr;
        // Full access is refused right at the opening, and the output handle must stay null.
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "RO", 0, KEY_ALL_ACCESS, &key) != ERROR_ACCESS_DENIED)
            return 1;
        if (key != nullptr)
            return 2;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "RO", 0, KEY_READ, &key) != ERROR_SUCCESS)
            return 3;
        // Zeroed so that the comparison finds an end even if the call wrote less than expected.
        char data[16] = {};
        DWORD size = sizeof data;
        if (RegQueryValueExA(key, "v", nullptr, nullptr, reinterpret_cast<BYTE*>(data), &size) != ERROR_SUCCESS ||
            std::strcmp(data, "kept") != 0)
            return 4;
        // Goes through a root, which needs no opening, so here the refusal has to come from the
        // write itself.
        if (RegSetValueExA(HKEY_LOCAL_MACHINE, "w", 0, REG_SZ, reinterpret_cast<const BYTE*>("x"), 2) !=
            ERROR_ACCESS_DENIED)
            return 5;
        HKEY made = nullptr;
        if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, "New", 0, nullptr, 0, KEY_READ, nullptr, &made, nullptr) !=
            ERROR_ACCESS_DENIED)
            return 6;
        RegCloseKey(key);
        return 0;
    });
    ::chmod(store.Folder().c_str(), 0700);
    EXPECT_EQ(status, 0);
}

// A connection of the test's own to a store file, closed on every path.
class RawFile {
public:
    // The result is not looked at; if the opening failed, the first statement fails and the caller
    // sees that.
    explicit RawFile(const std::string& path) { sqlite3_open(path.c_str(), &m_db); }
    ~RawFile() { sqlite3_close(m_db); }
    RawFile(const RawFile&) = delete;
    // The connection has one owner, as closing it twice would be an error.
    RawFile& operator=(const RawFile&) = delete;
    // Takes several statements separated by semicolons and stops at the first that fails.
    int Exec(const char* sql) { return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr); }
    // Gives the first column of the first row, or -1 when the statement fails or has no row.
    // Finalizing is harmless when preparing failed, because the pointer is then null.
    std::int64_t Int(const char* sql)
    {
        sqlite3_stmt* s = nullptr;
        std::int64_t value = -1;
        if (sqlite3_prepare_v2(m_db, sql, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
            value = sqlite3_column_int64(s, 0);
        sqlite3_finalize(s);
        return value;
    }

private:
    sqlite3* m_db = nullptr;
};

// A file that cannot be opened gives an empty string.
std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// An SQLite file is taken as a store only if it looks like one. Any other has to stay as it was,
// byte for byte, since it may be the data of another program.
TEST(Registry, SQLiteFileOfSomethingElseIsRefusedAndLeftAsItIs)
{
    struct Case {
        const char* name;
        const char* sql;
    };
    const Case cases[] = {
        {"tables of its own",
         "CREATE TABLE notes(id INTEGER PRIMARY KEY, text TEXT); INSERT INTO notes(text) VALUES ('x');"},
        // Even tables named like the store's are not the store when another program marked the file.
        {"marked by another program", "PRAGMA application_id=1234; CREATE TABLE keys(id); CREATE TABLE vals(id);"},
        {"the store's tables and more", "CREATE TABLE keys(id); CREATE TABLE vals(id); CREATE TABLE extra(id);"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempStore store;
        {
            // The inner block closes this connection, so the file is complete before its bytes are
            // taken for the comparison.
            RawFile other(store.File());
            ASSERT_EQ(other.Exec(c.sql), SQLITE_OK);
        }
        const std::string before = FileBytes(store.File());
        // Run in a child so that the file is opened by a process that has no connection to any
        // store from this test.
        const int status = InChild([] {
            HKEY key = nullptr;
            if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                                nullptr) != ERROR_NOT_REGISTRY_FILE)
                return 1;
            if (RegSetValueExA(HKEY_LOCAL_MACHINE, "v", 0, REG_SZ, reinterpret_cast<const BYTE*>("x"), 2) !=
                ERROR_NOT_REGISTRY_FILE)
                return 2;
            // Opening a root succeeds when there is no file at all, but not when the file belongs
            // to something else.
            if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "", 0, KEY_READ, &key) != ERROR_NOT_REGISTRY_FILE)
                return 3;
            return key == nullptr ? 0 : 4;
        });
        EXPECT_EQ(status, 0);
        EXPECT_EQ(FileBytes(store.File()), before);
        // Not even the journal mode may be switched, which would have made a log file beside it.
        EXPECT_FALSE(std::filesystem::exists(store.File() + "-wal"));
    }
}

// A store without a mark but with just the expected tables is accepted, and opening it adds the
// mark.
TEST(Registry, StoreMadeBeforeStoresWereMarkedIsTakenAndMarked)
{
    TempStore store;
    {
        Key k;
        ASSERT_EQ(Create(HKEY_LOCAL_MACHINE, "Old", k), ERROR_SUCCESS);
        ASSERT_EQ(SetText(k.h, "v", "kept"), ERROR_SUCCESS);
    }
    // The temporary connection is closed at the end of the statement, so it does not linger while
    // later steps use the file.
    const std::int64_t mark = RawFile(store.File()).Int("PRAGMA application_id");
    EXPECT_NE(mark, 0);
    // Zero is what SQLite reports for a file whose application id was never set, so this makes the
    // store look unmarked.
    ASSERT_EQ(RawFile(store.File()).Exec("PRAGMA application_id=0"), SQLITE_OK);
    // A new process opens the file afresh.
    const int status = InChild([] {
        HKEY key = nullptr;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Old", 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
            return 1;
        const Read r = Query(key, "v");
        RegCloseKey(key);
        return r.bytes == std::string("kept", 5) ? 0 : 2;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(RawFile(store.File()).Int("PRAGMA application_id"), mark);
}

// The lines of SQLite's plan for `sql` on the file's schema.
std::vector<std::string> Plan(const std::string& file, const std::string& sql)
{
    std::vector<std::string> lines;
    sqlite3* db = nullptr;
    sqlite3_stmt* plan = nullptr;
    // The statement is only planned and never run, so its parameters can stay unbound. Column 3 of
    // each row holds the readable description of a step.
    if (sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
        sqlite3_prepare_v2(db, ("EXPLAIN QUERY PLAN " + sql).c_str(), -1, &plan, nullptr) == SQLITE_OK)
        while (sqlite3_step(plan) == SQLITE_ROW)
            lines.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(plan, 3)));
    else
        lines.emplace_back(std::string("cannot be planned: ") + sqlite3_errmsg(db));
    // The statement goes before the connection, because SQLite refuses to close a connection that
    // still has statements.
    sqlite3_finalize(plan);
    sqlite3_close(db);
    return lines;
}

// A step that reads rows of keys or values other than by a seek: a scan of a table or an
// index, or a sort, which makes a walk cost time with the square of its length.
bool ScansOrSorts(const std::string& line)
{
    // The blank in front ties the match to a table name as it stands in a plan, as in "SCAN keys",
    // and keeps index names like vals_by_name after another word's letters from counting.
    const bool storeTable = line.find(" keys") != std::string::npos || line.find(" vals") != std::string::npos;
    // A sort counts wherever it appears. A scan counts only at the start of a line and only for
    // the two tables, so "SEARCH vals USING INDEX" passes and "SCAN vals" does not.
    return line.find("TEMP B-TREE") != std::string::npos || (line.rfind("SCAN", 0) == 0 && storeTable);
}

// Takes every statement the store uses and asks SQLite how it would run it, so that a new query or
// a changed index that needs a full scan fails here and not through slowness in large stores.
TEST(Registry, EveryStatementOfTheStoreSeeksAndNeverSorts)
{
    struct Case {
        const char* name;
        const char* madeBefore;  // the schema of a store made by an earlier version, or null
    };
    // The old schema holds one key, Old, below HKEY_LOCAL_MACHINE, and two values stored as b and
    // then a. It has an index by name for each table but none for the stored order of the values.
    const Case cases[] = {
        {"a store made now", nullptr},
        // Its values had no index in their order, and stepping through them sorted them all.
        {"a store made before its values were walked in an index",
         "CREATE TABLE keys(id INTEGER PRIMARY KEY AUTOINCREMENT, parent INTEGER NOT NULL, name TEXT NOT NULL,"
         "  class TEXT NOT NULL DEFAULT '', written INTEGER NOT NULL DEFAULT 0);"
         "CREATE UNIQUE INDEX keys_by_name ON keys(parent, name COLLATE NOCASE);"
         "CREATE TABLE vals(id INTEGER PRIMARY KEY AUTOINCREMENT, key INTEGER NOT NULL, name TEXT NOT NULL,"
         "  type INTEGER NOT NULL, data BLOB NOT NULL);"
         "CREATE UNIQUE INDEX vals_by_name ON vals(key, name COLLATE NOCASE);"
         "INSERT INTO keys(id, parent, name) VALUES (1, 0, 'HKEY_CLASSES_ROOT'), (2, 0, 'HKEY_CURRENT_USER'),"
         "  (3, 0, 'HKEY_LOCAL_MACHINE'), (4, 0, 'HKEY_USERS'), (5, 0, 'HKEY_CURRENT_CONFIG'), (6, 0, 'HKEY_DYN_DATA');"
         "INSERT INTO keys(id, parent, name) VALUES (7, 3, 'Old');"
         "INSERT INTO vals(key, name, type, data) VALUES (7, 'b', 1, x'6200'), (7, 'a', 1, x'6100');"
         "PRAGMA application_id=1313296971;"
         "PRAGMA journal_mode=WAL;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempStore store;
        if (c.madeBefore != nullptr) {
            ASSERT_EQ(RawFile(store.File()).Exec(c.madeBefore), SQLITE_OK);
        }
        // Opening the store makes it ready for the statements.
        Key k;
        // In the old store this key exists already, so the call just opens it and brings the
        // schema up to date on the way.
        ASSERT_EQ(Create(HKEY_LOCAL_MACHINE, "Old", k), ERROR_SUCCESS);
        if (c.madeBefore != nullptr) {
            // Still the order of storing and not of names, so the added index did not change what
            // callers see.
            EXPECT_EQ(ValueNames(k.h), (std::vector<std::string>{"b", "a"}));
        }
        for (const auto& statement : netglass::registry::StoreStatements()) {
            SCOPED_TRACE(statement.name);
            const auto plan = Plan(store.File(), statement.sql);
            // An empty plan would let the loop below pass without checking a line.
            EXPECT_FALSE(plan.empty());
            for (const std::string& line : plan)
                EXPECT_FALSE(ScansOrSorts(line)) << line;
        }
    }
}

// A reader must not wait for a writer in another process, and must see the last committed state,
// not the change in progress. Two pipes make the order certain without any sleeping.
TEST(Registry, ReadFinishesWhileAnotherProcessHoldsAWrite)
{
    TempStore store;
    {
        Key k;
        ASSERT_EQ(Create(HKEY_LOCAL_MACHINE, "Held", k), ERROR_SUCCESS);
        ASSERT_EQ(SetText(k.h, "v", "before"), ERROR_SUCCESS);
    }
    // The writer reports on this pipe that it holds the lock; the other pipe tells it to let go.
    int ready[2];
    int go[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(go), 0);
    const pid_t writer = ::fork();
    if (writer == 0) {
        // Holds the store's write lock, with a change made, until told to let go.
        RawFile db(store.File());
        db.Exec("PRAGMA busy_timeout=30000");
        // BEGIN IMMEDIATE takes the write lock at once and not at the first change. The update
        // then makes a change that the reader must not see.
        if (db.Exec("BEGIN IMMEDIATE") != SQLITE_OK || db.Exec("UPDATE vals SET data = x'00'") != SQLITE_OK)
            ::_exit(1);
        char byte = 1;
        // Sends one byte to say the lock is held, then blocks in the read until the parent
        // answers.
        if (::write(ready[1], &byte, 1) != 1 || ::read(go[0], &byte, 1) != 1)
            ::_exit(2);
        db.Exec("ROLLBACK");
        ::_exit(0);
    }
    char byte = 0;
    // Blocks until the byte arrives, so the reader cannot start before the lock is held.
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    // A new process opens the store and reads while the writer holds it.
    const int reader = InChild([] {
        HKEY key = nullptr;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Held", 0, KEY_READ, &key) != ERROR_SUCCESS)
            return 1;
        const Read r = Query(key, "v");
        RegCloseKey(key);
        // Seven bytes, the six letters and the NUL: the value as it was before the writer's
        // update.
        return r.bytes == std::string("before", 7) ? 0 : 2;
    });
    // Sent only after the reader has ended, so the lock was held during the whole of its work.
    ASSERT_EQ(::write(go[1], &byte, 1), 1);
    int status = 0;
    ::waitpid(writer, &status, 0);
    for (int fd : {ready[0], ready[1], go[0], go[1]})
        ::close(fd);
    EXPECT_EQ(reader, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// The first opening of a store creates the file, its tables and its roots. Several processes doing
// that at the same moment must all succeed, and none may wipe out what another has stored.
TEST(Registry, ProcessesMakingANewStoreAtOnceLoseNothing)
{
    // Every round starts from no file at all, with 2 to 8 processes released by one signal:
    // the write end of a pipe closing under all of them.
    for (int round = 0; round < 50; ++round) {
        // Round 0 has 2 processes, round 6 has 8, and round 7 starts again with 2.
        const int processes = 2 + round % 7;
        SCOPED_TRACE("round " + std::to_string(round) + ", " + std::to_string(processes) + " processes");
        TempStore store;
        int gate[2];
        ASSERT_EQ(::pipe(gate), 0);
        std::vector<pid_t> children;
        for (int p = 0; p < processes; ++p) {
            // The parent makes no registry call before this, so the store file does not exist when
            // the children start.
            const pid_t pid = ::fork();
            if (pid == 0) {
                ::close(gate[1]);
                char byte;
                // Nothing is ever written to the pipe. The read blocks until every write end is
                // closed and then returns 0, which is why each child closes its own copy first.
                while (::read(gate[0], &byte, 1) > 0) {}
                HKEY k = nullptr;
                if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Race", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr) !=
                    ERROR_SUCCESS)
                    ::_exit(1);
                // Each child stores a value under its own number, so a lost write can be traced to
                // its process.
                const std::string name = std::string("p").append(std::to_string(p));
                ::_exit(SetText(k, name.c_str(), name) == ERROR_SUCCESS ? 0 : 2);
            }
            children.push_back(pid);
        }
        ::close(gate[0]);
        ::close(gate[1]);
        for (const pid_t pid : children) {
            int status = 0;
            ::waitpid(pid, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        }
        // Opened by the parent only after all children have ended, so it sees the final state.
        Key k;
        ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Race", 0, KEY_READ, &k.h), ERROR_SUCCESS);
        for (int p = 0; p < processes; ++p) {
            const std::string name = std::string("p").append(std::to_string(p));
            EXPECT_EQ(Query(k.h, name.c_str()).bytes, name + '\0');
        }
    }
}

// A key may lie at most 512 levels below its root, and a name may have at most 255 bytes. The
// limits hold however the path is put together.
TEST(Registry, PathsKeepThePlatformLimits)
{
    TempStore store;
    // A chain of keys, `levels` deep below HKEY_LOCAL_MACHINE.
    auto chain = [](int levels) {
        // The names repeat after ten levels: three levels give k0\k1\k2, and the twelfth key is k1
        // again.
        std::string path;
        for (int i = 0; i < levels; ++i)
            path += (i ? "\\k" : "k") + std::to_string(i % 10);
        return path;
    };
    Key deep;
    // Since 500 is a multiple of ten, going on from here with a new chain gives the same names as
    // one long chain from the root.
    ASSERT_EQ(Create(HKEY_LOCAL_MACHINE, chain(500).c_str(), deep), ERROR_SUCCESS);
    struct Case {
        const char* name;
        HKEY from;
        std::string path;
        LONG expected;
    };
    // From the key at level 500, twelve more levels reach 512 and are accepted; thirteen would
    // reach 513.
    const Case cases[] = {
        {"512 levels from the root", HKEY_LOCAL_MACHINE, chain(512), ERROR_SUCCESS},
        // One key deeper than the platform allows.
        {"513 levels from the root", HKEY_LOCAL_MACHINE, chain(513), ERROR_BAD_PATHNAME},
        {"512 levels below a deep key", deep.h, chain(12), ERROR_SUCCESS},
        // The depth counts from the root, not from the handle.
        {"513 levels below a deep key", deep.h, chain(13), ERROR_BAD_PATHNAME},
        {"255-byte name", HKEY_LOCAL_MACHINE, std::string(255, 'n'), ERROR_SUCCESS},
        // Key names are at most 255 bytes.
        {"256-byte name", HKEY_LOCAL_MACHINE, std::string(256, 'n'), ERROR_INVALID_PARAMETER},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Key made;
        EXPECT_EQ(Create(c.from, c.path.c_str(), made), c.expected);
        EXPECT_EQ(made.h != nullptr, c.expected == ERROR_SUCCESS);
    }
    // A refused path leaves none of its keys behind.
    Key k9;
    // These are the twelve levels that were made below the deep key. The thirteenth of the refused
    // path would have been k2.
    EXPECT_EQ(RegOpenKeyExA(deep.h, "k0\\k1\\k2\\k3\\k4\\k5\\k6\\k7\\k8\\k9\\k0\\k1", 0, KEY_READ, &k9.h),
              ERROR_SUCCESS);
    Key refused;
    EXPECT_EQ(RegOpenKeyExA(k9.h, "k2", 0, KEY_READ, &refused.h), ERROR_FILE_NOT_FOUND);
}

// Two writers create the same keys and store values in them side by side. Neither may get an error
// because the other holds the store, and all 300 values must be there at the end.
TEST(Registry, TwoProcessesWritingAtOnceLoseNothing)
{
    TempStore store;
    constexpr int kValuesEach = 150;
    std::vector<pid_t> children;
    for (int writer = 0; writer < 2; ++writer) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            int failures = 0;
            for (int i = 0; i < kValuesEach; ++i) {
                // Both writers make the same new keys at once, and values side by side.
                HKEY k = nullptr;
                // Ten different paths in turn, so each is asked for 15 times by each writer and
                // the key usually exists already after the first round.
                const std::string path = "Shared\\Level" + std::to_string(i % 10) + "\\Deep";
                if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k,
                                    nullptr) != ERROR_SUCCESS) {
                    // Counted and not fatal, so the child goes on and the other writer keeps its
                    // competitor until the end.
                    ++failures;
                    continue;
                }
                const std::string name = std::string("w").append(std::to_string(writer)) + "_" + std::to_string(i);
                if (SetText(k, name.c_str(), name) != ERROR_SUCCESS)
                    ++failures;
                RegCloseKey(k);
            }
            ::_exit(failures == 0 ? 0 : 1);
        }
        children.push_back(pid);
    }
    for (const pid_t pid : children) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    for (int writer = 0; writer < 2; ++writer)
        for (int i = 0; i < kValuesEach; ++i) {
            Key k;
            const std::string path = "Shared\\Level" + std::to_string(i % 10) + "\\Deep";
            ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &k.h), ERROR_SUCCESS);
            const std::string name = std::string("w").append(std::to_string(writer)) + "_" + std::to_string(i);
            EXPECT_EQ(Query(k.h, name.c_str()).bytes, name + '\0') << name;
        }
    Key shared;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Shared", 0, KEY_READ, &shared.h), ERROR_SUCCESS);
    // Exactly ten: the race between the writers made no key twice.
    EXPECT_EQ(SubkeyNames(shared.h).size(), 10u);
}

// Once a call has returned success, its change must survive the sudden death of the process. The
// pipe tells the parent which calls had returned.
TEST(Registry, KilledWriterLosesNoFinishedCall)
{
    TempStore store;
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeEnds[0]);
        HKEY k = nullptr;
        if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Crash", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr) != 0)
            ::_exit(1);
        // Has no end of its own; the writer runs until it is killed or a call fails.
        for (int i = 0;; ++i) {
            const std::string name = std::string("v").append(std::to_string(i));
            if (SetText(k, name.c_str(), std::string(5000, 'a' + i % 26)) != ERROR_SUCCESS)
                ::_exit(2);
            // The number is sent only after SetText has returned, so every number the parent reads
            // stands for a finished call.
            if (::write(pipeEnds[1], &i, sizeof i) != sizeof i)
                ::_exit(3);
        }
    }
    ::close(pipeEnds[1]);
    int last = -1;
    // Stops once number 40 has come in, that is after 41 finished calls. The parent has closed its
    // own write end, so if the writer dies early the read returns 0 and the loop ends instead of
    // hanging.
    while (last < 40 && ::read(pipeEnds[0], &last, sizeof last) == sizeof last) {}
    // The writer dies at whatever point of its next call it has reached.
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    ::close(pipeEnds[0]);
    ASSERT_GE(last, 40);
    Key k;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Crash", 0, KEY_ALL_ACCESS, &k.h), ERROR_SUCCESS);
    // Checks only up to the last number received. Later values may or may not have been stored
    // when the kill came, and either is right.
    for (int i = 0; i <= last; ++i) {
        const std::string name = std::string("v").append(std::to_string(i));
        // The letter changes with the number, so a value that got the data of its neighbour would
        // show.
        EXPECT_EQ(Query(k.h, name.c_str()).bytes, std::string(5000, 'a' + i % 26) + '\0') << name;
    }
    // The store takes writes again.
    EXPECT_EQ(SetText(k.h, "after", "ok"), ERROR_SUCCESS);
}

}  // namespace
