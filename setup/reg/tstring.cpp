/*
 * Adds formatting, string-table loading and two owned buffers to std::string. Text changes go
 * through the base class's clear and assign, and the buffers are touched by releaseBuffers alone,
 * which the destructor calls.
 */
#include "setup/reg/tstring.h"

#include "core/StringTable.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

[[gnu::used]] static const char kIdent[] = "@(#)tstring.cpp Ver01.00 2026.12.16 初版";

tstring::tstring(const char* text)
{
    // Assigning a null pointer to a std::string is undefined, hence the test.
    if (text != nullptr)
        assign(text);
}

tstring::tstring(UINT id, HINSTANCE module) { loadString(id, module); }

tstring::~tstring() { releaseBuffers(); }

tstring& tstring::operator=(const tstring& other)
{
    if (this != &other)
        assign(other);
    return *this;
}

tstring& tstring::operator=(const char* text)
{
    if (text == nullptr)
        clear();
    else
        assign(text);
    return *this;
}

tstring& tstring::format(const char* format, ...)
{
    // The text goes before the arguments are read, so none of them may point into this same
    // string.
    clear();
    if (format == nullptr)
        return *this;
    // Texts up to 4095 characters take one pass through the stack buffer the library always
    // used; longer ones are measured and formatted whole into a buffer of their size.
    char buffer[4096];
    va_list args;
    va_start(args, format);
    va_list again;
    // The first vsnprintf uses up args, so a second pass needs its own copy, taken beforehand.
    va_copy(again, args);
    const int needed = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    // The result leaves out the NUL: 4095 still fits the buffer, 4096 takes the second pass with
    // room for 4097.
    if (needed >= 0 && static_cast<std::size_t>(needed) < sizeof buffer) {
        assign(buffer, static_cast<std::size_t>(needed));
    } else if (needed >= 0) {
        std::vector<char> large(static_cast<std::size_t>(needed) + 1);
        if (std::vsnprintf(large.data(), large.size(), format, again) == needed)
            assign(large.data(), static_cast<std::size_t>(needed));
    }
    va_end(again);
    return *this;
}

bool tstring::loadString(UINT id, HINSTANCE module)
{
    if (module == nullptr)
        return false;
    clear();
    char buffer[1024];
    const int length = LoadStringA(module, id, buffer, static_cast<int>(sizeof buffer));
    if (length <= 0)
        return false;
    assign(buffer, static_cast<std::size_t>(length));
    return true;
}

void tstring::releaseBuffers()
{
    // Deleting null does nothing, and the pointers are reset, so a call by hand followed by the
    // destructor frees each buffer once.
    delete[] m_charBuffer;
    delete[] m_wideBuffer;
    m_charBuffer = nullptr;
    m_wideBuffer = nullptr;
}
