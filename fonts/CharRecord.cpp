/*
 * Builds the code text of a character row and compares rows field by field; CodeText cuts whatever
 * codeText assembles to its own capacity.
 */
#include "fonts/CharRecord.h"

#include "base/CodePage.h"

#include <algorithm>

namespace orvane {

CodeText::CodeText(const char16_t* text, int size)
{
    size_ = static_cast<std::uint8_t>(std::clamp(size, 0, kMaxSize));
    std::copy(text, text + size_, chars_.begin());
}

CodeText codeText(std::int32_t code)
{
    const auto low = static_cast<std::uint8_t>(code & 0xFF);
    if (low == 0)
        return {}; // the NUL ends the text at once
    char16_t text[16];
    int n = 0;
    text[n++] = desktopCharOf(low).unicode();
    // The literal's own terminating NUL is part of the range and must not be copied.
    for (const char16_t c : u" (0x")
        if (c)
            text[n++] = c;
    const auto value = static_cast<std::uint32_t>(code);
    // At least two digits, more only while higher bits remain: 0x5 gives 05, 0x1234 gives 1234.
    // Five digits make 11 characters, so the constructor drops the closing bracket.
    int digits = 2;
    while (digits < 8 && (value >> (4 * digits)) != 0)
        ++digits;
    for (int d = digits - 1; d >= 0; --d)
        text[n++] = u"0123456789ABCDEF"[(value >> (4 * d)) & 0xF];
    text[n++] = u')';
    return CodeText(text, n);
}

bool sameRecord(const CharRecord& a, const CharRecord& b)
{
    return a.Index == b.Index && a.Offset == b.Offset && a.Data == b.Data && a.CharCode == b.CharCode &&
           a.CharWidth == b.CharWidth && a.CharHeight == b.CharHeight && a.CharPresent == b.CharPresent &&
           a.Fixed == b.Fixed && a.Glyph == b.Glyph && a.GlyphWidth == b.GlyphWidth;
}

} // namespace orvane
