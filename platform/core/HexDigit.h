#pragma once
// The one reader of a hexadecimal digit, for every parser that takes %XX escapes, byte lists or
// hexadecimal numbers from outside.

namespace netglass {

// The value of a hexadecimal digit of either case, 0 to 15; -1 for any other character (a sign,
// a blank, a NUL, 'x', a byte past ASCII), which a caller takes as the end or a fault.
constexpr int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace netglass
