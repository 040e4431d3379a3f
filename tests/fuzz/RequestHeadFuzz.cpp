// What the web host takes of a request from its head alone. The first byte picks the method,
// the version and the request line's target as the daemon reads it (plain, or holding a NUL, a
// blank or a tab, or after a second blank); the rest is the field lines as a client sent
// them, from the request line's end to the empty line, which reach the checks as the daemon
// hands them on and as it leaves them marked in its buffer; as a whole the rest is also a
// request target. A head that is taken is one a strict reader reads one way only: GET, HEAD or
// POST, an intact target, every field line a token, a colon and a value without CR or NUL
// (NULs that end a value aside: the daemon drops them as it would blanks) and none folded, one
// Host line in HTTP/1.1, at most one length (however often stated) within the limit and never
// beside a transfer coding, and no coding but chunked; a target that is taken is within both
// limits.
#include "fuzz/FuzzExpect.h"
#include "tools/webhost/RequestHead.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <strings.h>
#include <utility>
#include <vector>

using namespace netglass::webhost;
using netglass::fuzz::Expect;

namespace {

bool Named(const HeaderLine& line, std::string_view name)
{
    return line.name.size() == name.size() && strncasecmp(line.name.data(), name.data(), name.size()) == 0;
}

std::string SkipBlanks(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    return std::string(text);
}

// A head as the daemon reads it.
struct DaemonReading {
    std::vector<std::string_view> sentLines;  // the field lines as sent, without their line ends
    std::vector<HeaderLine> handedOn;
    std::string marked;  // its buffer from the request line's end to the end of the head
};

// Reads the lines as libmicrohttpd 0.9.75 does: a line ends at CR LF or a bare LF and is read
// as a text that ends at its first NUL; an empty text ends the head; a line that begins with a
// blank is joined to the name of the line before it, which the daemon moves out of its buffer
// and clears there; any other line is its name up to its first colon and its value after the
// blanks that follow. nullopt where the daemon refuses the head itself (no line end first, a
// line without a colon) or has not read all of it.
std::optional<DaemonReading> ReadAsTheDaemon(std::string_view sent)
{
    DaemonReading reading;
    reading.marked.assign(sent);
    const auto clear = [&reading](std::size_t from, std::size_t to) {
        std::fill(reading.marked.begin() + static_cast<std::ptrdiff_t>(from),
                  reading.marked.begin() + static_cast<std::ptrdiff_t>(to), '\0');
    };
    std::size_t name = 0;
    std::size_t nameSize = 0;
    bool joined = false;
    for (std::size_t at = 0;;) {
        const std::size_t lf = sent.find('\n', at);
        if (lf == std::string_view::npos)
            return std::nullopt;
        const std::size_t end = lf > at && sent[lf - 1] == '\r' ? lf - 1 : lf;
        clear(end, lf + 1);
        const std::string_view line = sent.substr(at, end - at);
        const std::size_t lineStart = std::exchange(at, lf + 1);
        if (lineStart == 0) {
            if (!line.empty())
                return std::nullopt;  // bytes after the version
            continue;
        }
        const std::string_view text = line.substr(0, line.find('\0'));
        if (text.empty()) {
            reading.marked.resize(at);
            return reading;
        }
        reading.sentLines.push_back(line);
        if (!reading.handedOn.empty() && (text.front() == ' ' || text.front() == '\t')) {
            reading.handedOn.back().name += SkipBlanks(text);
            if (!std::exchange(joined, true))
                clear(name, name + nameSize + 1);
            continue;
        }
        const std::size_t colon = text.find(':');
        if (colon == std::string_view::npos)
            return std::nullopt;
        clear(lineStart + colon, lineStart + colon + 1);
        reading.handedOn.push_back({std::string(text.substr(0, colon)), SkipBlanks(text.substr(colon + 1))});
        name = lineStart;
        nameSize = colon;
        joined = false;
    }
}

// Whether a field line as sent is a token, a colon and a value without CR or NUL but for NULs
// at its end.
bool WellFormed(std::string_view line)
{
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos || !IsToken(line.substr(0, colon)))
        return false;
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && value.back() == '\0')
        value.remove_suffix(1);
    return value.find_first_of(std::string_view("\r\0", 2)) == std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    static const char* const kMethods[] = {"GET", "HEAD", "POST", "PUT"};
    static const char* const kVersions[] = {"HTTP/1.1", "HTTP/1.0"};
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);

    if (std::optional<DaemonReading> reading = ReadAsTheDaemon(rest)) {
        RequestHead head;
        head.method = kMethods[data[0] & 3];
        head.version = kVersions[(data[0] >> 2) & 1];
        static const std::string_view kTargets[] = {
            "/a?b", std::string_view("/a\0b", 4), "/a b", "/a\tb", " /a", "/a?b", "/a?b", "/a?b"};
        const std::string_view target = kTargets[(data[0] >> 3) & 7];
        head.target = target.substr(0, target.find('\0'));
        head.targetInPlace = head.target.size() == target.size() && target.front() != ' ';
        head.headers = reading->handedOn;
        head.markedFields = reading->marked;
        if (!RefuseHead(head)) {
            Expect(head.method != "PUT" && target == "/a?b");
            Expect(head.version == "HTTP/1.1" ||
                   std::none_of(head.headers.begin(), head.headers.end(),
                                [](const HeaderLine& l) { return Named(l, "Transfer-Encoding"); }));
            Expect(std::all_of(reading->sentLines.begin(), reading->sentLines.end(), WellFormed));
            Expect(ReadMarkedFields(head.markedFields) == head.headers);
            const auto hosts = std::count_if(head.headers.begin(), head.headers.end(),
                                             [](const HeaderLine& l) { return Named(l, "Host"); });
            Expect(head.version != "HTTP/1.1" || hosts == 1);
            const HeaderLine* length = nullptr;
            int codings = 0;
            for (const HeaderLine& line : head.headers) {
                if (Named(line, "Content-Length")) {
                    Expect(line.value.find_first_not_of("0123456789") == std::string::npos);
                    Expect(std::stoull(line.value) <= kMaxRequestBytes);
                    Expect(length == nullptr || std::stoull(length->value) == std::stoull(line.value));
                    length = &line;
                }
                if (Named(line, "Transfer-Encoding")) {
                    Expect(line.value.size() == 7 && strncasecmp(line.value.data(), "chunked", 7) == 0);
                    ++codings;
                }
            }
            Expect(codings <= 1 && (codings == 0 || length == nullptr));
        }
    }
    if (!RefuseTarget(rest)) {
        Expect(rest.size() <= kMaxRequestBytes);
        const std::size_t question = rest.find('?');
        if (question != std::string_view::npos)
            Expect(static_cast<std::size_t>(std::count(rest.begin() + question, rest.end(), '&')) <
                   kMaxQueryParameters);
    }
    return 0;
}
