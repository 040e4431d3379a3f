#include "wmi/HarbormonStore.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>

namespace {

std::unique_ptr<CHarbormonStore> OpenOrFail(const std::string& path, CHarbormonStore::Mode mode)
{
    std::string error;
    auto store = CHarbormonStore::Open(path, mode, error);
    EXPECT_TRUE(store) << error;
    return store;
}

TEST(HarbormonStore, RefusesBadTasksAndRecordsWithAReason)
{
    const netglass::test::TempFolder folder("netglass-wmi");
    auto store = OpenOrFail(folder.File("h.sqlite3"), CHarbormonStore::Mode::ReadWrite);
    ASSERT_TRUE(store);
    ASSERT_EQ(store->AddTask("uplink", {"ifInOctets.1", "ifOutOctets.1"}), "");

    struct TaskCase {
        const char* name;
        std::string task;
        std::vector<std::string> variables;
    };
    const TaskCase badTasks[] = {
        {"empty name", "", {"a"}},
        {"same name again", "uplink", {"a"}},
        // A chart request cannot name it: the record query writes it in square brackets.
        {"closing bracket", "up]link", {"a"}},
        // It would break the one-line-per-record text.
        {"line break", "up\nlink", {"a"}},
        {"no variables", "core", {}},
        {"empty variable", "core", {"a", ""}},
        // A chart request names its task in UTF-8; these bytes are not.
        {"name not UTF-8", "up\xfflink", {"a"}},
        {"name with a cut character", "up\xe6\x97", {"a"}},
        {"variable not UTF-8", "core", {"a", "b\xc0\xaf"}},
    };
    for (const TaskCase& c : badTasks) {
        SCOPED_TRACE(c.name);
        EXPECT_NE(store->AddTask(c.task, c.variables), "");
    }

    struct RecordCase {
        const char* name;
        std::string task;
        std::string time;
        std::string values;
    };
    const RecordCase badRecords[] = {
        {"unknown task", "core", "20240101120000.000000+540", "1,2"},
        {"fourteen digits only", "uplink", "20240101120000", "1,2"},
        {"too few values", "uplink", "20240101120000.000000+540", "1"},
        {"too many values", "uplink", "20240101120000.000000+540", "1,2,3"},
        {"empty value", "uplink", "20240101120000.000000+540", "1,"},
        {"not a number", "uplink", "20240101120000.000000+540", "1,x"},
        {"blank in value", "uplink", "20240101120000.000000+540", "1, 2"},
    };
    for (const RecordCase& c : badRecords) {
        SCOPED_TRACE(c.name);
        EXPECT_NE(store->AddRecords(c.task, {{c.time, c.values}}), "");
    }

    // A batch with one bad record adds none of its records.
    EXPECT_NE(
        store->AddRecords("uplink", {{"20240101120000.000000+540", "1,2"}, {"20240101120500.000000+540", "oops"}}), "");
    std::vector<HarbormonTask> tasks;
    ASSERT_EQ(store->ReadTasks(tasks, true), "");
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks[0].polls, 0);
}

TEST(HarbormonStore, ReadsTheNewestRecordsNewestFirst)
{
    const netglass::test::TempFolder folder("netglass-wmi");
    auto store = OpenOrFail(folder.File("h.sqlite3"), CHarbormonStore::Mode::ReadWrite);
    ASSERT_TRUE(store);
    ASSERT_EQ(store->AddTask("uplink", {"in", "out"}), "");
    ASSERT_EQ(store->AddTask("core", {"load"}), "");
    // Added out of order and in two offsets; the last one is the same instant as the second,
    // and being added later it counts as newer.
    ASSERT_EQ(store->AddRecords("uplink", {{"20240101120500.000000+540", "2,20"},
                                           {"20240101121000.000000+540", "3,30"},
                                           {"20240101120000.000000+540", "1,10"},
                                           {"20240101031500.000000+000", "4,40"},
                                           {"20240101031000.000000+000", "5,50"}}),
              "");
    ASSERT_EQ(store->AddRecords("core", {{"20240101130000.000000+540", "99"}}), "");

    struct Case {
        const char* name;
        std::string task;
        std::int64_t count;
        std::vector<std::string> values;
    };
    const Case cases[] = {
        {"newest two", "uplink", 2, {"4,40", "5,50"}},
        {"more than there are", "uplink", 100, {"4,40", "5,50", "3,30", "2,20", "1,10"}},
        {"other task", "core", 20, {"99"}},
        {"no records asked", "uplink", 0, {}},
        {"unknown task", "edge", 20, {}},
        // Text that would change a pasted statement is only a name that matches nothing.
        {"quote in name", "uplink' OR '1'='1", 20, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<HarbormonRecord> records;
        ASSERT_EQ(store->ReadLatestRecords(c.task, c.count, records), "");
        std::vector<std::string> values;
        for (const HarbormonRecord& r : records)
            values.push_back(r.values);
        EXPECT_EQ(values, c.values);
    }
    std::vector<HarbormonRecord> records;
    ASSERT_EQ(store->ReadLatestRecords("uplink", 1, records), "");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].pollStartTime, "20240101031500.000000+000");

    // Read one by one, a visit that declines ends the reading, and the statement is ready
    // for the next read.
    std::vector<std::string> visited;
    EXPECT_EQ(store->ReadLatestRecords("uplink", 100,
                                       [&](std::string_view time, std::string_view values) {
                                           visited.push_back(std::string(time) + " " + std::string(values));
                                           return visited.size() < 2;
                                       }),
              "stopped");
    EXPECT_EQ(visited, (std::vector<std::string>{"20240101031500.000000+000 4,40", "20240101031000.000000+000 5,50"}));
    ASSERT_EQ(store->ReadLatestRecords("uplink", 100, records), "");
    EXPECT_EQ(records.size(), 5u);
}

TEST(HarbormonStore, OpensOnlyStores)
{
    const netglass::test::TempFolder folder("netglass-wmi");
    {
        std::ofstream(folder.File("text.sqlite3")) << "not a database at all, just some text";
    }
    struct Case {
        const char* name;
        std::string path;
        CHarbormonStore::Mode mode;
        bool opens;
    };
    const Case cases[] = {
        {"new store", folder.File("new.sqlite3"), CHarbormonStore::Mode::ReadWrite, true},
        {"existing store read-only", folder.File("new.sqlite3"), CHarbormonStore::Mode::ReadOnly, true},
        // Readers never create a store.
        {"missing read-only", folder.File("missing.sqlite3"), CHarbormonStore::Mode::ReadOnly, false},
        {"text file", folder.File("text.sqlite3"), CHarbormonStore::Mode::ReadWrite, false},
        {"text file read-only", folder.File("text.sqlite3"), CHarbormonStore::Mode::ReadOnly, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto store = CHarbormonStore::Open(c.path, c.mode, error);
        EXPECT_EQ(store != nullptr, c.opens);
        EXPECT_EQ(error.empty(), c.opens) << error;
    }
}

// A FIFO or a device in a store's place is refused by the open itself, at once: the check is
// made on the descriptor the store would use, so nothing put there after a look at the path
// can make the open wait for a writer.
TEST(HarbormonStore, NoFileInTheStoresPlaceMakesTheOpenWait)
{
    const netglass::test::TempFolder folder("netglass-wmi-fifo");
    const std::string store = folder.File("store.sqlite3");
    OpenOrFail(store, CHarbormonStore::Mode::ReadWrite);
    const std::string fifo = folder.File("fifo.sqlite3");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_symlink(fifo, folder.File("to-fifo.sqlite3"));
    std::filesystem::create_symlink("/dev/null", folder.File("to-device.sqlite3"));
    std::filesystem::create_symlink(store, folder.File("to-store.sqlite3"));
    struct Case {
        const char* name;
        std::string path;
        CHarbormonStore::Mode mode;
        bool opens;
    };
    const Case cases[] = {
        {"a FIFO without a writer", fifo, CHarbormonStore::Mode::ReadOnly, false},
        {"a FIFO, read-write", fifo, CHarbormonStore::Mode::ReadWrite, false},
        {"a link to a FIFO", folder.File("to-fifo.sqlite3"), CHarbormonStore::Mode::ReadOnly, false},
        {"a link to a device", folder.File("to-device.sqlite3"), CHarbormonStore::Mode::ReadOnly, false},
        // The operator names the store; a link to one is followed.
        {"a link to a store", folder.File("to-store.sqlite3"), CHarbormonStore::Mode::ReadOnly, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto opening = std::async(std::launch::async, [&] { return CHarbormonStore::Open(c.path, c.mode, error); });
        if (opening.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            ADD_FAILURE() << "the open waits";
            // A writer lets the waiting open go, so that the test ends.
            const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
            opening.wait();
            ::close(writer);
        }
        const auto opened = opening.get();
        EXPECT_EQ(opened != nullptr, c.opens) << error;
        if (!c.opens) {
            EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
        }
    }
}

TEST(HarbormonStore, PathComesFromTheEnvironment)
{
    struct Case {
        const char* name;
        const char* db;
        const char* dataHome;
        const char* home;
        std::string expected;
    };
    const Case cases[] = {
        {"named store", "/srv/h.sqlite3", "/data", "/home/u", "/srv/h.sqlite3"},
        {"data home", nullptr, "/data", "/home/u", "/data/netglass/harbormon.sqlite3"},
        {"empty name", "", "/data", "/home/u", "/data/netglass/harbormon.sqlite3"},
        {"home", nullptr, nullptr, "/home/u", "/home/u/.local/share/netglass/harbormon.sqlite3"},
        // A relative data home is ignored, as the base directory rules say.
        {"relative data home", nullptr, "data", "/home/u", "/home/u/.local/share/netglass/harbormon.sqlite3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto set = [](const char* name, const char* value) {
            if (value != nullptr)
                setenv(name, value, 1);
            else
                unsetenv(name);
        };
        set("HARBORMON_DB", c.db);
        set("XDG_DATA_HOME", c.dataHome);
        set("HOME", c.home);
        EXPECT_EQ(CHarbormonStore::DefaultPath(), c.expected);
    }
}

}  // namespace
