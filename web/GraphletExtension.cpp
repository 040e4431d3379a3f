#include "web/GraphletExtension.h"

#include "core/CString.h"
#include "core/MallocBlock.h"
#include "core/MemFile.h"
#include "core/Module.h"
#include "core/StringTable.h"
#include "web/GraphletStream.h"
#include "web/GraphletStrings.h"
#include "wmi/Wbem.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

std::atomic<int> g_nBusyCount{0};

namespace {

// The dump goes into an HTML page: its text must not be taken for markup.
CString EscapeHtml(const CString& text)
{
    CString out;
    for (const char c : text.View()) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c; break;
        }
    }
    return out;
}

}  // namespace

BEGIN_PARSE_MAP(CGraphletExtension, CHttpServer)
    ON_PARSE_COMMAND(Chart, CGraphletExtension, ITS_PSTR ITS_I2 ITS_I2 ITS_I2 ITS_I2 ITS_I2 ITS_PSTR)
    ON_PARSE_COMMAND_PARAMS("string inte=3 inte2=20 inte3=20 inte4=0 inte5=1 string2='NODEBUG'")
    ON_PARSE_COMMAND(Default, CGraphletExtension, ITS_EMPTY)
    DEFAULT_PARSE_COMMAND(Default, CGraphletExtension)
END_PARSE_MAP(CGraphletExtension)

CGraphletExtension::CGraphletExtension() : CHttpServer('&') {}

CGraphletExtension::~CGraphletExtension()
{
    if (m_pServices != nullptr)
        m_pServices->Release();
}

BOOL CGraphletExtension::GetExtensionVersion(HSE_VERSION_INFO* pVer)
{
    CHttpServer::GetExtensionVersion(pVer);
    char description[256] = {};
    LoadStringA(AfxGetResourceHandle(), IDS_GRAPHLET_DESCRIPTION, description, sizeof description);
    static_assert(sizeof description <= sizeof pVer->lpszExtensionDesc);
    std::memcpy(pVer->lpszExtensionDesc, description, sizeof description);
    return TRUE;
}

BOOL CGraphletExtension::TerminateExtension(DWORD)
{
    IWbemServices* released = nullptr;
    {
        std::lock_guard lock(m_servicesLock);
        released = m_pServices;
        m_pServices = nullptr;
    }
    if (released != nullptr)
        released->Release();
    g_nBusyCount.store(0);
    return TRUE;
}

CBusyHold CBusyHold::Take()
{
    CBusyHold hold;
    int expected = 0;
    hold.m_held = g_nBusyCount.compare_exchange_strong(expected, 1);
    return hold;
}

void CBusyHold::Release() noexcept
{
    if (!std::exchange(m_held, false))
        return;  // only the hold that took it gives it back
    g_nBusyCount.store(0);
}

void CGraphletExtension::Default(CHttpServerContext* pCtxt) { SendErrorImage(pCtxt, CHART_ERR_ARGUMENTS); }

CString CGraphletExtension::LoadText(UINT id)
{
    char buffer[256];
    LoadStringA(AfxGetResourceHandle(), id, buffer, sizeof buffer);
    return CString(buffer);
}

CString CGraphletExtension::GetErrorText(int code)
{
    if (code < CHART_ERR_ARGUMENTS || code > CHART_ERR_MEMFILE_INVALID)
        return LoadText(IDS_GRAPHLET_ERROR_UNKNOWN);
    return LoadText(IDS_GRAPHLET_ERROR_FIRST + static_cast<UINT>(code));
}

void CGraphletExtension::SendHtmlMessage(CHttpServerContext* pCtxt, LPCTSTR pszText)
{
    StartContent(pCtxt);
    WriteTitle(pCtxt);
    *pCtxt << "<H4>Can not Access. Try After</H4>\r\n";
    *pCtxt << "<BR><BR>";
    *pCtxt << pszText;
    EndContent(pCtxt);
}

CGraphletStream* CGraphletExtension::CreateImageStream() { return new (std::nothrow) CGraphletStream(4096); }

void CGraphletExtension::SendImage(CHttpServerContext* pCtxt, CMemFile& file)
{
    const ULONGLONG length = file.GetLength();
    netglass::MallocBlock jpeg(file.Detach());
    std::unique_ptr<CGraphletStream> stream(CreateImageStream());
    if (!stream) {
        SendHtmlMessage(pCtxt, LoadText(IDS_GRAPHLET_STREAM_FAILED));
        return;
    }
    // No status line heads these lines: the request cycle hands the server the status "200 OK"
    // beside this block, and the server writes its own status line of it. "HTTP/1.0 200 OK"
    // here would follow that as a header line that is none, so the web host, which takes only
    // "Name: value" lines from an extension, would answer every chart with a 500.
    CString header;
    header.Format("Content-Type: image/jpeg\r\nContent-length: %llu\r\n", static_cast<unsigned long long>(length));
    header += "Pragma: no-cache\r\nCache-Control: no-store\r\nExpires: -1\r\n";
    AddHeader(pCtxt, header);
    stream->Write(jpeg.get(), static_cast<UINT>(length));
    if (pCtxt->m_pStream != nullptr)
        *pCtxt << *stream;
}

void CGraphletExtension::SendErrorImage(CHttpServerContext* pCtxt, int code)
{
    int shown = code;
    // The image of the code, then at most one fall-back image (code 5 or 6).
    for (int round = 0; round < 2; ++round) {
        CMemFile file(1024);
        const CChartBuild build = BuildChart(",,\n", "\n", &file, 1, 2, 0, 1, TRUE, shown);
        if (build.IsBuilt()) {
            if (file.GetLength() == 0) {
                shown = CHART_ERR_MEMFILE_INVALID;
                continue;
            }
            SendImage(pCtxt, file);
            return;
        }
        // Another request holds the chart object: the code 5 image is drawn apart from it,
        // at once, unless this already was the fall-back of another failure.
        if (build.IsRefused()) {
            if (round == 0 || shown == CHART_ERR_MEMFILE_CREATE) {
                CMemFile busy(1024);
                if (BuildBusyImage(&busy) && busy.GetLength() > 0) {
                    SendImage(pCtxt, busy);
                    return;
                }
            }
            break;
        }
        shown = CHART_ERR_MEMFILE_CREATE;
    }
    // No image could be drawn at all: the message goes out as a page instead.
    SendHtmlMessage(pCtxt, EscapeHtml(GetErrorText(code)));
}

void CGraphletExtension::Chart(CHttpServerContext* pCtxt, LPTSTR string, int inte, int inte2, int inte3, int inte4,
                               int inte5, LPTSTR string2)
{
    const int sizeCode = std::clamp(inte, 1, 5);
    const int rowsFetched = inte2 < 2 ? 20 : inte2;
    const int rowsPlotted = inte3 < 2 ? 20 : inte3;
    CString mode(string2 != nullptr ? string2 : "");
    mode.MakeUpper();
    const bool debug = mode.Compare("DEBUG") == 0;

    // The record query writes the name between square brackets.
    const CString name(string != nullptr ? string : "");
    if (name.IsEmpty() || name.Find(']') >= 0) {
        SendErrorImage(pCtxt, CHART_ERR_TASK_NAME);
        return;
    }

    CString variables;
    CString records;
    {
        // The connection this request makes stays its own until both lists are read.
        struct RequestConnection {
            ~RequestConnection() { SetRequestServices(nullptr); }
        } connection;
        if (!ConnectWmi()) {
            SendErrorImage(pCtxt, CHART_ERR_CONNECT);
            return;
        }
        variables = QueryWmi(name, TRUE, 0);
        if (variables.IsEmpty()) {
            SendErrorImage(pCtxt, CHART_ERR_VARIABLES);
            return;
        }
        records = QueryWmi(name, FALSE, rowsFetched);
        if (records.IsEmpty()) {
            SendErrorImage(pCtxt, CHART_ERR_RECORDS);
            return;
        }
    }

    if (debug) {
        CString text = variables;
        text.Replace("\n", ",");
        text += "\n\n";
        text += records;
        text = EscapeHtml(text);
        text.Replace("\n", "<BR>");
        SendHtmlMessage(pCtxt, text);
        return;
    }

    CMemFile file(1024);
    CChartBuild build = BuildChart(std::move(records), std::move(variables), &file, sizeCode, rowsPlotted, inte4, inte5,
                                   FALSE, 0);
    if (!build.IsBuilt()) {
        SendErrorImage(pCtxt, CHART_ERR_MEMFILE_CREATE);
        return;
    }
    if (file.GetLength() == 0) {
        build.Release();
        SendErrorImage(pCtxt, CHART_ERR_MEMFILE_INVALID);
        return;
    }
    SendImage(pCtxt, file);
}
