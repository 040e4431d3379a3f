/*
 * Follows a client's byte stream through request heads, bodies and chunks to learn where each
 * request ends. Feed drives a state machine: body and chunk data are counted off in m_left, while
 * everything else is gathered up to its LF and handed to EndLine. The empty line after the field
 * lines leads to EndHead, which picks the next state from the framing noted on the way. All of
 * this state lives between calls, so the input may be cut at any byte.
 */
#include "RequestFramer.h"

#include "HeaderBlock.h"
#include "RequestHead.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <strings.h>

namespace netglass::webhost {
namespace {

HostAnswer BadRequest(const char* why) { return TextPage(400, "Bad Request", why); }

}  // namespace

RequestFramer::RequestFramer(std::size_t maxHeadBytes) : m_maxHeadBytes(maxHeadBytes) {}

// verdict.passed doubles as the read position in `bytes`, so the pieces of an unfinished line
// count as passed at once, while a copy stays in m_line for judging the line once it ends.
RequestFramer::Verdict RequestFramer::Feed(std::string_view bytes)
{
    Verdict verdict;
    while (verdict.passed < bytes.size()) {
        const std::string_view rest = bytes.substr(verdict.passed);
        switch (m_state) {
        case State::Refused: return verdict;
        case State::Lost: verdict.passed = bytes.size(); return verdict;
        case State::Body:
        case State::ChunkData: {
            const std::uint64_t take = std::min<std::uint64_t>(m_left, rest.size());
            verdict.passed += static_cast<std::size_t>(take);
            m_left -= take;
            // Whatever is left of `bytes` is read in the new state. After "Content-Length: 3", the
            // bytes "abcGET" give take = 3, and "GET" then starts the next request line.
            if (m_left == 0)
                m_state = m_state == State::Body ? State::Head : State::ChunkEnd;
            continue;
        }
        default: break;
        }
        // A line: bytes up to its LF, the LF alone judged with the line it ends.
        const std::size_t lf = rest.find('\n');
        const std::string_view part = rest.substr(0, lf);
        // m_headBytes holds the finished lines and m_line the earlier pieces of this one, so the
        // limit also stops a line whose LF never comes.
        if (m_headBytes + m_line.size() + part.size() > m_maxHeadBytes) {
            m_state = State::Lost;
            m_line.clear();
            continue;
        }
        m_line.append(part);
        if (lf == std::string_view::npos) {
            verdict.passed = bytes.size();
            return verdict;
        }
        verdict.passed += part.size();
        std::string line = std::move(m_line);
        m_line.clear();
        // Asked before the LF is counted: on a refusal, passed stops just short of it, so the
        // daemon never gets the line complete.
        if (std::optional<HostAnswer> refusal = EndLine(line)) {
            m_state = State::Refused;
            verdict.refusal = std::move(refusal);
            return verdict;
        }
        ++verdict.passed;  // the LF
    }
    return verdict;
}

std::optional<HostAnswer> RequestFramer::EndLine(std::string_view line)
{
    const std::size_t lineBytes = line.size() + 1;
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    switch (m_state) {
    case State::Head:
        if (!m_requestLineSeen) {
            if (line.empty())
                return std::nullopt;  // empty lines before a request line are skipped
            m_requestLineSeen = true;
            m_headBytes = lineBytes;
            // The daemon closes the connection without an answer on any other blank than SP.
            if (line.find_first_of("\t\v\f\r") != std::string_view::npos)
                return BadRequest("The request line is not a method, a target and a version, one blank apart.");
            return std::nullopt;
        }
        m_headBytes += lineBytes;
        if (line.empty())
            return EndHead();
        if (IsBlank(line.front())) {
            // A folded line, which the daemon joins to the one before: the host refuses it.
            m_state = State::Lost;
            return std::nullopt;
        }
        if (const std::size_t colon = line.find(':'); colon != std::string_view::npos) {
            const std::string_view name = line.substr(0, colon);
            // The daemon takes a value from after the blanks that follow the colon to the line's end.
            std::string_view value = line.substr(colon + 1);
            while (!value.empty() && IsBlank(value.front()))
                value.remove_prefix(1);
            if (EqualsNoCase(name, "Content-Length") && !m_length) {
                m_length = std::string(value);
            } else if (EqualsNoCase(name, "Transfer-Encoding")) {
                // Must run before m_hasCoding is set: a second Transfer-Encoding line finds it
                // true and clears m_codingIsChunked, even when both say chunked.
                m_codingIsChunked = !m_hasCoding && EqualsNoCase(TrimBlanks(value), "chunked");
                m_hasCoding = true;
            }
        }
        return std::nullopt;
    case State::ChunkSize: {
        const std::string_view size = line.substr(0, line.find(';'));
        std::uint64_t n = 0;
        // The whole text before any ';' must be hexadecimal: "1a;x=1" gives 26, while "0x5" stops
        // at the 'x' and is lost.
        const auto [end, error] = std::from_chars(size.data(), size.data() + size.size(), n, 16);
        if (size.empty() || error != std::errc() || end != size.data() + size.size()) {
            m_state = State::Lost;  // the daemon refuses it, and the host's checks after it
            return std::nullopt;
        }
        m_left = n;
        // Each chunk's size line gets the full limit again, and the trailer starts counting from
        // zero.
        m_headBytes = 0;
        m_state = n == 0 ? State::Trailer : State::ChunkData;
        return std::nullopt;
    }
    case State::ChunkEnd: m_state = line.empty() ? State::ChunkSize : State::Lost; return std::nullopt;
    case State::Trailer:
        m_headBytes += lineBytes;
        if (line.empty()) {
            m_state = State::Head;
            m_requestLineSeen = false;
            m_headBytes = 0;
        }
        return std::nullopt;
    default: return std::nullopt;
    }
}

// Clears what the field lines noted before any return, so the next head on the connection starts
// afresh. A moved-from optional still holds a value, so without the reset EndLine would ignore the
// next request's Content-Length.
std::optional<HostAnswer> RequestFramer::EndHead()
{
    std::optional<std::string> length = std::move(m_length);
    const bool hasCoding = m_hasCoding;
    const bool chunked = m_codingIsChunked;
    m_length.reset();
    m_hasCoding = m_codingIsChunked = false;
    m_requestLineSeen = false;
    m_headBytes = 0;
    if (hasCoding) {
        // The host refuses any coding but chunked alone and closes the connection.
        m_state = chunked ? State::ChunkSize : State::Lost;
        return std::nullopt;
    }
    m_state = State::Head;
    if (!length)
        return std::nullopt;
    if (length->empty() || length->find_first_not_of("0123456789") != std::string::npos)
        return BadRequest("The request's length is not a number.");
    std::uint64_t n = 0;
    // With digits alone let through above, the one error left is overflow, as for
    // 18446744073709551616, which is 2 to the 64th.
    if (std::from_chars(length->data(), length->data() + length->size(), n).ec != std::errc())
        return TooLargePage();
    m_left = n;
    if (n != 0)
        m_state = State::Body;
    return std::nullopt;
}

}  // namespace netglass::webhost
