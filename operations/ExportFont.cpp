/*
 * Turns a read font variant into the bytes of a BDF file. Rows outside the glyph block are dropped
 * first, the rest become a font whose codes are then encoded for export, and the result is
 * serialized. Nothing is written to disk here; a refusal returns with `bytes` still empty.
 */
#include "operations/ExportFont.h"

#include "interchange/Bdf.h"
#include "interchange/FontEncoding.h"
#include "interchange/FontGlyphs.h"

#include <QtGlobal>

#include <algorithm>

namespace orvane::ops {

namespace {

Message text(const char* source) { return Message("orvane::ops::ExportFont", source); }

} // namespace

ExportFontOutcome exportFont(const ExportFontRequest& request)
{
    ExportFontOutcome out;
    const GlyphTableHeader& header = request.header;
    if (header.Height() == 0) {
        out.status = OutcomeStatus::Refused;
        out.refusal = ExportRefusal::NoHeight;
        out.message = text(QT_TRANSLATE_NOOP("orvane::ops::ExportFont",
                                             "У варианта шрифта высота 0: экспортировать нечего (%1). Файл не создан."))
                          .arg(request.variantName);
        return out;
    }
    // A glyph that lies wholly outside the variant's block holds no byte of
    // it: left out, so that a header with a huge last code or cell makes no
    // huge file.
    std::vector<CharRecord> rows = request.rows;
    // Offsets count from 0, so with a block of 100 bytes a row at 99 stays, even if its glyph runs
    // past the end, and a row at 100 goes.
    const std::int64_t blockSize = request.blockSize;
    const auto outside = [blockSize](const CharRecord& r) { return r.Offset >= blockSize; };
    // Counted before the erase below removes the rows. Characters the read had already dropped are
    // added: 3 of those and 2 found here report 5.
    out.leftOutside = request.leftOutUnread + static_cast<int>(std::count_if(rows.begin(), rows.end(), outside));
    rows.erase(std::remove_if(rows.begin(), rows.end(), outside), rows.end());
    if (out.leftOutside > 0)
        out.notes.push_back(text(QT_TRANSLATE_NOOP("orvane::ops::ExportFont",
                                                   "Символов вне блока глифов варианта (%3 байт) пропущено: %1 (%2)."))
                                .arg(out.leftOutside)
                                .arg(request.variantName)
                                .arg(blockSize));

    bdf::Font font =
        tool::variantToBdf(request.fontName, request.variant, request.imageName, header, rows, request.pictures);
    tool::encodeForExport(font, request.codes == FontFileCodes::Raw ? tool::BdfCodes::Raw : tool::BdfCodes::Unicode,
                          request.table);
    // Tested after encoding, on the font as it would be written. The outcome still carries the
    // note and count of rows left out, which may explain why nothing remains.
    if (font.glyphs.empty()) {
        out.status = OutcomeStatus::Refused;
        out.refusal = ExportRefusal::NoGlyphs;
        out.message = text(QT_TRANSLATE_NOOP("orvane::ops::ExportFont",
                                             "В варианте шрифта нет символов ненулевой ширины (%1). Файл не создан."))
                          .arg(request.variantName);
        return out;
    }
    out.glyphs = static_cast<int>(font.glyphs.size());
    out.bytes = bdf::write(font);
    out.message = text(QT_TRANSLATE_NOOP("orvane::ops::ExportFont", "Экспортировано глифов: %1 (%2)."))
                      .arg(out.glyphs)
                      .arg(request.variantName);
    return out;
}

} // namespace orvane::ops
