#pragma once
// A host in memory for tests of extensions: it makes the control block of one request and
// keeps what the extension sends back.
#include "isapi/HttpExt.h"

#include <cstring>
#include <string>

namespace netglass::test {

class FakeRequest {
public:
    // A GET request with this query string, or a POST with this body.
    static FakeRequest Get(std::string query) { return FakeRequest("GET", std::move(query), {}); }
    static FakeRequest Post(std::string body) { return FakeRequest("POST", {}, std::move(body)); }

    EXTENSION_CONTROL_BLOCK* Ecb() { return &m_ecb; }

    // What came back: the status text ("200 OK"), the header text and the body.
    std::string m_status;
    std::string m_headers;
    std::string m_body;
    int m_headerCalls = 0;

    FakeRequest(const FakeRequest&) = delete;
    FakeRequest(FakeRequest&& o) noexcept
        : m_method(std::move(o.m_method)), m_query(std::move(o.m_query)), m_post(std::move(o.m_post))
    {
        Init();
    }

private:
    FakeRequest(std::string method, std::string query, std::string body)
        : m_method(std::move(method)), m_query(std::move(query)), m_post(std::move(body))
    {
        Init();
    }

    void Init()
    {
        std::memset(&m_ecb, 0, sizeof m_ecb);
        m_ecb.cbSize = sizeof m_ecb;
        m_ecb.dwVersion = HseVersion(HSE_VERSION_MAJOR, HSE_VERSION_MINOR);
        m_ecb.ConnID = this;
        m_ecb.lpszMethod = m_method.data();
        m_ecb.lpszQueryString = m_query.data();
        m_ecb.lpszContentType = m_contentType.data();
        m_ecb.cbTotalBytes = static_cast<DWORD>(m_post.size());
        // The first half of the body comes with the block, the rest through ReadClient.
        m_ecb.cbAvailable = static_cast<DWORD>(m_post.size() / 2);
        m_ecb.lpbData = reinterpret_cast<LPBYTE>(m_post.data());
        m_readOffset = m_ecb.cbAvailable;
        m_ecb.WriteClient = &WriteClient;
        m_ecb.ReadClient = &ReadClient;
        m_ecb.ServerSupportFunction = &ServerSupportFunction;
    }

    static BOOL WriteClient(HCONN conn, LPVOID buffer, LPDWORD bytes, DWORD)
    {
        auto* self = static_cast<FakeRequest*>(conn);
        self->m_body.append(static_cast<const char*>(buffer), *bytes);
        return TRUE;
    }

    static BOOL ReadClient(HCONN conn, LPVOID buffer, LPDWORD size)
    {
        auto* self = static_cast<FakeRequest*>(conn);
        const std::size_t left = self->m_post.size() - self->m_readOffset;
        const std::size_t n = left < *size ? left : *size;
        std::memcpy(buffer, self->m_post.data() + self->m_readOffset, n);
        self->m_readOffset += n;
        *size = static_cast<DWORD>(n);
        return TRUE;
    }

    static BOOL ServerSupportFunction(HCONN conn, DWORD request, LPVOID buffer, LPDWORD, LPDWORD dataType)
    {
        auto* self = static_cast<FakeRequest*>(conn);
        if (request != HSE_REQ_SEND_RESPONSE_HEADER)
            return FALSE;
        ++self->m_headerCalls;
        self->m_status = static_cast<const char*>(buffer);
        self->m_headers = reinterpret_cast<const char*>(dataType);
        return TRUE;
    }

    std::string m_method;
    std::string m_query;
    std::string m_post;
    std::string m_contentType;
    std::size_t m_readOffset = 0;
    EXTENSION_CONTROL_BLOCK m_ecb{};
};

}  // namespace netglass::test
