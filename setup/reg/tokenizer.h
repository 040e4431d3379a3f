#pragma once
// Cuts a private copy of a text at delimiter characters. The copy is split once, in place:
// every delimiter becomes NUL, so the tokens are the non-empty runs between them and `next`
// hands out pointers into the copy. With quote mode on and the double quote among the
// delimiters, a quoted stretch is one token without its quotes, delimiters inside it kept.
// A multibyte UTF-8 character is stepped over whole: its bytes are never taken for delimiters.
#include <memory>

class tokenizer_t {
public:
    tokenizer_t(const char* text, const char* delimiters, bool quoteMode);
    tokenizer_t(const tokenizer_t& other);
    tokenizer_t& operator=(const tokenizer_t& other);
    ~tokenizer_t() = default;

    // Back to no text, the delimiters CR, LF and double quote, quote mode on, before the first
    // token.
    void init();
    // Takes a copy of the text (null: no text); position and splitting are not touched.
    void setText(const char* text);
    // Takes a copy of the delimiter set (null: none).
    void setDelimiters(const char* delimiters);
    // Cuts the text copy; does nothing without text or delimiters.
    void split();
    // The next token, valid while the tokenizer keeps this text; null when none is left.
    const char* next();
    // How many tokens begin after the token at offset `from`; all of them for a negative `from`.
    int count(int from) const;
    // Whether `next` would return a token.
    bool hasMore() const;

private:
    std::unique_ptr<char[]> m_delimiters;
    std::unique_ptr<char[]> m_text;
    int m_position = -1;
    int m_length = 0;
    bool m_quoteMode = true;
};
