#pragma once
// CGraphletExtension: Graphlet's one server object. Its command map offers "Chart" (a task's
// latest polls as a JPEG chart) and "Default" (every request without a command); it owns the
// newest WMI connection and the chart object through which every chart is drawn.
#include "chart/data/Graph.h"
#include "isapi/HttpServer.h"
#include "web/ChartCanvas.h"

#include <atomic>
#include <mutex>
#include <utility>

class CFile;
class CGraphletStream;
class CMemFile;
class CString;
struct IWbemServices;

// The extension's error codes; each is answered with the error image showing its message.
constexpr int CHART_ERR_ARGUMENTS = 0;        // no command given
constexpr int CHART_ERR_TASK_NAME = 1;        // task name missing, empty or holding "]"
constexpr int CHART_ERR_CONNECT = 2;          // ConnectWmi failed
constexpr int CHART_ERR_VARIABLES = 3;        // the variable list is empty
constexpr int CHART_ERR_RECORDS = 4;          // the record list is empty
constexpr int CHART_ERR_MEMFILE_CREATE = 5;   // the chart was not built, or the chart is in use
constexpr int CHART_ERR_MEMFILE_INVALID = 6;  // the built JPEG is empty

// The busy indicator of the chart object: 0 free, 1 while one request holds it. Taken and
// given back only through a CBusyHold.
extern std::atomic<int> g_nBusyCount;

// One request's hold on the busy indicator: Take() tries the atomic test-and-set from free to
// held; a hold that got it gives it back when it is released or destroyed, an exception
// included. A refused hold holds nothing and gives nothing back. Moves, never copies.
class CBusyHold {
public:
    CBusyHold() = default;
    [[nodiscard]] static CBusyHold Take();
    CBusyHold(CBusyHold&& other) noexcept : m_held(std::exchange(other.m_held, false)) {}
    CBusyHold& operator=(CBusyHold&& other) noexcept
    {
        if (this != &other) {
            Release();
            m_held = std::exchange(other.m_held, false);
        }
        return *this;
    }
    CBusyHold(const CBusyHold&) = delete;
    CBusyHold& operator=(const CBusyHold&) = delete;
    ~CBusyHold() { Release(); }

    bool Held() const { return m_held; }
    // Gives the indicator back now; nothing when this hold does not hold it.
    void Release() noexcept;

private:
    bool m_held = false;
};

// Lets go of what a request's build left in the chart object, once the request is done with
// it: the display and the legend (whose scales keep a label for every plotted poll), and the
// data unless it is small enough for the next chart of its shape to reuse (ForgetLargeRows).
void LetGoOfRequestChart(GVGraph& graph) noexcept;

// What one chart build came to: refused (another request holds the chart object; nothing was
// touched), failed (the indicator already given back), or built, carrying the hold on the
// indicator until the caller's answer is out. A build given the chart object it drew lets go
// of the request's part of it (LetGoOfRequestChart) just before it gives the indicator back.
class [[nodiscard]] CChartBuild {
public:
    enum class Outcome { Refused, Failed, Built };

    static CChartBuild Refused() { return CChartBuild(Outcome::Refused, CBusyHold(), nullptr); }
    static CChartBuild Failed() { return CChartBuild(Outcome::Failed, CBusyHold(), nullptr); }
    static CChartBuild Built(CBusyHold hold, GVGraph* drawn = nullptr)
    {
        return CChartBuild(Outcome::Built, std::move(hold), drawn);
    }

    CChartBuild(CChartBuild&& other) noexcept
        : m_outcome(other.m_outcome), m_hold(std::move(other.m_hold)), m_drawn(std::exchange(other.m_drawn, nullptr))
    {
    }
    CChartBuild& operator=(CChartBuild&& other) noexcept
    {
        if (this != &other) {
            Release();
            m_outcome = other.m_outcome;
            m_hold = std::move(other.m_hold);
            m_drawn = std::exchange(other.m_drawn, nullptr);
        }
        return *this;
    }
    CChartBuild(const CChartBuild&) = delete;
    CChartBuild& operator=(const CChartBuild&) = delete;
    ~CChartBuild() { Release(); }

    Outcome GetOutcome() const { return m_outcome; }
    bool IsBuilt() const { return m_outcome == Outcome::Built; }
    bool IsRefused() const { return m_outcome == Outcome::Refused; }
    // Gives the indicator back before the build goes out of scope.
    void Release() noexcept
    {
        if (GVGraph* drawn = std::exchange(m_drawn, nullptr))
            LetGoOfRequestChart(*drawn);
        m_hold.Release();
    }
    bool HoldsIndicator() const { return m_hold.Held(); }

private:
    CChartBuild(Outcome outcome, CBusyHold hold, GVGraph* drawn)
        : m_outcome(outcome), m_hold(std::move(hold)), m_drawn(drawn)
    {
    }

    Outcome m_outcome;
    CBusyHold m_hold;
    GVGraph* m_drawn;  // the chart object, while this request's drawing is in it
};

class CGraphletExtension : public CHttpServer {
public:
    CGraphletExtension();
    ~CGraphletExtension() override;

    // Version 4.0 with the description "Graphlet Extension" (string 102); TRUE.
    BOOL GetExtensionVersion(HSE_VERSION_INFO* pVer) override;
    // Releases the WMI connection and clears the busy indicator; TRUE.
    BOOL TerminateExtension(DWORD dwFlags) override;

    // "Chart": reads the task's variable names and newest records over WMI and answers with
    // the chart as a JPEG, the debug page when string2 is "debug" in any case, or the error
    // image of the failure. Short parameters arrive as 0-65535.
    void Chart(CHttpServerContext* pCtxt, LPTSTR string, int inte, int inte2, int inte3, int inte4, int inte5,
               LPTSTR string2);
    // "Default" and every request without a command: the error image of code 0.
    void Default(CHttpServerContext* pCtxt);

    // Answers with the 420 x 100 error image of the code; when that image cannot be built,
    // once with the image of code 5 or 6 instead. While another request holds the chart
    // object, at once with the code 5 image drawn apart from it.
    void SendErrorImage(CHttpServerContext* pCtxt, int code);
    // The message of an error code; every code outside 0-6 gives the text for unknown errors.
    static CString GetErrorText(int code);
    // The text of an entry of the extension's string table; "" when there is none.
    static CString LoadText(UINT id);
    // The extension's HTML page: a fixed heading, then the text as it stands.
    void SendHtmlMessage(CHttpServerContext* pCtxt, LPCTSTR pszText);

    // Opens a new connection to the management product's namespace into a local, swaps it
    // into m_pServices under m_servicesLock (releasing the one it replaces) and hands the
    // calling request a reference of its own through SetRequestServices; TRUE on success.
    virtual BOOL ConnectWmi();
    // The task's variable list (bVariables) or its newest nTop records as text, read through
    // the request's own connection (GetRequestServices); empty text on every failure.
    virtual CString QueryWmi(CString strTaskName, BOOL bVariables, int nTop);

    // Draws the records (or, in error mode, the error image of errorCode) and writes the
    // JPEG into file. Built: the build carries the busy indicator for the caller, and lets go
    // of the request's drawing in the chart object as it gives the indicator back. Refused at
    // once, touching nothing, while another request holds the chart object. Failed, with the
    // drawing let go of and the indicator given back, when the build fails (an exception
    // included).
    virtual CChartBuild BuildChart(CString records, CString variables, CFile* file, int sizeCode, int maxRows,
                                   int dataMode, int divisor, BOOL bErrorMode, int errorCode);

    // The error image of code 5 for a request whose build was refused because another
    // request holds the chart object: the same 420 x 100 picture, drawn apart from the chart
    // object and without the busy indicator, so a busy server answers at once. TRUE when a
    // JPEG was written into file.
    virtual BOOL BuildBusyImage(CFile* file);

protected:
    // The image response: the header block of a JPEG and the file's bytes as the body. The
    // file's block is taken over and freed; without a stream for it the HTML message page
    // goes out instead.
    void SendImage(CHttpServerContext* pCtxt, CMemFile& file);
    // A new stream for one image response; null when none can be made.
    virtual CGraphletStream* CreateImageStream();
    // The connection of the request running on this thread: ConnectWmi stores the request's
    // own reference here (releasing one it held before); QueryWmi runs its queries through
    // it; Chart releases it once both lists are read. Null when the request has none.
    static IWbemServices* GetRequestServices();
    static void SetRequestServices(IWbemServices* pServices);

    // The newest connection; null until a request connects and after TerminateExtension.
    IWbemServices* m_pServices = nullptr;
    // The chart object through which every chart of the library is drawn.
    GVGraph m_graph;
    // What the chart object draws into; only the request holding the busy indicator uses it.
    ChartCanvas m_canvas;
    // Guards every exchange of m_pServices.
    std::mutex m_servicesLock;

    DECLARE_PARSE_MAP()
};
