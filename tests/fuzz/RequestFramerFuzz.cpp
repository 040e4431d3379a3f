// The bytes a client sends on one connection, as the web host's framer reads them ahead of the
// daemon. The first byte picks how the rest is cut into reads (whole, then pieces of 1 to 16
// bytes); the rest is the stream. However it is cut, the framer passes the same bytes and
// refuses the same head with the same status: the daemon must see one stream whatever the
// socket's reads brought. It never passes more than it was given, a refusal is 400 or 413 and
// nothing is passed after it.
#include "fuzz/FuzzExpect.h"
#include "tools/webhost/RequestFramer.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

using netglass::fuzz::Expect;
using netglass::webhost::RequestFramer;

namespace {

// The daemon's head limit is some kilobytes; a small one here lets inputs reach the framer's
// letting go of a head that outgrows it.
constexpr std::size_t kMaxHead = 512;

struct Outcome {
    std::size_t passed = 0;
    unsigned status = 0;  // of the refusal, 0 without one
};

Outcome Feed(std::string_view stream, unsigned cut)
{
    RequestFramer framer(kMaxHead);
    Outcome outcome;
    std::size_t at = 0;
    while (at < stream.size()) {
        const std::size_t piece = cut == 0 ? stream.size()
                                           : std::min<std::size_t>(stream.size() - at, 1 + (cut + at) % 16);
        const RequestFramer::Verdict verdict = framer.Feed(stream.substr(at, piece));
        Expect(verdict.passed <= piece);
        if (outcome.status != 0)
            Expect(verdict.passed == 0 && !verdict.refusal);
        outcome.passed += verdict.passed;
        if (verdict.refusal) {
            Expect(outcome.status == 0);
            Expect(verdict.refusal->status == 400 || verdict.refusal->status == 413);
            Expect(framer.Refused());
            outcome.status = verdict.refusal->status;
        } else if (outcome.status == 0) {
            Expect(verdict.passed == piece);
        }
        at += piece;
    }
    return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string_view stream(reinterpret_cast<const char*>(data) + 1, size - 1);
    const Outcome whole = Feed(stream, 0);
    const Outcome cut = Feed(stream, 1 + data[0] % 15);
    Expect(whole.passed == cut.passed && whole.status == cut.status);
    Expect(whole.passed <= stream.size());
    return 0;
}
