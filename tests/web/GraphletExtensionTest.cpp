/*
 * Drives the extension's request handler against a fake host, with the WMI reads and the chart
 * drawing replaced by scripted answers. The scripted object logs the calls the handler makes, and
 * the tests compare that log, the response and the shared busy counter with what they expect. The
 * scripted builder takes the real busy hold, so g_nBusyCount shows whether the handler gave the
 * chart back. A test can set the counter to 1 to play another request that holds the chart.
 */
#include "web/GraphletExtension.h"

#include "core/CString.h"
#include "core/File.h"
#include "isapi/FakeHost.h"
#include "web/GraphletStream.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using netglass::test::FakeRequest;

namespace {

// The server object with its WMI reads and its chart builder scripted, so the handler's
// decisions can be watched through the calls it makes. The scripted builder keeps the busy
// rules of the real one: it takes the indicator first, and gives it back when it fails.
class CScriptedExtension : public CGraphletExtension {
public:
    // What the scripted steps answer.
    bool m_connects = true;
    // One variable name a line, and below it one record a line: a label, then a value for each
    // variable. An empty string stands for a query that found nothing, which leads to code 3 for
    // the variables and code 4 for the records.
    std::string m_variables = "a\nb\n";
    std::string m_records = "t3,5,6\nt2,3,4\nt1,1,2\n";
    // Jpeg writes bytes and succeeds, Fail reports failure and writes nothing, and Empty succeeds
    // but leaves the file empty. The handler must tell the last two apart: a failed chart gives
    // code 5, an empty one code 6.
    enum class Build { Jpeg, Fail, Empty };
    Build m_build = Build::Jpeg;       // for charts
    Build m_errorBuild = Build::Jpeg;  // for error images
    Build m_busyBuild = Build::Jpeg;   // for the code 5 image drawn apart from the chart
    bool m_noImageStream = false;

    // What the handler did, one line a call.
    std::vector<std::string> m_calls;

    // Set to make the next chart build wait inside, holding the chart, until Release().
    bool m_holdInside = false;
    // Blocks the test until the held build has taken the indicator. The condition is checked under
    // the lock before sleeping, so a build that got there first is not missed.
    void WaitUntilInside()
    {
        std::unique_lock lock(m_lock);
        m_changed.wait(lock, [&] { return m_inside; });
    }
    // m_released is not set back, so an object can hold a build only once: a later build with
    // m_holdInside set would pass straight through.
    void Release()
    {
        std::lock_guard lock(m_lock);
        m_released = true;
        m_changed.notify_all();
    }

    BOOL ConnectWmi() override
    {
        Record("Connect");
        return m_connects;
    }
    CString QueryWmi(CString strTaskName, BOOL bVariables, int nTop) override
    {
        // The number asked for is part of the entry, which makes the clamped fetch count visible:
        // "Variables|T|0" is followed by "Records|T|20" for a request that names no count.
        Record(std::string(bVariables ? "Variables|" : "Records|") + strTaskName.GetString() + "|" +
               std::to_string(nTop));
        return CString(bVariables ? m_variables : m_records);
    }
    CChartBuild BuildChart(CString records, CString variables, CFile* file, int sizeCode, int maxRows, int dataMode,
                           int divisor, BOOL bErrorMode, int errorCode) override
    {
        const std::string call = bErrorMode ? "Error|" + std::to_string(errorCode)
                                            : "Build|" + std::to_string(sizeCode) + "|" + std::to_string(maxRows) +
                                                  "|" + std::to_string(dataMode) + "|" + std::to_string(divisor);
        // Logged before the indicator is asked for, so that a refused build shows up in the log as
        // well.
        Record(call);
        // Kept in a local variable so that the failing path gives the indicator back when the hold
        // goes out of scope. Only the successful path moves it into the result, and the handler
        // then has to let it go.
        CBusyHold busy = CBusyHold::Take();
        if (!busy.Held())
            return CChartBuild::Refused();
        std::unique_lock holdLock(m_lock);
        const bool hold = !bErrorMode && m_holdInside;
        m_holdInside = m_holdInside && !hold;  // only one build is held
        // The lock must be dropped here, because the waiting block below locks the same mutex
        // again and a std::mutex cannot be locked twice by one thread.
        holdLock.unlock();
        if (hold) {
            std::unique_lock lock(m_lock);
            m_inside = true;
            m_changed.notify_all();
            // The wait frees m_lock while it sleeps. That lets the second request log its calls
            // while this build keeps the chart; with the lock held, Record would block it.
            m_changed.wait(lock, [&] { return m_released; });
        }
        const Build how = bErrorMode ? m_errorBuild : m_build;
        if (how == Build::Fail)
            return CChartBuild::Failed();
        // Build::Empty passes by this block and still ends in Built, with nothing in the file.
        if (how == Build::Jpeg) {
            // Stands for the picture: the test only follows which build it came from.
            const std::string bytes = "picture of " + call + " from " + records.GetString() + "/" +
                                      variables.GetString();
            file->Write(bytes.data(), static_cast<UINT>(bytes.size()));
        }
        return CChartBuild::Built(std::move(busy));
    }
    // Takes no hold, since this image has to be drawn while another request has the chart. The
    // counter therefore stays as it was, and there is nothing to give back afterwards.
    BOOL BuildBusyImage(CFile* file) override
    {
        Record("Busy");
        if (m_busyBuild == Build::Fail)
            return FALSE;
        if (m_busyBuild == Build::Jpeg) {
            const std::string bytes = "busy picture";
            file->Write(bytes.data(), static_cast<UINT>(bytes.size()));
        }
        return TRUE;
    }
    CGraphletStream* CreateImageStream() override
    {
        return m_noImageStream ? nullptr : CGraphletExtension::CreateImageStream();
    }

    // Lets the termination test look at the connection pointer inherited from the base class.
    IWbemServices* Services() const { return m_pServices; }

private:
    // Two request threads may log into one object at the same time, hence the lock. It must not be
    // called with m_lock already held, or the thread would block on itself.
    void Record(const std::string& call)
    {
        std::lock_guard lock(m_lock);
        m_calls.push_back(call);
    }

    // Guards the call log and the three flags that steer the held build. The tests read m_calls
    // without it, which is sound only once the request threads have been joined.
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_inside = false;
    bool m_released = false;
};

// Puts one blank between calls, while the parts within a call are split by '|'. A whole request
// can then be compared as one string, order included, as in "Connect Variables|T|0 Error|3".
std::string Calls(const std::vector<std::string>& calls)
{
    std::string all;
    for (const std::string& c : calls)
        all += (all.empty() ? "" : " ") + c;
    return all;
}

// The complete header block of an image response. Callers pass the size of the body received, so
// the announced length must match the bytes that were really sent.
std::string ImageHeaders(std::size_t length)
{
    return "Content-Type: image/jpeg\r\nContent-length: " + std::to_string(length) +
           "\r\nPragma: no-cache\r\nCache-Control: no-store\r\nExpires: -1\r\n\r\n";
}

// The frame of the page that goes out in place of an image, used both for plain messages and for
// the debug dump.
const std::string kPageStart = "<html><head><title>Default MFC Web Server Extension</title></head><body>"
                               "<H4>Can not Access. Try After</H4>\r\n<BR><BR>";
const std::string kPageEnd = "</body></html>";

// The counter is global to the process, so it is cleared on both sides of a test: one that stops
// early at a failed assertion must not leave the chart taken for the next.
class GraphletExtensionTest : public ::testing::Test {
protected:
    void SetUp() override { g_nBusyCount = 0; }
    void TearDown() override { g_nBusyCount = 0; }
};

// A Build entry reads size, rows plotted, mode, divisor; the fetch count shows in the Records
// entry. By position, "Chart&T&4&30&10&1&0" gives size 4, fetch 30, plot 10, mode 1 and divisor 0.
// A value of -1 arrives as 65535, its low 16 bits, so as a size it is clamped from above to 5,
// while as a fetch count it passes unchanged.
TEST_F(GraphletExtensionTest, ClampsTheChartParameters)
{
    struct Case {
        const char* name;
        const char* query;
        const char* calls;
    };
    const Case cases[] = {
        {"defaults", "Chart&string=T", "Connect Variables|T|0 Records|T|20 Build|3|20|0|1"},
        {"size 0 draws size 1", "Chart&string=T&inte=0", "Connect Variables|T|0 Records|T|20 Build|1|20|0|1"},
        {"size 9 draws size 5", "Chart&string=T&inte=9", "Connect Variables|T|0 Records|T|20 Build|5|20|0|1"},
        {"size -1 arrives as 65535, size 5", "Chart&string=T&inte=-1",
         "Connect Variables|T|0 Records|T|20 Build|5|20|0|1"},
        {"size 1 and 5 stay", "Chart&string=T&inte=1", "Connect Variables|T|0 Records|T|20 Build|1|20|0|1"},
        {"fetch 1 fetches 20", "Chart&string=T&inte2=1", "Connect Variables|T|0 Records|T|20 Build|3|20|0|1"},
        {"fetch 2 stays", "Chart&string=T&inte2=2", "Connect Variables|T|0 Records|T|2 Build|3|20|0|1"},
        {"fetch -1 is 65535", "Chart&string=T&inte2=-1", "Connect Variables|T|0 Records|T|65535 Build|3|20|0|1"},
        {"plot 1 plots 20", "Chart&string=T&inte3=1", "Connect Variables|T|0 Records|T|20 Build|3|20|0|1"},
        {"plot 7 stays", "Chart&string=T&inte3=7", "Connect Variables|T|0 Records|T|20 Build|3|7|0|1"},
        {"mode and divisor pass as given", "Chart&string=T&inte4=2&inte5=-1",
         "Connect Variables|T|0 Records|T|20 Build|3|20|2|65535"},
        {"by position", "Chart&T&4&30&10&1&0", "Connect Variables|T|0 Records|T|30 Build|4|10|1|0"},
        {"a name with blanks and UTF-8", "Chart&string=my+task%e3%81%82",
         "Connect Variables|my task\xe3\x81\x82|0 Records|my task\xe3\x81\x82|20 Build|3|20|0|1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CScriptedExtension ext;
        FakeRequest request = FakeRequest::Get(c.query);
        ext.HttpExtensionProc(request.Ecb());
        EXPECT_EQ(Calls(ext.m_calls), c.calls);
        EXPECT_EQ(request.m_status, "200 OK");
        EXPECT_EQ(request.m_headers, ImageHeaders(request.m_body.size()));
        EXPECT_EQ(request.m_body.rfind("picture of Build", 0), 0u) << request.m_body;
        // The build handed its hold to the handler, which must have released it by the time the
        // response is complete.
        EXPECT_EQ(g_nBusyCount.load(), 0);
    }
}

// Each row breaks the chain at one step. The log must end there with the image of that step's
// code, and later steps must not appear: without variables, for example, the records are never
// queried.
TEST_F(GraphletExtensionTest, EveryFailureGetsTheImageOfItsCode)
{
    using Build = CScriptedExtension::Build;
    struct Case {
        const char* name;
        const char* query;
        bool connects;
        const char* variables;
        const char* records;
        Build build;
        const char* calls;
    };
    const Case cases[] = {
        {"no command", "", true, "a\n", "t,1\n", Build::Jpeg, "Error|0"},
        {"the Default command", "Default", true, "a\n", "t,1\n", Build::Jpeg, "Error|0"},
        // The name is refused before any connection is made.
        {"empty task name", "Chart&string=", true, "a\n", "t,1\n", Build::Jpeg, "Error|1"},
        {"a ']' in the name", "Chart&string=a]b", true, "a\n", "t,1\n", Build::Jpeg, "Error|1"},
        {"an encoded ']' in the name", "Chart&string=x%5D", true, "a\n", "t,1\n", Build::Jpeg, "Error|1"},
        {"connection fails", "Chart&string=T", false, "a\n", "t,1\n", Build::Jpeg, "Connect Error|2"},
        {"no variables", "Chart&string=T", true, "", "t,1\n", Build::Jpeg, "Connect Variables|T|0 Error|3"},
        {"no records", "Chart&string=T", true, "a\n", "", Build::Jpeg, "Connect Variables|T|0 Records|T|20 Error|4"},
        {"the chart is not built", "Chart&string=T", true, "a\n", "t,1\n", Build::Fail,
         "Connect Variables|T|0 Records|T|20 Build|3|20|0|1 Error|5"},
        {"the built JPEG is empty", "Chart&string=T", true, "a\n", "t,1\n", Build::Empty,
         "Connect Variables|T|0 Records|T|20 Build|3|20|0|1 Error|6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CScriptedExtension ext;
        ext.m_connects = c.connects;
        ext.m_variables = c.variables;
        ext.m_records = c.records;
        ext.m_build = c.build;
        FakeRequest request = FakeRequest::Get(c.query);
        ext.HttpExtensionProc(request.Ecb());
        EXPECT_EQ(Calls(ext.m_calls), c.calls);
        // The last call is the error build, and its name is written into the picture. For code 3
        // the body starts with "picture of Error|3", which shows that the bytes sent came from
        // that image and not from an earlier attempt.
        const std::string last = ext.m_calls.back();
        EXPECT_EQ(request.m_status, "200 OK");
        EXPECT_EQ(request.m_headers, ImageHeaders(request.m_body.size()));
        // The error image is drawn from one empty row and no variables.
        EXPECT_EQ(request.m_body, "picture of " + last + " from ,,\n/\n");
        EXPECT_EQ(g_nBusyCount.load(), 0);
    }
}

// The name is missing altogether here, so the request is turned down with status 400 and the
// handler's steps are not reached. With "Chart&string=" the name is present but empty, and the
// answer is the code 1 image with status 200.
TEST_F(GraphletExtensionTest, ChartWithoutTaskNameIsRefusedByTheParser)
{
    CScriptedExtension ext;
    FakeRequest request = FakeRequest::Get("Chart");
    ext.HttpExtensionProc(request.Ecb());
    EXPECT_EQ(request.m_status, "400 Bad Request");
    EXPECT_TRUE(ext.m_calls.empty());
}

// The second attempt uses the code for how the first image went wrong: 5 when it could not be
// built, 6 when it came out empty. The page still carries the text of code 3, the error that
// started it all, so the cause is not hidden by the failed drawing.
TEST_F(GraphletExtensionTest, ErrorImageFallsBackOnce)
{
    using Build = CScriptedExtension::Build;
    struct Case {
        const char* name;
        Build errorBuild;
        const char* calls;
        std::string body;  // "" for an image
    };
    const Case cases[] = {
        // The code 3 image fails: the code 5 image fails too: no third try, the message as a page.
        {"every error image fails", Build::Fail, "Connect Variables|T|0 Error|3 Error|5",
         kPageStart + "データ取得に失敗しました。 (1)" + kPageEnd},
        // Empty error images: the code 6 image is tried once, then the page.
        {"every error image is empty", Build::Empty, "Connect Variables|T|0 Error|3 Error|6",
         kPageStart + "データ取得に失敗しました。 (1)" + kPageEnd},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CScriptedExtension ext;
        ext.m_variables = "";
        ext.m_errorBuild = c.errorBuild;
        FakeRequest request = FakeRequest::Get("Chart&string=T");
        ext.HttpExtensionProc(request.Ecb());
        EXPECT_EQ(Calls(ext.m_calls), c.calls);
        EXPECT_EQ(request.m_headers, "Content-Type: text/html; charset=utf-8\r\n\r\n");
        EXPECT_EQ(request.m_body, c.body);
        EXPECT_EQ(g_nBusyCount.load(), 0);
    }
}

// The message here is not one of the numbered error texts: it tells of the output stream, and goes
// out as a page because there is nothing to put an image in.
TEST_F(GraphletExtensionTest, NoImageStreamSendsTheMessagePage)
{
    CScriptedExtension ext;
    ext.m_noImageStream = true;
    FakeRequest request = FakeRequest::Get("Chart&string=T");
    ext.HttpExtensionProc(request.Ecb());
    EXPECT_EQ(request.m_headers, "Content-Type: text/html; charset=utf-8\r\n\r\n");
    EXPECT_EQ(request.m_body, kPageStart + "ストリーム出力に失敗しました。" + kPageEnd);
    EXPECT_EQ(g_nBusyCount.load(), 0);
}

// Line ends in the variables become commas, so "a\nb\n" gives "a,b,". Two breaks follow, then each
// record with a break of its own. The keyword matches in either case but only as a whole word, so
// "debugx" still yields a chart.
TEST_F(GraphletExtensionTest, DebugDumpIsAnEscapedPage)
{
    struct Case {
        const char* name;
        const char* query;
        const char* variables;
        const char* records;
        const char* dump;  // nullptr: a chart, not the dump
    };
    const Case cases[] = {
        {"lower case", "Chart&string=T&string2=debug", "a\nb\n", "t1,1,2\n", "a,b,<BR><BR>t1,1,2<BR>"},
        {"mixed case", "Chart&string=T&string2=DeBuG", "a\nb\n", "t1,1,2\n", "a,b,<BR><BR>t1,1,2<BR>"},
        {"by position", "Chart&T&3&20&20&0&1&Debug", "a\n", "t1,1\nt0,0\n", "a,<BR><BR>t1,1<BR>t0,0<BR>"},
        {"markup in the data is text", "Chart&string=T&string2=debug", "<b>&\n", "t\"1',1\n",
         "&lt;b&gt;&amp;,<BR><BR>t&quot;1&#39;,1<BR>"},
        {"DEBUG exactly, nothing more", "Chart&string=T&string2=debugx", "a\n", "t1,1\n", nullptr},
        {"the default is no dump", "Chart&string=T", "a\n", "t1,1\n", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CScriptedExtension ext;
        ext.m_variables = c.variables;
        ext.m_records = c.records;
        // Held by another request: the dump neither waits for it nor gives it back.
        g_nBusyCount = c.dump != nullptr ? 1 : 0;
        FakeRequest request = FakeRequest::Get(c.query);
        ext.HttpExtensionProc(request.Ecb());
        if (c.dump != nullptr) {
            EXPECT_EQ(request.m_headers, "Content-Type: text/html; charset=utf-8\r\n\r\n");
            EXPECT_EQ(request.m_body, kPageStart + c.dump + kPageEnd);
            // The last call is the records query, so the dump leaves before a chart build is
            // tried.
            EXPECT_EQ(ext.m_calls.back().rfind("Records|", 0), 0u);
            EXPECT_EQ(g_nBusyCount.load(), 1);
        } else {
            EXPECT_EQ(request.m_body.rfind("picture of Build", 0), 0u);
            EXPECT_EQ(g_nBusyCount.load(), 0);
        }
        g_nBusyCount = 0;
    }
}

// The order of steps carries this test. The second request starts only after the first is known to
// be inside its build, and the first is released only after the second has been answered, so the
// log has one possible order and can be compared as a whole.
TEST_F(GraphletExtensionTest, OverlappingRequestsShareTheChartObjectInTurn)
{
    CScriptedExtension ext;
    ext.m_holdInside = true;
    FakeRequest first = FakeRequest::Get("Chart&string=first");
    FakeRequest second = FakeRequest::Get("Chart&string=second");
    std::thread a([&] { ext.HttpExtensionProc(first.Ecb()); });
    ext.WaitUntilInside();
    EXPECT_EQ(g_nBusyCount.load(), 1);
    // The second request's chart build and its error image are refused while the first holds
    // the chart; it is answered at once with the code 5 image drawn apart, without waiting.
    std::thread b([&] { ext.HttpExtensionProc(second.Ecb()); });
    // Joining before Release() is the proof that the second request does not wait: if it did, this
    // join would never return.
    b.join();
    EXPECT_EQ(second.m_status, "200 OK");
    EXPECT_EQ(second.m_headers, ImageHeaders(second.m_body.size()));
    EXPECT_EQ(second.m_body, "busy picture");
    // Still 1: the refused request has finished without giving back the indicator that belongs to
    // the first.
    EXPECT_EQ(g_nBusyCount.load(), 1);
    ext.Release();
    a.join();
    EXPECT_EQ(Calls(ext.m_calls), "Connect Variables|first|0 Records|first|20 Build|3|20|0|1 "
                                  "Connect Variables|second|0 Records|second|20 Build|3|20|0|1 Error|5 Busy");
    // The rest of the first request is unharmed by the overlap: its picture is drawn from its own
    // records, which begin with "t3".
    EXPECT_EQ(first.m_body.rfind("picture of Build|3|20|0|1 from t3", 0), 0u) << first.m_body;
    EXPECT_EQ(g_nBusyCount.load(), 0);

    // Afterwards the chart object is free for the next request.
    FakeRequest third = FakeRequest::Get("Chart&string=third");
    ext.HttpExtensionProc(third.Ecb());
    EXPECT_EQ(third.m_body.rfind("picture of Build|3|20|0|1", 0), 0u) << third.m_body;
    EXPECT_EQ(g_nBusyCount.load(), 0);
}

// Setting the counter by hand plays a holder that never lets go. A refused chart first tries the
// code 5 image, is refused again and then gets the busy image; a request that already failed with
// another code goes to the busy image directly. If that fails too, the page shows the request's
// own code: the bad task name keeps its text, while the refused chart shows that of code 5.
TEST_F(GraphletExtensionTest, RequestsRefusedTheChartGetTheBusyImage)
{
    using Build = CScriptedExtension::Build;
    struct Case {
        const char* name;
        const char* query;
        Build busyBuild;
        const char* calls;
        std::string body;
    };
    const Case cases[] = {
        {"a chart", "Chart&string=T", Build::Jpeg, "Connect Variables|T|0 Records|T|20 Build|3|20|0|1 Error|5 Busy",
         "busy picture"},
        // Any error image needs the chart object too: the code 5 image stands in for it.
        {"a bad task name", "Chart&string=", Build::Jpeg, "Error|1 Busy", "busy picture"},
        {"no command", "", Build::Jpeg, "Error|0 Busy", "busy picture"},
        // When even that image cannot be made, the code's own message goes out as a page.
        {"the busy image fails", "Chart&string=", Build::Fail, "Error|1 Busy",
         kPageStart + "タスクの名前が不正です。" + kPageEnd},
        {"the busy image is empty", "Chart&string=T", Build::Empty,
         "Connect Variables|T|0 Records|T|20 Build|3|20|0|1 Error|5 Busy",
         kPageStart + "メモリファイルの作成に失敗しました。" + kPageEnd},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CScriptedExtension ext;
        ext.m_busyBuild = c.busyBuild;
        g_nBusyCount = 1;  // held by another request throughout
        FakeRequest request = FakeRequest::Get(c.query);
        ext.HttpExtensionProc(request.Ecb());
        EXPECT_EQ(Calls(ext.m_calls), c.calls);
        EXPECT_EQ(request.m_status, "200 OK");
        EXPECT_EQ(request.m_body, c.body);
        // Only the holder gives the indicator back.
        EXPECT_EQ(g_nBusyCount.load(), 1);
        g_nBusyCount = 0;
    }
}

TEST_F(GraphletExtensionTest, OnlyTheHoldThatTookTheIndicatorGivesItBack)
{
    CBusyHold first = CBusyHold::Take();
    EXPECT_TRUE(first.Held());
    {
        // This hold was refused, so leaving the block must not lower the count that belongs to the
        // first one.
        CBusyHold refused = CBusyHold::Take();
        EXPECT_FALSE(refused.Held());
    }
    EXPECT_EQ(g_nBusyCount.load(), 1);
    // A moved hold gives the indicator back once, from where it went.
    CBusyHold moved = std::move(first);
    // The moved-from hold no longer owns anything, so its release has to leave the count at 1.
    first.Release();
    EXPECT_EQ(g_nBusyCount.load(), 1);
    CChartBuild build = CChartBuild::Built(std::move(moved));
    EXPECT_TRUE(build.HoldsIndicator());
    build.Release();
    EXPECT_EQ(g_nBusyCount.load(), 0);
    // Given back already: taken by the next request, which the old build does not touch.
    CBusyHold next = CBusyHold::Take();
    EXPECT_TRUE(next.Held());
    // The count is 1 again, but on behalf of the next hold. If a second release lowered it, a
    // further request could take the chart while that hold still uses it.
    build.Release();
    EXPECT_EQ(g_nBusyCount.load(), 1);
}

// Covers codes 0 to 6, which have texts of their own, and the values on either side, which share
// the text for an unknown error. The smallest int is written as a subtraction because 2147483648
// does not fit in an int before the minus sign is applied.
TEST_F(GraphletExtensionTest, ErrorTexts)
{
    struct Case {
        int code;
        const char* text;
    };
    const Case cases[] = {
        {-1, "不明なエラーです。"},
        {0, "引数が正しくありません。"},
        {1, "タスクの名前が不正です。"},
        {2, "サーバとの接続に失敗しました。"},
        {3, "データ取得に失敗しました。 (1)"},
        {4, "データ取得に失敗しました。 (2)"},
        {5, "メモリファイルの作成に失敗しました。"},
        {6, "作成されたメモリファイルが不正です。"},
        {7, "不明なエラーです。"},
        {-2147483647 - 1, "不明なエラーです。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_STREQ(CGraphletExtension::GetErrorText(c.code).GetString(), c.text);
    }
}

TEST_F(GraphletExtensionTest, VersionAndTermination)
{
    CScriptedExtension ext;
    HSE_VERSION_INFO info;
    // Filling the structure with 'x' leaves no zero byte in it, so the description compares equal
    // only if the call wrote the terminator itself.
    std::memset(&info, 'x', sizeof info);
    EXPECT_TRUE(ext.GetExtensionVersion(&info));
    EXPECT_EQ(info.dwExtensionVersion, 0x00040000u);
    EXPECT_STREQ(info.lpszExtensionDesc, "Graphlet Extension");

    // Before any request: no connection to release; the indicator is cleared all the same.
    g_nBusyCount = 1;
    EXPECT_TRUE(ext.TerminateExtension(HSE_TERM_MUST_UNLOAD));
    EXPECT_EQ(ext.Services(), nullptr);
    EXPECT_EQ(g_nBusyCount.load(), 0);
}

}  // namespace
