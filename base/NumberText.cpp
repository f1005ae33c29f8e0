/*
 * Reads an unsigned number strictly: a bad character, no digits or a value above max gives
 * nullopt, not a partial result.
 */
#include "base/NumberText.h"

#include "base/HexDigit.h"

namespace orvane {

std::optional<std::uint64_t> parseNumber(const QString& text, std::uint64_t max)
{
    int base = 10;
    qsizetype at = 0;
    if (text.size() > 2 && text[0] == QLatin1Char('0') &&
        (text[1] == QLatin1Char('x') || text[1] == QLatin1Char('X'))) {
        base = 16;
        at = 2;
    }
    if (at >= text.size())
        return std::nullopt;
    std::uint64_t value = 0;
    for (; at < text.size(); ++at) {
        const char16_t c = text[at].unicode();
        const int digit = c < 0x80 ? hexDigitValue(static_cast<char>(c)) : -1;
        if (digit < 0 || digit >= base)
            return std::nullopt;
        // Tests for exceeding max before multiplying, since the product could wrap. With max 255,
        // "256" reaches value 25 and digit 6, and 25 > (255 - 6) / 10 = 24 refuses it.
        if (static_cast<std::uint64_t>(digit) > max ||
            value > (max - static_cast<std::uint64_t>(digit)) / static_cast<std::uint64_t>(base))
            return std::nullopt;
        value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
    }
    return value;
}

} // namespace orvane
