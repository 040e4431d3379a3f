#pragma once
// What the host refuses of a request from its request line and headers alone, before a byte of
// its body is read: a request that a proxy in front could read another way than the host does
// (a request line that is not a method, a target and a version each after one blank, field
// lines that are not what HTTP allows, two lengths, no Host, a transfer coding the host does not
// speak or one in HTTP/1.0), or one larger than the host takes. Pure
// checks, no I/O; the daemon gathers the head and sends what they answer.
#include "HostAnswer.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace netglass::webhost {

// Longest request target and longest request body the host takes; past them it answers 413.
constexpr std::size_t kMaxRequestBytes = 64 * 1024;
// Most parameters a request target may carry (the parts of its query between '&'s, empty ones
// included); past them it answers 414.
constexpr std::size_t kMaxQueryParameters = 1000;

struct RequestHead {
    std::string_view method;
    std::string_view version;  // "HTTP/1.1"
    std::string_view target;   // as the daemon read it from the request line, up to a NUL
    // Whether the target stood one blank after the method and one before the version: not so
    // when a NUL inside it ended the text handed on before its end, or when further blanks
    // stood after the method (which the daemon skips).
    bool targetInPlace = false;
    std::vector<HeaderLine> headers;  // every header line in order, repeated names kept
    // The field lines as the daemon left them in its buffer (ReadMarkedFields): what the head
    // held, against which the header lines the daemon handed on are checked.
    std::string_view markedFields;
};

// The field lines of a head as the daemon leaves them once it has read the head in place. It
// marks what it has read with NULs: each line end (CR LF, or a bare LF) becomes as many NULs,
// and the first colon of each field line one NUL; every other byte stays as it came. The
// marked fields run from the end of the request line to the end of the head:
//
//   sent:    GET / HTTP/1.1\r\nHost: h\r\nX-Note:\tnote\nAccept:*/*\r\n\r\n
//   marked:                \0\0Host\0 h\0\0X-Note\0\tnote\0Accept\0*/*\0\0\0\0
//
// Reads them back: a line end is two NULs where two stand, else one; each line is its name (up
// to its first NUL) and its value (after the blanks that follow, up to the next NUL, blanks at
// its end kept), as the daemon hands them on. nullopt when the block does not start with a line
// end, a line runs past its end, or anything follows the empty line. A NUL sent inside a value
// ends it here as it does in the daemon, but what follows the NUL reads as lines of its own (or
// breaks the block) that the daemon never handed on; so does a line folded onto the one before
// it, which the daemon joins to that one.
std::optional<std::vector<HeaderLine>> ReadMarkedFields(std::string_view marked);

// Whether a request target is one HTTP has: not empty, and no blank, tab or other white space
// inside it (the daemon takes the last blank of a line as the one before the version, so a
// blank inside the target reaches the host in it).
bool IsPlainTarget(std::string_view target);

// The 413 page of a request past kMaxRequestBytes.
HostAnswer TooLargePage();

// The refusal of a target from its text alone, as soon as the request line is in: 413 past
// kMaxRequestBytes, 414 past kMaxQueryParameters parameters; nullopt when it is taken.
std::optional<HostAnswer> RefuseTarget(std::string_view target);

// The refusal of a request from its head: 405 for a method other than GET, HEAD and POST
// (with an Allow line), 400 for a request line that is not a method, a target and a version one
// blank apart (a NUL, a blank or a tab inside the target, two blanks after the method), header
// lines that are not the lines its
// marked fields read as (a NUL or a folded line hid bytes from the daemon), a field name that
// is not a token (a blank before its colon among them), a value that holds a CR, LF or NUL, an
// HTTP/1.1 request without exactly one Host line, a Content-Length that is not a number or that
// disagrees with another one, a Content-Length beside a Transfer-Encoding, or a
// Transfer-Encoding in HTTP/1.0 (which has none: its framing is faulty), 501 for a transfer
// coding other than chunked, 413 for a declared length past kMaxRequestBytes. nullopt when the
// head is taken.
std::optional<HostAnswer> RefuseHead(const RequestHead& head);

}  // namespace netglass::webhost
