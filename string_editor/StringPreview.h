#pragma once

#include "base/CodePage.h"
#include "fonts/CharacterList.h"
#include "strings/TranslationTable.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <cstdint>
#include <vector>

// How a string will look on the phone: its text as the string writer stores it
// (Windows-1251, then the translation table's desktop-to-phone recoding), each
// phone code drawn with the glyph of the same code in a loaded font variant,
// side by side at the glyph's width. And how many bytes of its slot it takes.
namespace orvane {

struct PreviewGlyph {
    std::uint8_t phoneCode = 0;
    int row = -1;         // the character list's row of the code; -1 when it has none
    int width = 0;        // pixels the glyph takes; 0 when missing
    bool missing = false; // no row, or a row the font writer writes as absent
    int line = 0;
    int x = 0; // left edge within its line, in pixels
};

struct StringPreview {
    bool fontLoaded = false; // a variant with rows was there to draw with
    bool encodable = true;   // every character has a Windows-1251 code
    QChar badChar;           // the first that has none
    qsizetype badPosition = -1;
    QByteArray phoneCodes;            // the stored text in phone codes, line breaks included
    std::vector<PreviewGlyph> glyphs; // one per character other than a line break
    int lines = 1;
    int lineHeight = 0;                     // the variant's height
    int width = 0;                          // the widest line, in pixels
    std::vector<std::uint8_t> missingCodes; // each missing phone code once, in order of appearance

    int height() const { return lines * lineHeight; }
};

// `text` as the item editor's box holds it (a line break as "\n"; carriage
// returns are dropped as "Применить" drops them). `rows` is the loaded
// variant's character list, or nullptr; `fixedWidth` the width of a fixed-width
// variant (every glyph is written that wide), 0 for a proportional one, whose
// glyphs take their row's CharWidth.
StringPreview previewString(const QString& text, const TranslationTable& table, const CharacterList* rows,
                            int fixedWidth);
// The same from the text's desktop bytes as the writer will store them (a
// line break is the byte 10); `encoded.ok` false marks the text as holding a
// character without a code, `encoded.bytes` being the bytes of the others.
StringPreview previewString(const EncodeResult& encoded, const TranslationTable& table, const CharacterList* rows,
                            int fixedWidth);

// The preview drawn `zoom` times: ink black on a pale screen colour. A null
// image when there is nothing to draw.
inline constexpr QRgb kPreviewScreen = 0xFFE4ECD8u;
QImage drawStringPreview(const StringPreview& preview, const CharacterList& rows, int zoom);

// The bytes of the stored text that the writer keeps in its slot, `used`,
// against the most it keeps, `max` (Len - 1, or Len for a slot the area's end
// cut), whether "+1" is checked or not: "+1" only lets a line break take a
// space's place, it adds no byte. `over` when the writer cuts the text.
struct SlotCount {
    int used = 0;
    int max = 0;
    bool over = false;
};
SlotCount slotByteCount(qsizetype storedBytes, std::int32_t len, bool unterminated);

} // namespace orvane
