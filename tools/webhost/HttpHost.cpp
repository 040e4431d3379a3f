#include "HttpHost.h"

#include <microhttpd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace netglass::webhost {

struct HttpHost::Request {
    MHD_Connection* connection = nullptr;
    std::string rawUri;       // as the client sent it, query string included
    std::string path;         // decoded path, without the query
    std::string method;
    std::string body;
    bool tooLarge = false;

    // What the extension sends back.
    bool headerSent = false;
    std::string status;
    std::string headers;
    std::string response;
};

namespace {

const char* const kPageStart = "<html><head><title>";

MHD_Result QueueText(MHD_Connection* connection, unsigned status, const std::string& title,
                     const std::string& message)
{
    const std::string body = std::string(kPageStart) + title + "</title></head><body><h1>" + title +
                             "</h1><p>" + message + "</p></body></html>";
    MHD_Response* response = MHD_create_response_from_buffer(body.size(), const_cast<char*>(body.data()),
                                                             MHD_RESPMEM_MUST_COPY);
    if (response == nullptr)
        return MHD_NO;
    MHD_add_response_header(response, "Content-Type", "text/html; charset=utf-8");
    const MHD_Result result = MHD_queue_response(connection, status, response);
    MHD_destroy_response(response);
    return result;
}

// The extension's callbacks: the host handle is the Request.
BOOL WriteClient(HCONN conn, LPVOID buffer, LPDWORD bytes, DWORD)
{
    auto* request = static_cast<HttpHost::Request*>(conn);
    if (buffer == nullptr || bytes == nullptr)
        return FALSE;
    request->response.append(static_cast<const char*>(buffer), *bytes);
    return TRUE;
}

BOOL ReadClient(HCONN, LPVOID, LPDWORD size)
{
    // The whole body comes with the control block.
    if (size == nullptr)
        return FALSE;
    *size = 0;
    return TRUE;
}

BOOL ServerSupportFunction(HCONN conn, DWORD request, LPVOID buffer, LPDWORD, LPDWORD dataType)
{
    auto* r = static_cast<HttpHost::Request*>(conn);
    if (request != HSE_REQ_SEND_RESPONSE_HEADER || r->headerSent)
        return FALSE;
    r->headerSent = true;
    r->status = buffer != nullptr ? static_cast<const char*>(buffer) : "200 OK";
    r->headers = dataType != nullptr ? reinterpret_cast<const char*>(dataType) : "";
    return TRUE;
}

// "200 OK" -> 200; 0 when the text does not start with a status code.
unsigned StatusCode(const std::string& text)
{
    if (text.size() < 3 || (text.size() > 3 && text[3] != ' '))
        return 0;
    unsigned code = 0;
    for (int i = 0; i < 3; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return 0;
        code = code * 10 + static_cast<unsigned>(text[i] - '0');
    }
    return code >= 100 && code <= 599 ? code : 0;
}

bool IsTokenChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::strchr("!#$%&'*+-.^_`|~", c) != nullptr;
}

// Turns the extension's answer into a response; a malformed answer becomes a 500 page.
MHD_Result QueueExtensionResponse(HttpHost::Request& r, const std::string& extensionName)
{
    const unsigned status = r.headerSent ? StatusCode(r.status) : 0;
    if (status == 0) {
        std::fprintf(stderr, "webhost: %s sent no valid status (\"%s\")\n", extensionName.c_str(),
                     r.status.c_str());
        return QueueText(r.connection, MHD_HTTP_INTERNAL_SERVER_ERROR, "Internal Server Error",
                         "The extension sent no valid response.");
    }
    MHD_Response* response = MHD_create_response_from_buffer(
        r.response.size(), r.response.data(), MHD_RESPMEM_MUST_COPY);
    if (response == nullptr)
        return MHD_NO;
    bool ok = true;
    bool hasLength = false;
    std::string_view rest = r.headers;
    while (ok && !rest.empty()) {
        const std::size_t end = rest.find("\r\n");
        const std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 2);
        if (line.empty())
            break;  // the empty line closes the header block
        const std::size_t colon = line.find(':');
        if (colon == 0 || colon == std::string_view::npos) {
            ok = false;
            break;
        }
        const std::string name(line.substr(0, colon));
        std::string_view valueView = line.substr(colon + 1);
        while (!valueView.empty() && (valueView.front() == ' ' || valueView.front() == '\t'))
            valueView.remove_prefix(1);
        const std::string value(valueView);
        for (char c : name)
            ok = ok && IsTokenChar(c);
        for (char c : value)
            ok = ok && c != '\r' && c != '\n' && c != '\0';
        if (!ok)
            break;
        if (strcasecmp(name.c_str(), "Content-Length") == 0) {
            // The extension's own length must be the truth. The daemon writes the body's length
            // itself, so passing this line on as well would send the header twice, which
            // clients are right to refuse.
            char* endp = nullptr;
            errno = 0;
            const unsigned long long n = std::strtoull(value.c_str(), &endp, 10);
            ok = !value.empty() && *endp == '\0' && errno == 0 && n == r.response.size() && !hasLength;
            if (!ok)
                break;
            hasLength = true;
            continue;
        }
        ok = MHD_add_response_header(response, name.c_str(), value.c_str()) == MHD_YES;
    }
    if (!ok) {
        MHD_destroy_response(response);
        std::fprintf(stderr, "webhost: %s sent a malformed header block\n", extensionName.c_str());
        return QueueText(r.connection, MHD_HTTP_INTERNAL_SERVER_ERROR, "Internal Server Error",
                         "The extension sent a malformed header.");
    }
    const MHD_Result result = MHD_queue_response(r.connection, status, response);
    MHD_destroy_response(response);
    return result;
}

const char* ContentTypeOf(std::string_view path)
{
    struct Type {
        const char* suffix;
        const char* type;
    };
    static const Type kTypes[] = {
        {".html", "text/html; charset=utf-8"}, {".htm", "text/html; charset=utf-8"},
        {".css", "text/css; charset=utf-8"},   {".js", "text/javascript; charset=utf-8"},
        {".txt", "text/plain; charset=utf-8"}, {".jpg", "image/jpeg"},
        {".jpeg", "image/jpeg"},               {".png", "image/png"},
        {".gif", "image/gif"},                 {".ico", "image/x-icon"},
    };
    for (const Type& t : kTypes) {
        const std::size_t n = std::strlen(t.suffix);
        if (path.size() >= n && strncasecmp(path.data() + path.size() - n, t.suffix, n) == 0)
            return t.type;
    }
    return "application/octet-stream";
}

MHD_Result QueueStaticFile(MHD_Connection* connection, const std::string& dir, const std::string& path)
{
    std::string relative = path;
    if (!relative.empty() && relative.back() == '/')
        relative += "index.html";
    // No segment may climb out of the folder or hide in it.
    bool safe = !relative.empty() && relative.front() == '/' && relative.find('\0') == std::string::npos;
    for (std::size_t i = 0; safe && i < relative.size(); ++i)
        safe = !(relative[i] == '/' && i + 1 < relative.size() && relative[i + 1] == '.');
    const std::string full = dir + relative;
    int fd = safe ? open(full.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW) : -1;
    struct stat st{};
    if (fd >= 0 && (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        close(fd);
        fd = -1;
    }
    if (fd < 0)
        return QueueText(connection, MHD_HTTP_NOT_FOUND, "Not Found", "There is no such page.");
    MHD_Response* response = MHD_create_response_from_fd(static_cast<uint64_t>(st.st_size), fd);
    if (response == nullptr) {
        close(fd);
        return MHD_NO;
    }
    MHD_add_response_header(response, "Content-Type", ContentTypeOf(relative));
    const MHD_Result result = MHD_queue_response(connection, MHD_HTTP_OK, response);
    MHD_destroy_response(response);
    return result;
}

void* OnUri(void*, const char* uri, MHD_Connection* connection)
{
    auto* request = new (std::nothrow) HttpHost::Request();
    if (request != nullptr) {
        request->connection = connection;
        // Past the limit only the length matters; the text is not kept.
        const std::size_t len = std::strlen(uri);
        if (len > kMaxRequestBytes)
            request->tooLarge = true;
        else
            request->rawUri = uri;
    }
    return request;
}

void OnCompleted(void*, MHD_Connection*, void** context, MHD_RequestTerminationCode)
{
    delete static_cast<HttpHost::Request*>(*context);
    *context = nullptr;
}

MHD_Result OnRequest(void* cls, MHD_Connection* connection, const char* url, const char* method,
                     const char*, const char* uploadData, size_t* uploadSize, void** context)
{
    auto* request = static_cast<HttpHost::Request*>(*context);
    if (request == nullptr)
        return MHD_NO;
    if (request->method.empty()) {
        // First call: only the header has arrived.
        request->method = method;
        request->path = url;
        const char* length = MHD_lookup_connection_value(connection, MHD_HEADER_KIND,
                                                         MHD_HTTP_HEADER_CONTENT_LENGTH);
        if (length != nullptr && std::strtoull(length, nullptr, 10) > kMaxRequestBytes)
            request->tooLarge = true;
        return MHD_YES;
    }
    if (*uploadSize != 0) {
        if (!request->tooLarge && request->body.size() + *uploadSize <= kMaxRequestBytes)
            request->body.append(uploadData, *uploadSize);
        else
            request->tooLarge = true;  // the rest is read and dropped
        *uploadSize = 0;
        return MHD_YES;
    }
    if (request->tooLarge)
        return QueueText(connection, MHD_HTTP_CONTENT_TOO_LARGE, "Content Too Large",
                         "The request is longer than this server takes.");
    static_cast<const HttpHost*>(cls)->Dispatch(*request);
    return MHD_YES;
}

}  // namespace

HttpHost::HttpHost(HostConfig config, std::vector<std::unique_ptr<Extension>> extensions)
    : m_config(std::move(config)), m_extensions(std::move(extensions))
{
}

HttpHost::~HttpHost()
{
    Stop();
    m_extensions.clear();
}

bool HttpHost::Start(std::string& error)
{
    // A thread per connection: the daemon's pool mode ties each connection to one worker and
    // accepts in bursts, so blocking extension calls would queue on one worker while others
    // idle. How many calls run at once is bounded by m_slots instead.
    const unsigned flags = MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_THREAD_PER_CONNECTION |
                           MHD_USE_POLL | MHD_USE_ERROR_LOG | MHD_USE_SUPPRESS_DATE_NO_CLOCK;
    m_daemon = MHD_start_daemon(
        flags, 0, nullptr, nullptr, &OnRequest, this,
        MHD_OPTION_LISTEN_SOCKET, m_config.listenSocket,
        MHD_OPTION_CONNECTION_LIMIT, kMaxConnections,
        MHD_OPTION_CONNECTION_TIMEOUT, kConnectionTimeoutSeconds,
        // Room for a URL somewhat past the limit, so it is answered with 413 by us.
        MHD_OPTION_CONNECTION_MEMORY_LIMIT, static_cast<size_t>(3 * kMaxRequestBytes),
        MHD_OPTION_URI_LOG_CALLBACK, &OnUri, nullptr,
        MHD_OPTION_NOTIFY_COMPLETED, &OnCompleted, nullptr,
        MHD_OPTION_END);
    if (m_daemon == nullptr) {
        error = "the HTTP daemon cannot start";
        return false;
    }
    return true;
}

void HttpHost::Stop()
{
    if (m_daemon != nullptr) {
        MHD_stop_daemon(m_daemon);
        m_daemon = nullptr;
    }
}

void HttpHost::Dispatch(Request& r) const
{
    const std::size_t question = r.rawUri.find('?');
    std::string query = question == std::string::npos ? std::string() : r.rawUri.substr(question + 1);
    for (const auto& ext : m_extensions) {
        if (!ext->Serves(r.path))
            continue;
        std::string contentType;
        if (const char* ct = MHD_lookup_connection_value(r.connection, MHD_HEADER_KIND,
                                                         MHD_HTTP_HEADER_CONTENT_TYPE))
            contentType = ct;
        EXTENSION_CONTROL_BLOCK ecb;
        std::memset(&ecb, 0, sizeof ecb);
        ecb.cbSize = sizeof ecb;
        ecb.dwVersion = HseVersion(HSE_VERSION_MAJOR, HSE_VERSION_MINOR);
        ecb.ConnID = &r;
        ecb.lpszMethod = r.method.data();
        ecb.lpszQueryString = query.data();
        ecb.lpszContentType = contentType.data();
        ecb.cbTotalBytes = static_cast<DWORD>(r.body.size());
        ecb.cbAvailable = ecb.cbTotalBytes;
        ecb.lpbData = reinterpret_cast<LPBYTE>(r.body.data());
        ecb.WriteClient = &WriteClient;
        ecb.ReadClient = &ReadClient;
        ecb.ServerSupportFunction = &ServerSupportFunction;
        {
            std::unique_lock slot(m_slotLock);
            m_slotFree.wait(slot, [&] { return m_busySlots < m_config.threads; });
            ++m_busySlots;
        }
        ext->HttpExtensionProc(&ecb);
        {
            std::lock_guard slot(m_slotLock);
            --m_busySlots;
        }
        m_slotFree.notify_one();
        QueueExtensionResponse(r, ext->Name());
        return;
    }
    if (!m_config.staticDir.empty() && (r.method == "GET" || r.method == "HEAD")) {
        QueueStaticFile(r.connection, m_config.staticDir, r.path);
        return;
    }
    QueueText(r.connection, MHD_HTTP_NOT_FOUND, "Not Found", "There is no such page.");
}

}  // namespace netglass::webhost
