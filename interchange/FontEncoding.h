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
// code with no such character becomes ENCODING -1 <phone code>, and so does
// every code but one that reads as the same character (the one the table's
// desktop-to-phone direction names, else the lowest). Raw leaves the codes and
// names the charset ORVANE-PHONE, which the import's Auto reads as raw.
void encodeForExport(bdf::Font& font, BdfCodes codes, const TranslationTable& table);

// The charset of a raw export: phone codes, whatever the table.
inline constexpr const char* kPhoneCodesRegistry = "ORVANE";
inline constexpr const char* kPhoneCodesEncoding = "PHONE";

struct DecodedCodes {
    QString charset;             // the registry and encoding the font names, e.g. "ISO8859-5"; empty when none
    BdfCodes used;               // how ENCODING was read: Unicode (also for 8-bit sets) or Raw
    bool unknownCharset = false; // Auto met a charset it cannot read: nothing was decoded
    int noPhoneCode = 0;         // glyphs left out: their character has no phone code
    QStringList firstLost;       // the first few of them, "U+0462 'Yatcyrillic'"
    int codeTaken = 0;           // glyphs left out: the code they would take reads as another character
    QStringList firstTaken;      // the first few of them, "U+0402 'char162' (0x80)"
};

// Gives every phone code the glyph of the character it reads as and removes
// the glyphs no code reads as. Auto reads ISO10646 as Unicode; ISO8859-N,
// KOI8-R, KOI8-U and CP1251 (MICROSOFT-CP1251) as their 8-bit sets decoded to
// Unicode; ORVANE-PHONE and a font that names no charset as raw; any other
// charset is not read (unknownCharset, the font left as it was). A phone code
// reads as the Windows-1251 character of its byte through `table`'s
// phone-to-desktop direction, so two glyphs never meet at one code; a glyph
// whose character no code reads as is left out, counted under codeTaken when
// its Windows-1251 byte goes (desktop to phone) to a code that reads as another
// character. ENCODING -1 n is code n, ahead of any character's glyph.
// `lastCode` is the variant's: a glyph that lands on one of its codes is put
// on no code past it.
DecodedCodes decodeForImport(bdf::Font& font, BdfCodes codes, const TranslationTable& table, int lastCode = 0xFF);

} // namespace orvane::tool
