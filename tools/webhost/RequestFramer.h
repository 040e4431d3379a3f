#pragma once
// Where each request of a connection begins and ends in the bytes the client sends, read apart
// from the daemon and ahead of it: the head up to its empty line, then a body of the stated
// length or a chunked body (chunk sizes, their extensions, the trailer lines). A few heads the
// daemon would answer on its own with a malformed answer, or not at all, are refused here before
// it reads their last byte: a request line that holds a tab or other white space than a blank,
// and (without a Transfer-Encoding line, which the host checks itself) a Content-Length that is
// not one plain decimal number, or one past what 64 bits hold. Anything the framer cannot follow
// (a chunk size that is not hexadecimal, a head longer than the daemon takes) makes it pass all
// that follows as it comes: the daemon's and the host's own checks refuse it, never a guess
// here. Pure, no I/O.
#include "HostAnswer.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace netglass::webhost {

class RequestFramer {
public:
    // `maxHeadBytes`: the longest head, or chunk line, followed; past it the framer lets go.
    explicit RequestFramer(std::size_t maxHeadBytes);

    struct Verdict {
        std::size_t passed = 0;             // the leading bytes of those fed that go to the daemon
        std::optional<HostAnswer> refusal;  // the answer of a refused head; nothing follows it
    };
    // Reads the next bytes the client sent. Once a head is refused, the byte that completed it
    // and everything after it are held back, now and in every later call.
    Verdict Feed(std::string_view bytes);

    // Whether a head was refused: nothing more goes to the daemon.
    bool Refused() const { return m_state == State::Refused; }

private:
    enum class State {
        Head,       // a head: the request line (after empty lines) and the field lines
        Body,       // m_left bytes of a body of stated length
        ChunkSize,  // the line of a chunk's size and extensions
        ChunkData,  // m_left bytes of a chunk
        ChunkEnd,   // the line end after a chunk's data
        Trailer,    // the trailer lines after the last chunk, up to the empty line
        Refused,
        Lost,
    };
    // Takes a line that ended (without its LF, a CR before it kept) in the state it belongs to;
    // a refusal when the line completes a head that is refused.
    std::optional<HostAnswer> EndLine(std::string_view line);
    std::optional<HostAnswer> EndHead();

    std::size_t m_maxHeadBytes;
    State m_state = State::Head;
    std::string m_line;           // the line coming in, up to its LF
    std::size_t m_headBytes = 0;  // of the head or trailer so far
    bool m_requestLineSeen = false;
    std::uint64_t m_left = 0;
    // What the head's field lines state of its framing: the first Content-Length value (the one
    // the daemon reads), and whether a Transfer-Encoding line stands, "chunked" alone.
    std::optional<std::string> m_length;
    bool m_hasCoding = false;
    bool m_codingIsChunked = false;
};

}  // namespace netglass::webhost
