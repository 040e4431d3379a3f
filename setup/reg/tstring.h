#pragma once
// The registry library's string: a standard byte string with printf-style formatting, and two
// conversion buffers that the string owns and releases (nothing in the library fills them).
#include "core/WinTypes.h"

#include <string>

class tstring : public std::string {
public:
    tstring() = default;
    // A copy of a NUL-terminated text; null gives the empty text.
    tstring(const char* text);
    tstring(const std::string& text) : std::string(text) {}
    // The conversion buffers are never shared: a copy starts without them.
    tstring(const tstring& other) : std::string(other) {}
    virtual ~tstring();

    using std::string::operator=;
    tstring& operator=(const tstring& other);
    // Replaces the text; null leaves it empty.
    tstring& operator=(const char* text);

    // Replaces the text with the printf-style result, however long, and returns the string.
    // A format that fails leaves the text empty.
    tstring& format(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // Frees both conversion buffers and forgets them.
    void releaseBuffers();

private:
    char* m_charBuffer = nullptr;
    WCHAR* m_wideBuffer = nullptr;
};
