#include "setup/reg/tokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Tokens(tokenizer_t& t)
{
    std::vector<std::string> tokens;
    while (t.hasMore())
        tokens.emplace_back(t.next());
    return tokens;
}

TEST(tokenizer, CutsAtDelimiters)
{
    using V = std::vector<std::string>;
    struct Case {
        const char* name;
        const char* text;
        const char* delimiters;
        bool quoteMode;
        V expected;
    };
    const Case cases[] = {
        {"empty text", "", " ", true, {}},
        {"no text at all", nullptr, " ", true, {}},
        {"delimiters only", "  ..  ", " .", true, {}},
        {"leading, trailing and repeated delimiters", "  a  b.c ", " .", true, {"a", "b", "c"}},
        {"no delimiter set", "a b", nullptr, true, {"a b"}},
        {"version with blank", "1.2 pl3", " .pl", true, {"1", "2", "3"}},
        {"version without blank", "1.2pl3", " .pl", true, {"1", "2", "3"}},
        {"quoted stretch is one token", "x\"y z\"w", " \"", true, {"x", "y z", "w"}},
        {"quote mode off: quotes only cut", "x\"y z\"w", " \"", false, {"x", "y", "z", "w"}},
        // The double quote is not a delimiter here, so quote mode changes nothing.
        {"quotes outside the set stay", "\"C:\\a b\\x.exe\" /S", " ", true, {"\"C:\\a", "b\\x.exe\"", "/S"}},
        {"unpaired quote keeps later delimiters", "a \"b c d", " \"", true, {"a", "b c d"}},
        {"default delimiters", "one\r\ntwo", "\r\n\"", true, {"one", "two"}},
        // 表 is E8 A1 A8: its trail bytes are not taken for the delimiter byte A1.
        {"multibyte character stepped over", "表\xA1z", "\xA1", true, {"表", "z"}},
        // A lone A1 byte is no character's trail and cuts.
        {"stray byte cuts", "a\xA1z", "\xA1", true, {"a", "z"}},
        // A lead byte whose sequence is cut short does not swallow the delimiter after it.
        {"cut-short sequence", "a\xE8 b", " ", true, {"a\xE8", "b"}},
        {"letters p and l inside words", "Ver1.0 pl2", " .pl", true, {"Ver1", "0", "2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tokenizer_t t(c.text, c.delimiters, c.quoteMode);
        EXPECT_EQ(t.count(-1), static_cast<int>(c.expected.size()));
        EXPECT_EQ(Tokens(t), c.expected);
        EXPECT_FALSE(t.hasMore());
        EXPECT_EQ(t.next(), nullptr);
        EXPECT_EQ(t.next(), nullptr);
    }
}

TEST(tokenizer, CountsTokensAfterAPosition)
{
    tokenizer_t t(" a bb  c ", " ", true);
    EXPECT_EQ(t.count(-1), 3);
    EXPECT_EQ(t.count(1), 2);  // after the token at offset 1
    EXPECT_EQ(t.count(3), 1);
    EXPECT_EQ(t.count(7), 0);
    EXPECT_EQ(t.count(100), 0);
    EXPECT_STREQ(t.next(), "a");
    EXPECT_TRUE(t.hasMore());
    EXPECT_STREQ(t.next(), "bb");
    EXPECT_STREQ(t.next(), "c");
    EXPECT_FALSE(t.hasMore());
}

TEST(tokenizer, CopiesOwnTheirText)
{
    auto original = std::make_unique<tokenizer_t>("a b c", " ", true);
    EXPECT_STREQ(original->next(), "a");
    tokenizer_t copy(*original);
    tokenizer_t assigned("x", " ", true);
    assigned = *original;
    original.reset();
    // Both go on from where the original stood, over their own copies.
    EXPECT_STREQ(copy.next(), "b");
    EXPECT_STREQ(copy.next(), "c");
    EXPECT_STREQ(assigned.next(), "b");
    assigned = assigned;
    EXPECT_STREQ(assigned.next(), "c");
    EXPECT_EQ(assigned.next(), nullptr);
}

TEST(tokenizer, InitRestoresTheDefaults)
{
    tokenizer_t t("a b", " ", false);
    t.init();
    EXPECT_EQ(t.next(), nullptr);
    t.setText("one\ntwo \"three four\"");
    t.split();
    EXPECT_EQ(Tokens(t), (std::vector<std::string>{"one", "two ", "three four"}));
}

}  // namespace
