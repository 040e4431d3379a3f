/*
 * Checks that resource bytes are found by type plus name or number, that letter case in either
 * does not matter, and that a failed lookup yields no bytes.
 */
#include "core/Resource.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Copies the bytes into a string, so an empty span becomes "" and the missing rows compare like
// the others.
std::string Text(std::span<const unsigned char> s) { return {s.begin(), s.end()}; }

TEST(Resource, LooksUpByNameAndIdWithoutCase)
{
    struct Case {
        const char* name;
        std::string got;
        std::string want;
    };
    const Case cases[] = {
        {"by name", Text(netglass::FindResourceData("TEXT", "HELLO")), "hello resource"},
        {"name without case", Text(netglass::FindResourceData("text", "hello")), "hello resource"},
        {"by id", Text(netglass::FindResourceData("TEXT", 7)), "hello resource"},
        {"missing id", Text(netglass::FindResourceData("TEXT", 8)), ""},
        {"negative id", Text(netglass::FindResourceData("TEXT", -1)), ""},
        {"missing type", Text(netglass::FindResourceData("BITMAP", "HELLO")), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.got, c.want);
    }
}

}  // namespace
