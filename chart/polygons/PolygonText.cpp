#include "chart/polygons/PolygonText.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

// A cursor over the text that reads one white-space separated number at a time, the way a
// "%d %n" or "%g %n" scan does: blanks first, then the number.
class NumberReader {
public:
    explicit NumberReader(std::string_view text) : m_pos(text.data()), m_end(text.data() + text.size()) {}

    std::optional<long long> ReadInt()
    {
        SkipBlanks();
        bool negative = false;
        const char* p = SkipSign(negative);
        long long value = 0;
        auto [next, ec] = std::from_chars(p, m_end, value);
        if (ec != std::errc() || next == p)
            return std::nullopt;
        m_pos = next;
        return negative ? -value : value;
    }

    std::optional<float> ReadFloat()
    {
        SkipBlanks();
        bool negative = false;
        const char* p = SkipSign(negative);
        // Read as a double so that a tiny value becomes 0 as the scan makes it; a value that a
        // float cannot hold, infinities and NaN are no coordinates.
        double value = 0.0;
        auto [next, ec] = std::from_chars(p, m_end, value, std::chars_format::general);
        if (ec != std::errc() || next == p || !std::isfinite(value) ||
            std::fabs(value) > std::numeric_limits<float>::max())
            return std::nullopt;
        m_pos = next;
        return static_cast<float>(negative ? -value : value);
    }

private:
    void SkipBlanks()
    {
        while (m_pos < m_end && std::isspace(static_cast<unsigned char>(*m_pos)))
            ++m_pos;
    }

    // from_chars takes a leading minus but not a plus; the scan functions take either once.
    const char* SkipSign(bool& negative) const
    {
        const char* p = m_pos;
        if (p < m_end && (*p == '+' || *p == '-')) {
            negative = *p == '-';
            ++p;
            if (p < m_end && (*p == '+' || *p == '-'))
                return m_end;  // a second sign is no number
        }
        return p;
    }

    const char* m_pos;
    const char* m_end;
};

}  // namespace

std::optional<std::vector<PolygonTextPoint>> ParsePolygonText(std::string_view text)
{
    NumberReader reader(text);
    const std::optional<long long> count = reader.ReadInt();
    if (!count || *count > static_cast<long long>(kMostPolygonPoints))
        return std::nullopt;
    // The count is not trusted for a reservation: the points are read one by one and the
    // text runs out long before a large count could.
    std::vector<PolygonTextPoint> points;
    for (long long i = 0; i < *count; ++i) {
        const std::optional<float> x = reader.ReadFloat();
        if (!x)
            return std::nullopt;
        const std::optional<float> y = reader.ReadFloat();
        if (!y)
            return std::nullopt;
        points.push_back({*x, *y});
    }
    return points;
}
