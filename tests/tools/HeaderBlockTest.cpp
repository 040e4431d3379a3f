/*
 * Exercises the two parsers for what an extension sends ahead of its body: the status text and the
 * block of header lines. Both are run over tables in which the good rows fix the accepted form and
 * each bad row departs from it in one place. A refused status comes back as 0 and a refused block
 * as nullopt, so neither can be mistaken for a usable result.
 */
#include "tools/webhost/HeaderBlock.h"

#include <gtest/gtest.h>

#include <optional>

using namespace netglass::webhost;

namespace {

TEST(HeaderBlock, StatusCodes)
{
    struct Case {
        const char* name;
        const char* status;
        unsigned code;
    };
    // Both ends of the range, 100 and 599, are accepted. The reason text is optional, but when
    // present a blank must separate it from the three digits.
    const Case cases[] = {
        {"code and reason", "200 OK", 200},
        {"code alone", "404", 404},
        {"lowest", "100 Continue", 100},
        {"highest", "599 Whatever", 599},
        // Not a status: each row breaks the form in one place.
        {"below the range", "099 Low", 0},
        {"above the range", "600 High", 0},
        {"two digits", "20 OK", 0},
        {"four digits", "2000 OK", 0},
        {"no blank after the code", "200OK", 0},
        {"a letter in the code", "2O0 OK", 0},
        {"empty", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ParseStatusCode(c.status), c.code);
    }
}

TEST(HeaderBlock, LinesOfTheBlock)
{
    using Lines = std::vector<HeaderLine>;
    struct Case {
        const char* name;
        std::string block;
        std::size_t bodyBytes;
        std::optional<Lines> expected;  // nullopt: refused
    };
    // An empty list of lines is a valid result and differs from nullopt, so a block holding just a
    // correct length line still succeeds. The length line is found whatever its capitals, as the
    // rows use both "Content-length" and "Content-Length". Other headers may have an empty value,
    // but an empty length is refused even for an empty body. The NUL row passes its size, 9,
    // because a plain literal would end at the NUL.
    const Case cases[] = {
        {"no lines", "", 0, Lines{}},
        {"one line", "Content-Type: image/jpeg\r\n", 0, Lines{{"Content-Type", "image/jpeg"}}},
        {"several lines in order", "A: 1\r\nB: 2\r\n", 0, Lines{{"A", "1"}, {"B", "2"}}},
        {"the last line without its line end", "A: 1\r\nB: 2", 0, Lines{{"A", "1"}, {"B", "2"}}},
        {"the empty line ends the block", "A: 1\r\n\r\nB: 2\r\n", 0, Lines{{"A", "1"}}},
        {"blanks around the value go", "A: \t 1 2 \t\r\n", 0, Lines{{"A", "1 2"}}},
        {"an empty value", "Expires:\r\n", 0, Lines{{"Expires", ""}}},
        {"a colon inside the value", "Date: 12:00\r\n", 0, Lines{{"Date", "12:00"}}},
        {"the body's length is taken out", "Content-length: 5\r\nA: 1\r\n", 5, Lines{{"A", "1"}}},
        {"a length of an empty body", "Content-Length: 0\r\n", 0, Lines{}},
        // Refused: each row is wrong in one way.
        {"no colon", "no colon here\r\n", 0, std::nullopt},
        {"no name", ": value\r\n", 0, std::nullopt},
        {"a blank in the name", "Bad Name: 1\r\n", 0, std::nullopt},
        {"a lone line feed splits a value", "A: 1\nB: 2\r\n", 0, std::nullopt},
        {"a NUL in the value", std::string("A: 1\0 2\r\n", 9), 0, std::nullopt},
        {"a control character in the value", "A: \x01\r\n", 0, std::nullopt},
        {"a length that is not the body's", "Content-Length: 99\r\n", 5, std::nullopt},
        {"a length given twice", "Content-Length: 5\r\nContent-Length: 5\r\n", 5, std::nullopt},
        {"a length that is not a number", "Content-Length: five\r\n", 5, std::nullopt},
        {"a negative length", "Content-Length: -5\r\n", 5, std::nullopt},
        {"an empty length", "Content-Length:\r\n", 0, std::nullopt},
        {"a length past every size", "Content-Length: 99999999999999999999999\r\n", 5, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ParseHeaderBlock(c.block, c.bodyBytes), c.expected);
    }
}

}  // namespace
