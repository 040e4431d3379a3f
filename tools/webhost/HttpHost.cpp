#include "HttpHost.h"

#include "ExtensionBridge.h"
#include "FramedReceive.h"
#include "RequestPath.h"
#include "StaticFiles.h"

#include "core/FileDescriptor.h"

#include <microhttpd.h>
#include <poll.h>
#include <sys/un.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <functional>
#include <sys/socket.h>
#include <unistd.h>

namespace netglass::webhost {
namespace {

struct ResponseDeleter {
    void operator()(MHD_Response* response) const { MHD_destroy_response(response); }
};
using ResponsePtr = std::unique_ptr<MHD_Response, ResponseDeleter>;

// A connection's share of the daemon's memory. Its read buffer takes up to half of it at
// first: the request line and the headers that came with it, among them the longest target
// taken. The rest holds a record of about 64 bytes for each header line and each parameter of
// the target, which the daemon makes before the host sees the request; it can answer no
// request whose parameters it could not hold, so a target of the most parameters taken must
// always fit (past them the host refuses the target itself, see OnUri).
constexpr std::size_t kConnectionMemory = 2 * kMaxRequestBytes + 64 * kMaxQueryParameters;

// How strictly the daemon reads a request. This libmicrohttpd (0.9.75) refuses a blank between
// a field name and its colon, with a 400 of its own, only at -1, the level its header calls the
// most tolerant; at 1 it would refuse a blank inside the target by closing the connection
// without an answer, and an HTTP/1.1 request without Host, which the host refuses itself. The
// host's own checks (RequestHead.h) refuse every form at any level; this one stops the blank
// before a colon at the first reader.
constexpr int kDaemonStrictness = -1;

// The host reads the request line and the field lines where the daemon left them in its read
// buffer (RequestHead.h): the method at the head's start, the target after it and the version
// after the target, each one byte apart when one blank stood between them, the field lines from
// the version's end, the head's size counted from the method. That
// is the daemon's own layout, not its interface; it was checked on libmicrohttpd 0.9.75 alone,
// and Start checks it once more on a known head (kLayoutProbe) before the host serves.
static_assert(MHD_VERSION == 0x00097500, "the daemon's head layout was checked on libmicrohttpd 0.9.75 only");

// The known head: "/probe" stands 4 bytes after the method, the version 11 bytes after that.
constexpr std::string_view kLayoutProbe = "GET /probe HTTP/1.1\r\nHost: probe\r\nX-Probe:  a b \r\n\r\n";

// Whether `later` stands `distance` bytes after `earlier`; the two may be in different buffers.
bool BytesApart(const char* earlier, const char* later, std::size_t distance)
{
    return reinterpret_cast<std::uintptr_t>(later) - reinterpret_cast<std::uintptr_t>(earlier) == distance;
}

// The head's field lines in the daemon's buffer; empty when the head's size does not reach
// past the request line.
std::string_view MarkedFieldsOf(MHD_Connection* connection, const char* method, const char* version)
{
    const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_REQUEST_HEADER_SIZE);
    const char* lineEnd = version + std::strlen(version);
    if (info == nullptr || std::less<const char*>()(version, method))
        return {};
    const auto lineSize = static_cast<std::size_t>(lineEnd - method);
    if (info->header_size < lineSize)
        return {};
    return std::string_view(lineEnd, info->header_size - lineSize);
}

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
    bool counted = false;              // in the host's requests in flight
    bool refused = false;              // answered from its request line alone
    bool bodyTooLarge = false;         // the rest of the body is read and dropped, then 413 answered
    const char* lineTarget = nullptr;  // the target as the daemon read it, and its length
    std::size_t lineTargetLength = 0;
    ExtensionRequest call;  // method, target, content type and body
    std::string path;
    const Extension* extension = nullptr;

    // The response made of the extension's answer, for the resumed handler.
    unsigned answerStatus = 0;
    ResponsePtr answer;
};

namespace {

ResponsePtr BufferResponse(std::string_view bytes)
{
    return ResponsePtr(
        MHD_create_response_from_buffer(bytes.size(), const_cast<char*>(bytes.data()), MHD_RESPMEM_MUST_COPY));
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

ResponsePtr NotFoundPage() { return MakeResponse(TextPage(MHD_HTTP_NOT_FOUND, "Not Found", "There is no such page.")); }

// Sends a refusal on the connection's socket itself and ends its sending side. The daemon
// parses a request line before it sends anything for that request, and it can send no refusal
// of its own for a target whose parameters outgrow the connection's memory: the client would
// wait for an answer that never comes.
void RefuseAtOnce(MHD_Connection* connection, const HostAnswer& page)
{
    const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
    if (info == nullptr)
        return;
    const std::string bytes = WireAnswer(page);
    // The socket's buffer is empty here (an answer before this one is all sent before the
    // next request line is read) and takes a page this small whole; whatever happens, nothing
    // more goes out on this connection.
    (void)send(info->connect_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    shutdown(info->connect_fd, SHUT_WR);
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
        const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
        if (code == MHD_CONNECTION_NOTIFY_CLOSED) {
            // Still open here: the daemon closes the descriptor after this call.
            if (info != nullptr)
                ForgetConnection(info->connect_fd);
            if (handle != nullptr) {
                host->m_clock.Closed(*handle);
                delete handle;
                *socketContext = nullptr;
            }
            return;
        }
        if (info == nullptr)
            return;  // no request clock; the daemon's idle timeout still holds
        // The daemon holds no head longer than a connection's memory.
        FrameConnection(info->connect_fd, kConnectionMemory);
        try {
            *socketContext = new RequestClock::Handle(host->m_clock.Opened(info->connect_fd));
        } catch (const std::exception&) {
            *socketContext = nullptr;
        }
    }

    // The daemon's messages go to standard error as its own logger writes them, but for those
    // of the few moments the layout probe's socket pair is open at start-up: the daemon cannot
    // set its TCP options on a socket pair and says so, which is no news to an operator.
    static void OnLog(void* cls, const char* format, va_list args)
    {
        if (static_cast<HttpHost*>(cls)->m_probeOpen.load())
            return;
        std::vfprintf(stderr, format, args);
    }

    static void* OnUri(void* cls, const char* uri, MHD_Connection* connection)
    {
        try {
            auto request = std::make_unique<Request>();
            request->host = static_cast<HttpHost*>(cls);
            request->connection = connection;
            request->lineTarget = uri;
            request->lineTargetLength = std::strlen(uri);
            if (auto refused = RefuseTarget(std::string_view(uri, request->lineTargetLength))) {
                request->refused = true;
                RefuseAtOnce(connection, *refused);
            } else {
                request->call.target = OriginForm(uri);
            }
            return request.release();
        } catch (const std::exception&) {
            return nullptr;  // the handler then closes the connection
        }
    }

    // Gathers every header line of a request, repeated names kept.
    static MHD_Result OnHeader(void* cls, MHD_ValueKind, const char* key, const char* value)
    {
        try {
            static_cast<std::vector<HeaderLine>*>(cls)->push_back({key, value != nullptr ? value : ""});
            return MHD_YES;
        } catch (const std::exception&) {
            return MHD_NO;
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
    static MHD_Result OnRequest(void*, MHD_Connection* connection, const char*, const char* method, const char* version,
                                const char* uploadData, size_t* uploadSize, void** context)
    {
        auto* request = static_cast<Request*>(*context);
        if (request == nullptr || request->refused)
            return MHD_NO;
        try {
            return static_cast<MHD_Result>(
                request->host->Handle(*request, connection, method, version, uploadData, uploadSize));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "webhost: request dropped: %s\n", e.what());
            return MHD_NO;
        }
    }
};

HttpHost::HttpHost(HostConfig config, std::vector<std::unique_ptr<Extension>> extensions)
    : m_config(std::move(config)), m_extensions(std::move(extensions)), m_clock(m_config.limits),
      m_memory(m_config.threads)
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
    m_daemon = MHD_start_daemon(flags, 0, nullptr, nullptr, &Callbacks::OnRequest, this, MHD_OPTION_EXTERNAL_LOGGER,
                                &Callbacks::OnLog, this, MHD_OPTION_LISTEN_SOCKET, m_config.listenSocket,
                                MHD_OPTION_STRICT_FOR_CLIENT, kDaemonStrictness, MHD_OPTION_CONNECTION_LIMIT,
                                m_config.connectionLimit, MHD_OPTION_CONNECTION_TIMEOUT, kConnectionTimeoutSeconds,
                                MHD_OPTION_CONNECTION_MEMORY_LIMIT, kConnectionMemory, MHD_OPTION_URI_LOG_CALLBACK,
                                &Callbacks::OnUri, this, MHD_OPTION_NOTIFY_COMPLETED, &Callbacks::OnCompleted, this,
                                MHD_OPTION_NOTIFY_CONNECTION, &Callbacks::OnConnection, this, MHD_OPTION_END);
    if (m_daemon == nullptr) {
        error = "the HTTP daemon cannot start";
        return false;
    }
    if (!CheckHeadLayout()) {
        error = "this libmicrohttpd does not leave a request's head where the host reads it";
        return false;
    }
    return true;
}

bool HttpHost::CheckHeadLayout()
{
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        return false;
    const FileDescriptor ours(ends[0]);
    m_probeOpen.store(true);
    // A client of the listening socket has an Internet address; the probe alone has this one.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (MHD_add_connection(m_daemon, ends[1], reinterpret_cast<const sockaddr*>(&address), sizeof address) != MHD_YES)
        return false;
    const bool sent = send(ours.Get(), kLayoutProbe.data(), kLayoutProbe.size(), MSG_NOSIGNAL) ==
                      static_cast<ssize_t>(kLayoutProbe.size());
    // The daemon answers and closes the probe's connection; its answer is not looked at.
    char buffer[1024];
    for (pollfd p{ours.Get(), POLLIN, 0}; sent && poll(&p, 1, kConnectionTimeoutSeconds * 1000) > 0;) {
        if (recv(ours.Get(), buffer, sizeof buffer, 0) <= 0)
            break;
    }
    m_probeOpen.store(false);
    return m_layoutChecked.load();
}

bool HttpHost::IsLayoutProbe(MHD_Connection* connection) const
{
    if (!m_probeOpen.load())
        return false;
    const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
    return info != nullptr && info->client_addr != nullptr && info->client_addr->sa_family == AF_UNIX;
}

int HttpHost::AnswerLayoutProbe(const Request& r, MHD_Connection* connection, const char* method, const char* version,
                                const std::vector<HeaderLine>& headers)
{
    // Nothing of the buffer is read before the head's size and the version's place are those
    // of the probe, so a layout other than the one assumed is found without reading past it.
    const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_REQUEST_HEADER_SIZE);
    const bool placed = info != nullptr && info->header_size == kLayoutProbe.size() &&
                        BytesApart(method, r.lineTarget, 4) && BytesApart(r.lineTarget, version, 7) &&
                        std::strcmp(method, "GET") == 0 && std::strcmp(version, "HTTP/1.1") == 0;
    if (placed) {
        const std::vector<HeaderLine> expected = {{"Host", "probe"}, {"X-Probe", "a b "}};
        m_layoutChecked.store(headers == expected &&
                              ReadMarkedFields(MarkedFieldsOf(connection, method, version)) == expected);
    }
    if (!m_layoutChecked.load())
        std::fprintf(stderr, "webhost: the daemon's request head is not laid out as the host reads it\n");
    return Refuse(connection, TextPage(MHD_HTTP_OK, "Probe", "The head was read."));
}

HttpHost::StopOutcome HttpHost::Shutdown(std::chrono::milliseconds deadline)
{
    StopOutcome outcome;
    if (m_daemon == nullptr)
        return outcome;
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
            outcome.callsRunning = m_suspended;
            return outcome;
        }
        outcome.dropped = m_inFlight;
        if (m_inFlight != 0)
            std::fprintf(stderr, "webhost: %u answer(s) not sent by the stop deadline are dropped\n", m_inFlight);
    }
    MHD_stop_daemon(m_daemon);
    m_daemon = nullptr;
    if (listenSocket != MHD_INVALID_SOCKET)
        close(listenSocket);
    m_pool.reset();
    return outcome;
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

int HttpHost::Refuse(MHD_Connection* connection, const HostAnswer& page)
{
    ResponsePtr response = MakeResponse(page);
    AddHeader(response, MHD_HTTP_HEADER_CONNECTION, "close");
    return Send(connection, page.status, response.release());
}

int HttpHost::Handle(Request& r, MHD_Connection* connection, const char* method, const char* version,
                     const char* uploadData, size_t* uploadSize)
{
    switch (r.stage) {
    case Request::Stage::Headers: return CheckHeaders(r, connection, method, version);
    case Request::Stage::Body: return ReadBody(r, connection, uploadData, uploadSize);
    case Request::Stage::Running: {
        {
            std::lock_guard lock(m_stateLock);
            --m_suspended;
        }
        m_stateChanged.notify_all();
        r.stage = Request::Stage::Answered;
        return Send(connection, r.answerStatus, r.answer.release());
    }
    case Request::Stage::Answered: break;
    }
    return MHD_NO;
}

int HttpHost::CheckHeaders(Request& r, MHD_Connection* connection, const char* method, const char* version)
{
    if (RequestClock::Handle* handle = ClockHandle(connection))
        m_clock.HeadersIn(*handle);
    if (!BeginRequest())
        return MHD_NO;
    r.counted = true;
    r.stage = Request::Stage::Answered;  // unless every check passes
    r.call.method = method;
    RequestHead head;
    head.method = r.call.method;
    head.version = version;
    MHD_get_connection_values(connection, MHD_HEADER_KIND, &Callbacks::OnHeader, &head.headers);
    if (IsLayoutProbe(connection))
        return AnswerLayoutProbe(r, connection, method, version, head.headers);
    // The daemon has since decoded the query in place; the target is the copy taken before.
    head.target = r.call.target;
    head.targetInPlace = BytesApart(method, r.lineTarget, head.method.size() + 1) &&
                         BytesApart(r.lineTarget, version, r.lineTargetLength + 1);
    head.markedFields = MarkedFieldsOf(connection, method, version);
    // Refused from its headers: no "100 Continue" is sent and no byte of the body is read.
    if (auto refused = RefuseHead(head))
        return Refuse(connection, *refused);
    std::optional<std::string> path = DecodeRequestPath(r.call.target);
    if (!path)
        return Refuse(connection,
                      TextPage(MHD_HTTP_BAD_REQUEST, "Bad Request", "The address holds a control character."));
    r.path = std::move(*path);
    if (const char* type = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_CONTENT_TYPE))
        r.call.contentType = type;
    r.stage = Request::Stage::Body;
    return MHD_YES;
}

int HttpHost::ReadBody(Request& r, MHD_Connection* connection, const char* uploadData, size_t* uploadSize)
{
    RequestClock::Handle* handle = ClockHandle(connection);
    if (*uploadSize != 0) {
        if (handle != nullptr)
            m_clock.BodyBytes(*handle, *uploadSize);
        // Only a body without a stated length (chunked) grows past the limit here. The daemon
        // can send no answer in the middle of a body, so the rest is read and dropped (the
        // request's deadline bounds how long that may take), and the 413 goes out at its end.
        if (r.bodyTooLarge || r.call.body.size() + *uploadSize > kMaxRequestBytes) {
            r.bodyTooLarge = true;
            std::string().swap(r.call.body);
        } else {
            r.call.body.append(uploadData, *uploadSize);
        }
        *uploadSize = 0;
        return MHD_YES;
    }
    if (handle != nullptr)
        m_clock.RequestIn(*handle);
    if (r.bodyTooLarge) {
        r.stage = Request::Stage::Answered;
        return Refuse(connection, TooLargePage());
    }
    return Dispatch(r);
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
    // Looks at the process's memory once the call's memory is freed and its answer is on its way.
    const MemoryKeeper::Call call(m_memory);
    if (std::optional<HostAnswer> answer = CallExtension(*r.extension, r.call)) {
        r.answerStatus = answer->status;
        r.answer = MakeResponse(*answer);
    }
    // The connection's handler runs again on the daemon's thread and sends the answer (none:
    // the connection is closed); the request may be gone as soon as this returns.
    MHD_resume_connection(r.connection);
}

}  // namespace netglass::webhost
