#pragma once
// The host reads what the daemon reads: this executable's recv stands in for the C library's one
// (the daemon calls it by that name), and on a connection the daemon accepted it passes the bytes
// through a RequestFramer before the daemon sees them. A head the framer refuses gets the host's
// own answer on the socket, and the daemon sees the stream end before that head's last byte:
// libmicrohttpd 0.9.75 answers a malformed Content-Length with its head sent twice, and a
// request line with a tab with no answer at all, and calls the host for neither.
#include "HostAnswer.h"

#include <cstddef>
#include <string>

namespace netglass::webhost {

// The answer as it goes on the wire, with the reason phrase of its status.
std::string WireAnswer(const HostAnswer& answer);

// Frames the bytes read from a connection's descriptor from now on; `maxHeadBytes` as the
// framer's. Forget it before the descriptor is closed, so that a new connection given the same
// number starts afresh.
void FrameConnection(int fd, std::size_t maxHeadBytes);
void ForgetConnection(int fd);

}  // namespace netglass::webhost
