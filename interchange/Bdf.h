#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

// Glyph Bitmap Distribution Format 2.1, as X11's bdftopcf and FontForge read
// and write it. Bitmap rows run top first, each padded to whole bytes, most
// significant bit leftmost. A glyph's BBX places its bitmap relative to the
// origin on the baseline: its lowest row is yOffset rows above the baseline
// (negative: below), its leftmost column xOffset to the right of the origin.
namespace orvane::bdf {

struct Glyph {
    QByteArray name;
    int encoding = -1;         // -1: unencoded
    int alternate = -1;        // with encoding -1: the code in another encoding ("ENCODING -1 n"), or -1
    std::optional<int> dwidth; // advance in pixels (x of DWIDTH)
    int width = 0;             // BBX
    int height = 0;
    int xOffset = 0;
    int yOffset = 0;
    std::vector<std::uint8_t> bits; // height rows of rowBytes() bytes
    int line = 0;                   // the line of STARTCHAR in the file read

    int rowBytes() const { return (width + 7) / 8; }
    // Pixel (x, y) of the bitmap, y counted from the top row.
    bool pixel(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < width && y < height &&
               (bits[static_cast<std::size_t>(y * rowBytes() + x / 8)] & (0x80 >> (x % 8))) != 0;
    }
    void setPixel(int x, int y)
    {
        bits[static_cast<std::size_t>(y * rowBytes() + x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
    }
    void resize(int w, int h)
    {
        width = w;
        height = h;
        bits.assign(static_cast<std::size_t>(rowBytes()) * static_cast<std::size_t>(h), 0);
    }
};

struct Font {
    QByteArray name;   // FONT
    int pointSize = 0; // SIZE
    int xResolution = 75;
    int yResolution = 75;
    std::optional<int> boundingWidth, boundingHeight, boundingXOffset, boundingYOffset; // FONTBOUNDINGBOX
    std::optional<int> ascent;                                                          // FONT_ASCENT
    std::optional<int> descent;                                                         // FONT_DESCENT
    std::optional<int> defaultDwidth; // a DWIDTH before the first glyph
    QList<QByteArray> comments;
    // Properties besides FONT_ASCENT and FONT_DESCENT, values as written
    // (strings with their quotes).
    std::vector<std::pair<QByteArray, QByteArray>> properties;
    std::vector<Glyph> glyphs;

    // Rows of the cell above the baseline: FONT_ASCENT, or the top of the
    // font's bounding box where the file gives no FONT_ASCENT (FontForge often
    // writes none). Nothing when neither is there.
    std::optional<int> cellAscent() const;
};

// What a font read may hold, so that any file costs a bounded memory (a
// font file is at most 64 MiB): glyphs and properties past these are refused,
// naming the limit, and comments past kMaxComments are not kept (they carry
// nothing a phone's font takes).
inline constexpr std::size_t kMaxGlyphs = 262144;
inline constexpr std::size_t kMaxProperties = 4096;
inline constexpr qsizetype kMaxComments = 1024;
inline constexpr std::int64_t kMaxBitmapBytes = 16 * 1024 * 1024; // every glyph's bitmap together

struct ReadResult {
    Font font;
    bool ok = false;
    int errorLine = 0;
    QString error; // in the UI's language, about that line
};

// Reads a BDF file. Bounds every size it is given (at most 4096 pixels a side),
// so a hostile file cannot make it allocate without limit, and every offset,
// advance, ascent and descent (at most 32767 either way), so that placing a
// glyph cannot overflow. A bitmap row with ink beyond the BBX width, or a row
// beyond its height, is refused.
ReadResult read(QByteArrayView text);

// A string property's value in BDF quoting: "a ""quoted"" word".
QByteArray quoted(const QByteArray& text);

// Writes BDF 2.1: the header, FONT_ASCENT/FONT_DESCENT from the font's fields
// followed by its other properties, and every glyph with SWIDTH computed from
// DWIDTH, the point size and the resolution.
QByteArray write(const Font& font);

} // namespace orvane::bdf
