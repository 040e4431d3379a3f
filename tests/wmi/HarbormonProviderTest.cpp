/*
 * Runs WMI queries through a provider over a store file on disk and checks result codes and rows.
 * The fixture writes two tasks and three polls, then connects. A query text goes through
 * ExecQuery, with the task name and the record selection carried beside it in a context object,
 * and the objects that come back are flattened to "a|b" lines for comparison. Further tests
 * replace the file behind the path, read from several threads while the store is written, and
 * connect to a path with no store.
 */
#include "wmi/HarbormonProvider.h"
#include "wmi/ComPtr.h"
#include "wmi/WbemContext.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

namespace {

// A store of two tasks; "uplink" has three polls.
class HarbormonProviderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        m_store = CHarbormonStore::Open(m_path, CHarbormonStore::Mode::ReadWrite, error);
        ASSERT_TRUE(m_store) << error;
        ASSERT_EQ(m_store->AddTask("uplink", {"ifInOctets.1", "ifOutOctets.1"}), "");
        ASSERT_EQ(m_store->AddTask("core router", {"a", "b", "c", "d"}), "");
        ASSERT_EQ(m_store->AddRecords("uplink", {{"20240101120000.000000+540", "100,10"},
                                                 {"20240101120500.000000+540", "200,20"},
                                                 {"20240101121000.000000+540", "300,30"}}),
                  "");
        // The store has to exist first, as Connect refuses a path with no file. A failed assertion
        // in SetUp keeps the test body from running with a null m_services.
        ASSERT_EQ(CHarbormonProvider::Connect(m_path, &m_services), WBEM_S_NO_ERROR);
    }

    // Runs a query and reads every object's properties `a` and `b` as "a|b" lines.
    HRESULT Query(const char* language, const char* statement, IWbemContext* context, const char16_t* a,
                  const char16_t* b, std::vector<std::string>& rows)
    {
        // Emptied first, so that a refused query leaves no rows from an earlier one and compares
        // equal to an empty list.
        rows.clear();
        CComPtr<IEnumWbemClassObject> items;
        const HRESULT hr = m_services->ExecQuery(
            CComBSTR(std::string_view(language)), CComBSTR(std::string_view(statement)),
            WBEM_FLAG_FORWARD_ONLY | WBEM_FLAG_RETURN_IMMEDIATELY, context, &items);
        if (FAILED(hr))
            return hr;
        while (true) {
            // Batches of two make a result of three records take several calls: 2 objects, then 1,
            // then 0, which ends the loop. A short batch is no failure, so the returned count and
            // not the result code tells the end.
            IWbemClassObject* batch[2] = {};
            ULONG returned = 0;
            if (FAILED(items->Next(WBEM_INFINITE, 2, batch, &returned)) || returned == 0)
                break;
            for (ULONG i = 0; i < returned; ++i) {
                CComPtr<IWbemClassObject> object;
                // The pointers in the batch are references handed to the caller; Attach takes each
                // over without adding one, and it is given back at the end of the round.
                object.Attach(batch[i]);
                rows.push_back(Text(object, a) + "|" + Text(object, b));
            }
        }
        return hr;
    }

    // Turns one property into text for comparison. A string comes back as it is, a string array
    // joined by commas, a failed Get as "?" and a value of another type as empty text.
    static std::string Text(IWbemClassObject* object, const char16_t* name)
    {
        CComVariant value;
        if (FAILED(object->Get(name, 0, &value, nullptr, nullptr)))
            return "?";
        if (value.vt == VT_BSTR)
            return netglass::BstrToUtf8(value.bstrVal);
        std::string joined;
        if (value.vt == (VT_ARRAY | VT_BSTR)) {
            // The strings still belong to the variant, which frees them on return, so they are
            // copied into the joined text and not freed here. Only the first dimension is counted,
            // so the array must have just one.
            auto* items = static_cast<BSTR*>(value.parray->pvData);
            for (ULONG i = 0; i < value.parray->rgsabound[0].cElements; ++i)
                joined += (i > 0 ? "," : "") + netglass::BstrToUtf8(items[i]);
        }
        return joined;
    }

    // A null argument leaves that value out of the context altogether, which differs from setting
    // an empty string and lets a test omit either one.
    static CComPtr<IWbemContext> Context(const char* task, const char* selection)
    {
        CComPtr<IWbemContext> context;
        context.Attach(CWbemContext::Create());
        if (task != nullptr) {
            CComVariant value{std::string_view(task)};
            EXPECT_EQ(context->SetValue(u"TaskName", 0, &value), WBEM_S_NO_ERROR);
        }
        if (selection != nullptr) {
            CComVariant value{std::string_view(selection)};
            EXPECT_EQ(context->SetValue(u"QueryString", 0, &value), WBEM_S_NO_ERROR);
        }
        return context;
    }

    // Members are built in this order and destroyed in reverse: the path needs the folder, and the
    // connection and the store are let go before the folder object.
    netglass::test::TempFolder m_folder{"netglass-wmi"};
    std::string m_path = m_folder.File("harbormon.sqlite3");
    std::unique_ptr<CHarbormonStore> m_store;
    CComPtr<IWbemServices> m_services;
};

TEST_F(HarbormonProviderTest, TaskObjectsCarryNameAndVariablesInOrder)
{
    struct Case {
        const char* name;
        const char* task;  // the context's TaskName; null: the context has none
        std::vector<std::string> rows;
    };
    // Without a name the tasks come in the order SetUp added them, not by alphabet, where "core
    // router" would be first. An unknown name is a success with no rows, not an error.
    const Case cases[] = {
        {"the named task only", "core router", {"core router|a,b,c,d"}},
        {"every task without a name", nullptr, {"uplink|ifInOctets.1,ifOutOctets.1", "core router|a,b,c,d"}},
        {"unknown name", "downlink", {}},
        // Names compare exactly.
        {"name in other case", "Uplink", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> rows;
        // The temporary context lives until this whole expression ends, and by then Query has read
        // the enumerator to its end.
        ASSERT_EQ(
            Query("WQL", "Select * from TaskObject", Context(c.task, nullptr), u"TaskName", u"MibVariables", rows),
            WBEM_S_NO_ERROR);
        EXPECT_EQ(rows, c.rows);
    }
}

TEST_F(HarbormonProviderTest, ConnectionsReadTheFileThePathNamesNow)
{
    // A second store, and then a new file put in place of the first: every new connection reads
    // what its path names at that moment, whatever the connections before it kept open.
    const std::string other = m_folder.File("other.sqlite3");
    {
        std::string error;
        auto store = CHarbormonStore::Open(other, CHarbormonStore::Mode::ReadWrite, error);
        ASSERT_TRUE(store) << error;
        ASSERT_EQ(store->AddTask("edge", {"x"}), "");
    }
    // Query reads through m_services, so the new connection is swapped in for the call and the
    // fixture's own is put back after it. The fixture's connection is thus held through every
    // call, as an older one that must not influence what a new one reads.
    auto tasksThrough = [this](const std::string& path) {
        CComPtr<IWbemServices> services;
        std::vector<std::string> rows;
        if (CHarbormonProvider::Connect(path, &services) != WBEM_S_NO_ERROR)
            return std::string("no connection");
        CComPtr<IWbemServices> first = std::move(m_services);
        m_services = std::move(services);
        Query("WQL", "Select * from TaskObject", nullptr, u"TaskName", u"MibVariables", rows);
        m_services = std::move(first);
        std::string joined;
        for (const std::string& row : rows)
            joined += row + ";";
        return joined;
    };
    EXPECT_EQ(tasksThrough(m_path), "uplink|ifInOctets.1,ifOutOctets.1;core router|a,b,c,d;");
    EXPECT_EQ(tasksThrough(other), "edge|x;");
    // Back to the first path: a connection that merely reused the latest store would answer "edge"
    // here.
    EXPECT_EQ(tasksThrough(m_path), "uplink|ifInOctets.1,ifOutOctets.1;core router|a,b,c,d;");

    // The writer is closed before its files go. SQLite finds the -wal and -shm files by the
    // database's name, so leftovers of the old store would end up beside the new one. Removing a
    // file that is already gone is no error.
    m_store.reset();
    std::filesystem::remove(m_path + "-wal");
    std::filesystem::remove(m_path + "-shm");
    // The rename replaces the old file, so the same path now names a different one while
    // m_services is still connected.
    std::filesystem::rename(other, m_path);
    EXPECT_EQ(tasksThrough(m_path), "edge|x;");
    std::filesystem::remove(m_path);
    EXPECT_EQ(tasksThrough(m_path), "no connection");
}

TEST_F(HarbormonProviderTest, RecordsComeNewestFirstForTheAcceptedSelectionOnly)
{
    struct Case {
        const char* name;
        const char* task;
        const char* selection;
        HRESULT expected;
        std::vector<std::string> rows;
    };
    // A selection is accepted only when the name in brackets equals the context's TaskName and the
    // rest has the expected shape. A count above the number of polls gives what there is: TOP 20
    // returns 3 rows. The count 1000000000 would still fit a signed 32-bit integer, so overflow of
    // that type is not what refuses it.
    const Case cases[] = {
        {"newest two",
         "uplink",
         "SELECT TOP 2 * FROM [uplink] ORDER BY PollStartTime DESC",
         WBEM_S_NO_ERROR,
         {"20240101121000.000000+540|300,30", "20240101120500.000000+540|200,20"}},
        {"all three, keywords in any case and blanks",
         "uplink",
         "  select  top 20 *  from [uplink]\torder by pollstarttime desc ",
         WBEM_S_NO_ERROR,
         {"20240101121000.000000+540|300,30", "20240101120500.000000+540|200,20", "20240101120000.000000+540|100,10"}},
        {"name with a blank",
         "core router",
         "SELECT TOP 5 * FROM [core router] ORDER BY PollStartTime DESC",
         WBEM_S_NO_ERROR,
         {}},
        // The selection names another task than the context.
        {"other task",
         "uplink",
         "SELECT TOP 2 * FROM [core router] ORDER BY PollStartTime DESC",
         WBEM_E_INVALID_QUERY,
         {}},
        // Names compare exactly.
        {"name in other case",
         "uplink",
         "SELECT TOP 2 * FROM [Uplink] ORDER BY PollStartTime DESC",
         WBEM_E_INVALID_QUERY,
         {}},
        // Oldest first is not a selection the provider serves.
        {"ascending", "uplink", "SELECT TOP 2 * FROM [uplink] ORDER BY PollStartTime ASC", WBEM_E_INVALID_QUERY, {}},
        {"no order", "uplink", "SELECT TOP 2 * FROM [uplink]", WBEM_E_INVALID_QUERY, {}},
        {"trailing statement",
         "uplink",
         "SELECT TOP 2 * FROM [uplink] ORDER BY PollStartTime DESC; DELETE FROM poll",
         WBEM_E_INVALID_QUERY,
         {}},
        {"negative count",
         "uplink",
         "SELECT TOP -1 * FROM [uplink] ORDER BY PollStartTime DESC",
         WBEM_E_INVALID_QUERY,
         {}},
        {"ten-digit count",
         "uplink",
         "SELECT TOP 1000000000 * FROM [uplink] ORDER BY PollStartTime DESC",
         WBEM_E_INVALID_QUERY,
         {}},
        {"columns",
         "uplink",
         "SELECT TOP 2 MibValues FROM [uplink] ORDER BY PollStartTime DESC",
         WBEM_E_INVALID_QUERY,
         {}},
        {"no brackets", "uplink", "SELECT TOP 2 * FROM uplink ORDER BY PollStartTime DESC", WBEM_E_INVALID_QUERY, {}},
        // A name built to close the brackets early still only names a task, which matches none.
        {"name that closes the bracket",
         "uplink] ORDER BY PollStartTime DESC; DELETE FROM poll; --",
         "SELECT TOP 2 * FROM [uplink] ORDER BY PollStartTime DESC; DELETE FROM poll; --] "
         "ORDER BY PollStartTime DESC",
         WBEM_S_NO_ERROR,
         {}},
        {"quote in name",
         "uplink' OR '1'='1",
         "SELECT TOP 2 * FROM [uplink' OR '1'='1] ORDER BY PollStartTime DESC",
         WBEM_S_NO_ERROR,
         {}},
        {"no selection", "uplink", nullptr, WBEM_E_INVALID_PARAMETER, {}},
        {"no task name",
         nullptr,
         "SELECT TOP 2 * FROM [uplink] ORDER BY PollStartTime DESC",
         WBEM_E_INVALID_PARAMETER,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> rows;
        EXPECT_EQ(Query("WQL", "Select * from TaskDataRecord", Context(c.task, c.selection), u"PollStartTime",
                        u"MibValues", rows),
                  c.expected);
        EXPECT_EQ(rows, c.rows);
    }
    // Nothing any selection said has changed the store.
    std::vector<HarbormonTask> tasks;
    ASSERT_EQ(m_store->ReadTasks(tasks, true), "");
    ASSERT_EQ(tasks.size(), 2u);
    // SetUp added three polls; a DELETE carried out from one of the selections would have left
    // fewer.
    EXPECT_EQ(tasks[0].polls, 3);
}

TEST_F(HarbormonProviderTest, RefusesOtherStatements)
{
    CComPtr<IWbemContext> context = Context("uplink", nullptr);
    struct Case {
        const char* name;
        const char* language;
        const char* statement;
        // A bare pointer that holds no reference; the smart pointer above keeps the object alive
        // for the whole table.
        IWbemContext* context;
        HRESULT expected;
    };
    // The context has a task name but no selection, which is enough for TaskObject. The first case
    // shows that language and class names ignore case, unlike task names.
    const Case cases[] = {
        {"language in other case", "wql", "SELECT * FROM taskobject", context, WBEM_S_NO_ERROR},
        {"other language", "SQL", "Select * from TaskObject", context, WBEM_E_INVALID_QUERY_TYPE},
        {"other class", "WQL", "Select * from TaskObjects", context, WBEM_E_INVALID_CLASS},
        {"named columns", "WQL", "Select TaskName from TaskObject", context, WBEM_E_INVALID_QUERY},
        {"condition", "WQL", "Select * from TaskObject where TaskName = 'x'", context, WBEM_E_INVALID_QUERY},
        // Records need the context's task name and selection.
        {"records without context", "WQL", "Select * from TaskDataRecord", nullptr, WBEM_E_INVALID_PARAMETER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> rows;
        EXPECT_EQ(Query(c.language, c.statement, c.context, u"TaskName", u"MibVariables", rows), c.expected);
    }
}

TEST_F(HarbormonProviderTest, ConnectionsReadWhileTheStoreGrows)
{
    // Shared by all the readers, hence atomic. The first failure also stops the other readers at
    // their next round.
    std::atomic<bool> failed{false};
    std::vector<std::thread> readers;
    for (int r = 0; r < 3; ++r) {
        readers.emplace_back([this, &failed] {
            for (int i = 0; i < 40 && !failed; ++i) {
                CComPtr<IWbemServices> services;
                // Every round connects anew, so opening the store runs against the writer as well
                // as reading it.
                if (CHarbormonProvider::Connect(m_path, &services) != WBEM_S_NO_ERROR) {
                    failed = true;
                    break;
                }
                CComPtr<IEnumWbemClassObject> items;
                CComPtr<IWbemContext> context = Context("uplink",
                                                        "SELECT TOP 3 * FROM [uplink] ORDER BY PollStartTime DESC");
                if (FAILED(services->ExecQuery(CComBSTR(u"WQL"), CComBSTR(u"Select * from TaskDataRecord"), 0x30,
                                               context, &items))) {
                    failed = true;
                    break;
                }
                IWbemClassObject* batch[3] = {};
                ULONG returned = 0;
                items->Next(WBEM_INFINITE, 3, batch, &returned);
                // Sorts after the times used here, so the first record passes. Comparing as text
                // works because the times have a fixed width and the same +540 offset.
                std::string previous = "99999999999999";
                for (ULONG k = 0; k < returned; ++k) {
                    CComPtr<IWbemClassObject> object;
                    object.Attach(batch[k]);
                    const std::string time = Text(object, u"PollStartTime");
                    // Equal times fail too, so a record delivered twice is caught. The "?" of a
                    // failed Get sorts after the digits and fails as well.
                    if (time >= previous)
                        failed = true;
                    previous = time;
                }
                // SetUp stored three records before the readers started, so even the earliest read
                // must fill the batch.
                if (returned != 3)
                    failed = true;
            }
        });
    }
    std::string writeError;
    for (int i = 0; i < 40 && writeError.empty(); ++i) {
        char time[32];
        // The times run minute by minute from 13:00 to 13:39, a day after SetUp's records, so each
        // new record becomes the newest. Splitting by 60 keeps the minutes valid if the loop
        // grows: 60 would give 14:00. The text takes 25 characters and its end, which fit the 32.
        std::snprintf(time, sizeof time, "20240102%02d%02d00.000000+540", 13 + i / 60, i % 60);
        writeError = m_store->AddRecords("uplink", {{time, "1,2"}});
    }
    // The results are checked only after the join. The threads use the flag and the fixture by
    // reference, and returning while one is still joinable would terminate the process.
    for (std::thread& t : readers)
        t.join();
    EXPECT_EQ(writeError, "");
    EXPECT_FALSE(failed);
}

TEST(HarbormonProvider, MissingStoreRefusesTheConnection)
{
    const netglass::test::TempFolder folder("netglass-wmi");
    // Non-null at the start and never dereferenced, so the null check below shows that the failed
    // Connect cleared it.
    IWbemServices* services = reinterpret_cast<IWbemServices*>(0x1);
    EXPECT_EQ(CHarbormonProvider::Connect(folder.File("none.sqlite3"), &services), WBEM_E_FAILED);
    EXPECT_EQ(services, nullptr);
}

}  // namespace
