/*
 * Reads fields from a template's text and formats values as such text. The field readers share
 * m_pos: each skips leading blanks and moves m_pos past its field only on success, so after a
 * refusal another reader can try the same place. Colours and finite numbers are written in a form
 * these readers take back, and escaping keeps a text on one line until it is unescaped.
 */
#include "chart/data/TemplateText.h"

#include <charconv>
#include <climits>
#include <cmath>

#include "chart/data/Graph.h"
#include "core/File.h"
#include "core/MemFile.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool GVGTemplateFields::IsNameChar(char c)
{
    return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_' || c == '.' ||
           c == ' ';
}

void GVGTemplateFields::SkipBlanks()
{
    while (m_pos < m_text.size() && IsBlank(m_text[m_pos]))
        ++m_pos;
}

bool GVGTemplateFields::Int(int& out)
{
    std::size_t p = m_pos;
    while (p < m_text.size() && IsBlank(m_text[p]))
        ++p;
    bool negative = false;
    if (p < m_text.size() && (m_text[p] == '+' || m_text[p] == '-'))
        negative = m_text[p++] == '-';
    if (p >= m_text.size() || !IsDigit(m_text[p]))
        return false;
    long long value = 0;
    for (; p < m_text.size() && IsDigit(m_text[p]); ++p) {
        // Growth stops once value is past INT_MAX + 1, so it cannot overflow, yet the loop still
        // takes every digit: 99999999999 stays at 9999999999 and is clamped to INT_MAX below.
        if (value <= static_cast<long long>(INT_MAX) + 1)
            value = value * 10 + (m_text[p] - '0');
    }
    if (negative)
        value = -value;
    out = static_cast<int>(value < INT_MIN ? INT_MIN : value > INT_MAX ? INT_MAX : value);
    m_pos = p;
    return true;
}

bool GVGTemplateFields::Real(double& out)
{
    std::size_t p = m_pos;
    while (p < m_text.size() && IsBlank(m_text[p]))
        ++p;
    // from_chars takes no plus sign; a C reader does.
    if (p < m_text.size() && m_text[p] == '+' && p + 1 < m_text.size() && m_text[p + 1] != '-')
        ++p;
    double value = 0.0;
    const char* first = m_text.data() + p;
    const char* last = m_text.data() + m_text.size();
    const auto [end, ec] = std::from_chars(first, last, value, std::chars_format::general);
    // A number outside double's range sets ec; the words inf and nan parse without error, so
    // isfinite has to refuse them.
    if (ec != std::errc() || !std::isfinite(value))
        return false;
    out = value;
    m_pos = static_cast<std::size_t>(end - m_text.data());
    return true;
}

bool GVGTemplateFields::Quoted(std::string& out, std::size_t maxBytes)
{
    std::size_t p = m_pos;
    while (p < m_text.size() && IsBlank(m_text[p]))
        ++p;
    if (p >= m_text.size() || m_text[p] != '"')
        return false;
    const std::size_t start = ++p;
    // Runs at most one byte past maxBytes, which tells a name too long from one that just fits:
    // with maxBytes 3, "abcd" stops at 4 and is refused.
    while (p < m_text.size() && IsNameChar(m_text[p]) && p - start <= maxBytes)
        ++p;
    if (p - start > maxBytes || p >= m_text.size() || m_text[p] != '"')
        return false;
    out.assign(m_text.substr(start, p - start));
    m_pos = p + 1;
    return true;
}

bool GVGTemplateFields::Color(COLORREF& out)
{
    const std::size_t start = m_pos;
    int r = 0;
    int g = 0;
    int b = 0;
    if (!Int(r) || !Int(g) || !Int(b)) {
        // Int has already moved m_pos past the numbers it read: "10 20 x" goes back to before the
        // 10.
        m_pos = start;
        return false;
    }
    out = RGB(r, g, b);
    return true;
}

// The trailing blank lets the next field follow directly: "255 128 0 ".
std::string FormatTemplateColor(COLORREF color)
{
    return std::to_string(GetRValue(color)) + " " + std::to_string(GetGValue(color)) + " " +
           std::to_string(GetBValue(color)) + " ";
}

std::string ChartTemplateText(GVGraph& graph)
{
    CMemFile file;
    graph.WriteTemplate(&file);
    // Writing leaves the position at the end, where Read would find nothing.
    file.SeekToBegin();
    std::string text(static_cast<std::size_t>(file.GetLength()), '\0');
    file.Read(text.data(), static_cast<UINT>(text.size()));
    return text;
}

void WriteTemplateText(CFile* file, std::string_view text)
{
    std::string out;
    out.reserve(text.size() + 8);
    for (char c : text) {
        // Expects bare line feeds: "a\nb" goes out as four bytes, but "\r\n" would get a second
        // "\r".
        if (c == '\n')
            out += '\r';
        out += c;
    }
    file->Write(out.data(), static_cast<UINT>(out.size()));
}

std::string FormatTemplateNumber(double value)
{
    char buffer[64];
    // Without a precision, to_chars gives the shortest text that reads back as the same double, in
    // any locale.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc())
        return "0";
    return std::string(buffer, end);
}

std::string EscapeTemplateText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Doubled so that a backslash followed by the letter n does not come back as a line feed.
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (i == 0 && c == ' ')
            out += "\\s";
        else if (i == 0 && c == '\t')
            out += "\\t";
        else
            out += c;
    }
    return out;
}

std::string UnescapeTemplateText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A backslash that ends the text is kept; the check also keeps text[i + 1] in range.
        if (c != '\\' || i + 1 >= text.size()) {
            out += c;
            continue;
        }
        switch (text[i + 1]) {
        case '\\': out += '\\'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 's':
        case 't':
            // Only a text's first character is ever written so.
            if (i != 0) {
                out += c;
                continue;
            }
            out += text[i + 1] == 's' ? ' ' : '\t';
            break;
        default: out += c; continue;  // not an escape: the backslash stays, the next is read as usual
        }
        // Only the cases that break get here, to step over the escape's second character; after a
        // continue that character is read by itself.
        ++i;
    }
    return out;
}
