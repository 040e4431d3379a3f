/*
 * Runs the webhost program as a child process and checks it from outside, through its answers, its
 * exit status, its log and its worker processes. Most tests start a HostProcess with the echo
 * extension, wait until it is ready, send requests over loopback, then stop it and compare the
 * exit status. Malformed, slow or unfinished requests are written straight to sockets, so that the
 * tests control each byte and pause. The extension tells what happened inside it through files
 * whose paths it gets in its environment. Workers are looked up under /proc, which ties these
 * tests to Linux, and several of them depend on real timeouts.
 */
#include "support/HostProcess.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <poll.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

using namespace netglass::test;

namespace {

const std::string kWebhost = std::string(NETGLASS_BINARY_DIR) + "/tools/webhost/webhost";
const std::string kEcho = std::string(NETGLASS_BINARY_DIR) + "/tests/tools/libecho.so";

// A file that does not exist reads as an empty string, because the stream fails to open and
// nothing is copied. Callers rely on that: a marker file the extension has not written yet looks
// the same as an empty one.
std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Counts line feeds, so a last line without one is left out: "a\nb" gives 1. The tests use it to
// count the lines that the copies of the extension leave in their shared marker file.
std::size_t CountLines(const std::string& text)
{
    std::size_t lines = 0;
    for (char ch : text)
        lines += ch == '\n';
    return lines;
}

// Polls (bounded, about ten seconds) until `done` holds; whether it did.
template <typename Done> bool WaitFor(Done done)
{
    // 200 rounds with 50 ms between them make the ten seconds; the time spent in the condition
    // itself comes on top.
    for (int i = 0; i < 200; ++i) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // One more look after the last sleep, so that a condition that came true during that sleep
    // still counts.
    return done();
}

// Whether the host has closed the connection (or reset it); waits up to `ms` for it.
bool ClosedByHost(int fd, int ms)
{
    pollfd p{fd, POLLIN, 0};
    // A timeout (0) and a failed poll (-1) both count as not closed. Callers also use the wait as
    // their pause between two bytes.
    if (poll(&p, 1, ms) <= 0)
        return false;
    char buffer[256];
    // recv gives 0 after an orderly close and -1 after a reset. A positive count means that the
    // host sent something: up to 256 bytes are taken off the connection and lost to the caller,
    // and the connection counts as still open.
    return recv(fd, buffer, sizeof buffer, MSG_DONTWAIT) <= 0;
}

// The child processes of a process (a web garden's workers).
std::set<pid_t> ChildrenOf(pid_t pid)
{
    std::set<pid_t> children;
    // The kernel lists here the children started by the process's main thread, as numbers with
    // blanks between them. For a process that is gone the file does not open, and the set stays
    // empty.
    std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
    pid_t child = 0;
    while (in >> child)
        children.insert(child);
    return children;
}

// One host serves all the cases in turn, so a refused request must also leave it able to answer
// the next one. The table mixes answers that come from the extension, answers from the static
// folder and refusals by the host.
TEST(Webhost, AnswersAsTheExtensionSays)
{
    const TempFolder folder("netglass-webhost-static");
    const std::filesystem::path& dir = folder.Path();
    std::ofstream(dir / "page.txt") << "static text";
    // A file that is really there but must not be served: the 404 expected for it comes from its
    // leading dot, not from a missing file.
    std::ofstream(dir / ".hidden") << "secret";
    // A second temporary folder, so that its file can be reached from the served one through the
    // link alone. The file exists, which means a host that followed the link would answer 200
    // instead of the expected 404.
    const TempFolder outside("netglass-webhost-outside");
    std::ofstream(outside.Path() / "passwd") << "root:x:0:0";
    std::filesystem::create_directory_symlink(outside.Path(), dir / "etcdir");
    HostProcess host(kWebhost, {"--static", dir.string(), kEcho});
    ASSERT_TRUE(host.WaitReady());

    struct Case {
        const char* name;
        const char* method;
        std::string target;
        std::string body;
        int status;
        const char* expectBody;    // nullptr: not checked
        const char* expectHeader;  // nullptr: not checked
    };
    // 70 * 1024 is 71,680 characters, which passes the 65,536 of 64 KiB even without the path in
    // front.
    const std::string longQuery = "/echo.dll?Echo&text=" + std::string(70 * 1024, 'x');
    const Case cases[] = {
        {"extension by its name", "GET", "/echo.dll?Echo&text=hello+you", "", 200, "hello you", "X-Echo: yes"},
        {"name compared without case", "GET", "/ECHO.DLL?Echo&hi", "", 200, "hi", "Content-Type: text/plain"},
        {"no command reaches the default", "GET", "/echo.dll", "", 200, "default", nullptr},
        // Sent once: the daemon writes the same length itself.
        {"the extension's own Content-length is the one sent", "GET", "/echo.dll?Length", "", 200, "exact",
         "Content-Length: 5"},
        {"a POST body is the request text", "POST", "/echo.dll", "Echo&text=posted\r\n", 200, "posted", nullptr},
        {"parse errors keep the extension's status", "GET", "/echo.dll?Echo", "", 400, nullptr, nullptr},
        {"unknown command", "GET", "/echo.dll?Nope", "", 501, nullptr, nullptr},
        // The extension breaks the protocol: the host answers 500 instead of passing it on.
        {"a Content-Length that is not the body's", "GET", "/echo.dll?WrongLength", "", 500, nullptr, nullptr},
        {"a header line without a colon", "GET", "/echo.dll?BadHeader", "", 500, nullptr, nullptr},
        {"no such extension", "GET", "/other.dll?Echo&text=x", "", 404, nullptr, nullptr},
        {"a static file", "GET", "/page.txt", "", 200, "static text", "Content-Type: text/plain; charset=utf-8"},
        {"no climbing out of the folder", "GET", "/../page.txt", "", 404, nullptr, nullptr},
        {"no hidden files", "GET", "/.hidden", "", 404, nullptr, nullptr},
        {"a missing file", "GET", "/none.txt", "", 404, nullptr, nullptr},
        {"no link to a folder outside", "GET", "/etcdir/passwd", "", 404, nullptr, nullptr},
        {"a URL past 64 KiB", "GET", longQuery, "", 413, nullptr, nullptr},
        {"a body past 64 KiB", "POST", "/echo.dll", "Echo&text=" + std::string(70 * 1024, 'y'), 413, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HttpResponse r = std::string(c.method) == "POST" ? Post(host.Port(), c.target, c.body)
                                                               : Get(host.Port(), c.target);
        EXPECT_EQ(r.status, c.status);
        if (c.expectBody != nullptr) {
            EXPECT_EQ(r.body, c.expectBody);
        }
        if (c.expectHeader != nullptr) {
            EXPECT_TRUE(r.HasHeader(c.expectHeader)) << r.headers;
        }
        // Never two length lines, whatever the extension sent.
        std::string lower = r.headers;
        // Field names have no fixed case, so "Content-length" from the extension and
        // "Content-Length" from the daemon must count alike. The cast to unsigned char is needed
        // because tolower is undefined for negative values other than EOF.
        for (char& ch : lower)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        std::size_t lengths = 0;
        for (std::size_t at = lower.find("content-length:"); at != std::string::npos;
             at = lower.find("content-length:", at + 1))
            ++lengths;
        // None at all is accepted too; what must not happen is a second one, which would leave the
        // client to choose between two lengths.
        EXPECT_LE(lengths, 1u) << r.headers;
    }
    EXPECT_EQ(host.Stop(), 0);
}

TEST(Webhost, CallsTheExtensionConcurrently)
{
    // The same number sets the host's threads, the clients and how many calls the extension waits
    // for. They have to stay equal: with fewer threads than expected calls, those inside would
    // wait for one that cannot get in.
    constexpr int kThreads = 4;
    HostProcess host(kWebhost, {"--threads", std::to_string(kThreads), kEcho});
    ASSERT_TRUE(host.WaitReady());
    // Each request waits inside the extension until all of them are inside at once.
    std::vector<std::string> answers(kThreads);
    // The answers have their full size before the first thread starts, and each thread writes its
    // own element, so no lock is needed. The joins make the results visible to the checks below.
    std::vector<std::thread> clients;
    for (int i = 0; i < kThreads; ++i)
        clients.emplace_back(
            [&, i] { answers[i] = Get(host.Port(), "/echo.dll?Meet&" + std::to_string(kThreads)).body; });
    for (auto& t : clients)
        t.join();
    for (int i = 0; i < kThreads; ++i)
        EXPECT_EQ(answers[i], "met") << "client " << i;
}

// Eight clients share four threads for 8 * 25 = 200 requests. Each text is unique, for example
// "c3r17" for client 3 and request 17, so an answer that went to the wrong client shows up as a
// wrong body.
TEST(Webhost, ManyConcurrentRequestsEachGetTheirOwnAnswer)
{
    HostProcess host(kWebhost, {"--threads", "4", kEcho});
    ASSERT_TRUE(host.WaitReady());
    constexpr int kClients = 8;
    constexpr int kRequestsEach = 25;
    // The client threads only count what went wrong; the one check is made in the test's own
    // thread after the joins.
    std::atomic<int> wrong{0};
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c) {
        clients.emplace_back([&, c] {
            for (int i = 0; i < kRequestsEach; ++i) {
                const std::string text = "c" + std::to_string(c) + "r" + std::to_string(i);
                const HttpResponse r = Get(host.Port(), "/echo.dll?Echo&text=" + text);
                if (r.status != 200 || r.body != text)
                    ++wrong;
            }
        });
    }
    for (auto& t : clients)
        t.join();
    EXPECT_EQ(wrong.load(), 0);
}

// Each copy of the extension adds a line to the marker file when it is terminated, so the number
// of lines after the stop must equal the number of processes: 1 for a single host, 3 for the
// garden.
TEST(Webhost, StopTerminatesEveryCopyOfTheExtension)
{
    struct Case {
        const char* name;
        const char* processes;
        std::size_t copies;
    };
    const Case cases[] = {{"one process", "1", 1}, {"a web garden of three", "3", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TempFolder folder("netglass-webhost-terminate");
        const std::filesystem::path& dir = folder.Path();
        const std::string marker = (dir / "terminated").string();
        HostProcess host(kWebhost, {"--processes", c.processes, kEcho}, {"ECHO_TERMINATE_FILE=" + marker});
        ASSERT_TRUE(host.WaitReady());
        std::set<std::string> pids;
        for (int i = 0; i < 30; ++i)
            pids.insert(Get(host.Port(), "/echo.dll?Pid").body);
        // An upper bound and not an equality: nothing makes thirty requests reach all three
        // workers, but a fourth process id would mean a copy that should not exist.
        EXPECT_LE(pids.size(), c.copies);
        EXPECT_EQ(ReadFile(marker), "");  // nothing terminated while serving
        EXPECT_EQ(host.Stop(), 0);
        // Read after Stop has returned, when the host has exited. An earlier look could miss
        // copies that were still shutting down.
        const std::string text = ReadFile(marker);
        EXPECT_EQ(CountLines(text), c.copies) << text;
    }
}

// These requests are written out whole, so that odd methods, escapes, missing fields and
// unfinished bodies reach the host as they stand. One host takes them all, and a refusal must not
// keep it from answering the following case or from stopping with 0.
TEST(Webhost, StrictAtTheEdge)
{
    HostProcess host(kWebhost, {kEcho});
    ASSERT_TRUE(host.WaitReady());
    struct Case {
        const char* name;
        std::string request;
        int status;
        const char* expectHeader;  // nullptr: not checked
        const char* expectBody;    // nullptr: not checked
    };
    // Begins with a blank, as it is appended straight to the target of a request line. It ends the
    // head too, so nothing can be added to the header fields after it.
    const std::string end = " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
    // 1,000 parameters (the command, the text and 998 empty ones) in 64 KiB.
    std::string mostParameters = "GET /echo.dll?Echo&text=";
    // The target must come to exactly 64 KiB. The text so far less its "GET " is 20 characters, so
    // 65,536 - 20 - 998 = 64,518 x's and then 998 ampersands fill it up. Changing the prefix keeps
    // the length right, but changing the number of parameters means changing 998 in both places.
    mostParameters += std::string(64 * 1024 - (mostParameters.size() - 4) - 998, 'x') + std::string(998, '&');
    // 18 chunks of 4 KiB.
    std::string chunks;
    // Chunk sizes are hexadecimal: "1000" announces the 4,096 bytes that follow. 18 * 4,096 =
    // 73,728 bytes pass the 65,536 allowed, although no header states the total and no single
    // chunk is large.
    for (int i = 0; i < 18; ++i)
        chunks += "1000\r\n" + std::string(4096, 'y') + "\r\n";
    // Too many parameters and too many bytes are told apart: 4,000 ampersands in a short target
    // give 414, while 70 KiB of them give 413. An expected body of "" is a real check, as in the
    // HEAD case, and differs from nullptr, which skips it.
    const Case cases[] = {
        {"GET", "GET /echo.dll?Echo&text=x" + end, 200, nullptr, "x"},
        {"HEAD: the answer without its body", "HEAD /echo.dll?Echo&text=x" + end, 200, "X-Echo: yes", ""},
        {"an escaped name reaches the extension", "GET /%65cho.dll?Echo&text=x" + end, 200, nullptr, "x"},
        {"the absolute form is served as its path", "GET http://127.0.0.1/echo.dll?Echo&text=x" + end, 200, nullptr,
         "x"},
        // Refused at the edge, before any extension runs.
        {"a method of its own", "FOO /echo.dll?Echo&text=x" + end, 405, "Allow: GET, HEAD, POST", nullptr},
        {"DELETE", "DELETE /echo.dll?Echo&text=x" + end, 405, "Allow: GET, HEAD, POST", nullptr},
        // Answered from the headers alone: the first line is the 413, not "100 Continue", and
        // the host does not wait for a body that never comes.
        {"an oversize body with 100-continue",
         "POST /echo.dll HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 10000000000\r\n"
         "Expect: 100-continue\r\n\r\n",
         413, nullptr, nullptr},
        {"an oversize body without it", "POST /echo.dll HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 70000\r\n\r\n",
         413, nullptr, nullptr},
        {"a NUL in the path", "GET /echo.dll%00.jpg?Echo&text=x" + end, 400, nullptr, nullptr},
        // The heads that a proxy in front could read another way are refused in
        // RefusesMalformedHeads.
        {"HTTP/1.0 without Host", "GET /echo.dll?Echo&text=x HTTP/1.0\r\n\r\n", 200, nullptr, "x"},
        // The daemon makes a record of each parameter before the host sees the request: the
        // most that are taken fit its memory, and past them the refusal goes out at once.
        {"4,000 parameters in 4 KB", "GET /echo.dll?Echo&text=x" + std::string(4000, '&') + end, 414, nullptr, nullptr},
        {"a target past 64 KiB of parameters", "GET /echo.dll?" + std::string(70 * 1024, '&') + end, 413, nullptr,
         nullptr},
        {"the most parameters in the longest target", mostParameters + end, 200, nullptr, nullptr},
        {"a chunked body past 64 KiB",
         "POST /echo.dll HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n" +
             chunks + "0\r\n\r\n",
         413, nullptr, nullptr},
        {"a line feed in the path", "GET /echo.dll%0A?Echo&text=x" + end, 400, nullptr, nullptr},
        {"an escape character in the path", "GET /echo%1B.dll?Echo&text=x" + end, 400, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HttpResponse r = SendRaw(host.Port(), c.request);
        EXPECT_EQ(r.status, c.status);
        if (c.expectHeader != nullptr) {
            EXPECT_TRUE(r.HasHeader(c.expectHeader)) << r.headers;
        }
        if (c.expectBody != nullptr) {
            EXPECT_EQ(r.body, c.expectBody);
        }
    }
    EXPECT_EQ(host.Stop(), 0);
}

// What the host sends on one connection until it closes it: the answers, in order (bytes that
// do not make an answer count as one of status 0), and whether it closed the connection
// before it kept silent for ten seconds.
struct Exchange {
    std::vector<HttpResponse> answers;
    // Stays false when the connection could not be made or the host merely fell silent, so a test
    // can tell a host that closed from one that left the connection open.
    bool closed = false;
};

// Sends all the bytes first, reads until the host closes or falls silent, and only then cuts what
// came into answers. Several answers on one connection are therefore kept apart, which is how a
// second, unwanted one is noticed.
Exchange Exchanged(int port, const std::string& request)
{
    Exchange exchange;
    const int fd = ConnectLoopback(port);
    if (fd < 0)
        return exchange;
    // send may take only part of the data, hence the loop. The host may refuse and close before
    // everything is out: MSG_NOSIGNAL turns that into an error instead of a SIGPIPE that would end
    // the test program, and the answer is still read below.
    for (std::size_t sent = 0; sent < request.size();) {
        const ssize_t n = send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            break;
        sent += static_cast<std::size_t>(n);
    }
    std::string raw;
    // The ten seconds start again with each piece that arrives, so they limit the silence and not
    // the whole exchange. A request that leaves the connection open costs the test that full wait.
    for (pollfd p{fd, POLLIN, 0}; poll(&p, 1, 10000) > 0;) {
        char buffer[8192];
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) {
            exchange.closed = true;
            break;
        }
        raw.append(buffer, static_cast<std::size_t>(n));
    }
    close(fd);
    while (!raw.empty()) {
        HttpResponse answer;
        const std::size_t lineEnd = raw.find("\r\n");
        const std::size_t headEnd = raw.find("\r\n\r\n");
        // Bytes that do not start an answer, or a head without its end, cannot be split further.
        // They are recorded as one answer, so that they still count, and the loop stops.
        if (raw.compare(0, 5, "HTTP/") != 0 || headEnd == std::string::npos) {
            exchange.answers.push_back(answer);
            break;
        }
        // In "HTTP/1.1 400 Bad Request" the number starts after the first blank, and atoi stops at
        // the next one, giving 400.
        answer.status = std::atoi(raw.c_str() + raw.find(' ') + 1);
        // Leaves out the status line and keeps the line end of the last field. Without any field
        // both positions are the same and the result is empty.
        answer.headers = raw.substr(lineEnd + 2, headEnd + 2 - (lineEnd + 2));
        const std::size_t length = answer.headers.find("Content-Length: ");
        // The 16 is the length of "Content-Length: ", which is matched in this very spelling.
        // Without that field the rest of the bytes becomes the body, as for an answer that ends
        // with its connection.
        const std::size_t bodySize = length == std::string::npos
                                         ? raw.size() - (headEnd + 4)
                                         : std::strtoul(answer.headers.c_str() + length + 16, nullptr, 10);
        answer.body = raw.substr(headEnd + 4, bodySize);
        // Drops the answer just read, so the next pass starts at the following one. A body cut
        // short states more than is there; the smaller value then empties the buffer and ends the
        // loop.
        raw.erase(0, std::min(raw.size(), headEnd + 4 + bodySize));
        exchange.answers.push_back(answer);
    }
    return exchange;
}

// The host has to do three things with each bad head: answer with the expected status, answer
// nothing else, and close. Afterwards the same host must still take five good requests on one
// connection, which shows that the strictness does not hit valid forms.
TEST(Webhost, RefusesMalformedHeads)
{
    HostProcess host(kWebhost, {kEcho});
    ASSERT_TRUE(host.WaitReady());
    // Each head below is followed on its connection by a whole request, in its body or after
    // it: a host that reads the head another way than it was meant answers that one too.
    const std::string smuggled =
        "GET /echo.dll?Echo&text=smuggled HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
    // The exact size of the request that follows the head. A reader that accepts the malformed
    // length takes that request as a body, while one that ignores the length sees a new request;
    // the two readings would differ in what gets answered.
    const std::string length = std::to_string(smuggled.size());
    // This and the POST form stop after a field line, with the head still open. A case adds its
    // own field and the empty line that ends the head.
    const std::string get = "GET /echo.dll?Echo&text=x HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    const std::string post = "POST /echo.dll HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    // Built with a count because a NUL inside a string literal would end it when it is appended,
    // and the bytes after it would be lost.
    const std::string nul(1, '\0');
    struct Case {
        const char* name;
        std::string request;
        int status;
    };
    // Most cases want 400. The length past 64 bits is 2^64 + 5, which would read as 5 if the
    // arithmetic wrapped round, and must be refused as too large with 413. Codings that are not
    // spoken give 501, except in HTTP/1.0, where any coding is 400.
    const Case cases[] = {
        // What a field line may not be.
        {"a blank before the colon of a length", post + "Content-Length : " + length + "\r\n\r\n" + smuggled, 400},
        {"a tab before the colon of a length", post + "Content-Length\t: " + length + "\r\n\r\n" + smuggled, 400},
        {"a blank before the colon of a coding", post + "Transfer-Encoding : chunked\r\n\r\n" + smuggled, 400},
        {"a bare CR in a value", get + "X-Note: a\rb\r\n\r\n" + smuggled, 400},
        {"a bare CR before a length", post + "X-Note: a\rContent-Length: " + length + "\r\n\r\n" + smuggled, 400},
        {"a NUL in a value", get + "X-Note: a" + nul + "b\r\n\r\n" + smuggled, 400},
        {"a NUL before a length", post + "X-Note: a" + nul + "Content-Length: " + length + "\r\n\r\n" + smuggled, 400},
        {"a NUL in a name", get + "X-No" + nul + "te: a\r\n\r\n" + smuggled, 400},
        {"a line folded with a blank", get + "X-Note: a\r\n b\r\n\r\n" + smuggled, 400},
        {"a line folded with a tab", get + "X-Note: a\r\n\tb\r\n\r\n" + smuggled, 400},
        {"a length folded", post + "Content-Length: " + length + "\r\n 0\r\n\r\n" + smuggled, 400},
        {"the first field line folded",
         "GET /echo.dll?Echo&text=x HTTP/1.1\r\n X-Note: a\r\nHost: 127.0.0.1\r\n\r\n" + smuggled, 400},
        {"a name that is not a token", get + "X(Note): a\r\n\r\n" + smuggled, 400},
        {"a blank inside a name", get + "X Note: a\r\n\r\n" + smuggled, 400},
        {"an empty name", get + ": a\r\n\r\n" + smuggled, 400},
        {"a line without a colon", get + "X-Note a\r\n\r\n" + smuggled, 400},
        // What a proxy in front could read another way even from lines that are well formed.
        {"a raw NUL in the path",
         "GET /echo.dll" + nul + ".jpg?Echo&text=x HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n" + smuggled, 400},
        {"a raw NUL in the query",
         "GET /echo.dll?Echo&text=x" + nul + "y HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n" + smuggled, 400},
        // What a request line may not be: one blank between its three parts, none inside the
        // target.
        {"a blank inside the target",
         "GET /echo.dll?Echo&text=printer x HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n" + smuggled, 400},
        {"a blank inside a path", "GET /index.html x HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n" + smuggled, 400},
        {"a tab inside the target", "GET /echo.dll?Echo&text=a\tb HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n" + smuggled, 400},
        {"two blanks after the method", "GET  /echo.dll?Echo&text=x HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n" + smuggled,
         400},
        {"two blanks before the version", "GET /echo.dll?Echo&text=x  HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n" + smuggled,
         400},
        {"tabs between the parts of the request line",
         "GET\t/index.html\tHTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n" + smuggled, 400},
        {"HTTP/1.1 without Host", "GET /echo.dll?Echo&text=x HTTP/1.1\r\n\r\n" + smuggled, 400},
        {"two Host lines", get + "Host: 127.0.0.1\r\n\r\n" + smuggled, 400},
        // A length that is not one plain number, which the daemon answers on its own.
        {"a length with a plus on GET", get + "Content-Length: +5\r\n\r\n" + smuggled, 400},
        {"a length with a plus on POST", post + "Content-Length: +5\r\n\r\n" + smuggled, 400},
        {"a length with a minus on GET", get + "Content-Length: -5\r\n\r\n" + smuggled, 400},
        {"a length with a minus on POST", post + "Content-Length: -5\r\n\r\n" + smuggled, 400},
        {"a hexadecimal length on GET", get + "Content-Length: 0x5\r\n\r\n" + smuggled, 400},
        {"a hexadecimal length on POST", post + "Content-Length: 0x5\r\n\r\n" + smuggled, 400},
        {"a list of lengths on GET", get + "Content-Length: 5,5\r\n\r\n" + smuggled, 400},
        {"a list of lengths on POST", post + "Content-Length: 5,5\r\n\r\n" + smuggled, 400},
        {"a blank after the length on GET", get + "Content-Length: 5 \r\n\r\n" + smuggled, 400},
        {"a blank after the length on POST", post + "Content-Length: 5 \r\n\r\n" + smuggled, 400},
        {"a tab after the length on GET", get + "Content-Length: 5\t\r\n\r\n" + smuggled, 400},
        {"a tab after the length on POST", post + "Content-Length: 5\t\r\n\r\n" + smuggled, 400},
        {"an empty length on GET", get + "Content-Length:\r\n\r\n" + smuggled, 400},
        {"an empty length on POST", post + "Content-Length:\r\n\r\n" + smuggled, 400},
        {"a length of letters on GET", get + "Content-Length: abc\r\n\r\n" + smuggled, 400},
        {"a length of letters on POST", post + "Content-Length: abc\r\n\r\n" + smuggled, 400},
        {"a length past 64 bits", post + "Content-Length: 18446744073709551621\r\n\r\n" + smuggled, 413},
        {"two different lengths", post + "Content-Length: " + length + "\r\nContent-Length: 5\r\n\r\n" + smuggled, 400},
        {"a length and a coding",
         post + "Content-Length: " + length + "\r\nTransfer-Encoding: chunked\r\n\r\n" + smuggled, 400},
        // RFC 9112 answers a coding it does not speak with 501.
        {"a transfer coding not spoken", post + "Transfer-Encoding: gzip\r\n\r\n" + smuggled, 501},
        {"a coding before chunked", post + "Transfer-Encoding: gzip, chunked\r\n\r\n" + smuggled, 501},
        {"chunked twice", post + "Transfer-Encoding: chunked\r\nTransfer-Encoding: chunked\r\n\r\n" + smuggled, 501},
        // HTTP/1.0 has no transfer coding: its framing is faulty, whatever the connection asks.
        {"a coding in HTTP/1.0 kept alive",
         "POST / HTTP/1.0\r\nConnection: keep-alive\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n" + smuggled, 400},
        {"a coding in HTTP/1.0", "POST /echo.dll HTTP/1.0\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n" + smuggled,
         400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Exchange exchange = Exchanged(host.Port(), c.request);
        // Has to stop the test here, since front and back below are undefined on an empty list.
        ASSERT_FALSE(exchange.answers.empty());
        EXPECT_EQ(exchange.answers.front().status, c.status);
        // A second answer would be the one to the request hidden behind the head. Its body is
        // printed on failure and would then read "smuggled".
        EXPECT_EQ(exchange.answers.size(), 1u) << exchange.answers.back().body;
        // Once a head is refused, nobody can say where the next request begins, so the connection
        // must not be used again.
        EXPECT_TRUE(exchange.closed);
    }
    // The same connection takes well-formed requests one after another, bare LFs among them,
    // and bodies of a stated length and chunked ones.
    const std::string echo = "GET /echo.dll?Echo&text=";
    // Five requests go out in one write, and only the last asks for a close, which spares the
    // reader its ten seconds of silence. The third body, "Echo&text=3", is 11 bytes long. The
    // fourth comes as chunks of 7 and 4 bytes, "Echo&te" and "xt=4", with a chunk extension and a
    // trailer field that must not end up in the text.
    const Exchange kept = Exchanged(
        host.Port(), echo + "1 HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Note:\r\n\r\n" + echo +
                         "2 HTTP/1.1\nHost: 127.0.0.1\nX-Note: \ta b \n\n" + post +
                         "Content-Length: 11\r\n\r\nEcho&text=3" + post +
                         "Transfer-Encoding: chunked\r\n\r\n7;part=1\r\nEcho&te\r\n4\r\nxt=4\r\n0\r\nX-Sum: 0\r\n\r\n" +
                         echo + "5 HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
    ASSERT_EQ(kept.answers.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(kept.answers[i].status, 200);
        // The texts are numbered from 1 in the order sent, so this checks the order of the answers
        // along with their content.
        EXPECT_EQ(kept.answers[i].body, std::to_string(i + 1));
    }
    EXPECT_TRUE(kept.closed);
    EXPECT_EQ(host.Stop(), 0);
}

// With two threads and a header timeout of two seconds, 300 silent connections and one that sends
// its header a byte at a time must not hold up ordinary requests, and all of them must be closed
// in the end.
TEST(Webhost, IdleAndTricklingClientsDoNotLockOthersOut)
{
    HostProcess host(kWebhost, {"--threads", "2", "--header-timeout", "2", kEcho});
    ASSERT_TRUE(host.WaitReady());
    // More idle connections than a host with a thread for each would take.
    std::vector<int> idle;
    for (int i = 0; i < 300; ++i) {
        const int fd = ConnectLoopback(host.Port());
        ASSERT_GE(fd, 0) << "connection " << i;
        idle.push_back(fd);
    }
    // One header byte a second: the whole request would take a minute.
    const std::string header = "GET /echo.dll?Echo&text=slow HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Pad: 0123456789\r\n\r\n";
    std::atomic<bool> cut{false};
    std::thread trickler([&] {
        const int fd = ConnectLoopback(host.Port());
        if (fd < 0)
            return;
        for (char ch : header) {
            // ClosedByHost doubles as the one-second pause after the byte. With a header timeout
            // of two seconds the connection should be cut after the first few bytes, long before
            // the header is complete.
            if (send(fd, &ch, 1, MSG_NOSIGNAL) != 1 || ClosedByHost(fd, 1000)) {
                cut = true;
                break;
            }
        }
        close(fd);
    });
    int answered = 0;
    // These run while the idle connections are still held open by this test and the trickler is at
    // work, so an answer shows that neither of them occupies what a request needs.
    for (int i = 0; i < 20; ++i) {
        const std::string text = "r" + std::to_string(i);
        const HttpResponse r = Get(host.Port(), "/echo.dll?Echo&text=" + text);
        answered += r.status == 200 && r.body == text;
    }
    EXPECT_EQ(answered, 20);
    trickler.join();
    EXPECT_TRUE(cut) << "the trickling request was served to its end";
    // The idle ones sent no header within the time either.
    std::size_t closed = 0;
    for (int fd : idle) {
        // Counts only connections closed without a word: if the host sent something first,
        // ClosedByHost would see those bytes and report the connection as open.
        closed += ClosedByHost(fd, 5000);
        close(fd);
    }
    EXPECT_EQ(closed, idle.size());
    EXPECT_EQ(host.Stop(), 0);
}

// The headers of a POST to the echo extension whose body is `length` bytes long.
std::string PostHeaders(std::size_t length)
{
    return "POST /echo.dll HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
           "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
           std::to_string(length) + "\r\n\r\n";
}

// Sends a body a piece at a time, `pause` apart, after the headers, for at most 15 seconds;
// whether the host closed the connection before the last piece went out.
bool SendSlowly(int port, const std::vector<std::string>& pieces, std::chrono::milliseconds pause)
{
    // Keeps the test short if the host fails to cut: a thousand pieces 300 ms apart would
    // otherwise take five minutes. Running out of time returns false, the same as a body sent to
    // its end.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    std::size_t length = 0;
    for (const std::string& piece : pieces)
        length += piece.size();
    const int fd = ConnectLoopback(port);
    if (fd < 0)
        return false;
    const std::string headers = PostHeaders(length);
    bool cut = send(fd, headers.data(), headers.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(headers.size());
    for (std::size_t i = 0; !cut && i < pieces.size() && std::chrono::steady_clock::now() < end; ++i) {
        // The wait for a close is also the pause before the piece. Looking first matters, because
        // a send just after the host has closed can still succeed and would hide the cut until a
        // later piece.
        cut = ClosedByHost(fd, static_cast<int>(pause.count())) ||
              send(fd, pieces[i].data(), pieces[i].size(), MSG_NOSIGNAL) != static_cast<ssize_t>(pieces[i].size());
    }
    close(fd);
    return cut;
}

// Two limits are checked apart from each other, the minimum rate of a body and the deadline of a
// whole request, along with a slow but acceptable body that neither may touch. Each case has its
// own host, as the limits are command-line options.
TEST(Webhost, ARequestMustBeAllInInTime)
{
    using std::chrono::milliseconds;
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::vector<std::string> pieces;
        milliseconds pause;
        bool cut;
    };
    // A thousand bytes, one every 300 ms: about 3 bytes a second, for five minutes.
    const std::vector<std::string> trickle(1000, "x");
    // The second case sends 10 bytes every 100 ms, so its 1,000 bytes need ten seconds against a
    // deadline of two; a minimum rate of 0 leaves the deadline as the only reason to cut. The last
    // one sends its 14 bytes in under a second.
    const Case cases[] = {
        {"a body slower than the minimum rate", {}, trickle, milliseconds(300), true},
        // Fast enough for any rate, too slow for the whole request's deadline.
        {"a body past the request timeout",
         {"--request-timeout", "2", "--min-body-rate", "0"},
         std::vector<std::string>(100, "xxxxxxxxxx"),
         milliseconds(100),
         true},
        {"a body in a few pieces, soon in", {}, {"Echo&te", "xt=sl", "ow"}, milliseconds(300), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = c.args;
        args.push_back(kEcho);
        HostProcess host(kWebhost, args);
        ASSERT_TRUE(host.WaitReady());
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(SendSlowly(host.Port(), c.pieces, c.pause), c.cut);
        if (c.cut) {
            // Below the 15 seconds after which SendSlowly gives up by itself, so the end must have
            // come from the host and in reasonable time.
            EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
        }
        EXPECT_EQ(host.Stop(), 0);
    }
}

TEST(Webhost, BodyTricklersDoNotLockOthersOut)
{
    // 100 descriptors: a host of 50 connections, and more tricklers than that, each sending a
    // byte of its body every second and coming back at once when it is cut.
    HostProcess host(kWebhost, {kEcho}, {}, {}, 100);
    ASSERT_TRUE(host.WaitReady());
    constexpr int kTricklers = 60;
    std::atomic<bool> stop{false};
    std::thread tricklers([&] {
        const std::string headers = PostHeaders(1000);
        // -1 marks a place without a connection. Such a place is filled again in the same pass in
        // which its connection was cut, which keeps the pressure on the host constant.
        std::vector<int> fds(kTricklers, -1);
        while (!stop) {
            for (int& fd : fds) {
                // A wait of 0 only looks, so one pass over all sixty places is quick and the pause
                // between the bytes comes from the loop below.
                if (fd >= 0 && (ClosedByHost(fd, 0) || send(fd, "x", 1, MSG_NOSIGNAL) != 1)) {
                    close(fd);
                    fd = -1;
                }
                // A connection that is refused leaves a negative value here and is simply tried
                // again in the next round.
                if (fd < 0 && (fd = ConnectLoopback(host.Port())) >= 0)
                    send(fd, headers.data(), headers.size(), MSG_NOSIGNAL);
            }
            // The second between two bytes is slept in ten parts, so that the thread notices the
            // stop within about a tenth of a second.
            for (int i = 0; i < 10 && !stop; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        for (int fd : fds) {
            if (fd >= 0)
                close(fd);
        }
    });
    // Gives the tricklers time to take up the host's connections before the real requests arrive;
    // without it the requests could get in first and prove nothing.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    // Six requests at once, each waiting for a connection of its own.
    constexpr int kRequests = 6;
    std::vector<HttpResponse> answers(kRequests);
    std::vector<std::thread> clients;
    for (int i = 0; i < kRequests; ++i)
        clients.emplace_back([&, i] { answers[i] = Get(host.Port(), "/echo.dll?Echo&text=r" + std::to_string(i)); });
    for (std::thread& t : clients)
        t.join();
    // Set only after all the answers are in, so the tricklers keep pressing during the whole
    // measurement.
    stop = true;
    tricklers.join();
    for (int i = 0; i < kRequests; ++i) {
        EXPECT_EQ(answers[i].status, 200) << "request " << i;
        EXPECT_EQ(answers[i].body, "r" + std::to_string(i));
    }
    EXPECT_EQ(host.Stop(), 0);
}

// SIGTERM arrives while a call is inside the extension. A call that ends in time must still be
// answered and all copies terminated; one that outlasts the stop timeout gets no answer, no copy
// is terminated, and the host reports it with exit status 1.
TEST(Webhost, StopAnswersTheCallsInFlight)
{
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* sleepMs;
        int status;  // of the slow request; 0: no answer
        int exitStatus;
        std::size_t terminated;  // copies of the extension terminated
    };
    // In the first two cases the call sleeps 1.5 seconds under the default stop timeout. In the
    // last it sleeps four seconds against a timeout of one. The garden must terminate both its
    // copies, although only one of them had a call.
    const Case cases[] = {
        {"one process", {}, "1500", 200, 0, 1},
        {"a web garden", {"--processes", "2"}, "1500", 200, 0, 2},
        // The call outlives the stop timeout: the extension cannot be unloaded under it.
        {"a call past the stop timeout", {"--stop-timeout", "1"}, "4000", 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TempFolder folder("netglass-webhost-stop");
        const std::filesystem::path& dir = folder.Path();
        const std::string entered = (dir / "entered").string();
        const std::string terminated = (dir / "terminated").string();
        std::vector<std::string> args = c.args;
        args.push_back(kEcho);
        HostProcess host(kWebhost, args, {"ECHO_ENTERED_FILE=" + entered, "ECHO_TERMINATE_FILE=" + terminated});
        ASSERT_TRUE(host.WaitReady());
        HttpResponse slow;
        std::thread client([&] { slow = Get(host.Port(), std::string("/echo.dll?Sleep&") + c.sleepMs); });
        // The signal may go out only once the extension has noted that the call is inside, or the
        // host could stop before it had taken the request. This is not an ASSERT, because leaving
        // the function with the client thread unjoined would end the test program.
        EXPECT_TRUE(WaitFor([&] { return !ReadFile(entered).empty(); }));
        host.Signal(SIGTERM);
        client.join();
        EXPECT_EQ(slow.status, c.status);
        if (c.status == 200) {
            EXPECT_EQ(slow.body, "slept");
        }
        EXPECT_EQ(host.WaitExit(), c.exitStatus);
        EXPECT_EQ(CountLines(ReadFile(terminated)), c.terminated);
    }
}

// The counterpart of a call that runs too long: here the extension is not at work at all, and the
// client itself keeps the request from being finished. The host must still end, but with status 1
// and a line in its log.
TEST(Webhost, AnAnswerDroppedAtTheStopDeadlineFailsTheStop)
{
    struct Case {
        const char* name;
        std::vector<std::string> args;
    };
    const Case cases[] = {
        {"one process", {"--stop-timeout", "1", kEcho}},
        {"a web garden", {"--processes", "2", "--stop-timeout", "1", kEcho}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TempFolder folder("netglass-webhost-drop");
        const std::string log = folder.File("webhost.log");
        HostProcess host(kWebhost, c.args, {}, log);
        ASSERT_TRUE(host.WaitReady());
        // A request whose headers are in (the host says "100 Continue" only then) and whose
        // body never comes: its answer cannot be sent by the deadline.
        const int fd = ConnectLoopback(host.Port());
        ASSERT_GE(fd, 0);
        const std::string headers = "POST /echo.dll HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 100\r\n"
                                    "Expect: 100-continue\r\n\r\n";
        ASSERT_EQ(send(fd, headers.data(), headers.size(), MSG_NOSIGNAL), static_cast<ssize_t>(headers.size()));
        // Zeroed and filled with at most 63 bytes, so it is a terminated string whatever arrives.
        char buffer[64] = {};
        // Blocks until the host has sent its interim answer, which proves that the request is
        // known to it before the signal is sent.
        ASSERT_GT(recv(fd, buffer, sizeof buffer - 1, 0), 0);
        EXPECT_EQ(std::string(buffer).substr(0, 12), "HTTP/1.1 100");
        host.Signal(SIGTERM);
        EXPECT_EQ(host.WaitExit(), 1);
        // Closed only after the host has exited. Closing earlier would end the request from the
        // client's side, and no answer would be left to drop at the deadline.
        close(fd);
        const std::string text = ReadFile(log);
        EXPECT_NE(text.find("1 answer(s) not sent by the stop deadline are dropped"), std::string::npos) << text;
    }
}

TEST(Webhost, WorkersEndWithTheirKilledParent)
{
    HostProcess host(kWebhost, {"--processes", "2", kEcho});
    ASSERT_TRUE(host.WaitReady());
    std::set<pid_t> workers;
    // The workers may appear a little after the host is ready, so the list is taken again until
    // both are there. The condition keeps the last list for use below.
    ASSERT_TRUE(WaitFor([&] { return (workers = ChildrenOf(host.Pid())).size() == 2; }));
    // SIGKILL cannot be caught, so the parent has no chance to tell its workers; they have to
    // notice by themselves that it is gone.
    host.Signal(SIGKILL);
    // Gone, or left only for their new parent to collect.
    const auto ended = [](pid_t pid) {
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        std::string line;
        while (std::getline(status, line)) {
            // The line reads like "State: Z (zombie)" for a process that has ended but was not yet
            // collected. For a process that is gone the file does not open, the loop never runs,
            // and the result is true as well.
            if (line.rfind("State:", 0) == 0)
                return line.find('Z') != std::string::npos;
        }
        return true;
    };
    EXPECT_TRUE(WaitFor([&] { return std::all_of(workers.begin(), workers.end(), ended); }));
    // The port is free for a host started again: the workers' listening socket is gone.
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    // Lets the bind pass over old connections that linger in TIME_WAIT. On Linux it still fails
    // while another socket listens on the port, and that is exactly what would show a surviving
    // worker.
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(host.Port()));
    EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0) << std::strerror(errno);
    close(fd);
}

// Kills both workers at once, so that the parent has to replace them all without a healthy one to
// lean on, and then checks the new processes, their answers and the log against each other.
TEST(Webhost, TheGardenRestartsAKilledWorker)
{
    const TempFolder folder("netglass-webhost-garden");
    const std::filesystem::path& dir = folder.Path();
    const std::string log = (dir / "webhost.log").string();
    HostProcess host(kWebhost, {"--processes", "2", kEcho}, {}, log);
    ASSERT_TRUE(host.WaitReady());
    std::set<pid_t> killed;
    ASSERT_TRUE(WaitFor([&] { return (killed = ChildrenOf(host.Pid())).size() == 2; }));
    for (pid_t pid : killed)
        kill(pid, SIGKILL);

    // Both come back as new processes, and they serve.
    std::set<pid_t> now;
    EXPECT_TRUE(WaitFor([&] {
        now = ChildrenOf(host.Pid());
        // With two elements in the set, begin and rbegin are the two killed ids. The size matters
        // as well, since between the deaths and the restarts the list can be shorter or still hold
        // an old id.
        return now.size() == 2 && !now.contains(*killed.begin()) && !now.contains(*killed.rbegin());
    }));
    for (int i = 0; i < 10; ++i) {
        const HttpResponse r = Get(host.Port(), "/echo.dll?Pid");
        EXPECT_EQ(r.status, 200);
        // The extension answers with the id of the process it runs in, which must belong to one of
        // the new workers.
        EXPECT_TRUE(now.contains(std::atoi(r.body.c_str()))) << r.body;
    }
    EXPECT_EQ(host.Stop(), 0);
    // The log says which worker died, how, and that it came back.
    const std::string text = ReadFile(log);
    for (pid_t pid : killed) {
        EXPECT_NE(text.find("(pid " + std::to_string(pid) + ") was killed by signal 9 (Killed); restarting it"),
                  std::string::npos)
            << text;
    }
    std::size_t restarted = 0;
    for (std::size_t at = text.find("restarted as pid"); at != std::string::npos;
         at = text.find("restarted as pid", at + 1))
        ++restarted;
    // Exactly two, one for each worker killed: a replacement that died and was started again would
    // add a third.
    EXPECT_EQ(restarted, 2u) << text;
}

TEST(Webhost, HelpSaysEveryLimit)
{
    // popen catches standard output alone, so this also requires the help to be written there and
    // not to the error stream.
    FILE* pipe = ::popen((kWebhost + " --help").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string text;
    char buffer[4096];
    std::size_t n;
    // Reads to the end before pclose, so that the program can write all its text without finding
    // the pipe closed.
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        text.append(buffer, n);
    const int status = ::pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    for (const char* said : {"--header-timeout S", "--request-timeout S", "--min-body-rate B", "--stop-timeout S",
                             "no link in it is followed"}) {
        EXPECT_NE(text.find(said), std::string::npos) << said << "\n" << text;
    }
}

// The host must end by itself in each of these cases, so the test waits for the exit and never for
// readiness. Status 1 stands for an extension that cannot be put to work, 2 for a command line
// that is wrong.
TEST(Webhost, RefusesToStartWithoutAWorkingExtension)
{
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::vector<std::string> env;
        int status;
    };
    // The second case names a file that exists but is no extension, namely a test program. In the
    // garden case a refusal must end the whole host instead of making it restart workers for ever.
    // 70000 is above 65535, the highest port number.
    const Case cases[] = {
        {"no such library", {"/nonexistent/libnone.so"}, {}, 1},
        {"not an extension", {std::string(NETGLASS_BINARY_DIR) + "/tests/tools/tools_tests"}, {}, 1},
        {"GetExtensionVersion fails", {kEcho}, {"ECHO_REFUSE=1"}, 1},
        {"the refusal of one worker stops the garden", {"--processes", "2", kEcho}, {"ECHO_REFUSE=1"}, 1},
        {"nothing to serve", {}, {}, 2},
        {"unknown option", {"--bogus", "1", kEcho}, {}, 2},
        {"a port that is not one", {"--port", "70000", kEcho}, {}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HostProcess host(kWebhost, c.args, c.env);
        EXPECT_EQ(host.WaitExit(), c.status);
    }
}

}  // namespace
