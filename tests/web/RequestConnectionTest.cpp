// The server object over the real WMI layer and a Harbormon store made by the test.
#include "web/GraphletExtension.h"

#include "core/CString.h"
#include "isapi/FakeHost.h"
#include "support/TempFolder.h"
#include "wmi/HarbormonStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

using netglass::test::FakeRequest;

namespace {

// Gives the tests both places a connection is held: the request's own, through the two accessors,
// and the server's newest one in m_pServices. Services adds no reference and takes no lock, so it
// is called here only while no other thread is connecting.
class CStoreExtension : public CGraphletExtension {
public:
    using CGraphletExtension::GetRequestServices;
    using CGraphletExtension::SetRequestServices;
    IWbemServices* Services() const { return m_pServices; }
};

// Gives each test its own store with one task. The second variable name holds markup characters
// for the escaping check. The polls are added oldest first, so newest first in a result can't come
// from the order of insertion.
class RequestConnectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string path = m_folder.File("harbormon.sqlite3");
        std::string error;
        auto store = CHarbormonStore::Open(path, CHarbormonStore::Mode::ReadWrite, error);
        ASSERT_TRUE(store) << error;
        ASSERT_EQ(store->AddTask("router", {"ifInOctets.1", "<b>&x"}), "");
        ASSERT_EQ(store->AddRecords("router", {{"20261216090000.000000+000", "10,20"},
                                               {"20261216090500.000000+000", "15,28"},
                                               {"20261216091000.000000+000", "17,33"}}),
                  "");
        // Has to be set before a test connects, because the tests hand the path to the server
        // object in no other way.
        setenv("HARBORMON_DB", path.c_str(), 1);
    }
    // Keeps a later test in the same process from picking up this test's path.
    void TearDown() override { unsetenv("HARBORMON_DB"); }

    const netglass::test::TempFolder m_folder{"netglass-web"};
};

// The request's connection belongs to the thread that made it, which is why the second request
// needs a thread of its own.
TEST_F(RequestConnectionTest, StaysUsableWhileAnotherRequestConnects)
{
    CStoreExtension ext;
    ASSERT_TRUE(ext.ConnectWmi());
    IWbemServices* const mine = CStoreExtension::GetRequestServices();
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(ext.Services(), mine);

    // Another request connects on its own thread: the server's member moves to its connection
    // and gives up the reference to this request's.
    IWbemServices* theirs = nullptr;
    std::thread other([&] {
        if (ext.ConnectWmi())
            theirs = CStoreExtension::GetRequestServices();
        // Clears the other thread's own slot. From here the server's member is what keeps that
        // connection alive, and theirs serves just for comparing addresses.
        CStoreExtension::SetRequestServices(nullptr);
    });
    // Both theirs and the server's member are written on the other thread, so they are read only
    // after the join.
    other.join();
    ASSERT_NE(theirs, nullptr);
    EXPECT_NE(theirs, mine);
    EXPECT_EQ(ext.Services(), theirs);

    // This request still reads through the connection it made.
    EXPECT_EQ(CStoreExtension::GetRequestServices(), mine);
    EXPECT_STREQ(ext.QueryWmi("router", TRUE, 0).GetString(), "ifInOctets.1\n<b>&x\n");
    // Two of the three stored polls are asked for, so the oldest must be missing.
    EXPECT_STREQ(ext.QueryWmi("router", FALSE, 2).GetString(),
                 "20261216091000.000000+000,17,33\n20261216090500.000000+000,15,28\n");
    CStoreExtension::SetRequestServices(nullptr);

    // The request's reference is already gone, so this drops the server's reference and leaves its
    // member null.
    EXPECT_TRUE(ext.TerminateExtension(HSE_TERM_MUST_UNLOAD));
    EXPECT_EQ(ext.Services(), nullptr);
}

// Runs whole requests through HttpExtensionProc. The second entry also spells the word with a
// capital and limits the polls to two.
TEST_F(RequestConnectionTest, DebugPageShowsTheStoredPolls)
{
    struct Case {
        const char* name;
        const char* query;
        const char* dump;
    };
    const Case cases[] = {
        {"newest first, escaped", "Chart&string=router&string2=debug",
         "ifInOctets.1,&lt;b&gt;&amp;x,<BR><BR>20261216091000.000000+000,17,33<BR>"
         "20261216090500.000000+000,15,28<BR>20261216090000.000000+000,10,20<BR>"},
        {"as many as asked for", "Chart&string=router&inte2=2&string2=Debug",
         "ifInOctets.1,&lt;b&gt;&amp;x,<BR><BR>20261216091000.000000+000,17,33<BR>"
         "20261216090500.000000+000,15,28<BR>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh server object per entry, so a connection found in it afterwards was made by this
        // request.
        CStoreExtension ext;
        FakeRequest request = FakeRequest::Get(c.query);
        ext.HttpExtensionProc(request.Ecb());
        EXPECT_EQ(request.m_headers, "Content-Type: text/html; charset=utf-8\r\n\r\n");
        EXPECT_EQ(request.m_body, std::string("<html><head><title>Default MFC Web Server Extension</title></head><body>"
                                              "<H4>Can not Access. Try After</H4>\r\n<BR><BR>") +
                                      c.dump + "</body></html>");
        // The request gave its own reference back; the server keeps the newest connection.
        EXPECT_EQ(CStoreExtension::GetRequestServices(), nullptr);
        EXPECT_NE(ext.Services(), nullptr);
        ext.TerminateExtension(HSE_TERM_MUST_UNLOAD);
    }
}

}  // namespace
