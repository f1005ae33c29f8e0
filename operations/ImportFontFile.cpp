/*
 * Runs a font import as a chain of steps, each of which either returns early or hands its result
 * to the next: cell size, bytes, parsing, code decoding, fitting, placing. One
 * ImportFontFileOutcome travels the whole chain, holding the rows from the start and gaining
 * figures as they become known, so a refusal still carries what was learnt before it. The parsed
 * font is moved and cut in place along the way, which fixes the order of the steps. The caller
 * gets the rows back in the outcome whatever the ending.
 */
#include "operations/ImportFontFile.h"

#include "base/FileAccess.h"
#include "interchange/Bdf.h"
#include "interchange/FontEncoding.h"
#include "interchange/FontFile.h"
#include "interchange/FontGlyphs.h"
#include "interchange/GlyphFit.h"

#include <QtGlobal>

#include <cerrno>

namespace orvane::ops {

namespace {

// QT_TRANSLATE_NOOP only marks a literal for extraction and yields it unchanged, so the context
// written there has to be the same string as the one given here for its translation to be found.
Message text(const char* source) { return Message("orvane::ops::ImportFontFile", source); }

tool::BdfCodes bdfCodes(FontFileCodes codes)
{
    switch (codes) {
    case FontFileCodes::Auto: return tool::BdfCodes::Auto;
    case FontFileCodes::Unicode: return tool::BdfCodes::Unicode;
    // Raw leaves the switch for the shared return below, which also gives a result for a value
    // outside the enum.
    case FontFileCodes::Raw: break;
    }
    return tool::BdfCodes::Raw;
}

// Takes the outcome by value: callers move theirs in and return the result at once, so the rows
// and the figures gathered so far travel back with the refusal.
ImportFontFileOutcome refused(ImportFontFileOutcome out, ImportRefusal why, Message message)
{
    out.status = OutcomeStatus::Refused;
    out.refusal = why;
    out.message = std::move(message);
    return out;
}

} // namespace

// The charset is named only when Auto was asked, since only then did it decide the reading. Asked
// Auto, used Raw and an empty charset give "коды телефона (набор нет)"; asked Raw gives just "коды
// телефона".
Message codesReadAs(FontFileCodes used, FontFileCodes asked, const QString& charset)
{
    const bool raw = used == FontFileCodes::Raw;
    if (asked != FontFileCodes::Auto)
        return raw ? text(QT_TRANSLATE_NOOP("orvane::ops::ImportFontFile", "коды телефона"))
                   : text(QT_TRANSLATE_NOOP("orvane::ops::ImportFontFile", "Unicode"));
    const QString set =
        charset.isEmpty() ? text(QT_TRANSLATE_NOOP("orvane::ops::ImportFontFile", "нет")).text() : charset;
    return (raw ? text(QT_TRANSLATE_NOOP("orvane::ops::ImportFontFile", "коды телефона (набор %1)"))
                : text(QT_TRANSLATE_NOOP("orvane::ops::ImportFontFile", "Unicode (набор %1)")))
        .arg(set);
}

// The request comes by value because its rows and bytes are moved out of it. `header` and `path`
// refer to members that stay in place, so they remain valid to the end.
ImportFontFileOutcome importFontFile(ImportFontFileRequest request, Questions& questions)
{
    ImportFontFileOutcome out;
    // Moved before the first check, so that every return below hands the rows back. From here on
    // the rows are in out.rows, not in the request.
    out.rows = std::move(request.rows);
    const GlyphTableHeader& header = request.header;
    const QString& path = request.path;

    // The variant's name is the first argument of the tool's words; the
    // windows, which have one variant loaded, leave it out.
    if (header.Height() == 0)
        return refused(std::move(out), ImportRefusal::NoHeight,
                       text(QT_TRANSLATE_NOOP("orvane::ops::ImportFontFile",
                                              "В клетке варианта шрифта нет места ни для одного глифа: его высота 0 "
                                              "(%1). Ничего не изменено."))
                           .arg(request.variantName));
    // A width of 0 stops only a fixed variant; one that is not fixed goes on.
    if (header.isFixed() && header.Width() == 0)
        return refused(std::move(out), ImportRefusal::NoWidth,
                       text(QT_TRANSLATE_NOOP("orvane::ops::ImportFontFile",
                                              "В клетке варианта шрифта нет места ни для одного глифа: его ширина 0 "
                                              "(%1). Ничего не изменено."))
                           .arg(request.variantName));

    QByteArray bytes;
    // Content handed in by the caller meets the same limit as a file read from `path`, and fails
    // with the same refusal and wording. Exactly kMaxFontFileBytes still passes.
    if (request.bytes && request.bytes->size() > bdf::kMaxFontFileBytes) {
        out.readError = tooLargeError(bdf::kMaxFontFileBytes);
        Message why =
            text(QT_TRANSLATE_NOOP("orvane::ops::ImportFontFile", "Файл %1 не открыт: %2. Ничего не изменено."))
                .arg(path)
                .arg(out.readError.uiMessage(path));
        return refused(std::move(out), ImportRefusal::NotRead, std::move(why));
    }
    if (request.bytes) {
        // The optional still has a value after this move, but its content is gone: use `bytes`
        // from here on.
        bytes = std::move(*request.bytes);
    } else {
        WholeFile file = readRegularFile(path, bdf::kMaxFontFileBytes);
        if (!file.ok) {
            out.readError = file.error;
            Message why =
                text(QT_TRANSLATE_NOOP("orvane::ops::ImportFontFile", "Файл %1 не открыт: %2. Ничего не изменено."))
                    .arg(path)
                    .arg(file.error.uiMessage(path));
            return refused(std::move(out), ImportRefusal::NotRead, std::move(why));
        }
        bytes = std::move(file.bytes);
    }
    bdf::ReadResult parsed = bdf::readFontFile(bytes);
    // The raw content is not needed once parsed, so its memory is released before the glyphs are
    // worked on.
    bytes = QByteArray();
    if (!parsed.ok) {
        out.parseLine = parsed.errorLine;
        out.parseError = parsed.error;
        // An errorLine of 0 means there is no line to point at, so the message leaves it out: 12
        // gives "Файл …, строка 12 не прочитан", 0 gives "Файл … не прочитан".
        Message why =
            parsed.errorLine > 0
                ? text(QT_TRANSLATE_NOOP("orvane::ops::ImportFontFile",
                                         "Файл %1, строка %2 не прочитан: %3. Ничего не изменено."))
                      .arg(path)
                      .arg(parsed.errorLine)
                      .arg(parsed.error)
                : text(QT_TRANSLATE_NOOP("orvane::ops::ImportFontFile", "Файл %1 не прочитан: %2. Ничего не изменено."))
                      .arg(path)
                      .arg(parsed.error);
        return refused(std::move(out), ImportRefusal::NotParsed, std::move(why));
    }

    const tool::DecodedCodes decoded =
        tool::decodeForImport(parsed.font, bdfCodes(request.codes), request.table, static_cast<int>(header.LastCode()));
    // Anything but Raw is reported as Unicode, so codesUsed says how the codes were read and does
    // not repeat a request for Auto.
    out.codesUsed = decoded.used == tool::BdfCodes::Raw ? FontFileCodes::Raw : FontFileCodes::Unicode;
    out.charset = decoded.charset;
    out.noPhoneCode = decoded.noPhoneCode;
    out.firstLost = decoded.firstLost;
    out.codeTaken = decoded.codeTaken;
    out.firstTaken = decoded.firstTaken;
    // Checked after the decoding results are copied, so that the refused outcome also carries the
    // charset that was not recognised.
    if (decoded.unknownCharset)
        return refused(std::move(out), ImportRefusal::UnknownCharset,
                       text(QT_TRANSLATE_NOOP("orvane::ops::ImportFontFile",
                                              "Файл %1 не импортирован: его набор символов %2 неизвестен, и неясно, "
                                              "на какие коды телефона встают его глифы. ENCODING можно прочесть как "
                                              "Unicode (--encoding unicode) или как коды телефона (--encoding raw). "
                                              "Ничего не изменено."))
                           .arg(path)
                           .arg(decoded.charset));

    // Measured first without cutting: the question says what would be lost.
    // The glyphs stay moved by the shift; a refusal below drops them.
    tool::GlyphFit fit = tool::fitGlyphs(parsed.font, header, request.shiftDown, false);
    // With nothing to lose no question is asked, and the cut figures in the outcome stay 0.
    if (fit.glyphs > 0) {
        // Stored before the question, so a declined import still tells what would have been lost.
        out.cutGlyphs = fit.glyphs;
        out.pixelsCut = fit.pixelsLost;
        out.pixelsOf = fit.pixelsOf;
        out.cutLines = fit.lines;
        Message question = text(QT_TRANSLATE_NOOP("orvane::ops::ImportFontFile",
                                                  "%1 глифов не помещаются в клетку шрифта: будет обрезано %2 из их "
                                                  "%3 точек. Обрезать их?"))
                               .arg(fit.glyphs)
                               .arg(fit.pixelsLost)
                               .arg(fit.pixelsOf);
        if (!questions.ask(Question::ClipGlyphs, question)) {
            // A "no" is the person's choice, hence Cancelled; refused() is not used here because
            // it would set Refused.
            out.status = OutcomeStatus::Cancelled;
            out.refusal = ImportRefusal::NotClipped;
            // The first .arg fills %1 wherever that stands in the sentence, so `path` is passed
            // first although the text names it third. A translation may reorder the markers, but
            // the calls must keep the order of the numbers.
            out.message = text(QT_TRANSLATE_NOOP("orvane::ops::ImportFontFile",
                                                 "Глифы не обрезаны: %2 из них не помещаются в клетку шрифта "
                                                 "(%3, файл %1: терялось бы %4 из %5 точек). Ничего не изменено."))
                              .arg(path)
                              .arg(fit.glyphs)
                              .arg(request.variantName)
                              .arg(fit.pixelsLost)
                              .arg(fit.pixelsOf);
            out.details = fit.lines;
            return out;
        }
    }
    // Cut only what the person agreed to cut: a glyph too wide for the
    // character table but with no ink lost is refused below, not narrowed.
    // Already moved, so measured again without a shift; the same figures.
    if (fit.glyphs > 0)
        fit = tool::fitGlyphs(parsed.font, header, 0, true);

    // The rows change only once every glyph has been found a place: a
    // refusal leaves them as they came.
    const tool::GlyphImport imported =
        tool::importBdfGlyphs(parsed.font, header, out.rows,
                              request.blankRowsLeftOut ? tool::AbsentCodes::Blank : tool::AbsentCodes::Outside);
    out.outsideCodes = imported.outsideCodes;
    out.unencoded = imported.unencoded;
    // One glyph without a place refuses the whole import; `details` then lists each problem, and
    // the message gives their number.
    if (!imported.problems.isEmpty()) {
        out.details = imported.problems;
        return refused(std::move(out), ImportRefusal::NotPlaced,
                       text(QT_TRANSLATE_NOOP("orvane::ops::ImportFontFile",
                                              "%2 глифов нельзя поместить в шрифт (%3, файл %1). Ничего не изменено."))
                           .arg(path)
                           .arg(imported.problems.size())
                           .arg(request.variantName));
    }
    out.imported = imported.replaced;

    out.message = text(QT_TRANSLATE_NOOP("orvane::ops::ImportFontFile", "Импортировано глифов: %1 из %2 (%3) в %4."))
                      .arg(imported.replaced)
                      .arg(path)
                      .arg(codesReadAs(out.codesUsed, request.codes, out.charset).text())
                      .arg(request.variantName);
    // The names listed may be fewer than the glyphs skipped, and then the list ends in an
    // ellipsis: 12 skipped with 10 names held gives ", …" after the tenth, while 3 skipped with 3
    // names gives the plain list. The note on taken codes works the same way.
    if (decoded.noPhoneCode)
        out.notes.push_back(
            text(QT_TRANSLATE_NOOP("orvane::ops::ImportFontFile", "Пропущено без кода телефона: %1 (%2%3)."))
                .arg(decoded.noPhoneCode)
                .arg(decoded.firstLost.join(QStringLiteral(", ")))
                .arg(decoded.noPhoneCode > decoded.firstLost.size() ? QStringLiteral(", …") : QString()));
    if (decoded.codeTaken)
        out.notes.push_back(
            text(QT_TRANSLATE_NOOP("orvane::ops::ImportFontFile",
                                   "Пропущено, так как таблица отдаёт их код другому символу: %1 "
                                   "(%2%3)."))
                .arg(decoded.codeTaken)
                .arg(decoded.firstTaken.join(QStringLiteral(", ")))
                .arg(decoded.codeTaken > decoded.firstTaken.size() ? QStringLiteral(", …") : QString()));
    // Both counts share one note, so it appears when either is above 0 and may show the other as
    // 0: 4 outside and none unencoded reads "…: 4, без кода: 0".
    if (imported.outsideCodes || imported.unencoded)
        out.notes.push_back(
            text(QT_TRANSLATE_NOOP("orvane::ops::ImportFontFile", "Пропущено с кодами вне 0–%1: %2, без кода: %3."))
                .arg(header.LastCode())
                .arg(imported.outsideCodes)
                .arg(imported.unencoded));
    // When glyphs were cut, `fit` holds the result of the second fitGlyphs call, the one that did
    // the cutting.
    if (fit.glyphs)
        out.notes.push_back(
            text(QT_TRANSLATE_NOOP("orvane::ops::ImportFontFile", "Обрезано %1 из %2 точек у %3 глифов."))
                .arg(fit.pixelsLost)
                .arg(fit.pixelsOf)
                .arg(fit.glyphs));
    // The status was never set on this path, so it is still the default Done, notes or not.
    return out;
}

} // namespace orvane::ops
