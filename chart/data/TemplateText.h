#pragma once
// The pieces of the chart template text that every component reads and writes: a cursor over
// the fields of one line, the writing of a piece with CR LF line ends, numbers that read back
// to the same double, and the escapes that keep a multi-line annotation on one line.
//
// A line is a keyword and fields separated by white space: C decimal numbers, and texts in
// double quotes limited to a character set and a length.
#include <cstddef>
#include <string>
#include <string_view>

#include "core/WinTypes.h"

class CFile;
class GVGraph;

class GVGTemplateFields {
public:
    // Characters a quoted name may hold: 0-9 a-z A-Z '-' '_' '.' and the blank.
    static bool IsNameChar(char c);

    explicit GVGTemplateFields(std::string_view text) : m_text(text) {}

    // A decimal integer (optional sign) after white space; one outside the int range is
    // saturated. False, and nothing consumed, when none stands there.
    bool Int(int& out);
    // A decimal real number after white space; false, and nothing consumed, when none stands
    // there or it is not finite. It is read as the double it is, never narrowed to single
    // precision, so that a line as FormatTemplateNumber writes it reads back to the same value.
    bool Real(double& out);
    // A text in double quotes after white space, of at most maxBytes name characters (none is
    // allowed); false, and nothing consumed, when it is not such a text.
    bool Quoted(std::string& out, std::size_t maxBytes);
    // Red, green and blue as three integers, each taken modulo 256.
    bool Color(COLORREF& out);
    void SkipBlanks();

    // Characters consumed so far, and what follows them.
    std::size_t Consumed() const { return m_pos; }
    std::string_view Rest() const { return m_text.substr(m_pos); }

private:
    std::string_view m_text;
    std::size_t m_pos = 0;
};

// The chart's template as GVGraph::WriteTemplate writes it: every component's line.
std::string ChartTemplateText(GVGraph& graph);
// Writes text to the file with every line feed written as CR LF.
void WriteTemplateText(CFile* file, std::string_view text);
// "r g b " of a colour.
std::string FormatTemplateColor(COLORREF color);
// The shortest decimal form that reads back to the same double ("10", "0.25", "1e+80").
std::string FormatTemplateNumber(double value);
// An annotation text on one line: backslash, CR and LF as \\, \r and \n, and a blank or tab
// at the start (which the reader would skip) as \s or \t.
std::string EscapeTemplateText(std::string_view text);
// The inverse; \s and \t count only at the start, and a backslash before any other
// character stays as it is.
std::string UnescapeTemplateText(std::string_view text);
