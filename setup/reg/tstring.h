#pragma once
// The registry library's string: a standard byte string with printf-style formatting, loading
// from the module's string table, and two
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
    // The string-table entry `id` of `module`; empty when the module is null or lacks it.
    tstring(UINT id, HINSTANCE module);
    virtual ~tstring();

    using std::string::operator=;
    tstring& operator=(const tstring& other);
    // Replaces the text; null leaves it empty.
    tstring& operator=(const char* text);

    // Replaces the text with the printf-style result, however long, and returns the string.
    // A format that fails leaves the text empty.
    tstring& format(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // Replaces the text with the string-table entry `id` of `module` (at most 1023 bytes).
    // False with the text empty when the entry is missing or empty; false with the text
    // unchanged when the module is null.
    bool loadString(UINT id, HINSTANCE module);

    // Frees both conversion buffers and forgets them.
    void releaseBuffers();

private:
    char* m_charBuffer = nullptr;
    WCHAR* m_wideBuffer = nullptr;
};
