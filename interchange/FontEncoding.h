#pragma once

#include "interchange/Bdf.h"
#include "strings/TranslationTable.h"

#include <QString>
#include <QStringList>

#include <optional>

// The codes a BDF file gives its glyphs, and the phone's character codes.
// The phone's one-byte codes stand for desktop (Windows-1251) characters,
// through a translation table when one is given; a font file for other
// programs carries the Unicode code points of those characters.
namespace orvane::tool {

enum class BdfCodes {
    Auto,    // import only: the font's CHARSET_REGISTRY and CHARSET_ENCODING decide
    Unicode, // ENCODING is a Unicode code point
    Raw,     // ENCODING is the phone's code
};

// "auto", "unicode" or "raw"; nothing for anything else.
std::optional<BdfCodes> parseBdfCodes(const QString& text);

// Gives every glyph of a font made from a variant (its ENCODING the phone code)
// the ENCODING that `codes` asks for. Unicode: the code point of the phone
// code's desktop character, through `table`'s phone-to-desktop direction; a
// code with no such character, or one whose character would be read back as
// another phone code, becomes ENCODING -1 <phone code>. Raw leaves the codes.
void encodeForExport(bdf::Font& font, BdfCodes codes, const TranslationTable& table);

struct DecodedCodes {
    QString charset;       // the registry and encoding the font names, e.g. "ISO8859-5"; empty when none
    BdfCodes used;         // how ENCODING was read: Unicode (also for 8-bit sets) or Raw
    int noPhoneCode = 0;   // glyphs left out: their character has no phone code
    QStringList firstLost; // the first few of them, "U+0462 'Yatcyrillic'"
};

// Replaces every glyph's ENCODING by the phone code it stands for and removes
// the glyphs that have none. Auto reads ISO10646 as Unicode; ISO8859-N, KOI8-R,
// KOI8-U and CP1251 (MICROSOFT-CP1251) as their 8-bit sets decoded to Unicode;
// anything else as raw. A Unicode character goes to its Windows-1251 byte and
// through `table`'s desktop-to-phone direction. ENCODING -1 n is code n.
DecodedCodes decodeForImport(bdf::Font& font, BdfCodes codes, const TranslationTable& table);

} // namespace orvane::tool
