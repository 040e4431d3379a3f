/*
 * Checks how a request target is taken apart, by tables of targets beside the results they must
 * give. One test has the path decoded and the query left as sent, the other has an absolute URL
 * cut down to its origin form. The two steps are tried apart: no row passes the result of
 * OriginForm on to DecodeRequestPath.
 */
#include "tools/webhost/RequestPath.h"

#include <gtest/gtest.h>

using namespace netglass::webhost;

namespace {

TEST(RequestPath, DecodesThePathAndKeepsTheQuery)
{
    struct Case {
        const char* name;
        // A C string ends at a raw NUL, so the NUL row has to write it as %00.
        const char* target;
        std::optional<std::string> path;  // nullopt: refused
        const char* query;
    };
    const Case cases[] = {
        {"plain", "/Graphlet.dll?Chart&string=a", "/Graphlet.dll", "Chart&string=a"},
        {"no query", "/page.txt", "/page.txt", ""},
        {"an empty query", "/a?", "/a", ""},
        {"escapes in the path are decoded", "/a%20b%2Fc", "/a b/c", ""},
        {"escapes in the query are left", "/a%41?x=%41", "/aA", "x=%41"},
        {"only the first question mark splits", "/a?b?c", "/a", "b?c"},
        {"lower-case hex digits", "/%6a", "/j", ""},
        {"a broken escape stays", "/a%zz%4", "/a%zz%4", ""},
        {"a plus is not a blank in a path", "/a+b", "/a+b", ""},
        {"a byte past ASCII", "/%C3%A9", "/\xC3\xA9", ""},
        // Refused: a control character in the decoded path.
        {"a NUL", "/Graphlet.dll%00.jpg", std::nullopt, ""},
        {"a line feed", "/a%0Ab", std::nullopt, ""},
        {"a carriage return", "/a%0d", std::nullopt, ""},
        {"a DEL", "/a%7F", std::nullopt, ""},
        {"a raw tab", "/a\tb", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DecodeRequestPath(c.target), c.path);
        // Checked for refused paths too: a target without a question mark gives an empty query
        // whatever its path holds.
        EXPECT_EQ(RequestQuery(c.target), c.query);
    }
}

TEST(RequestPath, ReadsTheAbsoluteFormAsItsPath)
{
    struct Case {
        const char* name;
        const char* target;
        const char* origin;
    };
    const Case cases[] = {
        {"the origin form stays", "/Graphlet.dll?Chart&string=printer", "/Graphlet.dll?Chart&string=printer"},
        {"the absolute form", "http://x/Graphlet.dll?Chart&string=printer", "/Graphlet.dll?Chart&string=printer"},
        {"with a port", "http://127.0.0.1:8080/a", "/a"},
        {"https, the scheme in capitals", "HTTPS://x/a", "/a"},
        {"no path", "http://x", "/"},
        {"a query without a path", "http://x?a=b", "/?a=b"},
        {"a slash in the query only", "http://x?a=/b", "/?a=/b"},
        // Not the absolute form of a scheme served here: left for the path's own checks.
        {"another scheme", "ftp://x/a", "ftp://x/a"},
        {"a relative text", "x/a", "x/a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(OriginForm(c.target), c.origin);
    }
}

}  // namespace
