/*
 * Splits a text by overwriting delimiters with NUL in a private copy, then walks the runs that
 * remain. Text and delimiters must both be set before split, which the constructor sees to. After
 * that next moves m_position from token to token, while count makes the same walk with a cursor of
 * its own and changes nothing.
 */
#include "setup/reg/tokenizer.h"

#include "core/Utf8.h"

#include <climits>
#include <cstring>

[[gnu::used]] static const char kIdent[] = "@(#)tokenizer.cpp Ver01.00 2026.12.16 初版";

namespace {

// Copies by length rather than up to a NUL, because a text that was already split has NULs inside
// it. The extra byte ends the last token.
std::unique_ptr<char[]> CopyOf(const char* text, std::size_t length)
{
    auto copy = std::make_unique<char[]>(length + 1);
    std::memcpy(copy.get(), text, length);
    copy[length] = '\0';
    return copy;
}

}  // namespace

tokenizer_t::tokenizer_t(const char* text, const char* delimiters, bool quoteMode)
{
    init();
    m_quoteMode = quoteMode;
    setText(text);
    setDelimiters(delimiters);
    split();
}

// The position is copied too, so the copy goes on from the same token, with pointers into its own
// buffer.
tokenizer_t::tokenizer_t(const tokenizer_t& other)
    : m_position(other.m_position), m_length(other.m_length), m_quoteMode(other.m_quoteMode)
{
    if (other.m_delimiters)
        m_delimiters = CopyOf(other.m_delimiters.get(), std::strlen(other.m_delimiters.get()));
    // The text copy may already hold the NULs of splitting, so it is copied by its length.
    if (other.m_text)
        m_text = CopyOf(other.m_text.get(), static_cast<std::size_t>(other.m_length));
}

tokenizer_t& tokenizer_t::operator=(const tokenizer_t& other)
{
    if (this != &other) {
        // The copy is finished before a member changes, so a failed allocation leaves this
        // tokenizer as it was.
        tokenizer_t copy(other);
        m_delimiters = std::move(copy.m_delimiters);
        m_text = std::move(copy.m_text);
        m_position = copy.m_position;
        m_length = copy.m_length;
        m_quoteMode = copy.m_quoteMode;
    }
    return *this;
}

void tokenizer_t::init()
{
    m_text.reset();
    setDelimiters("\r\n\"");
    m_position = -1;
    m_length = 0;
    m_quoteMode = true;
}

void tokenizer_t::setText(const char* text)
{
    m_text.reset();
    m_length = 0;
    if (text == nullptr)
        return;
    const std::size_t length = std::strlen(text);
    // Offsets are ints; a text they cannot address is not taken.
    if (length >= static_cast<std::size_t>(INT_MAX))
        return;
    m_text = CopyOf(text, length);
    m_length = static_cast<int>(length);
}

void tokenizer_t::setDelimiters(const char* delimiters)
{
    m_delimiters.reset();
    if (delimiters != nullptr)
        m_delimiters = CopyOf(delimiters, std::strlen(delimiters));
}

void tokenizer_t::split()
{
    if (!m_text || !m_delimiters)
        return;
    char* text = m_text.get();
    const char* delimiters = m_delimiters.get();
    const std::string_view whole(text, static_cast<std::size_t>(m_length));
    bool insideQuotes = false;
    for (int i = 0; i < m_length; ++i) {
        // A multibyte character is stepped over whole; a stray or cut-short byte is one
        // character of its own and meets the delimiter test like any other.
        if (const auto length = netglass::Utf8CharLength(whole, static_cast<std::size_t>(i)); length > 1) {
            // The loop's own increment supplies the last step: a three-byte character at 4 sets i
            // to 6, and the next pass starts at 7.
            i += static_cast<int>(length) - 1;
            continue;
        }
        for (const char* d = delimiters; *d != '\0'; ++d) {
            if (text[i] != *d)
                continue;
            // A quote is cut in either state, or the quoted stretch could never end. With space
            // and quote as delimiters, a "b c" d gives a, b c and d; after an unclosed quote the
            // other delimiters stay in the token up to the end of the text.
            if (*d == '"' && m_quoteMode) {
                text[i] = '\0';
                insideQuotes = !insideQuotes;
            } else if (!insideQuotes) {
                text[i] = '\0';
            }
            break;
        }
    }
}

const char* tokenizer_t::next()
{
    if (!m_text)
        return nullptr;
    const char* text = m_text.get();
    // A negative position means that no token was handed out yet, so there is none to step over.
    // For a,,b cut at commas the calls give offset 0, then 3, then null; the position then rests
    // at the length, and later calls give null again.
    if (m_position < 0) {
        m_position = 0;
    } else {
        while (m_position < m_length && text[m_position] != '\0')
            ++m_position;
    }
    while (m_position < m_length && text[m_position] == '\0')
        ++m_position;
    return m_position < m_length ? text + m_position : nullptr;
}

int tokenizer_t::count(int from) const
{
    if (!m_text)
        return 0;
    const char* text = m_text.get();
    int tokens = 0;
    int cursor = from;
    while (cursor < m_length) {
        // In a,,b a start of -1 counts 2 tokens and a start of 0 counts 1, since the token at the
        // start offset is passed over first.
        if (cursor < 0) {
            cursor = 0;
        } else {
            while (cursor < m_length && text[cursor] != '\0')
                ++cursor;
            if (cursor >= m_length)
                break;
        }
        while (cursor < m_length && text[cursor] == '\0')
            ++cursor;
        if (cursor >= m_length)
            break;
        ++tokens;
    }
    return tokens;
}

bool tokenizer_t::hasMore() const { return count(m_position) > 0; }
