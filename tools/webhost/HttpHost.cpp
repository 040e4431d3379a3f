#include "HttpHost.h"

#include "ExtensionBridge.h"
#include "RequestPath.h"
#include "StaticFiles.h"

#include <microhttpd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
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
    bool targetTooLong = false;  // the target is then not kept
    ExtensionRequest call;       // method, target, content type and body
    std::string path;
    const Extension* extension = nullptr;

    // The response made of the extension's answer, for the resumed handler.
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

// The daemon's response of an answer; null when the daemon cannot make it.
ResponsePtr MakeResponse(const HostAnswer& answer)
{
    ResponsePtr response = BufferResponse(answer.body);
    for (const HeaderLine& line : answer.headers) {
        if (!AddHeader(response, line.name.c_str(), line.value.c_str()))
            break;
    }
    return response;
}

ResponsePtr TooLargePage()
{
    return MakeResponse(TextPage(MHD_HTTP_CONTENT_TOO_LARGE, "Content Too Large",
                                 "The request is longer than this server takes."));
}

ResponsePtr NotFoundPage()
{
    return MakeResponse(TextPage(MHD_HTTP_NOT_FOUND, "Not Found", "There is no such page."));
}

RequestClock::Handle* ClockHandle(MHD_Connection* connection)
{
    const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
    return info != nullptr ? static_cast<RequestClock::Handle*>(info->socket_context) : nullptr;
}

}  // namespace

struct HttpHost::Callbacks {
    static void OnConnection(void* cls, MHD_Connection* connection, void** socketContext,
                             MHD_ConnectionNotificationCode code)
    {
        auto* host = static_cast<HttpHost*>(cls);
        auto* handle = static_cast<RequestClock::Handle*>(*socketContext);
        if (code == MHD_CONNECTION_NOTIFY_CLOSED) {
            if (handle != nullptr) {
                host->m_clock.Closed(*handle);
                delete handle;
                *socketContext = nullptr;
            }
            return;
        }
        const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
        if (info == nullptr)
            return;  // no request clock; the daemon's idle timeout still holds
        try {
            *socketContext = new RequestClock::Handle(host->m_clock.Opened(info->connect_fd));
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
                request->call.target = uri;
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
        if (RequestClock::Handle* handle = ClockHandle(connection))
            request->host->m_clock.RequestDone(*handle);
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
    : m_config(std::move(config)), m_extensions(std::move(extensions)), m_clock(m_config.limits)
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
            if (RequestClock::Handle* handle = ClockHandle(connection))
                m_clock.BodyBytes(*handle, *uploadSize);
            if (r.call.body.size() + *uploadSize > kMaxRequestBytes) {
                // A body without a length (chunked) that grows past the limit: refused
                // here, and the daemon reads no more of it.
                *uploadSize = 0;
                r.stage = Request::Stage::Answered;
                return Send(connection, MHD_HTTP_CONTENT_TOO_LARGE,
                            TooLargePage().release());
            }
            r.call.body.append(uploadData, *uploadSize);
            *uploadSize = 0;
            return MHD_YES;
        }
        if (RequestClock::Handle* handle = ClockHandle(connection))
            m_clock.RequestIn(*handle);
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
    if (RequestClock::Handle* handle = ClockHandle(connection))
        m_clock.HeadersIn(*handle);
    if (!BeginRequest())
        return MHD_NO;
    r.counted = true;
    r.stage = Request::Stage::Answered;  // unless every check passes
    r.call.method = method;
    const std::string& m = r.call.method;
    if (m != MHD_HTTP_METHOD_GET && m != MHD_HTTP_METHOD_HEAD && m != MHD_HTTP_METHOD_POST) {
        ResponsePtr page = MakeResponse(
            TextPage(MHD_HTTP_METHOD_NOT_ALLOWED, "Method Not Allowed", "This server takes GET, HEAD and POST."));
        AddHeader(page, MHD_HTTP_HEADER_ALLOW, kAllowedMethods);
        return Send(connection, MHD_HTTP_METHOD_NOT_ALLOWED, page.release());
    }
    if (r.targetTooLong)
        return Send(connection, MHD_HTTP_CONTENT_TOO_LARGE,
                    TooLargePage().release());
    std::optional<std::string> path = DecodeRequestPath(r.call.target);
    if (!path)
        return Send(connection, MHD_HTTP_BAD_REQUEST,
                    MakeResponse(TextPage(MHD_HTTP_BAD_REQUEST, "Bad Request",
                                          "The address holds a control character."))
                        .release());
    r.path = std::move(*path);
    // Refused from its headers: no "100 Continue" is sent and no byte of the body is read.
    const char* length = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_CONTENT_LENGTH);
    if (length != nullptr && std::strtoull(length, nullptr, 10) > kMaxRequestBytes)
        return Send(connection, MHD_HTTP_CONTENT_TOO_LARGE,
                    TooLargePage().release());
    if (const char* type = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_CONTENT_TYPE))
        r.call.contentType = type;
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
    if (!m_config.staticDir.empty() && (r.call.method == MHD_HTTP_METHOD_GET || r.call.method == MHD_HTTP_METHOD_HEAD))
        return SendStaticFile(r);
    return Send(r.connection, MHD_HTTP_NOT_FOUND, NotFoundPage().release());
}

int HttpHost::SendStaticFile(Request& r)
{
    std::optional<StaticFile> file = OpenStaticFile(m_config.staticDir, r.path);
    if (!file)
        return Send(r.connection, MHD_HTTP_NOT_FOUND, NotFoundPage().release());
    // The response owns the descriptor from here, also when it cannot be made.
    const int fd = file->fd.Release();
    ResponsePtr response(MHD_create_response_from_fd(file->size, fd));
    if (!response)
        close(fd);
    AddHeader(response, MHD_HTTP_HEADER_CONTENT_TYPE, file->contentType);
    return Send(r.connection, MHD_HTTP_OK, response.release());
}

void HttpHost::RunExtension(Request& r)
{
    if (std::optional<HostAnswer> answer = CallExtension(*r.extension, r.call)) {
        r.answerStatus = answer->status;
        r.answer = MakeResponse(*answer);
    }
    // The connection's handler runs again on the daemon's thread and sends the answer (none:
    // the connection is closed); the request may be gone as soon as this returns.
    MHD_resume_connection(r.connection);
}

}  // namespace netglass::webhost
