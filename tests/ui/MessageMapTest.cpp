/*
 * Sends messages to a window class derived from another and checks which handler answers. A
 * message is looked up in the map of the most derived class, then in those of its bases, and a
 * command that no window map holds goes on to the application object. Handlers append to a shared
 * log, which is cleared before each message, so the log shows who ran.
 */
#include "ui/WinApp.h"
#include "ui/Wnd.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string g_log;

class BaseWnd : public CWnd {
public:
    // One case sends WM_CREATE with a null structure, hence the test for it. A negative x makes
    // the handler refuse, to show that its -1 comes back.
    int OnCreate(LPCREATESTRUCT cs)
    {
        g_log += "base create;";
        return cs != nullptr && cs->x < 0 ? -1 : 0;
    }
    void OnPaint() { g_log += "base paint;"; }
    void OnFive() { g_log += "base five;"; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(BaseWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_COMMAND(5, BaseWnd::OnFive)
END_MESSAGE_MAP()

class DerivedWnd : public BaseWnd {
public:
    void OnPaint() { g_log += "derived paint;"; }
    // The address of g_log serves as a recognisable handle that can be compared after its trip
    // through LRESULT.
    HCURSOR OnQueryDragIcon() { return reinterpret_cast<HCURSOR>(&g_log); }
    void OnSix() { g_log += "derived six;"; }
    DECLARE_MESSAGE_MAP()
};

// Naming BaseWnd here links the two maps, so WM_CREATE and command 5 are still found for a
// DerivedWnd.
BEGIN_MESSAGE_MAP(DerivedWnd, BaseWnd)
    ON_WM_PAINT()
    ON_WM_QUERYDRAGICON()
    ON_COMMAND(6, DerivedWnd::OnSix)
END_MESSAGE_MAP()

class TestApp : public CWinApp {
public:
    TestApp() : CWinApp("test") {}
    void OnSeven() { g_log += "app seven;"; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TestApp, CWinApp)
    ON_COMMAND(7, TestApp::OnSeven)
    ON_COMMAND(ID_HELP, CWinApp::OnHelp)
END_MESSAGE_MAP()

TEST(MessageMap, MostDerivedHandlerFirstThenBasesThenApplication)
{
    TestApp app;
    // Constructing the application makes it the current one, which command 7 below depends on.
    ASSERT_EQ(AfxGetApp(), &app);
    DerivedWnd wnd;
    CREATESTRUCT refuse{};
    refuse.x = -1;
    struct Case {
        const char* name;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        LRESULT result;
        const char* log;
    };
    // The low word of wParam is the command id and the high word the notification code, so
    // MAKEWPARAM(5, 1) must still reach OnFive. The help row expects an empty log because OnHelp
    // writes nothing there.
    const Case cases[] = {
        {"overridden in the derived map", WM_PAINT, 0, 0, 0, "derived paint;"},
        {"only in the base map", WM_CREATE, 0, 0, 0, "base create;"},
        {"handler's result comes back", WM_CREATE, 0, reinterpret_cast<LPARAM>(&refuse), -1, "base create;"},
        {"derived-only message", WM_QUERYDRAGICON, 0, 0, reinterpret_cast<LRESULT>(&g_log), ""},
        {"command of the base", WM_COMMAND, MAKEWPARAM(5, 0), 0, 0, "base five;"},
        {"command of the derived", WM_COMMAND, MAKEWPARAM(6, 0), 0, 0, "derived six;"},
        {"command routed to the application", WM_COMMAND, MAKEWPARAM(7, 0), 0, 0, "app seven;"},
        {"notification code ignored", WM_COMMAND, MAKEWPARAM(5, 1), 0, 0, "base five;"},
        {"help reaches the application", WM_COMMAND, MAKEWPARAM(ID_HELP, 0), 0, 0, ""},
        {"unknown command", WM_COMMAND, MAKEWPARAM(8, 0), 0, 0, ""},
        {"unmapped message", WM_CLOSE, 0, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_log.clear();
        EXPECT_EQ(wnd.WindowProc(c.message, c.wParam, c.lParam), c.result);
        EXPECT_EQ(g_log, c.log);
    }
}

TEST(MessageMap, CommandLookupIsByIdOnly)
{
    TestApp app;
    g_log.clear();
    EXPECT_TRUE(app.OnCmdMsg(7));
    EXPECT_EQ(g_log, "app seven;");
    EXPECT_TRUE(app.OnCmdMsg(ID_HELP));
    // Command 5 belongs to BaseWnd's map, which the application does not search.
    EXPECT_FALSE(app.OnCmdMsg(5));
    EXPECT_NE(app.FindMessageEntry(WM_COMMAND, ID_HELP), nullptr);
    EXPECT_EQ(app.FindMessageEntry(WM_PAINT, 0), nullptr);
}

}  // namespace
