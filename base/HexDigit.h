#pragma once

// The hexadecimal digits of the text formats (S-records, BDF bitmaps): either
// case, nothing else.
namespace orvane {

// The value of one hexadecimal digit, or -1 for any other character.
constexpr int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace orvane
