#pragma once

#include "fonts/CharacterList.h"
#include "fonts/StoredPicture.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

#include <cstdint>

// Drawing one character of a system font into a glyph picture, storing a picture
// into the character list, and fitting an imported picture file to a row.
namespace orvane {

// The three gaps put around a drawn character, in pixels; any value, negative
// ones move the character left or up.
struct SimbolGaps {
    std::int32_t Top = 0;
    std::int32_t Left = 0;
    std::int32_t Right = 0;
};

// Everything a drawing depends on besides the character: the dialog passes its
// controls' values, the range fill the same.
struct RenderOptions {
    QFont font;                   // the render font; drawn unsmoothed unless it prefers antialiasing
    QColor colour = QColor(kInk); // only exactly black pixels become ink when packed
    SimbolGaps gaps;
    bool simbolFixed = false;     // the variant is fixed-width...
    std::int32_t simbolWidth = 0; // ...and this is its width; 0 imposes none
};

// The text drawn for an 8-bit code: its Windows-1251 character, or empty for
// NUL, the control codes and the byte the code page leaves undefined (0x98).
QString simbolCharacterText(std::uint8_t simbol);

// The font actually drawn with: a copy of the render font, unsmoothed unless the
// font asks for antialiasing (QFont::PreferAntialias), because smoothed pixels
// are neither ink nor background and count as background when packed.
QFont drawingFont(const QFont& renderFont);

// The width RenderSimbol gives a picture: the character's advance plus the left
// and right gaps, or simbolWidth for a fixed-width variant with a width; never
// below 0 (a negative sum gives an empty picture).
std::int32_t renderedWidth(std::uint8_t simbol, const RenderOptions& options);

// Draws the Windows-1251 character `simbol` into `bitmap`, which becomes
// renderedWidth() wide and `height` high (the caller decides the height: the
// preview keeps the height of what it showed, the range fill uses the row
// height). The whole picture is magenta, the character cell's top-left corner
// stands at (left gap, top gap), so its baseline is at top gap + ascent, and
// whatever falls outside the picture is cut off. A width or height of 0 gives a
// null (empty) picture. Control codes, 0 and the byte Windows-1251 leaves
// undefined draw no character: the picture is the gaps alone.
void RenderSimbol(QImage& bitmap, std::int32_t height, std::uint8_t simbol, const RenderOptions& options);

// Results of StoreSimbol.
inline constexpr std::int32_t kSimbolStored = 0;
inline constexpr std::int32_t kSimbolMissing = 1;

// Posts `picture` into the Data of the row whose Index equals `code` (and its
// width into CharWidth unless the variant is fixed-width). kSimbolMissing when
// no row has that Index: nothing changes. Index, Offset, CharCode, CharHeight, CharPresent and Fixed stay.
std::int32_t StoreSimbol(CharacterList& list, std::int32_t code, const QImage& picture, bool simbolFixed);
// The same with the width given: a drawing 0 rows high is a null picture with
// no width of its own, yet the character still takes its advance and gaps.
std::int32_t StoreSimbol(CharacterList& list, std::int32_t code, const QImage& picture, bool simbolFixed,
                         std::int32_t width);
// The same with the picture already in its stored form (pictureToStored), the
// width being the picture's own or, for a null one, the width given: for a
// caller that stores one drawing into many rows.
std::int32_t StoreStoredSimbol(CharacterList& list, std::int32_t code, const QByteArray& stored, bool simbolFixed,
                               std::int32_t width);

// A picture file loaded for a character.
struct ImportedPicture {
    enum class Outcome { Loaded, Unreadable, TooHigh };
    Outcome outcome = Outcome::Unreadable;
    QImage picture; // Format_RGB32, colours as in the file (Loaded only)
};

// Reads a picture file (Windows bitmap of any depth Qt reads, or PNG) for a row
// `simbolHeight` high. Refuses a picture higher than the row; cuts a fixed-width
// variant's picture to its leftmost `simbolWidth` columns. Transparent pixels
// (PNG, 32-bit BMP) become background, so that they do not turn into ink.
ImportedPicture importPicture(const QString& path, std::int32_t simbolHeight, bool simbolFixed,
                              std::int32_t simbolWidth);

// The same for a picture already decoded.
ImportedPicture fitPicture(const QImage& loaded, std::int32_t simbolHeight, bool simbolFixed, std::int32_t simbolWidth);

} // namespace orvane
