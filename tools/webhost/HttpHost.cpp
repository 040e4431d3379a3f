#include "HttpHost.h"

#include "HeaderBlock.h"
#include "RequestPath.h"

#include <microhttpd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace netglass::webhost {
namespace {

struct ResponseDeleter {
    void operator()(MHD_Response* response) const { MHD_destroy_response(response); }
};
using ResponsePtr = std::unique_ptr<MHD_Response, ResponseDeleter>;

// The methods an extension takes; any other is refused at the edge.
constexpr const char* kAllowedMethods = "GET, HEAD, POST";

}  // namespace

// One request, from its request line to its end.
struct HttpHost::Request {
    enum class Stage {
        Headers,  // the daemon has the request line; the handler has not seen it yet
        Body,     // the headers were checked; the body, if any, is coming in
        Running,  // suspended while the pool runs its extension call
        Answered,
    };
    HttpHost* host = nullptr;
    MHD_Connection* connection = nullptr;
    Stage stage = Stage::Headers;
    bool counted = false;  // in the host's requests in flight
    std::string target;    // as the client sent it; empty when too long
    bool targetTooLong = false;
    std::string method;
    std::string path;
    std::string contentType;
    std::string body;
    const Extension* extension = nullptr;

    // What the extension sends back, and the response made of it for the resumed handler.
    bool headerSent = false;
    std::string status;
    std::string headers;
    std::string response;
    unsigned answerStatus = 0;
    ResponsePtr answer;
};

namespace {

ResponsePtr BufferResponse(std::string_view bytes)
{
    return ResponsePtr(MHD_create_response_from_buffer(bytes.size(), const_cast<char*>(bytes.data()),
                                                       MHD_RESPMEM_MUST_COPY));
}

// False, with the response destroyed, when the daemon refuses a header.
bool AddHeader(ResponsePtr& response, const char* name, const char* value)
{
    if (response && MHD_add_response_header(response.get(), name, value) == MHD_YES)
        return true;
    response.reset();
    return false;
}

// A small HTML page; null when the daemon cannot make it.
ResponsePtr TextPage(const char* title, const char* message)
{
    const std::string body = std::string("<html><head><title>") + title + "</title></head><body><h1>" + title +
                             "</h1><p>" + message + "</p></body></html>";
    ResponsePtr response = BufferResponse(body);
    AddHeader(response, MHD_HTTP_HEADER_CONTENT_TYPE, "text/html; charset=utf-8");
    return response;
}

ResponsePtr TooLargePage()
{
    return TextPage("Content Too Large", "The request is longer than this server takes.");
}

// The extension's callbacks: the host handle is the Request.
BOOL WriteClient(HCONN conn, LPVOID buffer, LPDWORD bytes, DWORD)
{
    auto* request = static_cast<HttpHost::Request*>(conn);
    if (buffer == nullptr || bytes == nullptr)
        return FALSE;
    try {
        request->response.append(static_cast<const char*>(buffer), *bytes);
    } catch (const std::exception&) {
        return FALSE;
    }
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
    try {
        r->status = buffer != nullptr ? static_cast<const char*>(buffer) : "200 OK";
        r->headers = dataType != nullptr ? reinterpret_cast<const char*>(dataType) : "";
    } catch (const std::exception&) {
        return FALSE;
    }
    r->headerSent = true;
    return TRUE;
}

// Turns the extension's answer into a response; a malformed answer becomes a 500 page.
void MakeExtensionAnswer(HttpHost::Request& r)
{
    const char* name = r.extension->Name().c_str();
    const unsigned status = r.headerSent ? ParseStatusCode(r.status) : 0;
    if (status == 0) {
        std::fprintf(stderr, "webhost: %s sent no valid status (\"%s\")\n", name, r.status.c_str());
        r.answerStatus = MHD_HTTP_INTERNAL_SERVER_ERROR;
        r.answer = TextPage("Internal Server Error", "The extension sent no valid response.");
        return;
    }
    const auto lines = ParseHeaderBlock(r.headers, r.response.size());
    if (!lines) {
        std::fprintf(stderr, "webhost: %s sent a malformed header block\n", name);
        r.answerStatus = MHD_HTTP_INTERNAL_SERVER_ERROR;
        r.answer = TextPage("Internal Server Error", "The extension sent a malformed header.");
        return;
    }
    ResponsePtr response = BufferResponse(r.response);
    for (const HeaderLine& line : *lines) {
        if (!AddHeader(response, line.name.c_str(), line.value.c_str()))
            break;
    }
    r.answerStatus = status;
    r.answer = std::move(response);
    // The body now lives in the response.
    std::string().swap(r.response);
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

// The file's response and status; 404 for a path that is not a plain file inside the folder.
ResponsePtr StaticFile(const std::string& dir, const std::string& path, unsigned& status)
{
    std::string relative = path;
    if (!relative.empty() && relative.back() == '/')
        relative += "index.html";
    // No segment may climb out of the folder or hide in it.
    bool safe = !relative.empty() && relative.front() == '/';
    for (std::size_t i = 0; safe && i < relative.size(); ++i)
        safe = !(relative[i] == '/' && i + 1 < relative.size() && relative[i + 1] == '.');
    const std::string full = dir + relative;
    int fd = safe ? open(full.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK) : -1;
    struct stat st{};
    if (fd >= 0 && (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        close(fd);
        fd = -1;
    }
    if (fd < 0) {
        status = MHD_HTTP_NOT_FOUND;
        return TextPage("Not Found", "There is no such page.");
    }
    // The response owns the descriptor from here, also when it cannot be made.
    ResponsePtr response(MHD_create_response_from_fd(static_cast<uint64_t>(st.st_size), fd));
    if (!response)
        close(fd);
    AddHeader(response, MHD_HTTP_HEADER_CONTENT_TYPE, ContentTypeOf(relative));
    status = MHD_HTTP_OK;
    return response;
}

HeaderClock::Handle* ClockHandle(MHD_Connection* connection)
{
    const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
    return info != nullptr ? static_cast<HeaderClock::Handle*>(info->socket_context) : nullptr;
}

}  // namespace

struct HttpHost::Callbacks {
    static void OnConnection(void* cls, MHD_Connection* connection, void** socketContext,
                             MHD_ConnectionNotificationCode code)
    {
        auto* host = static_cast<HttpHost*>(cls);
        auto* handle = static_cast<HeaderClock::Handle*>(*socketContext);
        if (code == MHD_CONNECTION_NOTIFY_CLOSED) {
            if (handle != nullptr) {
                host->m_headerClock.Closed(*handle);
                delete handle;
                *socketContext = nullptr;
            }
            return;
        }
        const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
        if (info == nullptr)
            return;  // no header clock; the daemon's idle timeout still holds
        try {
            *socketContext = new HeaderClock::Handle(host->m_headerClock.Opened(info->connect_fd));
        } catch (const std::exception&) {
            *socketContext = nullptr;
        }
    }

    static void* OnUri(void* cls, const char* uri, MHD_Connection* connection)
    {
        try {
            auto request = std::make_unique<Request>();
            request->host = static_cast<HttpHost*>(cls);
            request->connection = connection;
            // Past the limit only the length matters; the text is not kept.
            if (std::strlen(uri) > kMaxRequestBytes)
                request->targetTooLong = true;
            else
                request->target = uri;
            return request.release();
        } catch (const std::exception&) {
            return nullptr;  // the handler then closes the connection
        }
    }

    static void OnCompleted(void*, MHD_Connection* connection, void** context, MHD_RequestTerminationCode)
    {
        std::unique_ptr<Request> request(static_cast<Request*>(*context));
        *context = nullptr;
        if (request == nullptr)
            return;
        if (request->counted)
            request->host->EndRequest();
        if (HeaderClock::Handle* handle = ClockHandle(connection))
            request->host->m_headerClock.RequestDone(*handle);
    }

    // The daemon's decoded URL ends at the first NUL; the host decodes the target itself.
    static MHD_Result OnRequest(void*, MHD_Connection* connection, const char*, const char* method,
                                const char*, const char* uploadData, size_t* uploadSize, void** context)
    {
        auto* request = static_cast<Request*>(*context);
        if (request == nullptr)
            return MHD_NO;
        try {
            return static_cast<MHD_Result>(request->host->Handle(*request, connection, method, uploadData, uploadSize));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "webhost: request dropped: %s\n", e.what());
            return MHD_NO;
        }
    }
};

HttpHost::HttpHost(HostConfig config, std::vector<std::unique_ptr<Extension>> extensions)
    : m_config(std::move(config)), m_extensions(std::move(extensions)), m_headerClock(m_config.headerTimeout)
{
}

HttpHost::~HttpHost()
{
    if (m_daemon != nullptr) {
        std::unique_lock lock(m_stateLock);
        m_closed = true;
        m_stateChanged.wait(lock, [this] { return m_suspended == 0; });
        lock.unlock();
        MHD_stop_daemon(m_daemon);
        m_daemon = nullptr;
    }
    m_pool.reset();
    m_extensions.clear();
}

bool HttpHost::Start(std::string& error)
{
    m_pool = std::make_unique<WorkerPool>(m_config.threads);
    const unsigned flags = MHD_USE_EPOLL_INTERNAL_THREAD | MHD_ALLOW_SUSPEND_RESUME | MHD_USE_ERROR_LOG |
                           MHD_USE_SUPPRESS_DATE_NO_CLOCK;
    m_daemon = MHD_start_daemon(
        flags, 0, nullptr, nullptr, &Callbacks::OnRequest, this,
        MHD_OPTION_LISTEN_SOCKET, m_config.listenSocket,
        MHD_OPTION_CONNECTION_LIMIT, m_config.connectionLimit,
        MHD_OPTION_CONNECTION_TIMEOUT, kConnectionTimeoutSeconds,
        // Room for a URL somewhat past the limit, so it is answered with 413 by us.
        MHD_OPTION_CONNECTION_MEMORY_LIMIT, static_cast<size_t>(3 * kMaxRequestBytes),
        MHD_OPTION_URI_LOG_CALLBACK, &Callbacks::OnUri, this,
        MHD_OPTION_NOTIFY_COMPLETED, &Callbacks::OnCompleted, this,
        MHD_OPTION_NOTIFY_CONNECTION, &Callbacks::OnConnection, this,
        MHD_OPTION_END);
    if (m_daemon == nullptr) {
        error = "the HTTP daemon cannot start";
        return false;
    }
    return true;
}

bool HttpHost::Shutdown(std::chrono::milliseconds deadline)
{
    if (m_daemon == nullptr)
        return true;
    const int listenSocket = MHD_quiesce_daemon(m_daemon);
    if (listenSocket == MHD_INVALID_SOCKET)
        std::fprintf(stderr, "webhost: the daemon could not stop accepting; stopping it at once\n");
    {
        std::unique_lock lock(m_stateLock);
        m_stopping = true;
        if (listenSocket != MHD_INVALID_SOCKET)
            m_stateChanged.wait_for(lock, deadline, [this] { return m_inFlight == 0; });
        m_closed = true;
        if (m_suspended != 0) {
            std::fprintf(stderr, "webhost: %u extension call(s) still running at the stop deadline\n", m_suspended);
            return false;
        }
        if (m_inFlight != 0)
            std::fprintf(stderr, "webhost: %u answer(s) not sent by the stop deadline are dropped\n", m_inFlight);
    }
    MHD_stop_daemon(m_daemon);
    m_daemon = nullptr;
    if (listenSocket != MHD_INVALID_SOCKET)
        close(listenSocket);
    m_pool.reset();
    return true;
}

bool HttpHost::BeginRequest()
{
    std::lock_guard lock(m_stateLock);
    if (m_closed)
        return false;
    ++m_inFlight;
    return true;
}

void HttpHost::EndRequest()
{
    {
        std::lock_guard lock(m_stateLock);
        --m_inFlight;
    }
    m_stateChanged.notify_all();
}

int HttpHost::Send(MHD_Connection* connection, unsigned status, MHD_Response* response)
{
    ResponsePtr owned(response);
    bool stopping = false;
    {
        std::lock_guard lock(m_stateLock);
        stopping = m_stopping;
    }
    // A kept-alive connection would bring the next request after the stop began.
    if (stopping)
        AddHeader(owned, MHD_HTTP_HEADER_CONNECTION, "close");
    if (!owned) {
        std::fprintf(stderr, "webhost: no response could be made; the connection is closed\n");
        return MHD_NO;
    }
    const MHD_Result result = MHD_queue_response(connection, status, owned.get());
    if (result != MHD_YES)
        std::fprintf(stderr, "webhost: the response could not be queued; the connection is closed\n");
    return result;
}

int HttpHost::Handle(Request& r, MHD_Connection* connection, const char* method, const char* uploadData,
                     size_t* uploadSize)
{
    switch (r.stage) {
    case Request::Stage::Headers:
        return CheckHeaders(r, connection, method);
    case Request::Stage::Body:
        if (*uploadSize != 0) {
            if (r.body.size() + *uploadSize > kMaxRequestBytes) {
                // A body without a length (chunked) that grows past the limit: refused
                // here, and the daemon reads no more of it.
                *uploadSize = 0;
                r.stage = Request::Stage::Answered;
                return Send(connection, MHD_HTTP_CONTENT_TOO_LARGE,
                            TooLargePage().release());
            }
            r.body.append(uploadData, *uploadSize);
            *uploadSize = 0;
            return MHD_YES;
        }
        return Dispatch(r);
    case Request::Stage::Running: {
        {
            std::lock_guard lock(m_stateLock);
            --m_suspended;
        }
        m_stateChanged.notify_all();
        r.stage = Request::Stage::Answered;
        return Send(connection, r.answerStatus, r.answer.release());
    }
    case Request::Stage::Answered:
        break;
    }
    return MHD_NO;
}

int HttpHost::CheckHeaders(Request& r, MHD_Connection* connection, const char* method)
{
    if (HeaderClock::Handle* handle = ClockHandle(connection))
        m_headerClock.HeadersIn(*handle);
    if (!BeginRequest())
        return MHD_NO;
    r.counted = true;
    r.stage = Request::Stage::Answered;  // unless every check passes
    r.method = method;
    if (r.method != MHD_HTTP_METHOD_GET && r.method != MHD_HTTP_METHOD_HEAD && r.method != MHD_HTTP_METHOD_POST) {
        ResponsePtr page = TextPage("Method Not Allowed", "This server takes GET, HEAD and POST.");
        AddHeader(page, MHD_HTTP_HEADER_ALLOW, kAllowedMethods);
        return Send(connection, MHD_HTTP_METHOD_NOT_ALLOWED, page.release());
    }
    if (r.targetTooLong)
        return Send(connection, MHD_HTTP_CONTENT_TOO_LARGE,
                    TooLargePage().release());
    std::optional<std::string> path = DecodeRequestPath(r.target);
    if (!path)
        return Send(connection, MHD_HTTP_BAD_REQUEST,
                    TextPage("Bad Request", "The address holds a control character.").release());
    r.path = std::move(*path);
    // Refused from its headers: no "100 Continue" is sent and no byte of the body is read.
    const char* length = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_CONTENT_LENGTH);
    if (length != nullptr && std::strtoull(length, nullptr, 10) > kMaxRequestBytes)
        return Send(connection, MHD_HTTP_CONTENT_TOO_LARGE,
                    TooLargePage().release());
    if (const char* type = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_CONTENT_TYPE))
        r.contentType = type;
    r.stage = Request::Stage::Body;
    return MHD_YES;
}

int HttpHost::Dispatch(Request& r)
{
    for (const auto& ext : m_extensions) {
        if (!ext->Serves(r.path))
            continue;
        r.extension = ext.get();
        {
            std::lock_guard lock(m_stateLock);
            // Once closed, nothing more may be suspended: the daemon is about to stop.
            if (m_closed)
                return MHD_NO;
            ++m_suspended;
        }
        r.stage = Request::Stage::Running;
        MHD_suspend_connection(r.connection);
        try {
            m_pool->Post([this, &r] { RunExtension(r); });
        } catch (const std::exception&) {
            // Not queued: resumed at once without an answer, the connection is closed.
            MHD_resume_connection(r.connection);
        }
        return MHD_YES;
    }
    r.stage = Request::Stage::Answered;
    if (!m_config.staticDir.empty() && (r.method == MHD_HTTP_METHOD_GET || r.method == MHD_HTTP_METHOD_HEAD)) {
        unsigned status = 0;
        ResponsePtr file = StaticFile(m_config.staticDir, r.path, status);
        return Send(r.connection, status, file.release());
    }
    return Send(r.connection, MHD_HTTP_NOT_FOUND, TextPage("Not Found", "There is no such page.").release());
}

void HttpHost::RunExtension(Request& r)
{
    try {
        const std::string query(RequestQuery(r.target));
        EXTENSION_CONTROL_BLOCK ecb;
        std::memset(&ecb, 0, sizeof ecb);
        ecb.cbSize = sizeof ecb;
        ecb.dwVersion = HseVersion(HSE_VERSION_MAJOR, HSE_VERSION_MINOR);
        ecb.ConnID = &r;
        ecb.lpszMethod = r.method.data();
        ecb.lpszQueryString = const_cast<char*>(query.c_str());
        ecb.lpszContentType = r.contentType.data();
        ecb.cbTotalBytes = static_cast<DWORD>(r.body.size());
        ecb.cbAvailable = ecb.cbTotalBytes;
        ecb.lpbData = reinterpret_cast<LPBYTE>(r.body.data());
        ecb.WriteClient = &WriteClient;
        ecb.ReadClient = &ReadClient;
        ecb.ServerSupportFunction = &ServerSupportFunction;
        r.extension->HttpExtensionProc(&ecb);
        MakeExtensionAnswer(r);
    } catch (...) {
        std::fprintf(stderr, "webhost: %s: the call failed; the connection is closed\n", r.extension->Name().c_str());
        r.answer.reset();
    }
    // The connection's handler runs again on the daemon's thread and sends the answer; the
    // request may be gone as soon as this returns.
    MHD_resume_connection(r.connection);
}

}  // namespace netglass::webhost
