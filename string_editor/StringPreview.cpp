/*
 * Turns a string into positioned glyphs, draws them as an image and measures stored bytes against
 * a slot. The text form of previewString encodes and hands over to the byte form, which translates
 * each byte to a phone code and finds its font row. drawStringPreview needs that result with the
 * same character list, because the glyphs hold row numbers into it.
 */
#include "string_editor/StringPreview.h"

#include "base/CodePage.h"
#include "fonts/StoredPicture.h"
#include "strings/SlotText.h"

#include <algorithm>
#include <array>

namespace orvane {

namespace {

QString storedText(QString text)
{
    text.remove(QLatin1Char('\r'));
    return text;
}

} // namespace

StringPreview previewString(const QString& boxText, const TranslationTable& table, const CharacterList* rows,
                            int fixedWidth)
{
    // A character without a code is shown as the writer would never store
    // it: it has no byte, so it is left out of the codes and the drawing.
    const QString text = storedText(boxText);
    EncodeResult encoded;
    // If X has no code, "aXb" gives the bytes of a and b with badPosition 1; later failures do not
    // overwrite the first.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (const std::optional<std::uint8_t> desktop = desktopCodeOf(text.at(i))) {
            encoded.bytes.append(static_cast<char>(*desktop));
        } else if (encoded.ok) {
            encoded.ok = false;
            encoded.badChar = text.at(i);
            encoded.badPosition = i;
        }
    }
    return previewString(encoded, table, rows, fixedWidth);
}

StringPreview previewString(const EncodeResult& encoded, const TranslationTable& table, const CharacterList* rows,
                            int fixedWidth)
{
    StringPreview out;
    if (!encoded.ok) {
        out.encodable = false;
        out.badChar = encoded.badChar;
        out.badPosition = encoded.badPosition;
    }
    out.fontLoaded = rows && rows->isOpen() && rows->recordCount() > 0;

    // The row of every 8-bit code, found once: rows are in code order, but
    // nothing here relies on it.
    std::array<int, 256> rowOf;
    rowOf.fill(-1);
    if (out.fontLoaded) {
        // Going from the last row to the first lets the lowest row win when a code occurs twice.
        for (int r = rows->recordCount() - 1; r >= 0; --r) {
            const std::int32_t code = rows->at(r).Index;
            if (code >= 0 && code < 256)
                rowOf[static_cast<std::size_t>(code)] = r;
        }
        // The tallest cell of the whole font, so the height of a line does not depend on the
        // characters typed.
        for (int r = 0; r < rows->recordCount(); ++r)
            out.lineHeight = std::max(out.lineHeight, rows->at(r).CharHeight);
    }

    int x = 0;
    for (const char byte : encoded.bytes) {
        const auto desktop = static_cast<std::uint8_t>(byte);
        const std::uint8_t phone = table.desktopToPhone(desktop);
        out.phoneCodes.append(static_cast<char>(phone));
        // Tested on the desktop byte, since the table may translate the break to another code. It
        // adds a phone code but no glyph.
        if (desktop == '\n') {
            ++out.lines;
            x = 0;
            continue;
        }
        PreviewGlyph g;
        g.phoneCode = phone;
        g.line = out.lines - 1;
        g.x = x;
        g.row = out.fontLoaded ? rowOf[phone] : -1;
        if (g.row >= 0) {
            const CharRecord& r = rows->at(g.row);
            const bool absent = r.CharPresent == 0 || r.CharWidth <= 0;
            // With a fixed width an existing row is enough and its own width is ignored: at 8,
            // three glyphs stand at 0, 8 and 16, and the line is 24 wide.
            g.missing = fixedWidth > 0 ? false : absent;
            g.width = fixedWidth > 0 ? fixedWidth : (absent ? 0 : r.CharWidth);
        } else {
            g.missing = true;
        }
        // Keeps one entry per code, in order of first appearance.
        if (g.missing && out.fontLoaded &&
            std::find(out.missingCodes.begin(), out.missingCodes.end(), phone) == out.missingCodes.end())
            out.missingCodes.push_back(phone);
        x += g.width;
        out.width = std::max(out.width, x);
        out.glyphs.push_back(g);
    }
    return out;
}

QImage drawStringPreview(const StringPreview& preview, const CharacterList& rows, int zoom)
{
    zoom = std::clamp(zoom, 1, 16);
    if (!preview.fontLoaded || preview.width <= 0 || preview.height() <= 0)
        return QImage();
    QImage out(preview.width * zoom, preview.height() * zoom, QImage::Format_RGB32);
    out.fill(kPreviewScreen);
    for (const PreviewGlyph& g : preview.glyphs) {
        if (g.missing || g.row < 0 || g.row >= rows.recordCount())
            continue;
        const QImage picture = rows.picture(g.row);
        const int top = g.line * preview.lineHeight;
        // Both bounds clip the picture, so ink stays inside the glyph's cell and the image.
        for (int y = 0; y < preview.lineHeight && y < picture.height(); ++y)
            for (int x = 0; x < g.width && x < picture.width(); ++x)
                if (isInk(picture.pixel(x, y)))
                    for (int yy = 0; yy < zoom; ++yy) {
                        // At zoom 2, column 3 of a glyph at x 5 fills image columns 16 and 17, on
                        // two scan lines.
                        auto* line = reinterpret_cast<QRgb*>(out.scanLine((top + y) * zoom + yy));
                        std::fill(line + (g.x + x) * zoom, line + (g.x + x + 1) * zoom, kInk);
                    }
    }
    return out;
}

SlotCount slotByteCount(qsizetype storedBytes, std::int32_t len, bool unterminated)
{
    SlotCount out;
    out.max = slotTextRoom(len, unterminated);
    // With room for 19, 25 bytes give used 19 and over true; exactly 19 is not over.
    out.used = static_cast<int>(std::min<qsizetype>(storedBytes, out.max));
    out.over = storedBytes > out.max;
    return out;
}

} // namespace orvane
