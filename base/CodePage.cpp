/*
 * Converts between bytes of the desktop code page and QChar through one table of 256 entries,
 * built on first use and shared by both directions. Decoding indexes the table by byte, while
 * encoding searches its upper half. Text is encoded one UTF-16 unit at a time and stops at the
 * first without a code.
 */
#include "base/CodePage.h"

#include "base/Platform.h"

#include <array>

namespace orvane {

namespace {

struct Tables {
    std::array<QChar, 256> toChar{};
    bool valid = false;

    Tables()
    {
        const auto table = eightBitTable(kDesktopCodePage);
        valid = table.has_value();
        for (int code = 0; code < 256; ++code) {
            // Without the converter each byte becomes the code point of the same number; Cyrillic
            // letters then have no code, and textToDesktop refuses them.
            if (!valid)
                toChar[code] = QChar(code);
            else if (code != 0 && (*table)[code] == 0)
                toChar[code] = QChar(QChar::ReplacementCharacter);
            else
                toChar[code] = QChar((*table)[code]);
        }
    }
};

const Tables& tables()
{
    static const Tables t;
    return t;
}

} // namespace

bool desktopCodePageAvailable() { return tables().valid; }

QString desktopToText(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    const auto& t = tables();
    // Where char is signed, byte 0xD4 would index at -44 without the cast.
    for (char b : bytes)
        out.append(t.toChar[static_cast<std::uint8_t>(b)]);
    return out;
}

QChar desktopCharOf(std::uint8_t code) { return tables().toChar[code]; }

std::optional<std::uint8_t> desktopCodeOf(QChar c)
{
    // Windows-1251 has one undefined byte (0x98); a reverse search over the
    // decoded table keeps encoding and decoding exact inverses.
    const auto& t = tables();
    if (c.unicode() < 0x80)
        return static_cast<std::uint8_t>(c.unicode());
    for (int code = 0x80; code < 256; ++code)
        if (t.toChar[code] == c && c != QChar(QChar::ReplacementCharacter))
            return static_cast<std::uint8_t>(code);
    return std::nullopt;
}

EncodeResult textToDesktop(const QString& text)
{
    EncodeResult r;
    r.bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const auto code = desktopCodeOf(text.at(i));
        if (!code) {
            // For "A" followed by U+4E2D, bytes keeps the "A" and badPosition is 1.
            r.ok = false;
            r.badChar = text.at(i);
            r.badPosition = i;
            return r;
        }
        r.bytes.append(static_cast<char>(*code));
    }
    return r;
}

} // namespace orvane
