/*
 * Checks how the server object connects to WMI, queries it and turns the returned objects into
 * lines of text. One test reads a real store; the others put a scripted provider in its place
 * through CWmiProviderOverride. That provider answers from a Script and notes in a Seen what
 * reached it. Both are held by reference, so they must outlive every connection made from them. A
 * connection can be held by the request's thread and by the server, so SetRequestServices(nullptr)
 * and TerminateExtension must both have run before the count of live connections can be 0.
 */
#include "web/GraphletExtension.h"

#include "core/CString.h"
#include "support/TempFolder.h"
#include "wmi/ComPtr.h"
#include "wmi/HarbormonProvider.h"
#include "wmi/ProviderRegistry.h"
#include "wmi/WbemObject.h"
#include "wmi/WbemObjectEnum.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <future>
#include <thread>

namespace {

// The server object with the request's connection within reach of the tests.
class CReaderUnderTest : public CGraphletExtension {
public:
    using CGraphletExtension::GetRequestServices;
    using CGraphletExtension::SetRequestServices;
    // Takes the lock because a test may call this while another thread connects. The pointer
    // carries no reference of its own, so it is good for comparing, not for keeping.
    IWbemServices* Services()
    {
        std::lock_guard lock(m_servicesLock);
        return m_pServices;
    }
};

// One property value for a scripted object.
struct Property {
    const char16_t* name;
    CComVariant value;
};

CComVariant Text(const char* text) { return CComVariant(std::string_view(text)); }

// Builds a zero-based array of strings inside the variant. An empty list still gives an array,
// with no elements, which is a different case from a missing property.
CComVariant Strings(const std::vector<std::string>& texts)
{
    CComVariant value;
    // The type and the array pointer are set by hand and must agree, since the variant frees its
    // content by its type.
    value.vt = VT_ARRAY | VT_BSTR;
    value.parray = SafeArrayCreateVector(VT_BSTR, 0, static_cast<ULONG>(texts.size()));
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const CComBSTR element(texts[i]);
        const LONG index = static_cast<LONG>(i);
        // The array stores its own copy of the string, so element can free its text at the end of
        // each pass.
        SafeArrayPutElement(value.parray, &index, element.m_str);
    }
    return value;
}

// Attach takes over the reference that came with the new object without adding one. Properties
// that aren't listed stay unset, so Object({}) serves as a record that lacks both of its fields.
CComPtr<IWbemClassObject> Object(const std::vector<Property>& properties)
{
    CComPtr<IWbemClassObject> holder;
    CWbemObject* object = CWbemObject::Create();
    holder.Attach(object);
    for (const Property& p : properties)
        EXPECT_TRUE(object->SetProperty(p.name, p.value));
    return holder;
}

using Batch = std::vector<CComPtr<IWbemClassObject>>;

// What a scripted query answers: batches handed out by Next one call each, then `end` (a
// failure code, or WBEM_S_FALSE with no objects).
struct Script {
    std::vector<Batch> batches = {};
    HRESULT end = WBEM_S_FALSE;
    // A failure code here is returned by ExecQuery before any enumerator is made, so the batches
    // are never reached.
    HRESULT execResult = WBEM_S_NO_ERROR;
    // When false, the object denies having IClientSecurity at all; SetBlanket itself never fails.
    // The flag below does the same for the connection.
    bool enumTakesBlanket = true;
    bool connectionTakesBlanket = true;
    // A failing Next that still hands out these objects (which must not be read).
    Batch withFailure = {};
};

// What the provider saw of the reader's calls.
struct Seen {
    // The text fields and flags hold the latest query only, as each query writes over them. They
    // are not atomic, so a test reads them after the query has returned.
    std::string language;
    std::string statement;
    long flags = 0;
    std::string taskName;
    std::string queryString;
    // Counts connections ever made and doubles as the source of their ids, so the first connection
    // is number 1.
    std::atomic<int> connections{0};
    std::atomic<int> liveConnections{0};
    std::atomic<int> queries{0};
};

// Plays back the script's batches, one for each call of Next, and keeps just its own position. The
// script stays unchanged and can serve several queries.
class CScriptedEnum : public CUnknownImpl<IEnumWbemClassObject, IClientSecurity> {
public:
    explicit CScriptedEnum(const Script& script) : m_script(script) {}
    // Gives out one batch even if more objects were asked for. A batch smaller than count comes
    // with WBEM_S_FALSE and a returned above 0, so a reader that took this code alone for the end
    // would lose objects. Objects of a batch beyond count are dropped, not kept for the next call.
    HRESULT Next(long, ULONG count, IWbemClassObject** objects, ULONG* returned) override
    {
        *returned = 0;
        if (m_next < m_script.batches.size()) {
            const Batch& batch = m_script.batches[m_next++];
            for (std::size_t i = 0; i < batch.size() && i < count; ++i) {
                objects[i] = batch[i];
                // The caller releases what it gets, while the script keeps its own reference for
                // the next playback.
                objects[i]->AddRef();
                ++*returned;
            }
            return *returned == count ? WBEM_S_NO_ERROR : WBEM_S_FALSE;
        }
        // Only a failing end hands out extra objects. WBEM_S_FALSE and WBEM_S_TIMEDOUT are success
        // codes and leave returned at 0.
        if (FAILED(m_script.end)) {
            for (std::size_t i = 0; i < m_script.withFailure.size() && i < count; ++i) {
                objects[i] = m_script.withFailure[i];
                objects[i]->AddRef();
                ++*returned;
            }
        }
        return m_script.end;
    }
    HRESULT QueryInterface(REFIID riid, void** ppv) override
    {
        // Turns down this one interface and clears the pointer, as COM asks of a failed
        // QueryInterface; other interfaces are answered as usual.
        if (riid == IID_IClientSecurity && !m_script.enumTakesBlanket) {
            *ppv = nullptr;
            return E_NOINTERFACE;
        }
        return CUnknownImpl::QueryInterface(riid, ppv);
    }
    HRESULT SetBlanket(IUnknown*, DWORD, DWORD, OLECHAR*, DWORD, DWORD, RPC_AUTH_IDENTITY_HANDLE, DWORD) override
    {
        return S_OK;
    }

private:
    const Script& m_script;
    std::size_t m_next = 0;
};

// Stands for one connection. It counts itself in when made and out when its last reference goes,
// so liveConnections shows whether the reader let go of it.
class CScriptedProvider : public CUnknownImpl<IWbemServices, IClientSecurity> {
public:
    CScriptedProvider(const Script& script, Seen& seen, int id) : m_script(script), m_seen(seen), m_id(id)
    {
        ++m_seen.liveConnections;
    }
    HRESULT ExecQuery(const BSTR language, const BSTR query, long flags, IWbemContext* context,
                      IEnumWbemClassObject** result) override
    {
        // The query is noted before the script's result is looked at, so a refused query is
        // counted and recorded too.
        ++m_seen.queries;
        m_seen.language = netglass::BstrToUtf8(language);
        m_seen.statement = netglass::BstrToUtf8(query);
        m_seen.flags = flags;
        m_seen.taskName = ContextText(context, u"TaskName");
        m_seen.queryString = ContextText(context, u"QueryString");
        lastQueryBy = m_id;
        if (FAILED(m_script.execResult))
            return m_script.execResult;
        *result = new CScriptedEnum(m_script);
        return WBEM_S_NO_ERROR;
    }
    HRESULT QueryInterface(REFIID riid, void** ppv) override
    {
        if (riid == IID_IClientSecurity && !m_script.connectionTakesBlanket) {
            *ppv = nullptr;
            return E_NOINTERFACE;
        }
        return CUnknownImpl::QueryInterface(riid, ppv);
    }
    HRESULT SetBlanket(IUnknown*, DWORD, DWORD, OLECHAR*, DWORD, DWORD, RPC_AUTH_IDENTITY_HANDLE, DWORD) override
    {
        return S_OK;
    }

    // Static, because the tests never hold the provider object itself. It isn't reset between
    // tests, so it means something only after a query of the same test.
    static inline std::atomic<int> lastQueryBy{0};

private:
    // Private, so that the object goes through Release and not through a delete elsewhere.
    ~CScriptedProvider() override { --m_seen.liveConnections; }

    // A missing context, a missing value and a value that is no string all give "(none)", which
    // keeps them apart from an empty string that was really sent.
    static std::string ContextText(IWbemContext* context, LPCWSTR name)
    {
        CComVariant value;
        if (context == nullptr || FAILED(context->GetValue(name, 0, &value)) || value.vt != VT_BSTR)
            return "(none)";
        return netglass::BstrToUtf8(value.bstrVal);
    }

    const Script& m_script;
    Seen& m_seen;
    int m_id;
};

// The factory runs once per connection and numbers them from 1. It captures both arguments by
// reference and so must not be used after they are gone.
WmiProviderFactory Scripted(const Script& script, Seen& seen)
{
    return [&script, &seen](IWbemServices** services) {
        *services = new CScriptedProvider(script, seen, ++seen.connections);
        return WBEM_S_NO_ERROR;
    };
}

std::string Read(CReaderUnderTest& reader, const char* task, BOOL variables, int top = 20)
{
    return reader.QueryWmi(CString(task), variables, top).Str();
}

// Goes through the real provider and a store on disk. The polls are written oldest first and
// expected newest first. An unknown name gives empty text, just as a task without polls does.
TEST(WmiReader, ReadsVariablesAndRecordsFromTheStore)
{
    const netglass::test::TempFolder folder("netglass-reader");
    const std::string path = folder.File("harbormon.sqlite3");
    {
        // The block ends the writing store's life before the reader opens the same file.
        std::string error;
        auto store = CHarbormonStore::Open(path, CHarbormonStore::Mode::ReadWrite, error);
        ASSERT_TRUE(store) << error;
        ASSERT_EQ(store->AddTask("uplink", {"ifInOctets.1", "ifOutOctets.1"}), "");
        ASSERT_EQ(store->AddTask("core", {"cpu"}), "");
        ASSERT_EQ(store->AddRecords("uplink", {{"20240101120000.000000+540", "100,10"},
                                               {"20240101120500.000000+540", "200,20"},
                                               {"20240101121000.000000+540", "300,30"}}),
                  "");
    }
    // Must be in place before ConnectWmi, which gets its provider for this namespace from it.
    CWmiProviderOverride provider(
        kHarbormonNamespace, [path](IWbemServices** services) { return CHarbormonProvider::Connect(path, services); });
    CReaderUnderTest reader;
    ASSERT_TRUE(reader.ConnectWmi());

    struct Case {
        const char* name;
        const char* task;
        BOOL variables;
        int top;
        const char* text;
    };
    const Case cases[] = {
        {"variables", "uplink", TRUE, 0, "ifInOctets.1\nifOutOctets.1\n"},
        {"three polls, newest first", "uplink", FALSE, 20,
         "20240101121000.000000+540,300,30\n"
         "20240101120500.000000+540,200,20\n"
         "20240101120000.000000+540,100,10\n"},
        {"newest two", "uplink", FALSE, 2, "20240101121000.000000+540,300,30\n20240101120500.000000+540,200,20\n"},
        {"task without polls", "core", FALSE, 20, ""},
        // Names compare case-sensitively.
        {"name in other case", "Uplink", TRUE, 0, ""},
        {"unknown task", "edge", TRUE, 0, ""},
        {"empty name", "", TRUE, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Read(reader, c.task, c.variables, c.top), c.text);
    }
    reader.SetRequestServices(nullptr);
    reader.TerminateExtension(0);
}

// The default script answers with no objects, so the text read is ignored and only what reached
// the provider counts.
TEST(WmiReader, SendsTheQueriesAndContextValuesTheProviderExpects)
{
    Script script;
    Seen seen;
    CWmiProviderOverride provider(kHarbormonNamespace, Scripted(script, seen));
    CReaderUnderTest reader;
    ASSERT_TRUE(reader.ConnectWmi());

    Read(reader, "core router", FALSE, 20);
    EXPECT_EQ(seen.language, "WQL");
    EXPECT_EQ(seen.statement, "Select * from TaskDataRecord");
    EXPECT_EQ(seen.flags, WBEM_FLAG_FORWARD_ONLY | WBEM_FLAG_RETURN_IMMEDIATELY);
    EXPECT_EQ(seen.taskName, "core router");
    EXPECT_EQ(seen.queryString, "SELECT TOP 20 * FROM [core router] ORDER BY PollStartTime DESC");
    // Passes the reader's text to the real provider's parser, so a change on one side that the
    // other doesn't follow fails here.
    EXPECT_EQ(CHarbormonProvider::ParseRecordSelection(seen.queryString, seen.taskName), 20);

    Read(reader, "core router", TRUE);
    EXPECT_EQ(seen.statement, "Select * from TaskObject");
    EXPECT_EQ(seen.taskName, "core router");
    // The records query just before did send a QueryString, so this also shows that none is
    // carried over into the next query.
    EXPECT_EQ(seen.queryString, "(none)");
    reader.SetRequestServices(nullptr);
}

// Variables give one line per name, and records give the time, a comma and the values. The
// scripted provider doesn't filter by task, so the first entry shows that the reader picks the
// objects by name: x of "core" is left out, while a, b and c come from two objects of "uplink".
TEST(WmiReader, ReadsWhatTheEnumeratorHandsOut)
{
    const auto task = [](const char* name, CComVariant variables) {
        return Object({{u"TaskName", Text(name)}, {u"MibVariables", std::move(variables)}});
    };
    // Takes variants, not text, so that an entry can give either field a wrong type.
    const auto record = [](CComVariant time, CComVariant values) {
        return Object({{u"PollStartTime", std::move(time)}, {u"MibValues", std::move(values)}});
    };
    struct Case {
        const char* name;
        BOOL variables;
        Script script;
        const char* text;
    };
    const std::vector<Case> cases = {
        {"two task objects of one name",
         TRUE,
         {.batches = {{task("uplink", Strings({"a", "b"})), task("core", Strings({"x"}))},
                      {task("uplink", Strings({"c"}))}}},
         "a\nb\nc\n"},
        {"empty variable array", TRUE, {.batches = {{task("uplink", Strings({}))}}}, ""},
        // A task name that is not a string matches no name.
        {"task name of another type",
         TRUE,
         {.batches = {{Object({{u"TaskName", CComVariant(LONG{7})}, {u"MibVariables", Strings({"a"})}})}}},
         ""},
        // Variables that are one string, not an array of strings, add nothing.
        {"variables as one string", TRUE, {.batches = {{task("uplink", Text("a,b"))}}}, ""},
        {"variables as numbers",
         TRUE,
         {.batches = {{[] {
              // The array is of numbers and the task name matches, so only the element type can be
              // the reason for the empty result.
              CComVariant numbers;
              numbers.vt = VT_ARRAY | VT_I4;
              numbers.parray = SafeArrayCreateVector(VT_I4, 0, 2);
              return Object({{u"TaskName", Text("uplink")}, {u"MibVariables", numbers}});
          }()}}},
         ""},
        {"variables missing", TRUE, {.batches = {{Object({{u"TaskName", Text("uplink")}})}}}, ""},
        {"three records in three batches",
         FALSE,
         {.batches = {{record(Text("t3"), Text("3,30"))},
                      {record(Text("t2"), Text("2,20"))},
                      {record(Text("t1"), Text("1,10"))}}},
         "t3,3,30\nt2,2,20\nt1,1,10\n"},
        // Values of another type than a string read as empty text.
        {"record values of other types",
         FALSE,
         {.batches = {{record(CComVariant(LONG{20240101}), Text("1,2")), record(Text("t2"), CComVariant()),
                       Object({})}}},
         ",1,2\nt2,\n,\n"},
        // The reading stops at a failing call and keeps the lines read before it; objects the
        // failing call handed out are not read.
        {"failing Next keeps what was read",
         FALSE,
         {.batches = {{record(Text("t2"), Text("2")), record(Text("t1"), Text("1"))}},
          .end = WBEM_E_FAILED,
          .withFailure = {record(Text("t0"), Text("0"))}},
         "t2,2\nt1,1\n"},
        {"first Next fails", FALSE, {.end = WBEM_E_FAILED}, ""},
        // Nothing came within the time-out: the reading ends with what it has.
        {"time-out", FALSE, {.batches = {{record(Text("t1"), Text("1"))}}, .end = WBEM_S_TIMEDOUT}, "t1,1\n"},
        {"query refused",
         FALSE,
         {.batches = {{record(Text("t1"), Text("1"))}}, .execResult = WBEM_E_INVALID_QUERY},
         ""},
        // The enumerator takes no security settings.
        {"enumerator without blanket",
         FALSE,
         {.batches = {{record(Text("t1"), Text("1"))}}, .enumTakesBlanket = false},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the override and the reader, and so destroyed after them: connections
        // still write to it when they are released.
        Seen seen;
        CWmiProviderOverride provider(kHarbormonNamespace, Scripted(c.script, seen));
        CReaderUnderTest reader;
        ASSERT_TRUE(reader.ConnectWmi());
        EXPECT_EQ(Read(reader, "uplink", c.variables), c.text);
        reader.SetRequestServices(nullptr);
        reader.TerminateExtension(0);
        // Holds for the entries that fail as well: a refused query or a failing Next must not
        // leave a reference to the connection behind.
        EXPECT_EQ(seen.liveConnections, 0);
    }
}

// One reader goes through both failures. In each, ConnectWmi returns false, the request has no
// connection, and a query made all the same gives empty text.
TEST(WmiReader, ConnectFailuresLeaveNoConnectionForTheRequest)
{
    CReaderUnderTest reader;
    {
        // No provider serves the namespace.
        CWmiProviderOverride none(kHarbormonNamespace, nullptr);
        EXPECT_FALSE(reader.ConnectWmi());
        EXPECT_EQ(reader.Services(), nullptr);
        EXPECT_EQ(reader.GetRequestServices(), nullptr);
        EXPECT_EQ(Read(reader, "uplink", TRUE), "");
    }
    {
        // The connection takes no security settings: it stays the server's newest connection,
        // but the request does not use it.
        Script script;
        script.connectionTakesBlanket = false;
        Seen seen;
        CWmiProviderOverride provider(kHarbormonNamespace, Scripted(script, seen));
        EXPECT_FALSE(reader.ConnectWmi());
        EXPECT_NE(reader.Services(), nullptr);
        EXPECT_EQ(reader.GetRequestServices(), nullptr);
        EXPECT_EQ(Read(reader, "uplink", TRUE), "");
        // The empty text alone could also come from a query with no result; the count shows that
        // none was sent.
        EXPECT_EQ(seen.queries, 0);
        // Must run inside this block. The server still holds the connection, whose destructor
        // writes to seen, and the reader lives longer than seen does.
        reader.TerminateExtension(0);
        EXPECT_EQ(seen.liveConnections, 0);
    }
}

// Two promises fix the order: the first request connects, then the second, and only then does the
// first one read. Without them the read could come before the server's member had moved on.
TEST(WmiReader, ConnectionStaysUsableForItsRequestWhileAnotherConnects)
{
    Script script{.batches = {{Object({{u"TaskName", Text("uplink")}, {u"MibVariables", Strings({"a"})}})}}};
    Seen seen;
    CWmiProviderOverride provider(kHarbormonNamespace, Scripted(script, seen));
    CReaderUnderTest reader;

    std::promise<void> firstConnected;
    std::promise<void> secondConnected;
    std::string firstText;
    int firstQueriedThrough = 0;
    std::thread first([&] {
        ASSERT_TRUE(reader.ConnectWmi());
        firstConnected.set_value();
        secondConnected.get_future().wait();
        // The server now holds the second request's connection; this request reads through
        // its own.
        firstText = Read(reader, "uplink", TRUE);
        // Taken right after the read, while the first request's query is the latest one.
        firstQueriedThrough = CScriptedProvider::lastQueryBy;
        // Has to be called on this thread, since the main thread can't reach another thread's
        // connection.
        reader.SetRequestServices(nullptr);
    });
    std::thread second([&] {
        firstConnected.get_future().wait();
        EXPECT_TRUE(reader.ConnectWmi());
        // Nobody else connects at this point, so the server's newest connection must be the one
        // this thread just made.
        EXPECT_EQ(reader.GetRequestServices(), reader.Services());
        secondConnected.set_value();
        reader.SetRequestServices(nullptr);
    });
    // The threads write firstText and firstQueriedThrough without a lock, so the checks wait for
    // both to end.
    first.join();
    second.join();

    EXPECT_EQ(firstText, "a\n");
    // Ids follow the order of connecting, so 1 is the first request's own connection; 2 would mean
    // that it had read through the server's.
    EXPECT_EQ(firstQueriedThrough, 1);
    EXPECT_EQ(seen.connections, 2);
    // The first connection went with its request; the server keeps the second.
    EXPECT_EQ(seen.liveConnections, 1);
    reader.TerminateExtension(0);
    EXPECT_EQ(seen.liveConnections, 0);
}

}  // namespace
