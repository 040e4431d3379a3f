#include "tools/reg/RegeditFormat.h"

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

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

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
        const int high = HexDigit(c.text[c.pos]);
        const int low = HexDigit(c.text[c.pos + 1]);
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
    while (!c.AtEnd() && HexDigit(c.Peek()) >= 0) {
        if (++digits > maxDigits)
            return false;
        value = value * 16 + static_cast<unsigned>(HexDigit(c.text[c.pos++]));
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
    if (v.name.size() > kMaxValueNameLength)
        return "a value name is longer than 16383 bytes";
    if (v.name.find('\0') != std::string::npos)
        return "a value name holds a NUL byte";
    c.SkipBlanks();
    if (!c.Take("="))
        return "'=' expected after the value name";
    c.SkipBlanks();
    if (c.Peek() == '"') {
        std::string text;
        if (!ReadQuoted(c, text))
            return "unterminated or badly escaped text";
        v.type = REG_SZ;
        v.bytes = text + '\0';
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

std::string FormatSection(const std::string& fullPath, const std::vector<RegValue>& values)
{
    std::string out = "[" + fullPath + "]\n";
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
    return out + "\n";
}

ParseResult ParseRegedit(std::string_view text)
{
    ParseResult result;
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    std::size_t lineNumber = 0;
    bool headerSeen = false;
    auto fail = [&](std::size_t line, const std::string& what) {
        result.sections.clear();
        result.error = "line " + std::to_string(line) + ": " + what;
        return result;
    };
    while (!text.empty()) {
        // One logical line: physical lines joined where one ends in a backslash.
        std::string line;
        const std::size_t firstLine = lineNumber + 1;
        while (true) {
            const auto end = text.find('\n');
            std::string_view physical = text.substr(0, end);
            text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
            ++lineNumber;
            if (!physical.empty() && physical.back() == '\r')
                physical.remove_suffix(1);
            if (!line.empty()) {
                const auto start = physical.find_first_not_of(" \t");
                physical.remove_prefix(start == std::string_view::npos ? physical.size() : start);
            }
            line += physical;
            // Only a byte list continues, after a comma or its "hex:" prefix; a quoted text
            // never ends a line with a backslash.
            if (line.size() >= 2 && line.back() == '\\' &&
                (line[line.size() - 2] == ',' || line[line.size() - 2] == ':')) {
                line.pop_back();
                if (text.empty())
                    return fail(lineNumber, "the byte list continues past the end of the file");
                continue;
            }
            break;
        }
        const auto first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == ';')
            continue;
        if (!headerSeen) {
            if (line != kRegeditHeader)
                return fail(firstLine, "the file does not start with REGEDIT4");
            headerSeen = true;
            continue;
        }
        if (line[0] == '[') {
            const auto close = line.find_last_not_of(" \t");
            if (line[close] != ']')
                return fail(firstLine, "a key line ends with ']'");
            const auto key = ParseKeyPath(std::string_view(line).substr(1, close - 1));
            if (!key)
                return fail(firstLine, "unknown root key");
            // Every name on the path must be a key name; one trailing separator is allowed.
            std::string_view names = key->subKey;
            if (!names.empty() && names.back() == '\\')
                names.remove_suffix(1);
            std::size_t depth = 0;
            for (std::size_t start = 0; !key->subKey.empty();) {
                const auto cut = names.find('\\', start);
                const auto name = names.substr(start, cut == std::string_view::npos ? names.npos : cut - start);
                if (name.empty() || name.size() > kMaxKeyNameLength)
                    return fail(firstLine, "a key name is empty or longer than 255 bytes");
                if (name.find('\0') != std::string_view::npos)
                    return fail(firstLine, "a key name holds a NUL byte");
                if (++depth > kMaxKeyDepth)
                    return fail(firstLine, "the key path is deeper than 512 levels");
                if (cut == std::string_view::npos)
                    break;
                start = cut + 1;
            }
            result.sections.push_back(RegSection{key->root, key->subKey, {}, firstLine});
            continue;
        }
        if (result.sections.empty())
            return fail(firstLine, "a value before any key");
        RegValue value;
        if (const std::string error = ReadValueLine(line, value); !error.empty())
            return fail(firstLine, error);
        value.line = firstLine;
        result.sections.back().values.push_back(std::move(value));
    }
    if (!headerSeen)
        return fail(1, "the file does not start with REGEDIT4");
    return result;
}

}  // namespace regtool
