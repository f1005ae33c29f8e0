/*
 * Reads fonts out of a firmware image at two depths: the list in its font directory, and the rows
 * of one variant. A variant read goes in stages, and a refusal at one ends it: open the image,
 * take the font's entry from the caller or the directory, find and read the variant's header, add
 * up the glyph bytes, unpack. The outcome holds the opened image and gathers results as the stages
 * pass. The glyph total is bounded before unpacking because it rests on numbers taken from the
 * image.
 */
#include "operations/ReadVariant.h"

#include "fonts/GlyphBands.h"
#include "fonts/VariantReading.h"

#include <QCoreApplication>
#include <QStringList>

namespace orvane::ops {

namespace {

// QT_TRANSLATE_NOOP only marks a literal for extraction and yields it unchanged, so the context
// here must match the one in each macro, or the translation is not found.
Message text(const char* source) { return Message("orvane::ops::ReadVariant", source); }

// What went wrong with the image, the way the tool has always put it.
Message imageFailure(const QString& path, const ImageStatus& status)
{
    // The order of the tests picks the message: a changed image is told apart first, then a file
    // that is not regular, then a failed read. Whatever is left is put as a failure to open.
    if (status.error == ImageError::Changed)
        return text(QT_TRANSLATE_NOOP("orvane::ops::ReadVariant",
                                      "Прошивка %1 изменилась во время чтения: прочтите ее снова"))
            .arg(path);
    if (status.file.notRegular)
        return text(QT_TRANSLATE_NOOP("orvane::ops::ReadVariant",
                                      "Не удалось открыть прошивку: %1 не обычный файл (канал, устройство или сокет)"))
            .arg(path);
    if (status.error == ImageError::ReadFailed)
        return text(QT_TRANSLATE_NOOP("orvane::ops::ReadVariant", "Не удалось прочесть прошивку %1: %2"))
            .arg(path)
            .arg(status.file.text);
    return text(QT_TRANSLATE_NOOP("orvane::ops::ReadVariant", "Не удалось открыть прошивку %1: %2"))
        .arg(path)
        .arg(status.file.text);
}

// Takes the outcome by value and hands it back, so what the caller had gathered, such as the image
// and `where`, survives the refusal. It knows nothing of `problem`, which readVariant sets itself
// after each call.
template <typename Result> Result refusedByImage(Result out, const QString& path, const ImageStatus& status)
{
    out.status = OutcomeStatus::Refused;
    out.imageStatus = status;
    out.message = imageFailure(path, status);
    return out;
}

// A fixed-width variant bounded to the last glyph that starts inside its
// block: the glyphs after it hold no byte of the block.
GlyphTableHeader headerInsideBlock(const GlyphTableHeader& header, const FontEntry& entry, int& leftOut)
{
    leftOut = 0;
    const std::uint64_t size = GlyphBytes(header.Width(), header.Height());
    if (!header.isFixed() || size == 0 || entry.DataSize() == 0)
        return header;
    // Glyph n starts at n * size, so the last one to start inside is (DataSize - 1) / size. With
    // 32-byte glyphs and a DataSize of 100 that is 99 / 32 = 3, starting at byte 96; with 96 it is
    // 2, as glyph 3 would start just past the block. The early return above keeps a zero size out
    // of the division and a zero DataSize out of the subtraction.
    const std::uint64_t lastInside = (entry.DataSize() - 1) / size;
    if (lastInside >= header.LastCode())
        return header;
    leftOut = static_cast<int>(header.LastCode() - lastInside);
    GlyphTableHeader h = header;
    // The last code sits in the raw header low byte first. Two bytes are enough, since
    // `lastInside` is below the last code they held. Only this copy changes, not the image.
    h.raw[8] = static_cast<std::uint8_t>(lastInside);
    h.raw[9] = static_cast<std::uint8_t>(lastInside >> 8);
    return h;
}

// More glyph bytes than any variant can hold: its block is at most 65535
// bytes, and 256 codes of the widest and tallest cells take 2 MiB.
constexpr std::uint64_t kMaxGlyphBytes = 4 * 1024 * 1024;

// The bytes of every glyph the reader would unpack, from the header and, for a
// proportional variant, its character table: what bounds the work of a read.
// Nothing when the table cannot be read.
std::optional<std::uint64_t> glyphBytesToRead(FirmwareImage& image, const GlyphTableHeader& header)
{
    // Fixed glyphs share one size, so a product will do and the image is not touched. The 64-bit
    // factor keeps the product from being cut to a narrower type.
    if (header.isFixed())
        return std::uint64_t{header.CharCount()} * GlyphBytes(header.Width(), header.Height());
    const ImageBytes table =
        image.read(header.CharTableOffset(), std::uint64_t{header.CharCount()} * CharTableEntry::kSize);
    if (!table.status.ok())
        return std::nullopt;
    std::uint64_t total = 0;
    // The second byte of each table entry is the glyph's width; the height comes from the header
    // for all of them. Testing `at + 1` keeps the width byte inside the buffer even if the last
    // entry is cut short.
    for (qsizetype at = 0; at + 1 < table.bytes.size(); at += CharTableEntry::kSize)
        total += GlyphBytes(static_cast<std::uint8_t>(table.bytes[at + 1]), header.Height());
    return total;
}

// Works out the reason after the read has failed, from the entry and header it was given. The
// first match wins, and a DataSize of 0 counts only for a fixed-width variant; the last text
// covers what no test singles out.
Message unreadableReason(const FontEntry& entry, const GlyphTableHeader& header, std::uint32_t headerOffset)
{
    if (entry.Mark1() == 0)
        return text(QT_TRANSLATE_NOOP("orvane::ops::ReadVariant", "Mark1 шрифта равен 0"));
    if (header.BitmapOffset() == 0)
        return text(QT_TRANSLATE_NOOP("orvane::ops::ReadVariant",
                                      "смещение картинок в его заголовке по адресу %1 равно 0"))
            .hexArg(headerOffset);
    if (header.isFixed() && entry.DataSize() == 0)
        return text(QT_TRANSLATE_NOOP("orvane::ops::ReadVariant", "DataSize шрифта равен 0"));
    return text(QT_TRANSLATE_NOOP("orvane::ops::ReadVariant",
                                  "его заголовок по адресу %1 не описывает вариант, который можно прочесть"))
        .hexArg(headerOffset);
}

// For refusals that are not the image's fault: unlike refusedByImage, it leaves `imageStatus`
// alone.
void refuse(VariantReadOutcome& out, VariantReadProblem problem, Message message)
{
    out.status = OutcomeStatus::Refused;
    out.problem = problem;
    out.message = std::move(message);
}

} // namespace

FontDirectoryOutcome readFontDirectory(const QString& imagePath, std::uint32_t offset)
{
    FontDirectoryOutcome out;
    out.image = FirmwareImage(imagePath);
    const ImageStatus opened = out.image.open();
    if (!opened.ok())
        return refusedByImage(std::move(out), imagePath, opened);
    // An offset equal to the size is refused too, since the first byte there is already outside:
    // in an image of 0x1000 bytes, 0xFFF passes and 0x1000 does not.
    if (static_cast<std::uint64_t>(offset) >= static_cast<std::uint64_t>(out.image.size())) {
        out.status = OutcomeStatus::Refused;
        out.message = text(QT_TRANSLATE_NOOP("orvane::ops::ReadVariant",
                                             "Прошивка %1 длиной %2 байт: по адресу %3 каталога шрифтов нет"))
                          .arg(imagePath)
                          .arg(out.image.size())
                          .hexArg(offset);
        return out;
    }
    DirectoryRead read = ReadFontDirectory(out.image, offset);
    if (!read.status.ok())
        return refusedByImage(std::move(out), imagePath, read.status);
    out.fonts = std::move(read.fonts);
    return out;
}

VariantReadOutcome readVariant(const ReadVariantRequest& request)
{
    VariantReadOutcome out;
    const QString& path = request.imagePath;
    out.image = FirmwareImage(path);
    // Bound to the member, so it stays good when `out` is moved through refusedByImage and
    // assigned back.
    FirmwareImage& image = out.image;
    if (const ImageStatus opened = image.open(); !opened.ok()) {
        out = refusedByImage(std::move(out), path, opened);
        out.problem = VariantReadProblem::ImageNotOpen;
        return out;
    }

    FontEntry entry;
    QString name = request.fontName;
    // A caller's entry is used as given and the directory is not read; `directoryOffset` and
    // `font` then play no part.
    if (request.entry) {
        entry = *request.entry;
    } else {
        const DirectoryRead directory = ReadFontDirectory(image, request.directoryOffset);
        if (!directory.status.ok()) {
            out = refusedByImage(std::move(out), path, directory.status);
            out.problem = VariantReadProblem::ImageReadFailed;
            return out;
        }
        // `font` counts from 0 in the list just read: with three fonts, 0 to 2 are accepted.
        if (request.font < 0 || static_cast<std::size_t>(request.font) >= directory.fonts.size()) {
            refuse(out, VariantReadProblem::NoFont,
                   text(QT_TRANSLATE_NOOP("orvane::ops::ReadVariant", "В прошивке %1 %2 шрифтов: шрифта %3 нет"))
                       .arg(path)
                       .arg(static_cast<qint64>(directory.fonts.size()))
                       .arg(request.font));
            return out;
        }
        const FoundFont& found = directory.fonts[static_cast<std::size_t>(request.font)];
        entry = found.entry;
        // A name from the caller wins over the directory's.
        if (name.isEmpty())
            name = found.name;
    }
    // Set only once the font is known; the refusals above return with it empty.
    out.where = text(QT_TRANSLATE_NOOP("orvane::ops::ReadVariant", "шрифт «%1», вариант %2, прошивка %3"))
                    .arg(name)
                    .arg(request.variant)
                    .arg(path);

    // Offset 0 means the font has no such variant, and a number out of range is turned into the
    // same 0, so one refusal serves both. The range test has to come before VariantOffset is
    // called.
    out.headerOffset = request.variant >= 0 && request.variant < FontEntry::kVariantCount
                           ? entry.VariantOffset(request.variant)
                           : std::uint32_t{0};
    if (out.headerOffset == 0) {
        QStringList numbers;
        for (int n : VariantNumbers(entry))
            numbers.append(QString::number(n));
        refuse(out, VariantReadProblem::NoVariant,
               text(QT_TRANSLATE_NOOP("orvane::ops::ReadVariant",
                                      "У шрифта «%1» прошивки %2 нет варианта %3 (его варианты: %4)"))
                   .arg(name)
                   .arg(path)
                   .arg(request.variant)
                   .arg(numbers.isEmpty() ? text(QT_TRANSLATE_NOOP("orvane::ops::ReadVariant", "нет")).text()
                                          : numbers.join(QStringLiteral(", "))));
        return out;
    }

    const ImageBytes headerBytes = image.read(out.headerOffset, GlyphTableHeader::kSize);
    if (!headerBytes.status.ok()) {
        out = refusedByImage(std::move(out), path, headerBytes.status);
        out.problem = VariantReadProblem::ImageReadFailed;
        return out;
    }
    GlyphTableHeader header = GlyphTableHeader::fromBytes(bytesOf(headerBytes.bytes));
    // Has to come before the glyph bytes are counted: the count, the unpacking and the reason for
    // a failure all go by the shortened header.
    if (request.onlyGlyphsInsideBlock)
        header = headerInsideBlock(header, entry, out.leftOutsideBlock);
    const std::optional<std::uint64_t> glyphBytes = glyphBytesToRead(image, header);
    if (!glyphBytes) {
        // The empty optional carries no status, so the image is asked for one to build the
        // message.
        out = refusedByImage(std::move(out), path, image.open());
        out.problem = VariantReadProblem::ImageReadFailed;
        return out;
    }
    // Stops an outsized header before any glyph is unpacked. 65536 codes of 32 bytes make 2 MiB
    // and pass; at 128 bytes each they make 8 MiB and are refused.
    if (*glyphBytes > kMaxGlyphBytes) {
        refuse(out, VariantReadProblem::TooManyGlyphs,
               text(QT_TRANSLATE_NOOP("orvane::ops::ReadVariant",
                                      "%1: по заголовку у его %2 символов %3 байт картинок, больше %4, хотя блок "
                                      "шрифта вмещает не больше 65535 байт; не прочитано"))
                   .arg(out.where.text())
                   .arg(static_cast<qint64>(header.CharCount()))
                   .arg(static_cast<qint64>(*glyphBytes))
                   .arg(static_cast<qint64>(kMaxGlyphBytes)));
        return out;
    }

    VariantRead read = readVariantWithHeader(image, entry, out.headerOffset, header, request.rows);
    if (read.status == VariantRead::Status::NotOpen) {
        out = refusedByImage(std::move(out), path, image.open());
        out.problem = VariantReadProblem::ImageReadFailed;
        return out;
    }
    // On this refusal `entry`, `header` and `rows` of the outcome are still unfilled, while
    // `headerOffset` and `where` are set.
    if (!read.filled()) {
        refuse(out, VariantReadProblem::Unreadable,
               text(QT_TRANSLATE_NOOP("orvane::ops::ReadVariant", "%1 прочесть нельзя: %2"))
                   .arg(out.where.text())
                   .arg(unreadableReason(entry, header, out.headerOffset).text()));
        return out;
    }
    out.entry = read.entry;
    out.header = read.header;
    out.rows = std::move(read.rows);
    // Uses the entry the read returned, not the one passed in, because the read may have computed
    // DataSize itself. The sum is made in 64 bits: 0xFFFFFF00 + 0x200 would wrap to 0x100 in 32
    // and look as if it fitted. A block ending exactly at the image's end is not past it, and one
    // that is past gets a note, not a refusal.
    if (static_cast<std::uint64_t>(out.header.BitmapOffset()) + out.entry.DataSize() >
        static_cast<std::uint64_t>(image.size())) {
        out.blockPastEnd = true;
        out.notes.push_back(text(QT_TRANSLATE_NOOP("orvane::ops::ReadVariant",
                                                   "Блок картинок (%1) выходит за конец прошивки; недостающие байты "
                                                   "прочитаны как нули"))
                                .arg(out.where.text()));
    }
    return out;
}

} // namespace orvane::ops
