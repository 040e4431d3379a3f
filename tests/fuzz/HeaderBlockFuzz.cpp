// What an extension hands the web host: its header block, with a body of the length the first
// byte gives, and (the same bytes) its status text. Every accepted line is a token name and a
// value without line breaks, the body's length never passes through, writing the lines back
// gives a block that reads the same, and a status code is one from 100 to 599 or none.
#include "fuzz/FuzzExpect.h"
#include "tools/webhost/HeaderBlock.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <strings.h>

using netglass::webhost::HeaderLine;
using netglass::webhost::ParseHeaderBlock;

using netglass::fuzz::Expect;

namespace {

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::size_t bodySize = data[0];
    const std::string_view block(reinterpret_cast<const char*>(data + 1), size - 1);
    const unsigned status = netglass::webhost::ParseStatusCode(block);
    Expect(status == 0 || (status >= 100 && status <= 599));
    const auto lines = ParseHeaderBlock(block, bodySize);
    if (!lines)
        return 0;
    std::string written;
    for (const HeaderLine& line : *lines) {
        Expect(!line.name.empty() && strcasecmp(line.name.c_str(), "Content-Length") != 0);
        Expect(line.name.find_first_of(":\r\n\t ") == std::string::npos);
        Expect(line.value.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos);
        written += line.name + ": " + line.value + "\r\n";
    }
    written += "\r\n";
    const auto again = ParseHeaderBlock(written, bodySize);
    Expect(again && again->size() == lines->size());
    Expect(*again == *lines);
    return 0;
}
