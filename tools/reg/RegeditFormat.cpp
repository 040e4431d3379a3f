#include "tools/reg/RegeditFormat.h"

#include "core/HexDigit.h"
#include "core/Utf8.h"
#include "tools/reg/RootKeys.h"

#include <cstdio>

namespace regtool {
namespace {

constexpr std::size_t kBytesPerLine = 24;

std::string Quote(std::string_view text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '\\' || c == '"')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

// Whether a REG_SZ value can be written as a quoted text and read back to the same bytes:
// one terminating NUL, no other, no line break, and well-formed UTF-8.
bool FitsQuotedText(const RegValue& v)
{
    if (v.type != REG_SZ || v.bytes.empty() || v.bytes.back() != '\0')
        return false;
    const std::string_view text(v.bytes.data(), v.bytes.size() - 1);
    return text.find_first_of(std::string_view("\0\r\n", 3)) == std::string_view::npos && netglass::Utf8Valid(text);
}

std::string HexList(const std::string& bytes)
{
    std::string out;
    char digits[4];
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(digits, sizeof digits, "%02x", static_cast<unsigned char>(bytes[i]));
        out += digits;
        if (i + 1 < bytes.size()) {
            out += ',';
            if ((i + 1) % kBytesPerLine == 0)
                out += "\\\n  ";
        }
    }
    return out;
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The logical lines of a text: physical lines joined where one ends in a byte list's
// continuation (a backslash after a comma or the "hex:" prefix), each without the CR before its
// LF, and each continuation line without the blanks it starts with. Only a byte list
// continues; a quoted text never ends a line with a backslash.
class Lines {
public:
    // `whole`: the text ends where it ends; else more of it may follow.
    Lines(std::string_view text, bool whole, std::size_t pos = 0, std::size_t number = 0)
        : m_text(text), m_whole(whole), m_pos(pos), m_number(number)
    {
    }

    enum Got {
        kLine,  // `line` holds the next logical line, which starts on physical line `first`
        kCut,   // the text so far ends inside the line (only when not whole); `line` holds it so far
        kOpen,  // a byte list continues past the end of a whole text, on physical line Number()
        kEnd,   // no lines are left
    };
    Got Next(std::string& line, std::size_t& first)
    {
        line.clear();
        if (m_pos >= m_text.size())
            return kEnd;
        first = m_number + 1;
        return Join(line);
    }
    // Goes on with a line that a kCut left: `line` holds it as far as Joined(), and the text
    // starts where Cut() was.
    Got Resume(std::string& line)
    {
        if (m_pos < m_text.size())
            return Join(line);
        // It was cut after a continuation, and nothing came after it.
        m_cut = m_pos;
        m_joined = line.size();
        return m_whole ? kOpen : kCut;
    }
    std::size_t Pos() const { return m_pos; }
    std::size_t Number() const { return m_number; }
    // After kCut: where in the text the physical line starts that the line was cut inside (the
    // end of the text when it was cut after a continuation), and how much of `line` came before it.
    std::size_t Cut() const { return m_cut; }
    std::size_t Joined() const { return m_joined; }

private:
    Got Join(std::string& line)
    {
        while (true) {
            const std::size_t end = m_text.find('\n', m_pos);
            std::string_view physical = m_text.substr(m_pos, end == std::string_view::npos ? m_text.npos : end - m_pos);
            if (!line.empty()) {
                const auto start = physical.find_first_not_of(" \t");
                physical.remove_prefix(start == std::string_view::npos ? physical.size() : start);
            }
            if (end == std::string_view::npos && !m_whole) {
                m_cut = m_pos;
                m_joined = line.size();
                line += physical;  // its CR, if it ends in one, may yet be the one before an LF
                return kCut;
            }
            m_pos = end == std::string_view::npos ? m_text.size() : end + 1;
            ++m_number;
            if (!physical.empty() && physical.back() == '\r')
                physical.remove_suffix(1);
            line += physical;
            if (line.size() >= 2 && line.back() == '\\' &&
                (line[line.size() - 2] == ',' || line[line.size() - 2] == ':')) {
                line.pop_back();
                if (m_pos < m_text.size())
                    continue;
                m_cut = m_pos;
                m_joined = line.size();
                return m_whole ? kOpen : kCut;
            }
            return kLine;
        }
    }

    std::string_view m_text;
    bool m_whole;
    std::size_t m_pos;
    std::size_t m_number;
    std::size_t m_cut = 0;
    std::size_t m_joined = 0;
};

// True for a line that holds nothing for the reader: blanks only, or a comment.
bool Ignored(std::string_view line)
{
    const auto first = line.find_first_not_of(" \t");
    return first == std::string_view::npos || line[first] == ';';
}

constexpr const char* kNoHeader = "the file does not start with REGEDIT4";
constexpr const char* kOpenList = "the byte list continues past the end of the file";

struct Cursor {
    std::string_view text;
    std::size_t pos = 0;
    bool AtEnd() const { return pos >= text.size(); }
    char Peek() const { return AtEnd() ? '\0' : text[pos]; }
    void SkipBlanks()
    {
        while (!AtEnd() && (text[pos] == ' ' || text[pos] == '\t'))
            ++pos;
    }
    bool Take(std::string_view word)
    {
        if (text.substr(pos, word.size()) != word)
            return false;
        pos += word.size();
        return true;
    }
};

// A quoted text with \\ and \" escapes; false when it is not closed or escapes anything else.
bool ReadQuoted(Cursor& c, std::string& out)
{
    if (!c.Take("\""))
        return false;
    out.clear();
    while (!c.AtEnd()) {
        const char ch = c.text[c.pos++];
        if (ch == '"')
            return true;
        if (ch == '\\') {
            if (c.AtEnd() || (c.Peek() != '\\' && c.Peek() != '"'))
                return false;
            out += c.text[c.pos++];
        } else {
            out += ch;
        }
    }
    return false;
}

// Comma-separated two-digit hexadecimal bytes, possibly none.
bool ReadHexList(Cursor& c, std::string& out)
{
    out.clear();
    c.SkipBlanks();
    if (c.AtEnd())
        return true;
    while (true) {
        c.SkipBlanks();
        if (c.pos + 2 > c.text.size())
            return false;
        const int high = netglass::HexDigitValue(c.text[c.pos]);
        const int low = netglass::HexDigitValue(c.text[c.pos + 1]);
        if (high < 0 || low < 0)
            return false;
        out += static_cast<char>(high * 16 + low);
        c.pos += 2;
        c.SkipBlanks();
        if (c.AtEnd())
            return true;
        if (!c.Take(","))
            return false;
    }
}

// Reads up to 8 hexadecimal digits.
bool ReadHexNumber(Cursor& c, DWORD& out, std::size_t maxDigits)
{
    std::size_t digits = 0;
    std::uint64_t value = 0;
    while (!c.AtEnd() && netglass::HexDigitValue(c.Peek()) >= 0) {
        if (++digits > maxDigits)
            return false;
        value = value * 16 + static_cast<unsigned>(netglass::HexDigitValue(c.text[c.pos++]));
    }
    out = static_cast<DWORD>(value);
    return digits > 0;
}

// One value line: its name, '=' and its data.
std::string ReadValueLine(std::string_view line, RegValue& v)
{
    Cursor c{line};
    if (c.Take("@")) {
        v.name.clear();
    } else if (!ReadQuoted(c, v.name)) {
        return "a value line starts with @ or a quoted name";
    }
    if (const char* fault = ValueNameFault(v.name))
        return std::string("a value name ") + fault;
    c.SkipBlanks();
    if (!c.Take("="))
        return "'=' expected after the value name";
    c.SkipBlanks();
    if (c.Peek() == '"') {
        std::string text;
        if (!ReadQuoted(c, text))
            return "unterminated or badly escaped text";
        v.type = REG_SZ;
        v.bytes = std::move(text);
        v.bytes += '\0';
    } else if (c.Take("dword:")) {
        DWORD number = 0;
        if (!ReadHexNumber(c, number, 8))
            return "dword: needs 1 to 8 hexadecimal digits";
        v.type = REG_DWORD;
        v.bytes.assign(4, '\0');
        for (int i = 0; i < 4; ++i)
            v.bytes[static_cast<std::size_t>(i)] = static_cast<char>((number >> (8 * i)) & 0xFF);
    } else if (c.Take("hex:")) {
        v.type = REG_BINARY;
        if (!ReadHexList(c, v.bytes))
            return "bad hexadecimal byte list";
    } else if (c.Take("hex(")) {
        if (!ReadHexNumber(c, v.type, 8) || !c.Take("):"))
            return "hex(type): needs a hexadecimal type code";
        if (!ReadHexList(c, v.bytes))
            return "bad hexadecimal byte list";
    } else {
        return "unknown value data";
    }
    c.SkipBlanks();
    if (!c.AtEnd())
        return "unexpected text after the value";
    return {};
}

}  // namespace

const char* KeyNameFault(std::string_view name)
{
    if (name.empty())
        return "is empty";
    if (name.size() > kMaxKeyNameLength)
        return "is longer than 255 bytes";
    if (name.find('\\') != std::string_view::npos)
        return "holds a backslash";
    if (name.find('\0') != std::string_view::npos)
        return "holds a NUL byte";
    if (name.find_first_of("\r\n") != std::string_view::npos)
        return "holds a line break";
    return nullptr;
}

const char* ValueNameFault(std::string_view name)
{
    if (name.size() > kMaxValueNameLength)
        return "is longer than 16383 bytes";
    if (name.find('\0') != std::string_view::npos)
        return "holds a NUL byte";
    if (name.find_first_of("\r\n") != std::string_view::npos)
        return "holds a line break";
    return nullptr;
}

std::string ShownName(std::string_view name)
{
    std::string out = "\"";
    char hex[8];
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\' || c == '"') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (byte < 0x20 || byte == 0x7F) {
            std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned>(byte));
            out += hex;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string FormatSection(const std::string& fullPath, const std::vector<RegValue>& values, std::string& out)
{
    for (const auto& v : values)
        if (const char* fault = ValueNameFault(v.name))
            return "the value name " + ShownName(v.name) + " " + fault;
    out += '[';
    out += fullPath;
    out += "]\n";
    for (const auto& v : values) {
        out += v.name.empty() ? std::string("@") : Quote(v.name);
        out += '=';
        if (FitsQuotedText(v)) {
            out += Quote(std::string_view(v.bytes.data(), v.bytes.size() - 1));
        } else if (v.type == REG_DWORD && v.bytes.size() == 4) {
            const auto* b = reinterpret_cast<const unsigned char*>(v.bytes.data());
            char number[16];
            std::snprintf(
                number, sizeof number, "dword:%08x",
                static_cast<unsigned>(b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<unsigned>(b[3]) << 24)));
            out += number;
        } else if (v.type == REG_BINARY) {
            out += "hex:" + HexList(v.bytes);
        } else {
            char prefix[24];
            std::snprintf(prefix, sizeof prefix, "hex(%x):", static_cast<unsigned>(v.type));
            out += prefix + HexList(v.bytes);
        }
        out += '\n';
    }
    out += '\n';
    return {};
}

HeaderScan ScanHeader(std::string_view text, bool whole)
{
    HeaderScan scan;
    std::size_t start = 0;
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        start = kByteOrderMark.size();
    else if (!whole && text.size() < kByteOrderMark.size() && kByteOrderMark.substr(0, text.size()) == text)
        return scan;
    auto missing = [&](std::size_t line, const char* error) {
        scan.state = HeaderScan::kMissing;
        scan.lines = line;
        scan.error = error;
        return scan;
    };
    Lines lines(text, whole, start);
    std::string line;
    std::size_t first = 0;
    while (true) {
        switch (lines.Next(line, first)) {
        case Lines::kEnd:
            // Only blank lines and comments so far: whatever comes next may be the header.
            return whole ? missing(1, kNoHeader) : scan;
        case Lines::kOpen:
            // A line that goes on past the end is no header either: it holds a byte list's comma
            // (only a comment's continuation can stand before the header).
            return Ignored(line) ? missing(lines.Number(), kOpenList) : missing(first, kNoHeader);
        case Lines::kCut: {
            if (Ignored(line))
                return scan;
            // The line goes on as it starts, but for a CR at its end that may come before its LF.
            std::string_view soFar = line;
            if (kRegeditHeader.substr(0, soFar.size()) == soFar)
                return scan;
            if (soFar.back() == '\r' && kRegeditHeader.substr(0, soFar.size() - 1) == soFar.substr(0, soFar.size() - 1))
                return scan;
            return missing(first, kNoHeader);
        }
        case Lines::kLine:
            if (Ignored(line))
                continue;
            if (line != kRegeditHeader)
                return missing(first, kNoHeader);
            scan.state = HeaderScan::kFound;
            scan.end = lines.Pos();
            scan.lines = lines.Number();
            return scan;
        }
    }
}

std::string RegeditReader::Fail(std::size_t line, const std::string& what)
{
    m_error = "line " + std::to_string(line) + ": " + what;
    m_pending = std::string();
    m_partial = std::string();
    return m_error;
}

std::string RegeditReader::Feed(std::string_view piece)
{
    if (!m_error.empty())
        return m_error;
    m_pending += piece;
    if (!m_headerFound) {
        // While only blank lines and comments have come, the header is looked for again from the
        // start once the text has doubled, so that the looks cost no more than the reads.
        if (m_pending.size() < m_nextLook)
            return {};
        const HeaderScan scan = ScanHeader(m_pending, false);
        if (scan.state == HeaderScan::kMissing)
            return Fail(scan.lines, scan.error);
        if (scan.state == HeaderScan::kUndecided) {
            m_nextLook = 2 * m_pending.size();
            return {};
        }
        m_headerFound = true;
        m_lines = scan.lines;
        m_pending.erase(0, scan.end);
    } else if (piece.find('\n') == std::string_view::npos) {
        return {};  // no line has ended: what came is read with the piece that ends it
    }
    return ReadLines(false);
}

std::string RegeditReader::End()
{
    if (!m_error.empty())
        return m_error;
    if (!m_headerFound) {
        const HeaderScan scan = ScanHeader(m_pending, true);
        if (scan.state != HeaderScan::kFound)
            return Fail(scan.lines, scan.error);
        m_headerFound = true;
        m_lines = scan.lines;
        m_pending.erase(0, scan.end);
    }
    return ReadLines(true);
}

std::string RegeditReader::ReadLines(bool whole)
{
    Lines lines(m_pending, whole, 0, m_lines);
    std::string line;
    std::size_t first = 0;
    // A line cut by the end of the last piece goes on where it was cut.
    const bool resumed = m_cutLine;
    if (resumed) {
        line = std::move(m_partial);
        first = m_partialFirst;
        m_cutLine = false;
    }
    for (bool resume = resumed;; resume = false) {
        const Lines::Got got = resume ? lines.Resume(line) : lines.Next(line, first);
        if (got == Lines::kEnd)
            break;
        if (got == Lines::kOpen)
            return Fail(lines.Number(), kOpenList);
        if (got == Lines::kCut) {
            // Kept: the line as far as its whole physical lines, and the text from the one it
            // was cut inside, which is read again once its end has come.
            line.resize(lines.Joined());
            m_partial = std::move(line);
            m_partialFirst = first;
            m_cutLine = true;
            m_lines = lines.Number();
            m_pending.erase(0, lines.Cut());
            return {};
        }
        if (whole && lines.Pos() == m_pending.size() && m_pending.back() != '\n' && !Ignored(line))
            return Fail(lines.Number(), "the text ends inside the line, with no line break after it");
        if (const std::string error = ReadLine(line, first); !error.empty())
            return Fail(first, error);
    }
    m_lines = lines.Number();
    m_pending.clear();
    return {};
}

std::string RegeditReader::ReadLine(const std::string& line, std::size_t number)
{
    if (Ignored(line))
        return {};
    if (line[0] == '[') {
        const auto close = line.find_last_not_of(" \t");
        if (line[close] != ']')
            return "a key line ends with ']'";
        const auto key = ParseKeyPath(std::string_view(line).substr(1, close - 1));
        if (!key)
            return "unknown root key";
        // Every name on the path must be a key name; one trailing separator is allowed.
        std::string_view names = key->subKey;
        if (!names.empty() && names.back() == '\\')
            names.remove_suffix(1);
        std::size_t depth = 0;
        for (std::size_t start = 0; !key->subKey.empty();) {
            const auto cut = names.find('\\', start);
            const auto name = names.substr(start, cut == std::string_view::npos ? names.npos : cut - start);
            if (const char* fault = KeyNameFault(name))
                return std::string("a key name ") + fault;
            if (++depth > kMaxKeyDepth)
                return "the key path is deeper than 512 levels";
            if (cut == std::string_view::npos)
                break;
            start = cut + 1;
        }
        m_haveKey = true;
        m_sink.Key(key->root, key->subKey, number);
        return {};
    }
    if (!m_haveKey)
        return "a value before any key";
    RegValue value;
    if (std::string error = ReadValueLine(line, value); !error.empty())
        return error;
    value.line = number;
    m_sink.Value(value);
    return {};
}

ParseResult ParseRegedit(std::string_view text)
{
    // The sections as they are read.
    class Sections : public RegeditSink {
    public:
        explicit Sections(std::vector<RegSection>& out) : m_out(out) {}
        void Key(HKEY root, std::string_view subKey, std::size_t line) override
        {
            m_out.push_back(RegSection{root, std::string(subKey), {}, line});
        }
        void Value(const RegValue& value) override { m_out.back().values.push_back(value); }

    private:
        std::vector<RegSection>& m_out;
    };
    ParseResult result;
    Sections sink(result.sections);
    RegeditReader reader(sink);
    result.error = reader.Feed(text);
    if (result.error.empty())
        result.error = reader.End();
    if (!result.error.empty())
        result.sections.clear();
    return result;
}

}  // namespace regtool
