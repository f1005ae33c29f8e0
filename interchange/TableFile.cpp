/*
 * Builds the table file's bytes in memory, walking the phone codes in ascending order and skipping
 * those without a printable character.
 */
#include "interchange/TableFile.h"

#include "base/CodePage.h"

#include <QString>

namespace orvane {

QByteArray tableFileText(const std::array<std::uint8_t, 256>& desktopOfPhone)
{
    QByteArray out;
    for (int phone = 1; phone < 256; ++phone) {
        const std::uint8_t desktop = desktopOfPhone[static_cast<std::size_t>(phone)];
        const QChar c = desktopCharOf(desktop);
        if (desktop < 0x20 || desktop == 0x7F || !c.isPrint() || c == QChar(QChar::ReplacementCharacter))
            continue;
        // The code always takes two digits: phone code 0x0A standing for desktop 0x41 gives
        // `0A=A`.
        out += QByteArray::number(phone, 16).toUpper().rightJustified(2, '0');
        out += '=';
        out += QString(c).toUtf8();
        out += "\r\n";
    }
    return out;
}

} // namespace orvane
