#pragma once
// What the host refuses of a request from its request line and headers alone, before a byte of
// its body is read: a request that a proxy in front could read another way than the host does
// (two lengths, no Host, a request line cut short by a NUL, a transfer coding the host does
// not speak), or one larger than the host takes. Pure checks, no I/O; the daemon gathers the
// head and sends what they answer.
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
    // The request line held a NUL inside its target, which the daemon hands on as a text
    // that ends there: the target seen would not be the target sent.
    bool targetCut = false;
    std::vector<HeaderLine> headers;  // every header line in order, repeated names kept
};

// The 413 page of a request past kMaxRequestBytes.
HostAnswer TooLargePage();

// The refusal of a target from its text alone, as soon as the request line is in: 413 past
// kMaxRequestBytes, 414 past kMaxQueryParameters parameters; nullopt when it is taken.
std::optional<HostAnswer> RefuseTarget(std::string_view target);

// The refusal of a request from its head: 405 for a method other than GET, HEAD and POST
// (with an Allow line), 400 for a target cut short, an HTTP/1.1 request without exactly one
// Host line, a Content-Length that is not a number or that disagrees with another one, or a
// Content-Length beside a Transfer-Encoding, 501 for a transfer coding other than chunked,
// 413 for a declared length past kMaxRequestBytes. nullopt when the head is taken.
std::optional<HostAnswer> RefuseHead(const RequestHead& head);

}  // namespace netglass::webhost
