#pragma once
// CHttpServer: the base of an extension's server object. It turns each request into a call
// of one handler from the class's command map and sends what the handler wrote: the header
// block behind the status "200 OK", then the body.
#include "isapi/HtmlStream.h"
#include "isapi/HttpExt.h"
#include "isapi/HttpServerContext.h"
#include "isapi/ParseMap.h"

class CHttpServer {
public:
    // cDelimiter separates the elements of a request ('&' in query strings).
    explicit CHttpServer(TCHAR cDelimiter = '&');
    virtual ~CHttpServer();

    CHttpServer(const CHttpServer&) = delete;
    CHttpServer& operator=(const CHttpServer&) = delete;

    // Sets the version 4.0 and an empty description; TRUE.
    virtual BOOL GetExtensionVersion(HSE_VERSION_INFO* pVer);
    // The request cycle: parse, run the handler, send. Never lets an exception out: a request
    // that cannot be parsed or run gets a status page of its own (400, 501, 204, 500).
    virtual DWORD HttpExtensionProc(EXTENSION_CONTROL_BLOCK* pECB);
    // Nothing to release in the base; TRUE.
    virtual BOOL TerminateExtension(DWORD dwFlags);

    // A new response stream for one request; null when none can be made.
    virtual CHtmlStream* ConstructStream();

    // Appends header text (whole lines ending in "\r\n") and ends the header block after it.
    void AddHeader(CHttpServerContext* pCtxt, LPCTSTR pszString) const;
    // The page's content type header line.
    virtual void StartContent(CHttpServerContext* pCtxt) const;
    // "<html><head><title>", GetTitle(), "</title></head><body>".
    virtual void WriteTitle(CHttpServerContext* pCtxt) const;
    virtual LPCTSTR GetTitle() const;
    // "</body></html>".
    virtual void EndContent(CHttpServerContext* pCtxt) const;

protected:
    virtual const CHttpServerParseMap* GetParseMap() const;
    static const CHttpServerParseMap parseMap;

    TCHAR m_cTokenDelimiter;
};
