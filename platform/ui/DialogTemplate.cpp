/*
 * Turns the text of a dialog resource into a DialogTemplate, one statement a line. Tokenize splits
 * a line into words and quoted texts, the first word selects the statement, and ParseInt,
 * ParseRect and ParseStyles check its arguments. Parsing stops at the first error and returns
 * nothing, so a caller never sees a half-filled template. LoadDialogTemplate fetches the bytes by
 * id and passes them to the parser.
 */
#include "ui/DialogTemplate.h"

#include "core/Resource.h"
#include "ui/WinUser.h"

#include <charconv>
#include <cstdint>

namespace netglass::ui {
namespace {

struct StyleName {
    std::string_view name;
    DWORD bits;
};

// Used for the dialog's STYLE line and for controls alike, so the parser accepts any of these
// names in either place.
constexpr StyleName kStyles[] = {
    {"WS_OVERLAPPED", WS_OVERLAPPED},
    {"WS_POPUP", WS_POPUP},
    {"WS_CHILD", WS_CHILD},
    {"WS_VISIBLE", WS_VISIBLE},
    {"WS_DISABLED", WS_DISABLED},
    {"WS_CAPTION", WS_CAPTION},
    {"WS_BORDER", WS_BORDER},
    {"WS_DLGFRAME", WS_DLGFRAME},
    {"WS_SYSMENU", WS_SYSMENU},
    {"WS_GROUP", WS_GROUP},
    {"WS_TABSTOP", WS_TABSTOP},
    {"WS_CLIPSIBLINGS", WS_CLIPSIBLINGS},
    {"WS_CLIPCHILDREN", WS_CLIPCHILDREN},
    {"DS_SETFONT", DS_SETFONT},
    {"DS_MODALFRAME", DS_MODALFRAME},
    {"DS_CENTER", DS_CENTER},
    {"SS_NOPREFIX", SS_NOPREFIX},
};

constexpr StyleName kExStyles[] = {
    {"WS_EX_DLGMODALFRAME", WS_EX_DLGMODALFRAME},
    {"WS_EX_APPWINDOW", WS_EX_APPWINDOW},
};

// Ties a statement word to the widget kind and to the style bits that the word implies.
struct ControlName {
    std::string_view name;
    ControlKind kind;
    DWORD bits;
};

constexpr ControlName kControls[] = {
    {"LTEXT", ControlKind::LeftText, SS_LEFT},
    {"CTEXT", ControlKind::CenterText, SS_CENTER},
    {"RTEXT", ControlKind::RightText, SS_RIGHT},
    {"PUSHBUTTON", ControlKind::PushButton, BS_PUSHBUTTON},
    {"DEFPUSHBUTTON", ControlKind::DefPushButton, BS_DEFPUSHBUTTON},
};

// The quoted flag keeps texts apart from words: "WS_POPUP" in quotes is no style name, and "" is a
// valid empty text.
struct Token {
    bool quoted = false;
    std::string text;
};

// Splits one line into words and quoted texts; false on an unterminated text or a bad escape.
bool Tokenize(std::string_view line, std::vector<Token>& out, std::string& why)
{
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        // A bar counts as a blank, so WS_POPUP|WS_CAPTION gives two words, just as with spaces
        // around the bar.
        if (c == ' ' || c == '\t' || c == '|' || c == '\r') {
            ++i;
            continue;
        }
        Token t;
        if (c == '"') {
            t.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char d = line[i++];
                if (d == '"') {
                    closed = true;
                    break;
                }
                if (d != '\\') {
                    t.text += d;
                    continue;
                }
                // The backslash has been consumed already, so without this check the switch would
                // read past the end of the line.
                if (i >= line.size()) {
                    why = "text ends in a lone backslash";
                    return false;
                }
                switch (line[i++]) {
                case '"': t.text += '"'; break;
                case '\\': t.text += '\\'; break;
                case 'n': t.text += '\n'; break;
                case 't': t.text += '\t'; break;
                default: why = "unknown escape in text"; return false;
                }
            }
            if (!closed) {
                why = "text without its closing quote";
                return false;
            }
            // A text must be followed by a blank or the end of the line, so "OK"1 is refused
            // instead of being split in two. A bar directly after the closing quote is refused
            // too.
            if (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
                why = "text runs into a word";
                return false;
            }
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '|' && line[i] != '\r') {
                if (line[i] == '"') {
                    why = "quote inside a word";
                    return false;
                }
                t.text += line[i++];
            }
        }
        out.push_back(std::move(t));
    }
    return true;
}

// Reads a decimal or 0x number with an optional minus sign and accepts it only within lo..hi. For
// example, 0x1F gives 31 and -0x10 gives -16. The output is written only on success.
bool ParseInt(const Token& t, long lo, long hi, int& out)
{
    if (t.quoted || t.text.empty())
        return false;
    std::string_view s = t.text;
    bool negative = false;
    if (s.front() == '-') {
        negative = true;
        s.remove_prefix(1);
    }
    int base = 10;
    // The size test leaves a bare 0x in base 10, where parsing stops at the x and the end check
    // below refuses it.
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s.remove_prefix(2);
    }
    if (s.empty())
        return false;
    // An unsigned target makes from_chars refuse a sign, so --5 fails after its first minus is
    // removed. Values above 4294967295 fail as out of range.
    std::uint32_t v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, base);
    if (ec != std::errc() || end != s.data() + s.size())
        return false;
    // Widened before negating, because negating the unsigned value would wrap round: 1 would
    // become 4294967295 instead of -1.
    const long long value = negative ? -static_cast<long long>(v) : static_cast<long long>(v);
    if (value < lo || value > hi)
        return false;
    out = static_cast<int>(value);
    return true;
}

// Adds the bits of each name from index from onwards to those already in out, so callers can
// preset bits. No names at all is a success that changes nothing. On failure, bits of earlier
// names may already be set.
template <std::size_t N>
bool ParseStyles(const std::vector<Token>& tokens, std::size_t from, const StyleName (&names)[N], DWORD& out,
                 std::string& why)
{
    for (std::size_t i = from; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        bool found = false;
        for (const StyleName& n : names)
            if (!t.quoted && t.text == n.name) {
                out |= n.bits;
                found = true;
                break;
            }
        if (!found) {
            why = "unknown style \"" + t.text + "\"";
            return false;
        }
    }
    return true;
}

constexpr long kMaxCoord = 32767;

bool ParseRect(const std::vector<Token>& t, std::size_t at, int& x, int& y, int& cx, int& cy)
{
    // The count is tested first, so the short-circuit keeps the later indexes in range: with at =
    // 3 at least 7 tokens are needed. Earlier outputs may be written even when a later number
    // fails.
    return t.size() >= at + 4 && ParseInt(t[at], 0, kMaxCoord, x) && ParseInt(t[at + 1], 0, kMaxCoord, y) &&
           ParseInt(t[at + 2], 0, kMaxCoord, cx) && ParseInt(t[at + 3], 0, kMaxCoord, cy);
}

}  // namespace

std::optional<DialogTemplate> ParseDialogTemplate(std::string_view text, std::string* error)
{
    DialogTemplate out;
    bool haveDialog = false, haveStyle = false, haveExStyle = false, haveCaption = false, haveFont = false;
    std::string why;
    int lineNumber = 0;
    auto fail = [&](const std::string& message) -> std::optional<DialogTemplate> {
        if (error)
            *error = "line " + std::to_string(lineNumber) + ": " + message;
        return std::nullopt;
    };
    // Marks a statement as seen and tells whether this was its first use, which is how repeats are
    // caught.
    auto once = [&](bool& seen) {
        const bool first = !seen;
        seen = true;
        return first;
    };

    std::size_t pos = 0;
    // The last line needs no newline: without one, pos becomes size + 1 and the loop ends. For
    // "a\nb" of size 3, pos goes 0, 2, 4. An empty text still makes one pass, over an empty line.
    while (pos <= text.size()) {
        const std::size_t nl = text.find('\n', pos);
        const std::string_view line = text.substr(pos, nl == std::string_view::npos ? text.size() - pos : nl - pos);
        pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
        ++lineNumber;

        const std::size_t first = line.find_first_not_of(" \t\r");
        // Only a # that is the first non-blank character starts a comment; later in a line it is
        // an ordinary character.
        if (first == std::string_view::npos || line[first] == '#')
            continue;
        std::vector<Token> t;
        if (!Tokenize(line, t, why))
            return fail(why);
        // A line holding nothing but bars gets past the blank test yet yields no tokens, and t[0]
        // must not be read then.
        if (t.empty())
            continue;
        if (t[0].quoted)
            return fail("a statement starts with a keyword");
        const std::string& word = t[0].text;
        if (!haveDialog && word != "DIALOGEX")
            return fail("DIALOGEX must come first");

        if (word == "DIALOGEX") {
            if (!once(haveDialog))
                return fail("DIALOGEX repeated");
            // Exactly five tokens are wanted, the keyword and four numbers, so anything extra on
            // the line is an error.
            if (t.size() != 5 || !ParseRect(t, 1, out.x, out.y, out.cx, out.cy))
                return fail("DIALOGEX takes x y width height in 0..32767");
        } else if (word == "STYLE") {
            if (!once(haveStyle))
                return fail("STYLE repeated");
            if (!ParseStyles(t, 1, kStyles, out.style, why))
                return fail(why);
        } else if (word == "EXSTYLE") {
            if (!once(haveExStyle))
                return fail("EXSTYLE repeated");
            if (!ParseStyles(t, 1, kExStyles, out.exStyle, why))
                return fail(why);
        } else if (word == "CAPTION") {
            if (!once(haveCaption))
                return fail("CAPTION repeated");
            if (t.size() != 2 || !t[1].quoted)
                return fail("CAPTION takes one quoted text");
            out.caption = t[1].text;
        } else if (word == "FONT") {
            if (!once(haveFont))
                return fail("FONT repeated");
            if (t.size() != 3 || !ParseInt(t[1], 1, 255, out.pointSize) || !t[2].quoted || t[2].text.empty())
                return fail("FONT takes a point size in 1..255 and a quoted face name");
            out.faceName = t[2].text;
            // Or-ed in rather than assigned, as ParseStyles does too, so STYLE and FONT may come
            // in either order without losing bits.
            out.style |= DS_SETFONT;
        } else {
            const ControlName* kind = nullptr;
            for (const ControlName& c : kControls)
                if (word == c.name)
                    kind = &c;
            if (kind == nullptr)
                return fail("unknown statement \"" + word + "\"");
            DialogItem item;
            item.kind = kind->kind;
            item.style = WS_CHILD | WS_VISIBLE | kind->bits;
            // Seven tokens are the minimum: keyword, text, id and four numbers. Styles start at
            // index 7 and may be absent.
            if (t.size() < 7 || !t[1].quoted)
                return fail(word + " takes a quoted text, an id, x y width height and styles");
            item.text = t[1].text;
            if (!ParseInt(t[2], -1, 65535, item.id))
                return fail("control id must lie in -1..65535");
            if (!ParseRect(t, 3, item.x, item.y, item.cx, item.cy))
                return fail("control position and size must lie in 0..32767");
            if (!ParseStyles(t, 7, kStyles, item.style, why))
                return fail(why);
            // Items keep the order of the text, which is also the order in which CDialog::DoModal
            // creates the controls.
            out.items.push_back(std::move(item));
        }
    }
    if (!haveDialog) {
        lineNumber = 0;
        return fail("no DIALOGEX statement");
    }
    return out;
}

std::optional<DialogTemplate> LoadDialogTemplate(UINT id, std::string* error)
{
    const auto data = netglass::FindResourceData("DIALOG", static_cast<int>(id));
    if (data.empty()) {
        if (error)
            *error = "no dialog resource " + std::to_string(id);
        return std::nullopt;
    }
    // The view is over the resource bytes themselves, with no terminating zero needed. The parser
    // copies each text it keeps, so the returned template doesn't refer to this data.
    return ParseDialogTemplate(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()), error);
}

}  // namespace netglass::ui
