/*
 * Defines the commands that list the fonts of a firmware image, export one variant to BDF, and
 * import a BDF or PCF file into one. loadVariant is the path export and import share: the
 * directory, the chosen font, then the variant's rows, header and image. Export hands the rows to
 * exportFont and writes the resulting bytes. Import carries them through importFontFile, an
 * optional removal and writeFont, which also gets the image that was read. Operations report
 * failure in their outcomes, which become a Refusal here; bad options become a UsageError before
 * the image is read.
 */
#include "base/FileAccess.h"
#include "fonts/CharRecord.h"
#include "fonts/FontDirectory.h"
#include "fonts/FontRecords.h"
#include "fonts/GlyphBands.h"
#include "fonts/GlyphTableReader.h"
#include "fonts/VariantReading.h"
#include "operations/ExportFont.h"
#include "operations/FontFileCodes.h"
#include "operations/ImportFontFile.h"
#include "operations/Questions.h"
#include "operations/ReadVariant.h"
#include "operations/RemoveCharacters.h"
#include "operations/WriteFont.h"
#include "operations/WriteGuard.h"
#include "srec/SRecordWriter.h"
#include "strings/TranslationTable.h"
#include "tool/Commands.h"
#include "tool/Output.h"

#include <QFileInfo>

#include <algorithm>
#include <map>

namespace orvane::tool {

using cli::OptionSpec;
using cli::Refusal;

namespace {

// The help text repeats the value of kDefaultFontTable by hand, so the two must be changed
// together. This object and the other namespace-scope options are built at program start and
// copied by the command functions, so those must not be called from another file's static
// initialisation.
const OptionSpec kOffsetOption{QStringLiteral("offset"),
                               {},
                               true,
                               QStringLiteral("N"),
                               QStringLiteral("offset of the font directory (default 0x3CB5AC)")};

// The order of the tests matters: a changed image is reported as such first, then a path that is
// not a regular file, and what remains is told as a failed read or open with the file's error
// text.
QString imageFailure(const FirmwareImage& file, const ImageStatus& status)
{
    if (status.error == ImageError::Changed)
        return QStringLiteral("the image %1 changed while it was read: read it again").arg(file.path());
    if (status.file.notRegular)
        return QStringLiteral("cannot open image %1").arg(status.file.message(file.path()).text());
    return QStringLiteral("cannot %1 image %2: %3")
        .arg(status.error == ImageError::ReadFailed ? QStringLiteral("read") : QStringLiteral("open"), file.path(),
             status.file.text);
}

QByteArray readImage(FirmwareImage& file, std::uint64_t offset, std::uint64_t size)
{
    ImageBytes read = file.read(offset, size);
    if (!read.status.ok())
        throw Refusal(imageFailure(file, read.status));
    return std::move(read.bytes);
}

struct VariantInfo {
    int number = 0;
    std::uint32_t headerOffset = 0;
    GlyphTableHeader header;
    std::uint32_t dataSize = 0; // the computed size for a proportional variant
};

// The header is read at the offset the font entry gives for this variant. A fixed variant takes
// its block size from the entry; a proportional one has its character table read as well, and the
// size is worked out from that table and the height. The number should be one that VariantNumbers
// lists for the entry.
VariantInfo variantInfo(FirmwareImage& file, const FontEntry& entry, int number)
{
    VariantInfo v;
    v.number = number;
    v.headerOffset = entry.VariantOffset(number);
    v.header = GlyphTableHeader::fromBytes(bytesOf(readImage(file, v.headerOffset, GlyphTableHeader::kSize)));
    if (v.header.isFixed()) {
        v.dataSize = entry.DataSize();
    } else {
        // Each table entry takes 4 bytes, so 256 characters need 1024. Widening the count first
        // makes the product 64-bit, so a large count in the file cannot wrap round to a short
        // read.
        const QByteArray table = readImage(file, v.header.CharTableOffset(), std::uint64_t{v.header.CharCount()} * 4);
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
    // Position in the list of found fonts, which is separate from the directory slot kept in
    // FoundFont.
    int index = 0;
    FoundFont font;
};

// An argument that parses as a number is an index even if some font bears that name. Text starting
// with "0x" is looked up as a name, and so is a number above INT32_MAX. With 3 fonts, "2" gives
// the last one and "3" is refused. Names must match exactly, case included.
ChosenFont chooseFont(const std::vector<FoundFont>& fonts, const QString& arg, const QString& image)
{
    if (const auto n = cli::parseNumber(arg, INT32_MAX); n && !arg.startsWith(QLatin1String("0x"))) {
        if (*n >= fonts.size())
            throw Refusal(QStringLiteral("image %1 has %2 fonts: no font %3").arg(image).arg(fonts.size()).arg(*n));
        return {static_cast<int>(*n), fonts[static_cast<std::size_t>(*n)]};
    }
    // All matches are collected, because a name may occur more than once in a directory. Two or
    // more are refused instead of silently taking the first, and the message gives the first two
    // indexes to choose from.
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
// Rows read from an image, and changed here only through packed bytes, hold no
// picture of their own: no picture decoder (and so no Qt Gui) is needed.
constexpr OwnPictureGlyph kNoPictures = nullptr;

// What export and import carry on with after the read. Both move rows into their request, so rows
// must not be relied on after that; import puts the changed rows back before it writes.
struct LoadedVariant {
    QString where; // "font "X" variant N of IMAGE", for messages
    ChosenFont chosen;
    int number = 0;
    FontEntry entry;
    GlyphTableHeader header;
    std::vector<CharRecord> rows;
    FirmwareImage image; // what was read, for the write to check
};

// The variant the arguments name (IMAGE FONT VARIANT, --offset), read as
// "Прочесть" reads it; a refusal becomes the tool's, and the read's notes go
// to stderr. With `leftOutsideBlock`, a fixed-width variant is read only up to
// the last glyph that starts inside its block, and how many are left out goes
// there.
LoadedVariant loadVariant(const cli::ParsedArgs& args, RowsWanted wanted, int* leftOutsideBlock = nullptr)
{
    const QString image = args.positional.at(0);
    // VARIANT and --offset are checked before the directory is read, so bad usage is reported
    // without touching the image. The cast to 32 bits loses nothing, since number() refuses values
    // above UINT32_MAX by default.
    const std::uint32_t offset = static_cast<std::uint32_t>(args.number(QStringLiteral("offset"), kDefaultFontTable));
    const auto variantNumber = cli::parseNumber(args.positional.at(2), 4);
    if (!variantNumber)
        throw cli::UsageError(
            QStringLiteral("VARIANT must be a variant number from 0 to 4, not '%1'").arg(args.positional.at(2)));
    const ops::FontDirectoryOutcome directory = ops::readFontDirectory(image, offset);
    if (directory.refused())
        throw Refusal(directory.message.text(), directory.details);
    LoadedVariant v;
    v.chosen = chooseFont(directory.fonts, args.positional.at(1), image);
    v.number = static_cast<int>(*variantNumber);

    ops::ReadVariantRequest request;
    request.imagePath = image;
    request.entry = v.chosen.font.entry;
    request.fontName = v.chosen.font.name;
    request.variant = v.number;
    request.rows = wanted;
    // The pointer serves as the switch as well as the output: export passes one, while import
    // leaves it null and reads without the limit.
    request.onlyGlyphsInsideBlock = leftOutsideBlock != nullptr;
    ops::VariantReadOutcome read = ops::readVariant(request);
    if (read.refused())
        throw Refusal(read.message.text(), read.details);
    // Notes do not stop the read. They go to standard error, which keeps standard output free for
    // a font exported to "-".
    for (const Message& note : read.notes)
        printErr(QStringLiteral("orvane-tool: note: %1\n").arg(note.text()));
    if (leftOutsideBlock)
        *leftOutsideBlock = read.leftOutsideBlock;
    v.where = read.where.text();
    v.entry = read.entry;
    v.header = read.header;
    v.rows = std::move(read.rows);
    v.image = std::move(read.image);
    return v;
}

// A refused write with the variant it is about: the message, and for a font
// too large the widest characters after it.
cli::Refusal writeRefusal(const QString& where, const ops::FontWriteOutcome& written)
{
    // Delivery messages go out without the variant, while the other kinds are prefixed with it.
    // The details come from different places: a guard refusal carries its own, and the remaining
    // kinds take theirs from the layout.
    if (written.refusal == ops::FontWriteRefusal::Delivery)
        return Refusal(written.message.text());
    if (written.refusal == ops::FontWriteRefusal::Guard)
        return Refusal(QStringLiteral("%1: %2").arg(where, written.message.text()), written.details);
    return Refusal(QStringLiteral("%1: %2").arg(where, written.message.text()), written.layout.details());
}

// Options of export-font and import-font about the codes of the BDF file.
const OptionSpec kTableOption{
    QStringLiteral("table"),
    {},
    true,
    QStringLiteral("T.tra"),
    QStringLiteral("translation table between phone and desktop codes (default ./RussianUPLowerS100.tra when there)")};
const OptionSpec kNoTableOption{QStringLiteral("no-table"),
                                {},
                                false,
                                {},
                                QStringLiteral("use no translation table: a phone code is its Windows-1251 code")};

// The table the font commands go through: the string commands' default when
// it is there, so that a font and the strings read one code as one character.
struct FontTable {
    // Stays as constructed when no file is used; the commands pass it on in both cases, and path
    // tells them apart.
    TranslationTable table;
    QString path; // empty: none
};

// A table named with --table must exist and load, or the command is refused. The default file is
// optional: when it is absent the result has an empty path, but when it is there it must load as
// well. --no-table returns before a file is looked for, and together with --table it is bad usage.
FontTable fontTable(const cli::ParsedArgs& args)
{
    FontTable t;
    const bool named = args.has(QStringLiteral("table"));
    if (args.has(QStringLiteral("no-table"))) {
        if (named)
            throw cli::UsageError(QStringLiteral("--table and --no-table exclude each other"));
        return t;
    }
    const QString path = args.value(QStringLiteral("table"), QString::fromLatin1(kDefaultTable));
    // The existence test is skipped for a named file, so that a mistyped path reaches load() and
    // is reported rather than ignored.
    if (!named && !QFileInfo::exists(path))
        return t;
    const std::int32_t result = t.table.load(path);
    if (result == kTableCannotOpen)
        throw Refusal(QStringLiteral("cannot open translation table %1").arg(path));
    if (result != kTableLoaded)
        throw Refusal(QStringLiteral("%1 is not a translation table").arg(path));
    t.path = path;
    return t;
}

QString tableNote(const FontTable& t)
{
    return t.path.isEmpty() ? QStringLiteral("no translation table")
                            : QStringLiteral("translation table %1").arg(t.path);
}

// The fallback is returned without the Auto test, so a caller that forbids auto must not pass it
// as the fallback. Auto means going by the charset of an input font, which export does not have:
// it passes Unicode and false, while import passes Auto and true.
ops::FontFileCodes fontCodes(const cli::ParsedArgs& args, ops::FontFileCodes fallback, bool autoAllowed)
{
    if (!args.has(QStringLiteral("encoding")))
        return fallback;
    const QString text = args.value(QStringLiteral("encoding"));
    const auto codes = ops::parseFontFileCodes(text);
    if (!codes || (*codes == ops::FontFileCodes::Auto && !autoAllowed))
        throw cli::UsageError(
            QStringLiteral("--encoding must be %1, not '%2'")
                .arg(autoAllowed ? QStringLiteral("auto, unicode or raw") : QStringLiteral("unicode or raw"), text));
    return *codes;
}

// The questions of an import as the options answer them: --clip cuts, and
// --remove is the yes to its own question.
class OptionAnswers : public ops::Questions {
public:
    explicit OptionAnswers(const cli::ParsedArgs& args) : clip_(args.has(QStringLiteral("clip"))) {}
    bool ask(ops::Question question, const ops::Message&) override
    {
        // Answers yes to everything except the clip question, which follows --clip. A new kind of
        // question would be agreed to without the user being asked, so one added to ops::Question
        // needs a decision here.
        return question != ops::Question::ClipGlyphs || clip_;
    }

private:
    bool clip_;
};

// A refused import in the tool's words: the operation's message (English
// under the tool's translator), and for glyphs that do not fit the options
// that would let them in.
QString importRefusalText(const ops::ImportFontFileOutcome& out)
{
    if (out.refusal == ops::ImportRefusal::NotClipped)
        return out.message.text() + QStringLiteral(" (--clip cuts them, --shift-y N moves the glyphs)");
    return out.message.text();
}

// Says which reading was used, and adds the charset when auto made the choice: --encoding raw
// gives "phone codes", while auto on a font without a charset, read as raw, gives "phone codes
// (charset none)".
QString codesNote(const ops::ImportFontFileOutcome& out, ops::FontFileCodes asked)
{
    QString how = out.codesUsed == ops::FontFileCodes::Raw ? QStringLiteral("phone codes") : QStringLiteral("Unicode");
    if (asked == ops::FontFileCodes::Auto)
        how += QStringLiteral(" (charset %1)").arg(out.charset.isEmpty() ? QStringLiteral("none") : out.charset);
    return how;
}

} // namespace

// The whole listing is gathered in one string and printed at the end, so a read that fails halfway
// throws Refusal with nothing on standard output. The JSON text is put together by hand: the
// brackets opened before the loop and for each font must be closed at the matching places further
// down.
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
        ops::FontDirectoryOutcome directory = ops::readFontDirectory(image, offset);
        if (directory.refused())
            throw Refusal(directory.message.text(), directory.details);
        FirmwareImage& file = directory.image;
        const std::vector<FoundFont>& fonts = directory.fonts;
        const bool json = args.has(QStringLiteral("json"));
        QString out;
        // An image without fonts gives {"fonts":[]} in JSON and a plain sentence otherwise; in
        // neither case is it a refusal.
        if (json)
            out += QStringLiteral("{\"fonts\":[");
        else if (fonts.empty())
            out += QStringLiteral("%1: no valid fonts in the directory at %2\n").arg(image, hex(offset));
        for (std::size_t i = 0; i < fonts.size(); ++i) {
            const FoundFont& f = fonts[i];
            // The name goes in as the last argument of both texts, so a "%1" inside it is not
            // replaced by a later arg() call. JSON gets the name through jsonString, the plain
            // list through escapedText.
            if (json)
                out += QStringLiteral("%1{\"index\":%2,\"slot\":%3,\"name\":%4,\"variants\":[")
                           .arg(i ? QStringLiteral(",") : QString())
                           .arg(i)
                           .arg(f.slot)
                           .arg(jsonString(f.name));
            else
                out += QStringLiteral("%1  slot %2  \"%3\"\n").arg(i).arg(f.slot).arg(escapedText(f.name));
            // Commas depend on the place in the list, not on the variant number, so the first
            // variant listed gets none even if its number is not 0.
            bool firstVariant = true;
            for (int n : VariantNumbers(f.entry)) {
                const VariantInfo v = variantInfo(file, f.entry, n);
                const GlyphTableHeader& h = v.header;
                const QString kind = h.isFixed() ? QStringLiteral("fixed") : QStringLiteral("proportional");
                // JSON gives offsets and the last code as decimal numbers, since JSON has no hex
                // form; the plain list shows the same values in hex.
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

// The order in run is: required option, encoding and table first, then the read of the variant,
// the export in memory, and last the write. A refusal at an earlier step leaves the output file
// untouched.
Command exportFontCommand()
{
    Command c;
    c.spec.name = QStringLiteral("export-font");
    c.spec.synopsis =
        QStringLiteral("IMAGE FONT VARIANT -o OUT.bdf [--table T.tra | --no-table] [--encoding unicode|raw] "
                       "[--offset N]");
    c.spec.summary = QStringLiteral("write a font variant as a BDF 2.1 file");
    c.spec.description =
        QStringLiteral("FONT is the index of the font in the list or its name. Writes one glyph per present\n"
                       "character of non-zero width: DWIDTH its width, BBX width height 0 0, FONT_ASCENT the\n"
                       "variant's height, FONT_DESCENT 0, rows top first. With --encoding unicode (the default)\n"
                       "ENCODING is the Unicode code point of the character the phone code reads as: the\n"
                       "Windows-1251 character of the code through the translation table (T.tra, by default\n"
                       "./RussianUPLowerS100.tra when it exists; --no-table: none). A code with no such\n"
                       "character, and every code but one that reads as the same character, is written as\n"
                       "ENCODING -1 <code>. --encoding raw writes the phone codes, under the charset\n"
                       "ORVANE-PHONE that import-font reads back as phone codes.\n"
                       "Glyphs that lie wholly outside the variant's glyph block are left out, and counted.\n"
                       "OUT.bdf must not exist yet (--force replaces it); '-' writes to standard output.");
    c.spec.options = {
        {QStringLiteral("output"), QChar('o'), true, QStringLiteral("OUT.bdf"), QStringLiteral("the file to create")},
        kTableOption,
        kNoTableOption,
        {QStringLiteral("encoding"),
         {},
         true,
         QStringLiteral("unicode|raw"),
         QStringLiteral("what ENCODING holds (default unicode)")},
        kOffsetOption,
        forceOption(),
    };
    c.spec.minPositional = c.spec.maxPositional = 3;
    c.run = [](const cli::ParsedArgs& args) {
        // A CommandSpec cannot mark an option as required, so the check is made here, before
        // anything is read.
        if (!args.has(QStringLiteral("output")))
            throw cli::UsageError(QStringLiteral("-o OUT.bdf is required"));
        const ops::FontFileCodes codes = fontCodes(args, ops::FontFileCodes::Unicode, false);
        const FontTable table = fontTable(args);
        // Receives the number of glyphs the read skipped beyond the block. It is handed on as
        // leftOutUnread, because glyphs that were not read cannot be counted from the rows.
        int outsideUnread = 0;
        // Only the rows it writes: the characters present with a width.
        LoadedVariant v = loadVariant(args, RowsWanted::Drawn, &outsideUnread);
        ops::ExportFontRequest request;
        request.fontName = v.chosen.font.name;
        request.variant = v.number;
        request.imageName = QFileInfo(args.positional.at(0)).fileName();
        request.variantName = v.where;
        request.header = v.header;
        request.blockSize = v.entry.DataSize();
        request.rows = std::move(v.rows);
        request.leftOutUnread = outsideUnread;
        request.table = table.table;
        request.codes = codes;
        request.pictures = kNoPictures;
        if (codes == ops::FontFileCodes::Unicode && !table.path.isEmpty())
            printNote(QStringLiteral("phone codes read through %1").arg(tableNote(table)));
        const ops::ExportFontOutcome out = ops::exportFont(request);
        // Height 0 is tested before the note below and NoGlyphs after it: when the glyphs left out
        // were the only ones, the user first sees how many there were and then that nothing
        // remains to export.
        if (out.refusal == ops::ExportRefusal::NoHeight)
            throw Refusal(QStringLiteral("%1 has height 0: there are no pixels to export").arg(v.where));
        if (out.leftOutside)
            printErr(QStringLiteral("orvane-tool: note: %1 characters of %2 lie wholly outside its %3-byte glyph "
                                    "block and are left out\n")
                         .arg(out.leftOutside)
                         .arg(v.where)
                         .arg(v.entry.DataSize()));
        if (out.refusal == ops::ExportRefusal::NoGlyphs)
            throw Refusal(QStringLiteral("%1 has no present character of non-zero width to export").arg(v.where));
        if (!out.done())
            throw Refusal(out.message.text());
        QStringList inputs{args.positional.at(0)};
        if (args.has(QStringLiteral("table")))
            inputs.append(args.value(QStringLiteral("table")));
        writeNewFile(args.value(QStringLiteral("output")), out.bytes, args.has(QStringLiteral("force")), inputs);
    };
    return c;
}

// In run, options are checked and the output is compared with the inputs before the variant is
// read; then the glyphs are placed, characters are removed, and the font is written. Until
// writeFont the work is on rows in memory, so a refusal before it changes neither the image nor
// the S-record file. The summary is printed after a successful write.
Command importFontCommand()
{
    Command c;
    c.spec.name = QStringLiteral("import-font");
    c.spec.synopsis =
        QStringLiteral("IMAGE FONT VARIANT IN.bdf --srec OUT.s3 [--no-image] [--table T.tra | --no-table] "
                       "[--encoding auto|unicode|raw] [--clip] [--shift-y N] [--remove RANGES] "
                       "[--offset N]");
    c.spec.summary = QStringLiteral("write the glyphs of a BDF file into a font variant");
    c.spec.description =
        QStringLiteral("IN.bdf is a BDF or PCF file, either of them may be gzip-compressed. Every glyph whose\n"
                       "code is a code of the variant replaces that character's picture: its BBX is placed in\n"
                       "the variant's cell top-aligned at FONT_ASCENT (or, without it, at the top of\n"
                       "FONTBOUNDINGBOX), --shift-y N rows lower (negative: higher). A glyph with pixels\n"
                       "outside the cell refuses the import, naming them, unless --clip cuts them. With\n"
                       "--encoding auto (the default) the font's CHARSET_REGISTRY and CHARSET_ENCODING say\n"
                       "whether ENCODING is Unicode (ISO10646, and ISO8859-N, KOI8-R, KOI8-U, CP1251 decoded)\n"
                       "or the phone's code (ORVANE-PHONE, or no charset); another charset is refused. Every\n"
                       "phone code takes the glyph of the character it reads as: the Windows-1251 character\n"
                       "of the code through the translation table (T.tra, by default ./RussianUPLowerS100.tra\n"
                       "when it exists; --no-table: none), so two glyphs never meet at one code. ENCODING -1 n\n"
                       "is code n. Glyphs whose character has no phone code, or whose code reads as another\n"
                       "character, are left out and named. In a proportional variant the glyph's DWIDTH\n"
                       "becomes the character's width and the character becomes present; --remove RANGES\n"
                       "(such as 0x00-0x1F,0x98) then reduces those characters to width 1. The font is written\n"
                       "as \"Создать SREC-файл\" writes it: the same checks, into IMAGE (unless --no-image) and\n"
                       "as the S-record file OUT.s3, which must not exist\n"
                       "(--force replaces it). IN.bdf '-' reads standard input.");
    c.spec.options = {
        {QStringLiteral("srec"), {}, true, QStringLiteral("OUT.s3"), QStringLiteral("the S-record file to create")},
        {QStringLiteral("no-image"), {}, false, {}, QStringLiteral("leave IMAGE as it is; write only OUT.s3")},
        kTableOption,
        kNoTableOption,
        {QStringLiteral("encoding"),
         {},
         true,
         QStringLiteral("auto|unicode|raw"),
         QStringLiteral("what ENCODING holds (default auto)")},
        {QStringLiteral("clip"), {}, false, {}, QStringLiteral("cut the pixels that do not fit the cell")},
        {QStringLiteral("shift-y"), {}, true, QStringLiteral("N"), QStringLiteral("move glyphs N rows down")},
        {QStringLiteral("remove"),
         {},
         true,
         QStringLiteral("RANGES"),
         QStringLiteral("reduce these characters to width 1")},
        kOffsetOption,
        forceOption(),
    };
    c.spec.minPositional = c.spec.maxPositional = 4;
    c.run = [](const cli::ParsedArgs& args) {
        if (!args.has(QStringLiteral("srec")))
            throw cli::UsageError(QStringLiteral("--srec OUT.s3 is required"));
        const QString image = args.positional.at(0);
        const QString bdfPath = args.positional.at(3);
        const QString srecPath = args.value(QStringLiteral("srec"));
        const ops::FontFileCodes codes = fontCodes(args, ops::FontFileCodes::Auto, true);
        const FontTable table = fontTable(args);
        bool shiftOk = true;
        // This goes through toInt and not parseNumber, because parseNumber takes no sign and a
        // shift may be negative: -3 moves the glyphs three rows up. Both limits, -4096 and 4096,
        // are allowed, and without the option the shift is 0.
        const int shiftDown =
            args.has(QStringLiteral("shift-y")) ? args.value(QStringLiteral("shift-y")).toInt(&shiftOk) : 0;
        if (!shiftOk || shiftDown < -4096 || shiftDown > 4096)
            throw cli::UsageError(QStringLiteral("--shift-y takes a number of rows from -4096 to 4096, not '%1'")
                                      .arg(args.value(QStringLiteral("shift-y"))));
        // From here on removed.ok stands for "--remove was given and understood"; it decides which
        // rows are read and whether the removal step runs.
        ops::CodeRanges removed;
        if (args.has(QStringLiteral("remove"))) {
            removed = ops::parseCodeRanges(args.value(QStringLiteral("remove")));
            if (!removed.ok)
                throw cli::UsageError(QStringLiteral("--remove takes codes and ranges such as 0x00-0x1F,0x98, not '%1'")
                                          .arg(removed.error.args().value(0)));
        }
        QStringList inputs{image};
        if (bdfPath != QLatin1String("-"))
            inputs.append(bdfPath);
        if (args.has(QStringLiteral("table")))
            inputs.append(args.value(QStringLiteral("table")));
        // Done before the variant is read, so naming the image or the font file as OUT.s3 is
        // refused early. --force is not passed on here and does not lift this refusal.
        refuseOutputsAmongInputs({srecPath}, inputs);
        ops::ImportFontFileRequest request;
        request.path = bdfPath;
        if (bdfPath == QLatin1String("-"))
            request.bytes = readInputFile(bdfPath, QStringLiteral("font file"));
        // Only the codes whose entries hold anything: a variant of 65,536 codes
        // may have a few thousand, and the font laid out from them is the same.
        // --remove gives width 1 to blank codes too, so it needs every row.
        const RowsWanted wanted = removed.ok ? RowsWanted::Every : RowsWanted::Stored;
        LoadedVariant v = loadVariant(args, wanted);
        request.variantName = v.where;
        request.header = v.header;
        request.rows = std::move(v.rows);
        // Must agree with the read above: it tells the import that codes without a row are blank
        // characters left out, not codes missing from the variant.
        request.blankRowsLeftOut = wanted == RowsWanted::Stored;
        request.table = table.table;
        request.codes = codes;
        request.shiftDown = shiftDown;
        OptionAnswers answers(args);
        ops::ImportFontFileOutcome imported = ops::importFontFile(std::move(request), answers);
        if (!imported.done())
            throw Refusal(importRefusalText(imported), imported.details);
        v.rows = std::move(imported.rows);
        // Removal works on the rows the import returned, so a character that the font file has
        // just drawn and --remove also names ends with width 1. Codes are held against LastCode:
        // with a last code of 0xFF, 0x100 is refused.
        if (removed.ok) {
            ops::RemoveCharactersOutcome reduced =
                ops::removeCharacters({std::move(v.rows), removed.codes, v.header.LastCode()}, answers);
            if (!reduced.done())
                throw Refusal(QStringLiteral("--remove: code %1 is not a code of the variant (0 to %2)")
                                  .arg(hex(static_cast<std::uint32_t>(reduced.firstBadCode)))
                                  .arg(hex(v.header.LastCode())));
            v.rows = std::move(reduced.rows);
        }
        // The guard carries the places this import works with: the directory offset, the header
        // offset of the variant, the output and the inputs. The offset and its default must stay
        // the same as in loadVariant, or the guard would describe another directory than the one
        // read.
        ops::FontWriteGuard guard;
        guard.areas.directoryOffset =
            static_cast<std::uint32_t>(args.number(QStringLiteral("offset"), kDefaultFontTable));
        guard.headerOffset = v.entry.VariantOffset(v.number);
        guard.sRecordPath = srecPath;
        guard.inputs = inputs;
        const bool updateImage = !args.has(QStringLiteral("no-image"));
        ops::DeliveryRequest delivery;
        delivery.sRecordPath = srecPath;
        delivery.updateImage = updateImage;
        delivery.replaceSRecord = args.has(QStringLiteral("force"));
        // By now v.rows holds the final rows, after import and removal, while header and entry are
        // still those of the read. Any further change to the characters has to come before this
        // call.
        const ops::FontWriteOutcome written =
            ops::writeFont(v.entry, v.header, v.rows, v.image, delivery, kNoPictures, &guard);
        if (written.refused())
            throw writeRefusal(v.where, written);
        QString summary = QStringLiteral("%1 glyphs of %2 (%3) written into %4")
                              .arg(imported.imported)
                              .arg(bdfPath,
                                   imported.codesUsed == ops::FontFileCodes::Raw
                                       ? codesNote(imported, codes)
                                       : codesNote(imported, codes) + QStringLiteral(", ") + tableNote(table),
                                   v.where);
        // The names in firstLost may be fewer than the count. With 12 glyphs lost and 5 names
        // kept, the list ends in ", ..."; with 5 and 5 it does not. The codeTaken part below works
        // the same way.
        if (imported.noPhoneCode)
            summary += QStringLiteral(" (left out: %1 with no phone code: %2%3)")
                           .arg(imported.noPhoneCode)
                           .arg(imported.firstLost.join(QStringLiteral(", ")),
                                imported.noPhoneCode > imported.firstLost.size() ? QStringLiteral(", ...") : QString());
        if (imported.codeTaken)
            summary += QStringLiteral(" (left out: %1 whose code the table gives to another character: %2%3)")
                           .arg(imported.codeTaken)
                           .arg(imported.firstTaken.join(QStringLiteral(", ")),
                                imported.codeTaken > imported.firstTaken.size() ? QStringLiteral(", ...") : QString());
        if (imported.cutGlyphs)
            summary += QStringLiteral(" (cut: %1 of %2 pixels of %3 glyphs)")
                           .arg(imported.pixelsCut)
                           .arg(imported.pixelsOf)
                           .arg(imported.cutGlyphs);
        // One note for two counts: either of them brings it up, and the other may then read 0.
        if (imported.outsideCodes || imported.unencoded)
            summary += QStringLiteral(" (left out: %1 with codes outside 0-%2, %3 unencoded)")
                           .arg(imported.outsideCodes)
                           .arg(v.header.LastCode())
                           .arg(imported.unencoded);
        // This part ends the line, so further notes on the same line must be added before it; the
        // cut lines follow indented below.
        summary += QStringLiteral("; S-record file %1%2\n")
                       .arg(srecPath,
                            updateImage ? QStringLiteral(", image updated") : QStringLiteral(", image left as it was"));
        for (const QString& line : imported.cutLines)
            summary += QStringLiteral("  cut: %1\n").arg(line);
        printOut(summary);
    };
    return c;
}

} // namespace orvane::tool
