// The bridge to an extension driven as the host drives it, without a socket or a daemon: the
// test extension is loaded as the host loads it and each request goes through one call.
#include "tools/webhost/ExtensionBridge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using namespace netglass::webhost;

namespace {

// The library must already be built at this path when the tests run, otherwise LoadEcho has
// nothing to load.
const std::string kEcho = std::string(NETGLASS_BINARY_DIR) + "/tests/tools/libecho.so";

// A load failure is recorded with EXPECT because gtest's ASSERT macros need a function returning
// void. The result can therefore be null, and each caller asserts it before dereferencing.
std::unique_ptr<Extension> LoadEcho()
{
    std::string error;
    auto echo = Extension::Load(kEcho, error);
    EXPECT_TRUE(echo) << error;
    return echo;
}

// Name and value must both match one line exactly, so a header with the right name but another
// value does not count.
bool HasHeader(const HostAnswer& answer, const char* name, const char* value)
{
    return std::find(answer.headers.begin(), answer.headers.end(), HeaderLine{name, value}) != answer.headers.end();
}

TEST(ExtensionBridge, TurnsARequestIntoTheExtensionsAnswer)
{
    const auto echo = LoadEcho();
    ASSERT_TRUE(echo);
    struct Case {
        const char* name;
        ExtensionRequest request;
        unsigned status;
        const char* body;   // nullptr: not checked
        HeaderLine header;  // empty name: not checked
    };
    // The first row shows the query being decoded: "hello+you" arrives in Echo as "hello you". The
    // POST row ends its body with a line end, which must not show up in the answer "posted". Nope
    // is not in the extension's parse map, which gives 501, and Echo without its text parameter
    // gives 400.
    const Case cases[] = {
        {"the query goes to the extension",
         {"GET", "/echo.dll?Echo&text=hello+you", "", ""},
         200,
         "hello you",
         {"X-Echo", "yes"}},
        {"no query reaches the default", {"GET", "/echo.dll", "", ""}, 200, "default", {}},
        {"a POST body is the request text",
         {"POST", "/echo.dll", "application/x-www-form-urlencoded", "Echo&text=posted\r\n"},
         200,
         "posted",
         {"Content-Type", "text/plain"}},
        {"the extension's own status", {"GET", "/echo.dll?Nope", "", ""}, 501, nullptr, {}},
        {"a parameter missing", {"GET", "/echo.dll?Echo", "", ""}, 400, nullptr, {}},
        // Broken answers never pass through: each becomes a 500 page.
        {"a length that is not the body's",
         {"GET", "/echo.dll?WrongLength", "", ""},
         500,
         nullptr,
         {"Content-Type", "text/html; charset=utf-8"}},
        {"a header line without a colon", {"GET", "/echo.dll?BadHeader", "", ""}, 500, nullptr, {}},
    };
    // Copying the row hands CallExtension a request that is not const and leaves the table
    // untouched.
    for (Case c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<HostAnswer> answer = CallExtension(*echo, c.request);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, c.status);
        if (c.body != nullptr) {
            EXPECT_EQ(answer->body, c.body);
        }
        if (!c.header.name.empty()) {
            EXPECT_TRUE(HasHeader(*answer, c.header.name.c_str(), c.header.value.c_str()));
        }
    }
}

TEST(ExtensionBridge, TheLengthLineIsTheDaemonsToWrite)
{
    const auto echo = LoadEcho();
    ASSERT_TRUE(echo);
    // Length declares 5 bytes and sends the five letters of "exact", so the length check passes
    // and the answer stays 200, unlike WrongLength above.
    ExtensionRequest request{"GET", "/echo.dll?Length", "", ""};
    const std::optional<HostAnswer> answer = CallExtension(*echo, request);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200u);
    EXPECT_EQ(answer->body, "exact");
    for (const HeaderLine& line : answer->headers)
        EXPECT_NE(line.name, "Content-length") << "the extension's length line is checked, not passed on";
}

}  // namespace
