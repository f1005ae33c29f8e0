#include "base/FileAccess.h"
#include "fonts/CharacterList.h"
#include "fonts/FontDirectory.h"
#include "fonts/FontRecords.h"
#include "fonts/FontWriter.h"
#include "fonts/GlyphPacking.h"
#include "fonts/GlyphTableReader.h"
#include "fonts/StoredPicture.h"
#include "fonts/VariantReading.h"
#include "image/FlashOutput.h"
#include "interchange/Bdf.h"
#include "interchange/FontGlyphs.h"
#include "srec/SRecordWriter.h"
#include "tool/Commands.h"
#include "tool/Output.h"

#include <QFileInfo>

#include <map>

namespace orvane::tool {

using cli::OptionSpec;
using cli::Refusal;

namespace {

const OptionSpec kOffsetOption{QStringLiteral("offset"),
                               {},
                               true,
                               QStringLiteral("N"),
                               QStringLiteral("offset of the font directory (default 0x3CB5AC)")};

ImageFile openImage(const QString& path)
{
    FileError error;
    ImageFile file = ImageFile::open(path, &error);
    if (!file.isOpen())
        throw Refusal(QStringLiteral("cannot open image %1: %2").arg(path, error.text));
    return file;
}

std::vector<FoundFont> readDirectory(const ImageFile& file, std::uint32_t offset)
{
    if (static_cast<std::uint64_t>(offset) >= static_cast<std::uint64_t>(file.size()))
        throw Refusal(QStringLiteral("image %1 is %2 bytes long: no font directory at %3")
                          .arg(file.path())
                          .arg(file.size())
                          .arg(hex(offset)));
    return ScanFontDirectory(bytesOf(file.read(offset, kFontDirectoryBytes)));
}

struct VariantInfo {
    int number = 0;
    std::uint32_t headerOffset = 0;
    GlyphTableHeader header;
    std::uint32_t dataSize = 0; // the computed size for a proportional variant
};

VariantInfo variantInfo(const ImageFile& file, const FontEntry& entry, int number)
{
    VariantInfo v;
    v.number = number;
    v.headerOffset = entry.VariantOffset(number);
    v.header = GlyphTableHeader::fromBytes(bytesOf(file.read(v.headerOffset, GlyphTableHeader::kSize)));
    if (v.header.isFixed()) {
        v.dataSize = entry.DataSize();
    } else {
        const QByteArray table = file.read(v.header.CharTableOffset(), std::uint64_t{v.header.CharCount()} * 4);
        v.dataSize = ProportionalBlockSize(bytesOf(table), v.header.CharCount(), v.header.Height());
    }
    return v;
}

QString jsonString(const QString& s)
{
    QString out = QStringLiteral("\"");
    for (QChar c : s) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\') + QString(c);
        else if (c.unicode() < 0x20)
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QChar('0'));
        else
            out += c;
    }
    return out + QLatin1Char('"');
}

// The font a FONT argument names: an index of the list (digits), or a name.
struct ChosenFont {
    int index = 0;
    FoundFont font;
};

ChosenFont chooseFont(const std::vector<FoundFont>& fonts, const QString& arg, const QString& image)
{
    if (const auto n = cli::parseNumber(arg, INT32_MAX); n && !arg.startsWith(QLatin1String("0x"))) {
        if (*n >= fonts.size())
            throw Refusal(QStringLiteral("image %1 has %2 fonts: no font %3").arg(image).arg(fonts.size()).arg(*n));
        return {static_cast<int>(*n), fonts[static_cast<std::size_t>(*n)]};
    }
    std::vector<int> matches;
    for (std::size_t i = 0; i < fonts.size(); ++i)
        if (fonts[i].name == arg)
            matches.push_back(static_cast<int>(i));
    if (matches.empty())
        throw Refusal(QStringLiteral("image %1 has no font named \"%2\"").arg(image, arg));
    if (matches.size() > 1)
        throw Refusal(QStringLiteral("image %1 has several fonts named \"%2\" (%3 and %4); give the index")
                          .arg(image, arg)
                          .arg(matches[0])
                          .arg(matches[1]));
    return {matches[0], fonts[static_cast<std::size_t>(matches[0])]};
}

// One variant read into the character list, as "Прочесть" reads it.
struct LoadedVariant {
    QString where; // "font "X" variant N of IMAGE", for messages
    ChosenFont chosen;
    int number = 0;
    FontEntry entry;
    GlyphTableHeader header;
    std::vector<CharRecord> rows;
};

LoadedVariant loadVariant(const cli::ParsedArgs& args)
{
    const QString image = args.positional.at(0);
    const std::uint32_t offset = static_cast<std::uint32_t>(args.number(QStringLiteral("offset"), kDefaultFontTable));
    const auto variantNumber = cli::parseNumber(args.positional.at(2), 4);
    if (!variantNumber)
        throw cli::UsageError(
            QStringLiteral("VARIANT must be a variant number from 0 to 4, not '%1'").arg(args.positional.at(2)));
    const ImageFile file = openImage(image);
    const auto fonts = readDirectory(file, offset);
    LoadedVariant v;
    v.chosen = chooseFont(fonts, args.positional.at(1), image);
    v.number = static_cast<int>(*variantNumber);
    v.where = QStringLiteral("font \"%1\" variant %2 of %3").arg(v.chosen.font.name).arg(v.number).arg(image);
    const FontEntry& entry = v.chosen.font.entry;
    VariantRead read = readVariant(file, entry, v.number);
    if (read.status == VariantRead::Status::NoVariant) {
        QStringList numbers;
        for (int n : VariantNumbers(entry))
            numbers.append(QString::number(n));
        throw Refusal(QStringLiteral("font \"%1\" of %2 has no variant %3 (its variants: %4)")
                          .arg(v.chosen.font.name, image)
                          .arg(v.number)
                          .arg(numbers.isEmpty() ? QStringLiteral("none") : numbers.join(QStringLiteral(", "))));
    }
    const std::uint32_t headerOffset = read.headerOffset;
    const GlyphTableHeader& header = read.header;
    if (!read.filled()) {
        QString why = QStringLiteral("its header at %1 is not a readable variant").arg(hex(headerOffset));
        if (entry.Mark1() == 0)
            why = QStringLiteral("the font's Mark1 is 0");
        else if (header.BitmapOffset() == 0)
            why = QStringLiteral("the bitmap offset in its header at %1 is 0").arg(hex(headerOffset));
        else if (header.isFixed() && entry.DataSize() == 0)
            why = QStringLiteral("the font's DataSize is 0");
        throw Refusal(QStringLiteral("%1 cannot be read: %2").arg(v.where, why));
    }
    v.entry = read.entry;
    v.header = read.header;
    if (static_cast<std::uint64_t>(v.header.BitmapOffset()) + v.entry.DataSize() >
        static_cast<std::uint64_t>(file.size()))
        printErr(QStringLiteral("orvane-tool: note: the glyph block of %1 reaches past the end of the image; "
                                "the missing bytes read as zero\n")
                     .arg(v.where));
    v.rows = std::move(read.rows);
    return v;
}

} // namespace

Command fontsCommand()
{
    Command c;
    c.spec.name = QStringLiteral("fonts");
    c.spec.synopsis = QStringLiteral("IMAGE [--offset N] [--json]");
    c.spec.summary = QStringLiteral("list the fonts of an image and their variants");
    c.spec.description =
        QStringLiteral("Lists the valid fonts of the font directory in list order (index, slot, name) with each\n"
                       "variant: number, header offset, kind, width, height, last code, character table offset,\n"
                       "bitmap offset and block size (for a proportional variant the size computed from its\n"
                       "character table, as the reader computes it).");
    c.spec.options = {kOffsetOption, {QStringLiteral("json"), {}, false, {}, QStringLiteral("print one JSON object")}};
    c.spec.minPositional = c.spec.maxPositional = 1;
    c.run = [](const cli::ParsedArgs& args) {
        const QString image = args.positional.at(0);
        const auto offset = static_cast<std::uint32_t>(args.number(QStringLiteral("offset"), kDefaultFontTable));
        const ImageFile file = openImage(image);
        const auto fonts = readDirectory(file, offset);
        const bool json = args.has(QStringLiteral("json"));
        QString out;
        if (json)
            out += QStringLiteral("{\"fonts\":[");
        else if (fonts.empty())
            out += QStringLiteral("%1: no valid fonts in the directory at %2\n").arg(image, hex(offset));
        for (std::size_t i = 0; i < fonts.size(); ++i) {
            const FoundFont& f = fonts[i];
            if (json)
                out += QStringLiteral("%1{\"index\":%2,\"slot\":%3,\"name\":%4,\"variants\":[")
                           .arg(i ? QStringLiteral(",") : QString())
                           .arg(i)
                           .arg(f.slot)
                           .arg(jsonString(f.name));
            else
                out += QStringLiteral("%1  slot %2  \"%3\"\n").arg(i).arg(f.slot).arg(f.name);
            bool firstVariant = true;
            for (int n : VariantNumbers(f.entry)) {
                const VariantInfo v = variantInfo(file, f.entry, n);
                const GlyphTableHeader& h = v.header;
                const QString kind = h.isFixed() ? QStringLiteral("fixed") : QStringLiteral("proportional");
                if (json) {
                    out += QStringLiteral("%1{\"number\":%2,\"headerOffset\":%3,\"kind\":\"%4\",\"width\":%5,"
                                          "\"height\":%6,\"lastCode\":%7,\"charTableOffset\":%8,\"bitmapOffset\":%9,")
                               .arg(firstVariant ? QString() : QStringLiteral(","))
                               .arg(n)
                               .arg(v.headerOffset)
                               .arg(kind)
                               .arg(h.Width())
                               .arg(h.Height())
                               .arg(h.LastCode())
                               .arg(h.CharTableOffset())
                               .arg(h.BitmapOffset());
                    out += QStringLiteral("\"dataSize\":%1}").arg(v.dataSize);
                } else {
                    out += QStringLiteral("   variant %1: header %2, %3, width %4, height %5, last code %6, "
                                          "char table %7, bitmap %8, block %9 bytes\n")
                               .arg(n)
                               .arg(hex(v.headerOffset), kind)
                               .arg(h.Width())
                               .arg(h.Height())
                               .arg(hex(h.LastCode()), hex(h.CharTableOffset()), hex(h.BitmapOffset()))
                               .arg(v.dataSize);
                }
                firstVariant = false;
            }
            if (json)
                out += QStringLiteral("]}");
        }
        if (json)
            out += QStringLiteral("]}\n");
        printOut(out);
    };
    return c;
}

Command exportFontCommand()
{
    Command c;
    c.spec.name = QStringLiteral("export-font");
    c.spec.synopsis = QStringLiteral("IMAGE FONT VARIANT -o OUT.bdf [--offset N]");
    c.spec.summary = QStringLiteral("write a font variant as a BDF 2.1 file");
    c.spec.description =
        QStringLiteral("FONT is the index of the font in the list or its name. Writes one glyph per present\n"
                       "character of non-zero width: ENCODING the character code, DWIDTH its width, BBX width\n"
                       "height 0 0, FONT_ASCENT the variant's height, FONT_DESCENT 0, rows top first.\n"
                       "OUT.bdf must not exist yet; '-' writes to standard output.");
    c.spec.options = {
        {QStringLiteral("output"), QChar('o'), true, QStringLiteral("OUT.bdf"), QStringLiteral("the file to create")},
        kOffsetOption,
    };
    c.spec.minPositional = c.spec.maxPositional = 3;
    c.run = [](const cli::ParsedArgs& args) {
        if (!args.has(QStringLiteral("output")))
            throw cli::UsageError(QStringLiteral("-o OUT.bdf is required"));
        const LoadedVariant v = loadVariant(args);
        if (v.header.Height() == 0)
            throw Refusal(QStringLiteral("%1 has height 0: there are no pixels to export").arg(v.where));
        const bdf::Font font =
            variantToBdf(v.chosen.font.name, v.number, QFileInfo(args.positional.at(0)).fileName(), v.header, v.rows);
        if (font.glyphs.empty())
            throw Refusal(QStringLiteral("%1 has no present character of non-zero width to export").arg(v.where));
        writeNewFile(args.value(QStringLiteral("output")), bdf::write(font));
    };
    return c;
}

Command importFontCommand()
{
    Command c;
    c.spec.name = QStringLiteral("import-font");
    c.spec.synopsis = QStringLiteral("IMAGE FONT VARIANT IN.bdf --srec OUT.s3 [--no-image] [--offset N]");
    c.spec.summary = QStringLiteral("write the glyphs of a BDF file into a font variant");
    c.spec.description =
        QStringLiteral("Every glyph of IN.bdf whose ENCODING is a code of the variant replaces that character's\n"
                       "picture: its BBX is placed in the variant's cell by FONT_ASCENT (or, without it, by the\n"
                       "top of FONTBOUNDINGBOX), and pixels outside the cell are cut off. In a proportional\n"
                       "variant the glyph's DWIDTH becomes the character's width and the character becomes\n"
                       "present. The font is then written as \"Создать SREC-файл\" writes it: the same checks,\n"
                       "into IMAGE (unless --no-image) and as the S-record file OUT.s3, which must not exist.");
    c.spec.options = {
        {QStringLiteral("srec"), {}, true, QStringLiteral("OUT.s3"), QStringLiteral("the S-record file to create")},
        {QStringLiteral("no-image"), {}, false, {}, QStringLiteral("leave IMAGE as it is; write only OUT.s3")},
        kOffsetOption,
    };
    c.spec.minPositional = c.spec.maxPositional = 4;
    c.run = [](const cli::ParsedArgs& args) {
        if (!args.has(QStringLiteral("srec")))
            throw cli::UsageError(QStringLiteral("--srec OUT.s3 is required"));
        const QString image = args.positional.at(0);
        const QString bdfPath = args.positional.at(3);
        const QString srecPath = args.value(QStringLiteral("srec"));
        const QByteArray text = readWholeFile(bdfPath, QStringLiteral("BDF file"));
        const bdf::ReadResult parsed = bdf::read(text);
        if (!parsed.ok)
            throw Refusal(QStringLiteral("%1:%2: %3").arg(bdfPath).arg(parsed.errorLine).arg(parsed.error));
        LoadedVariant v = loadVariant(args);
        if (v.header.Height() == 0)
            throw Refusal(QStringLiteral("%1 has height 0: no glyph can be placed in it").arg(v.where));

        const GlyphImport imported = importBdfGlyphs(parsed.font, v.header, v.rows);
        if (!imported.problems.isEmpty())
            throw Refusal(QStringLiteral("%1: %2 glyphs cannot be placed in %3; nothing was written")
                              .arg(bdfPath)
                              .arg(imported.problems.size())
                              .arg(v.where),
                          imported.problems);

        const FontLayout layout = layoutFont(v.entry, v.header, v.rows);
        if (!layout.ok())
            throw Refusal(QStringLiteral("%1: %2; nothing was written").arg(v.where, layout.englishMessage()));
        const std::vector<Patch> patches = layout.patches();
        std::vector<SRecordBlock> blocks;
        for (const Patch& p : patches)
            blocks.push_back({static_cast<std::uint32_t>(p.offset), p.bytes});
        const bool updateImage = !args.has(QStringLiteral("no-image"));
        const FlashOutcome outcome = writeFlashOutput(updateImage, image, patches, srecPath, buildSRecordFile(blocks));
        if (!outcome.ok())
            throw Refusal(outcome.englishMessage());
        QString summary =
            QStringLiteral("%1 glyphs of %2 written into %3").arg(imported.replaced).arg(bdfPath, v.where);
        if (imported.outsideCodes || imported.unencoded)
            summary += QStringLiteral(" (left out: %1 with codes outside 0-%2, %3 unencoded)")
                           .arg(imported.outsideCodes)
                           .arg(v.header.LastCode())
                           .arg(imported.unencoded);
        summary += QStringLiteral("; S-record file %1%2\n")
                       .arg(srecPath,
                            updateImage ? QStringLiteral(", image updated") : QStringLiteral(", image left as it was"));
        printOut(summary);
    };
    return c;
}

} // namespace orvane::tool
